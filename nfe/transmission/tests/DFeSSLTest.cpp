/*
 * Tests for TDFeSSL and for the static helpers of TDFeSSLXmlSignClass. They cover how the
 * certificate sources (data, file, URL, serial number) exclude one another, how the password is
 * handled, which fields are read from a PFX, and how subject and issuer names are split. They also
 * cover Clear, the errors raised when a backend lacks a feature, hashing, HMAC and signed hashes,
 * checking a document CNPJ against the certificate, and schema file lookup. Most tests start from
 * NovoSSLTeste, whose instance already holds the company PFX as DadosPFX. Failures are compared as
 * text through Mensagem, wrapped around the call that throws.
 */
#include "AmbienteSSL.h"

#include "nfe/transmission/ssl/DFeSSLXmlSignClass.h"
#include "testsupport/ImpressaoQt.h"

#include <QTemporaryDir>

// Each source, once set, empties the others it excludes and unloads the certificate; setting it again, or
// an empty file name, leaves a loaded certificate loaded.
TEST(DFeSSL, FontesDoCertificadoSaoExclusivas) {
    auto ssl = NovoSSLTeste();
    // Kept for the file-source step further down.
    const QString arquivo = TPkiTeste::Instancia().ArquivoEmpresaPFX();
    // Loading from the preset data leaves ArquivoPFX empty, which shows the instance starts from
    // DadosPFX alone.
    ssl->CarregarCertificado();
    EXPECT_TRUE(ssl->ArquivoPFX().isEmpty());
    EXPECT_EQ(ssl->DadosPFX(), TPkiTeste::Instancia().EmpresaPFX());
    EXPECT_TRUE(ssl->CertificadoLido());

    // Giving back the same bytes, the same password and an empty file name counts as no change, so
    // the certificate stays read.
    ssl->SetDadosPFX(ssl->DadosPFX());
    ssl->SetSenha(TPkiTeste::Senha);
    ssl->SetArquivoPFX({});
    EXPECT_TRUE(ssl->CertificadoLido());

    // The serial number is normalised by dropping spaces and upper-casing letters, so " 12 ab cd "
    // becomes 12ABCD. Choosing it clears DadosPFX and unloads.
    ssl->SetNumeroSerie(QStringLiteral(" 12 ab cd "));
    EXPECT_EQ(ssl->NumeroSerie(), QStringLiteral("12ABCD"));
    EXPECT_TRUE(ssl->DadosPFX().isEmpty());
    EXPECT_FALSE(ssl->CertificadoLido());

    // The URL clears the serial number. A file set afterwards leaves the URL in place, while data
    // clears both file and URL.
    ssl->SetURLPFX(QStringLiteral("https://127.0.0.1/c.pfx"));
    EXPECT_TRUE(ssl->NumeroSerie().isEmpty());
    ssl->SetArquivoPFX(arquivo);
    EXPECT_EQ(ssl->URLPFX(), QStringLiteral("https://127.0.0.1/c.pfx"));
    ssl->SetDadosPFX("x");
    EXPECT_TRUE(ssl->ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl->URLPFX().isEmpty());
}

// The password comes back as given; a new one unloads the certificate and Clear forgets it.
TEST(DFeSSL, NovaSenhaDescarregaEClearEsquece) {
    auto ssl = NovoSSLTeste();
    ssl->CarregarCertificado();
    EXPECT_EQ(ssl->Senha(), QByteArray(TPkiTeste::Senha));
    // A password with a non-ASCII character comes back as the same bytes.
    ssl->SetSenha("outra senha com ç");
    EXPECT_FALSE(ssl->CertificadoLido());
    EXPECT_EQ(ssl->Senha(), QByteArray("outra senha com ç"));
    // A wrong password fails with this exact text and leaves no certificate data behind, so the
    // serial number stays empty.
    EXPECT_EQ(Mensagem([&] { ssl->CarregarCertificado(); }),
              QStringLiteral("Senha do certificado digital inválida"));
    EXPECT_FALSE(ssl->CertificadoLido());
    EXPECT_TRUE(ssl->DadosCertificado().NumeroSerie.isEmpty());
    ssl->Clear();
    EXPECT_TRUE(ssl->Senha().isEmpty());
}

