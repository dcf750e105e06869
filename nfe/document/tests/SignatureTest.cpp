/*
 * Tests TSignature's XML: the full element with its fixed algorithm URIs when all values are
 * empty, a round trip through TLeitor, Assign and Clear, the alert for an over-long certificate,
 * and the indentation depth of the written elements.
 */
#include "nfe/document/Signature.h"
#include "nfe/document/Leitor.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(Signature, ValoresVaziosDaoOElementoCompleto) {
    TSignature s;
    // Even with every value empty, all elements are written, the empty ones as open and close
    // pairs.
    EXPECT_TRUE(s.GerarXML());
    const QString xml = s.Gerador().ArquivoFormatoXML();
    EXPECT_EQ(xml, "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                   "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                   "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                   "<Reference URI=\"\"><Transforms>"
                   "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                   "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
                   "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
                   "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                   "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
    // Writing again replaces the text.
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador().ArquivoFormatoXML(), xml);
}

TEST(Signature, ValoresLidosDeVoltaPeloLeitor) {
    TSignature s;
    s.URI = "#NFe35180834128745000152550010000476051695511860";
    s.DigestValue = "lnaJCoqT9rFTCMDfi24mWYtzKJE=";
    s.SignatureValue = "c2lnbmF0dXJl";
    s.X509Certificate = "Y2VydA==";
    ASSERT_TRUE(s.GerarXML());
    TLeitor l;
    l.SetArquivo(s.Gerador().ArquivoFormatoXML());
    l.rExtrai(1, "Signature");
    // Two ways of reading the same attribute: by the literal "Reference URI=" text, and by
    // attribute name plus element name.
    EXPECT_EQ(l.rAtributo("Reference URI=").AsString(), s.URI);
    EXPECT_EQ(l.rAtributo("URI", "Reference").AsString(), s.URI);
    EXPECT_EQ(l.rCampo(tcStr, "DigestValue").AsString(), s.DigestValue);
    EXPECT_EQ(l.rCampo(tcStr, "SignatureValue").AsString(), s.SignatureValue);
    EXPECT_EQ(l.rCampo(tcStr, "X509Certificate").AsString(), s.X509Certificate);

    TSignature copia;
    copia.Assign(s);
    EXPECT_EQ(copia.DigestValue, s.DigestValue);
    copia.Clear();
    EXPECT_TRUE(copia.URI.isEmpty() && copia.X509Certificate.isEmpty());
}

TEST(Signature, CertificadoLongoEscritoInteiroComAlertaQuePermanece) {
    TSignature s;
    // 1000 characters exceed the certificate's maximum. GerarXML returns false but still writes
    // the full value, and the alert quotes it.
    s.X509Certificate = QString(1000, 'A');
    EXPECT_FALSE(s.GerarXML());
    EXPECT_TRUE(s.Gerador().ArquivoFormatoXML().contains(QString(1000, 'A')));
    ASSERT_EQ(s.Gerador().ListaDeAlertas().size(), 1);
    EXPECT_TRUE(s.Gerador().ListaDeAlertas()[0].endsWith(
        " ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo permitido [" +
        QString(1000, 'A') + "]."));
    s.X509Certificate = "Y2VydA==";
    // After a valid value is set, GerarXML still returns false, because the earlier alert stays in
    // the list.
    EXPECT_FALSE(s.GerarXML());
}

TEST(Signature, IdentadoComOsMetodosNaMesmaProfundidade) {
    TSignature s;
    s.Gerador().Opcoes().IdentarXML = true;
    s.GerarXML();
    // Indented output separates lines with CRLF, and a line's depth is the column of its first
    // '<'.
    const QStringList linhas = s.Gerador().ArquivoFormatoXML().split("\r\n");
    auto profundidade = [&](const char* inicio) {
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(inicio)) return int(l.indexOf(QLatin1Char('<')));
        return -1;
    };
    // Each level adds three spaces: SignedInfo at 3, its children at 6, and the Transform
    // children, closed by Transforms, at 9.
    EXPECT_EQ(profundidade("<SignedInfo"), 3);
    EXPECT_EQ(profundidade("<CanonicalizationMethod"), 6);
    EXPECT_EQ(profundidade("<SignatureMethod"), 6);
    EXPECT_EQ(profundidade("<Reference"), 6);
    EXPECT_EQ(profundidade("</Reference"), 6);
    EXPECT_EQ(profundidade("</Transforms"), 9);
    EXPECT_EQ(profundidade("</Signature"), 0);
}
