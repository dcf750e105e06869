/*
 * For models 55 and 65, a fresh note is signed, schema-validated, verified by our verifier and by
 * xmlsec, and checked against the business rules. The test also checks that the signature
 * references the infNFe id, and for model 65 that the QR code fields are filled.
 */
#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"

#include "nfe/transmission/RegrasNegocioNFe.h"

namespace {} // namespace

TEST_F(ListaNotas, NotaLimpaAssinaValidaEPassaNasRegras) {
    for (int modelo : {55, 65}) {
        // Clearing the list makes the new note the only one in each round.
        nfe.NotasFiscais().Clear();
        nfe.Configuracoes().Geral().SetModeloDF(modelo == 65 ? moNFCe : moNFe);
        NotaFiscal& n = NovaNota(modelo, 3);
        ASSERT_NO_THROW(n.Assinar()) << modelo;
        EXPECT_TRUE(n.Alertas().isEmpty()) << n.Alertas().toStdString();
        EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoCompleto().toStdString();
        EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
        EXPECT_TRUE(VerificaComXmlsec(n.XMLAssinado())) << modelo;
        EXPECT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios().toStdString();
        // The reference URI is "#" followed by the infNFe id.
        EXPECT_EQ(n.NFe().signature.URI, QStringLiteral("#") + n.NFe().infNFe.ID);
        EXPECT_FALSE(n.NFe().signature.DigestValue.isEmpty());
        EXPECT_TRUE(n.XMLAssinado().contains(n.NFe().signature.SignatureValue));
        if (modelo == 65) {
            EXPECT_FALSE(n.NFe().infNFeSupl.qrCode.isEmpty());
            EXPECT_FALSE(n.NFe().infNFeSupl.urlChave.isEmpty());
            EXPECT_TRUE(n.XMLAssinado().contains(QLatin1String("<infNFeSupl>")));
        }
    }
}