TEST(DFeSSL, DadosDoCertificado) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    // Both ArquivoEmpresaPFX and ArquivoEmpresaLegadoPFX must yield the same fields. SCOPED_TRACE
    // names the file in any failure.
    for (const QString& arquivo : {pki.ArquivoEmpresaPFX(), pki.ArquivoEmpresaLegadoPFX()}) {
        SCOPED_TRACE(arquivo.toStdString());
        auto ssl = NovoSSLTeste();
        ssl->SetArquivoPFX(arquivo);
        EXPECT_EQ(ssl->CertCNPJ(), QString::fromLatin1(TPkiTeste::CNPJ));
        EXPECT_EQ(ssl->CertRazaoSocial(), QString::fromLatin1(TPkiTeste::RazaoSocial));
        EXPECT_EQ(ssl->CertNumeroSerie(), QStringLiteral("1234ABCD"));
        EXPECT_EQ(ssl->CertCertificadora(), QStringLiteral("AC TESTE VELORA"));
        EXPECT_EQ(ssl->CertTipo(), tpcA1);
        // Expiry is checked loosely, as more than 300 days ahead, so the test does not hang on the
        // exact issue date.
        EXPECT_GT(ssl->CertDataVenc(), QDateTime::currentDateTime().addDays(300));
        // The thumbprint is expected to be exactly 40 characters long.
        EXPECT_EQ(ssl->DadosCertificado().ThumbPrint.size(), 40);
    }
    // An expired certificate is still read far enough to report its expiry, and that date lies in
    // the past.
    auto vencida = NovoSSLTeste();
    vencida->SetArquivoPFX(pki.ArquivoEmpresaVencidaPFX());
    EXPECT_LT(vencida->CertDataVenc(), QDateTime::currentDateTime());
}

TEST(DFeSSL, NomesDoCertificadoDerivamRazaoSocialCNPJECertificadora) {
    // RazaoSocial is the CN text before the colon. CNPJ is the part after it, and only when
    // accepted: 14 digits or 11 digits pass, the same digits ending in 180 give none, and a CN
    // without a colon or a subject without CN gives empty.
    struct {
        const char* assunto;
        const char* razao;
        const char* cnpj;
    } casos[] = {
        {"CN=EMPRESA X LTDA:11222333000181, OU=AC, O=ICP-Brasil", "EMPRESA X LTDA", "11222333000181"},
        {"CN=FULANO DE TAL:11144477735, O=ICP-Brasil", "FULANO DE TAL", "11144477735"},
        {"CN=EMPRESA Y:11222333000180, O=X", "EMPRESA Y", ""},
        {"CN=SEM CNPJ, O=X", "SEM CNPJ", ""},
        {"O=SEM CN", "", ""},
    };
    for (const auto& c : casos) {
        TDadosCertificado d;
        d.SetSubjectName(QString::fromUtf8(c.assunto));
        EXPECT_EQ(d.RazaoSocial(), QString::fromUtf8(c.razao)) << c.assunto;
        EXPECT_EQ(d.CNPJ(), QString::fromUtf8(c.cnpj)) << c.assunto;
    }
    // Certificadora comes from the issuer CN with its trailing words dropped; the OU and O parts
    // play no role.
    TDadosCertificado d;
    d.SetIssuerName(QStringLiteral(
        "CN=AC SAFEWEB RFB v5, OU=Secretaria da Receita Federal do Brasil - RFB, O=ICP-Brasil"));
    EXPECT_EQ(d.Certificadora(), QStringLiteral("AC SAFEWEB"));
}

// Clear keeps the signer choice; the signer in place is the one it names, so signing works once the
// certificate settings are given again.
TEST(DFeSSL, ClearMantemOAssinadorEscolhido) {
    auto ssl = NovoSSLTeste();
    // Clear resets to no crypt library, store My, a 5000 timeout and no file, yet the signer
    // library stays xsLibXml2.
    ssl->Clear();
    EXPECT_EQ(ssl->SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(ssl->SSLCryptLib(), cryNone);
    EXPECT_EQ(ssl->StoreName, QStringLiteral("My"));
    EXPECT_EQ(ssl->TimeOut, 5000);
    EXPECT_TRUE(ssl->ArquivoPFX().isEmpty());
    // Restoring the crypt library, signer, file and password is enough for Assinar to sign element
    // i, found by its Id, inside root d.
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    ssl->SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    ssl->SetSenha(TPkiTeste::Senha);
    EXPECT_TRUE(
        ssl->Assinar(QStringLiteral("<d><i Id=\"A\">1</i></d>"), QStringLiteral("d"), QStringLiteral("i"))
            .contains(QLatin1String("<SignatureValue>")));
}

TEST(DFeSSL, MensagensDeCarga) {
    // A bare TDFeSSL, not NovoSSLTeste, so with no source set each step brings out one loading
    // error in turn.
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    // A path that does not exist is repeated inside the message.
    ssl.SetArquivoPFX(QStringLiteral("/nao/existe.pfx"));
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("Arquivo: /nao/existe.pfx não encontrado"));
    // The OpenSSL backend refuses loading by serial number; only the start of the text is
    // compared.
    ssl.SetNumeroSerie(QStringLiteral("1234"));
    EXPECT_TRUE(
        Mensagem([&] {
            ssl.CarregarCertificado();
        }).startsWith(QStringLiteral("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL")));
    // Choosing xsXmlSec throws and leaves the signer at xsNone. The next Assinar then reaches the
    // base class, which has no implementation.
    EXPECT_EQ(
        Mensagem([&] { ssl.SetSSLXmlSignLib(xsXmlSec); }),
        QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
                       "{$DEFINE DFE_SEM_XMLSEC}"));
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
    EXPECT_EQ(
        Mensagem([&] { ssl.Assinar(QStringLiteral("<a/>"), QStringLiteral("a"), QStringLiteral("a")); }),
        QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado"));
    // With cryNone, hashing falls to the base crypt class, which refuses it.
    ssl.SetSSLCryptLib(cryNone);
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(QByteArray("abc"), dgstSHA1); }),
              QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
}

TEST(DFeSSL, ResumosNasTresSaidasEValidacao) {
    auto ssl = NovoSSLTeste();
    const QByteArray sha1 = QByteArray::fromHex("a9993e364706816aba3e25717850c26c9cd0d89d");
    // CalcHash returns the digest raw, as upper-case hex or as Base64. The expected value is the
    // well-known SHA-1 of "abc".
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outBinary), sha1);
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outHexa), sha1.toHex().toUpper());
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outBase64), sha1.toBase64());
    // A string list is hashed as its lines each ended by CRLF, so {a, b} hashes like "a\r\nb\r\n".
    EXPECT_EQ(ssl->CalcHash(QStringList{QStringLiteral("a"), QStringLiteral("b")}, dgstMD5, outHexa),
              ssl->CalcHash(QByteArray("a\r\nb\r\n"), dgstMD5, outHexa));
    // ValidarHash accepts the expected hash raw, as lower-case hex or as Base64.
    for (const QByteArray& forma : {sha1, sha1.toHex(), sha1.toBase64()})
        EXPECT_TRUE(ssl->ValidarHash(QByteArray("abc"), dgstSHA1, forma));
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("abd"), dgstSHA1, sha1));

    // The trailing true switches both calls to the signed form of the SHA-256 digest. Altered
    // input must then fail to verify.
    const QByteArray assinatura = ssl->CalcHash(QByteArray("abc"), dgstSHA256, outBase64, true);
    EXPECT_TRUE(ssl->ValidarHash(QByteArray("abc"), dgstSHA256, assinatura, true));
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("abd"), dgstSHA256, assinatura, true));

    // A null device, empty input and an empty expected hash each throw their own message.
    EXPECT_EQ(Mensagem([&] { ssl->CalcHash(static_cast<QIODevice*>(nullptr), dgstSHA1); }),
              QStringLiteral("Stream inválido"));
    EXPECT_EQ(Mensagem([&] { ssl->CalcHash(QByteArray(), dgstSHA1); }), QStringLiteral("Stream vazio"));
    EXPECT_EQ(Mensagem([&] { ssl->ValidarHash(QByteArray("abc"), dgstSHA1, QByteArray()); }),
              QStringLiteral("Hash vazio"));
}

// RFC 4231, test case 2, and RFC 2202, test case 2.
TEST(DFeSSL, HMAC) {
    auto ssl = NovoSSLTeste();
    // CalcHMAC takes the message first and the key second and returns raw bytes, hence toHex
    // before comparing.
    EXPECT_EQ(ssl->CalcHMAC("what do ya want for nothing?", "Jefe", dgstSHA256).toHex(),
              QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    EXPECT_EQ(ssl->CalcHMAC("what do ya want for nothing?", "Jefe", dgstSHA1).toHex(),
              QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"));
}

TEST(DFeSSL, CNPJDoDocumentoContraOCertificado) {
    auto ssl = NovoSSLTeste();
    // Punctuation is stripped before comparing. A CNPJ with the same first eight digits as the
    // certificate passes, and so does this CPF.
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("11.222.333/0002-62")));
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("111.444.777-35")));
    // Only the first 20 characters are compared. A CNPJ that is not accepted gives this error,
    // while an accepted CNPJ of another company gives the mismatch below.
    EXPECT_EQ(Mensagem([&] { ssl->ValidarCNPJCertificado(QStringLiteral("11222333000180")); }).left(20),
              QStringLiteral("Erro CNPJ Documento:"));
    EXPECT_EQ(Mensagem([&] { ssl->ValidarCNPJCertificado(QStringLiteral("11444777000161")); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

// A file missing from a folder of schemas is named; a missing or empty folder is reported as such.
TEST(DFeSSL, ArquivoDeSchema) {
    auto ssl = NovoSSLTeste();
    QString erro;
    // An empty schema path throws before any file is looked up.
    EXPECT_EQ(Mensagem([&] { ssl->Validar(QStringLiteral("<a/>"), {}, erro); }),
              QStringLiteral("Arquivo de Schema não especificado"));
    const QString schemas = QStringLiteral(VELORA_SCHEMAS_DIR);
    // A file missing from an existing folder is reported with its full path between CRLFs.
    EXPECT_EQ(Mensagem([&] { ssl->Validar(QStringLiteral("<a/>"), schemas + "/existe_v9.99.xsd", erro); }),
              "Arquivo \r\n" + schemas + "/existe_v9.99.xsd\r\nNão encontrado");
    QTemporaryDir vazia;
    for (const QString& pasta : {vazia.path(), vazia.filePath(QStringLiteral("SCHEMAS"))}) {
        SCOPED_TRACE(pasta.toStdString());
        // The message carries the folder with a trailing slash and leaves out the file name asked
        // for.
        EXPECT_EQ(Mensagem([&] { ssl->Validar(QStringLiteral("<a/>"), pasta + "/nfe_v4.00.xsd", erro); }),
                  "Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta + "/");
    }
}

TEST(DFeSSLXmlSignClass, NormalizarXMLAssinado) {
    const QString assinado =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a><Signature>"
                       "<SignatureValue> AB\nCD </SignatureValue><KeyInfo><X509Data>"
                       "<X509Certificate>velho</X509Certificate></X509Data></KeyInfo></Signature></a>");
    // The XML declaration and the CRLF after it are dropped, whitespace inside SignatureValue is
    // removed, and the certificate text is replaced by the one given.
    EXPECT_EQ(TDFeSSLXmlSignClass::NormalizarXMLAssinado(assinado, QStringLiteral("NOVO")),
              QStringLiteral("<a><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data>"
                             "<X509Certificate>NOVO</X509Certificate></X509Data></KeyInfo></Signature></a>"));
    const QString dois =
        QStringLiteral("<a><SignatureValue>x</SignatureValue><KeyInfo><X509Data><X509Certificate>1"
                       "</X509Certificate><X509Certificate>2</X509Certificate></X509Data></KeyInfo></a>");
    // With two X509Certificate entries and an empty replacement, only the last entry is kept, with
    // its text unchanged.
    EXPECT_EQ(TDFeSSLXmlSignClass::NormalizarXMLAssinado(dois, {}),
              QStringLiteral("<a><SignatureValue>x</SignatureValue><KeyInfo><X509Data><X509Certificate>2"
                             "</X509Certificate></X509Data></KeyInfo></a>"));
    // An empty KeyInfo gets X509Data and X509Certificate built inside it.
    EXPECT_EQ(TDFeSSLXmlSignClass::NormalizarXMLAssinado(
                  QStringLiteral("<a><SignatureValue>x</SignatureValue><KeyInfo></KeyInfo></a>"),
                  QStringLiteral("C")),
              QStringLiteral("<a><SignatureValue>x</SignatureValue><KeyInfo><X509Data><X509Certificate>C"
                             "</X509Certificate></X509Data></KeyInfo></a>"));
}

TEST(DFeSSLXmlSignClass, LerAlgoritmoDigest) {
    const auto xml = [](const char* algoritmo) {
        return QStringLiteral("<ds:SignatureMethod Algorithm=\"%1\"/>").arg(QString::fromLatin1(algoritmo));
    };
    // The digest is chosen from the fragment after # in the SignatureMethod Algorithm; the
    // upper-case RSA-SHA256 form also maps.
    EXPECT_EQ(TDFeSSLXmlSignClass::LerAlgoritmoDigest(xml("http://www.w3.org/2000/09/xmldsig#rsa-sha1")),
              dgstSHA1);
    EXPECT_EQ(
        TDFeSSLXmlSignClass::LerAlgoritmoDigest(xml("http://www.w3.org/2001/04/xmldsig-more#RSA-SHA256")),
        dgstSHA256);
    // A missing SignatureMethod gives one error, and an unknown fragment such as dsa-sha1 is named
    // in another.
    EXPECT_EQ(Mensagem([&] { TDFeSSLXmlSignClass::LerAlgoritmoDigest(QStringLiteral("<a/>")); }),
              QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    EXPECT_EQ(Mensagem([&] {
                  TDFeSSLXmlSignClass::LerAlgoritmoDigest(xml("http://www.w3.org/2000/09/xmldsig#dsa-sha1"));
              }),
              QStringLiteral("Digest Algorithm, \"dsa-sha1\" não suportado"));
}

TEST(DFeSSLXmlSignClass, ModeloSemFinalDoElemento) {
    auto ssl = NovoSSLTeste();
    // A model whose root element is never closed is refused, and the closing tag looked for is
    // named.
    EXPECT_EQ(
        Mensagem([&] { ssl->Assinar(QStringLiteral("<doc><inf Id=\"1\"/>"), QStringLiteral("doc"), {}); }),
        QStringLiteral("Não encontrei final do elemento: </doc>"));
}
