#include "AmbienteSSL.h"

#include "nfe/transmission/ssl/CanonicoTexto.h"
#include "nfe/transmission/ssl/DFeSSLXmlSignLibXml2.h"
#include "testsupport/AssinaturaXmlTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString Amostras = QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/");
const QString Schemas = QStringLiteral(VELORA_SCHEMAS_DIR "/");

// The NFe element of a processed sample, without its signature.
QString NFeSemAssinatura(const QString& arquivo) {
    const QString proc = LerTexto(Amostras + arquivo);
    const qsizetype inicio = proc.indexOf(QLatin1String("<NFe "));
    const qsizetype fim = proc.indexOf(QLatin1String("</NFe>"));
    QString nfe = proc.mid(inicio, fim + 6 - inicio);
    static const QRegularExpression assinatura(QStringLiteral("<Signature\\b.*</Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    return nfe.remove(assinatura);
}

bool XmlSecConfere(const QString& xml, const QString& elemento, QString* saida = nullptr) {
    const QString erro = ErroAssinaturaXmlSec(xml, elemento);
    if (saida) *saida = erro;
    return erro.isEmpty();
}

struct TCasoAssinatura {
    const char* nome;
    const char* amostra;
    const char* docElement;
    const char* infElement;
    const char* schema;
    bool extrairNFe;
};

void PrintTo(const TCasoAssinatura& caso, std::ostream* os) {
    *os << caso.nome;
}

class Assinatura : public ::testing::TestWithParam<TCasoAssinatura> {};

// The same facade signing every document through libxml2's tree.
std::unique_ptr<TDFeSSL> NovoSSLPelaArvore(TSSLDgst digest) {
    auto ssl = NovoSSLTeste();
    ssl->SSLDgst = digest;
    dynamic_cast<TDFeSSLXmlSignLibXml2&>(ssl->SSLXmlSignClass()).CanonicoPeloTexto = false;
    return ssl;
}

// Whether the text reader takes the document as the signer hands it over (the one element with the id).
bool LidoPeloTexto(const QString& xml) {
    QString texto = TDFeSSLXmlSignClass::SemDeclaracaoNaoUTF8NemQuebras(xml);
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    static const QRegularExpression id(QStringLiteral("\\bId=\"([^\"]+)\""));
    const QByteArray valor = id.match(texto).captured(1).toUtf8();
    CanonicoTexto::TPedido pedido;
    pedido.atributo = "Id";
    pedido.valor = valor;
    return CanonicoTexto::Elemento(texto.toUtf8(), pedido).has_value();
}

} // namespace

// Each document signed again with the test certificate is schema-valid and verifies, with our verifier
// and with xmlsec1; one character changed inside the signed element makes both refuse it. The text
// reader takes each of them, and the signed text is the very one libxml2's tree gives.
TEST_P(Assinatura, AssinaValidaEVerifica) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xmlsec1")).isEmpty()) << "xmlsec1 ausente";
    const TCasoAssinatura caso = GetParam();
    const QString original = caso.extrairNFe ? NFeSemAssinatura(QString::fromLatin1(caso.amostra))
                                             : LerTexto(Amostras + QString::fromLatin1(caso.amostra));
    ASSERT_FALSE(original.isEmpty());
    ASSERT_FALSE(original.contains(QLatin1String("<Signature")));
    EXPECT_TRUE(LidoPeloTexto(original));

    for (const TSSLDgst digest : {dgstSHA1, dgstSHA256}) {
        SCOPED_TRACE(digest == dgstSHA1 ? "SHA-1" : "SHA-256");
        auto ssl = NovoSSLTeste();
        ssl->SSLDgst = digest;
        const QString assinado = ssl->Assinar(original, QString::fromLatin1(caso.docElement),
                                              QString::fromLatin1(caso.infElement));
        EXPECT_FALSE(assinado.startsWith(QChar(0xFEFF)));
        EXPECT_EQ(assinado.count(QLatin1String("<Signature ")), 1);
        EXPECT_TRUE(
            assinado.contains(QLatin1String("<X509Certificate>") + ssl->DadosCertificado().DERBase64));
        EXPECT_EQ(assinado, NovoSSLPelaArvore(digest)->Assinar(original, QString::fromLatin1(caso.docElement),
                                                               QString::fromLatin1(caso.infElement)));

        QString erro;
        // The layout's schema fixes the algorithms to SHA-1; SHA-256 is checked by the verifiers only.
        if (digest == dgstSHA1) {
            EXPECT_TRUE(ssl->Validar(assinado, Schemas + QString::fromLatin1(caso.schema), erro))
                << erro.toStdString();
        }
        EXPECT_TRUE(ssl->VerificarAssinatura(assinado, erro, QString::fromLatin1(caso.infElement)))
            << erro.toStdString();
        QString saida;
        EXPECT_TRUE(XmlSecConfere(assinado, QString::fromLatin1(caso.infElement), &saida))
            << saida.toStdString();

        // A digit of a value inside the signed element: still schema-valid, no longer the signed text.
        QString alterado = assinado;
        const qsizetype tpAmb = alterado.indexOf(QLatin1String("<tpAmb>")) + 7;
        alterado[tpAmb] = alterado[tpAmb] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
        EXPECT_FALSE(ssl->VerificarAssinatura(alterado, erro, QString::fromLatin1(caso.infElement)));
        EXPECT_TRUE(erro.contains(QLatin1String("DigestValue"))) << erro.toStdString();
        EXPECT_FALSE(XmlSecConfere(alterado, QString::fromLatin1(caso.infElement)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Amostras, Assinatura,
    ::testing::Values(TCasoAssinatura{"NFe", "35180834128745000152550010000474281920007498-nfe.xml", "NFe",
                                      "infNFe", "nfe_v4.00.xsd", true},
                      TCasoAssinatura{"CCe", "35180803102452000172550010000476051695511860-01-cce.xml",
                                      "evento", "infEvento", "CCe_v1.00.xsd", false},
                      TCasoAssinatura{"Inutilizacao",
                                      "41080676472349000430550010000001041671821888-ped-inu.xml", "inutNFe",
                                      "infInut", "inutNFe_v4.00.xsd", false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The signature value itself, the certificate, and a second element wearing the signed id are refused.
TEST(Assinatura, VerificadorRecusaAdulteracoes) {
    auto ssl = NovoSSLTeste();
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><doc xmlns=\"urn:teste\"><inf "
                       "Id=\"ID1\"><v>1</v></inf></doc>");
    const QString assinado = ssl->Assinar(xml, QStringLiteral("doc"), QStringLiteral("inf"));
    QString erro;
    ASSERT_TRUE(ssl->VerificarAssinatura(assinado, erro, QStringLiteral("inf"))) << erro.toStdString();
    EXPECT_TRUE(assinado.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><doc")));

    const qsizetype sv = assinado.indexOf(QLatin1String("<SignatureValue>")) + 20;
    QString valor = assinado;
    valor[sv] = valor[sv] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(ssl->VerificarAssinatura(valor, erro, QStringLiteral("inf")));
    EXPECT_TRUE(erro.contains(QLatin1String("SignatureValue"))) << erro.toStdString();

    QString repetido = assinado;
    repetido.replace(QLatin1String("</doc>"), QLatin1String("<inf Id=\"ID1\"><v>2</v></inf></doc>"));
    EXPECT_FALSE(ssl->VerificarAssinatura(repetido, erro, QStringLiteral("inf")));
    EXPECT_TRUE(erro.contains(QLatin1String("Id repetido"))) << erro.toStdString();

    EXPECT_FALSE(ssl->VerificarAssinatura(xml, erro));
    EXPECT_EQ(erro, QStringLiteral("Assinatura não encontrada"));
}

// A declaration of another encoding goes before signing: the text is signed as the UTF-8 it becomes.
TEST(Assinatura, DeclaracaoDeOutraCodificacao) {
    auto ssl = NovoSSLTeste();
    const QString assinado = ssl->Assinar(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<d><i Id=\"A\">ação</i></d>"),
        QStringLiteral("d"), QStringLiteral("i"));
    EXPECT_TRUE(assinado.startsWith(QStringLiteral("<d><i Id=\"A\">ação</i><Signature ")))
        << assinado.toStdString();
    QString erro;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, erro, QStringLiteral("i"))) << erro.toStdString();
}

TEST(Assinatura, DoctypeRecusadoNaValidacaoENaVerificacao) {
    auto ssl = NovoSSLTeste();
    const QString xml = QStringLiteral("<!DOCTYPE d [<!ENTITY e \"x\">]><d>&e;</d>");
    QString erro;
    EXPECT_FALSE(ssl->VerificarAssinatura(xml, erro));
    EXPECT_TRUE(erro.contains(QLatin1String("DOCTYPE"))) << erro.toStdString();
}

TEST(Assinatura, AntesDeAssinarSubstituiAAssinaturaSoQuandoMudaOTexto) {
    auto ssl = NovoSSLTeste();
    const QString xml = QStringLiteral("<doc><inf Id=\"ID1\">1</inf></doc>");
    ssl->AntesDeAssinar = [](QString&, const QString&, const QString&, const QString&, const QString&,
                             const QString&) {};
    EXPECT_TRUE(ssl->Assinar(xml, QStringLiteral("doc"), QStringLiteral("inf"))
                    .contains(QLatin1String("<SignatureValue>")));
    ssl->AntesDeAssinar = [](QString& texto, const QString&, const QString&, const QString&, const QString&,
                             const QString&) { texto = QStringLiteral("<outro/>"); };
    EXPECT_EQ(ssl->Assinar(xml, QStringLiteral("doc"), QStringLiteral("inf")), QStringLiteral("<outro/>"));
}

// Documents the text reader leaves to libxml2: signed all the same when libxml2 takes them (both verifiers
// accept the signature, and it is the tree's own), refused as before when it does not.
TEST(Assinatura, ForaDoLeitorDeTextoAssinaPelaArvore) {
    struct TCaso {
        const char* nome;
        const char* xml;
        bool assina;
    };
    const TCaso casos[] = {
        {"comentario", "<d><i Id=\"A\">1<!-- nota --></i></d>", true},
        {"CDATA", "<d><i Id=\"A\"><![CDATA[a<b]]></i></d>", true},
        {"instrucao de processamento", "<d><i Id=\"A\"><?pi x?>1</i></d>", true},
        {"prefixo herdado", "<d xmlns:p=\"urn:p\" xmlns=\"urn:d\"><i Id=\"A\" p:v=\"1\">1</i></d>", true},
        {"atributo xml:", "<d xml:lang=\"pt\"><i Id=\"A\">1</i></d>", true},
        {"nome nao ASCII", "<d><i Id=\"A\"><ação>1</ação></i></d>", true},
        {"DOCTYPE", "<!DOCTYPE d><d><i Id=\"A\">1</i></d>", false},
        {"entidade desconhecida", "<d><i Id=\"A\">&nbsp;</i></d>", false},
        {"id repetido", "<d><i Id=\"A\">1</i><j Id=\"A\"/></d>", false},
        {"fim de CDATA no texto", "<d><i Id=\"A\">]]></i></d>", false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString xml = QString::fromUtf8(caso.xml);
        EXPECT_FALSE(LidoPeloTexto(xml));
        auto ssl = NovoSSLTeste();
        if (!caso.assina) {
            EXPECT_NE(Mensagem([&] { ssl->Assinar(xml, QStringLiteral("d"), QStringLiteral("i")); }),
                      QStringLiteral("(sem exceção)"));
            continue;
        }
        const QString assinado = ssl->Assinar(xml, QStringLiteral("d"), QStringLiteral("i"));
        EXPECT_EQ(assinado,
                  NovoSSLPelaArvore(dgstSHA1)->Assinar(xml, QStringLiteral("d"), QStringLiteral("i")));
        QString erro;
        EXPECT_TRUE(ssl->VerificarAssinatura(assinado, erro, QStringLiteral("i"))) << erro.toStdString();
        QString saida;
        EXPECT_TRUE(XmlSecConfere(assinado, QStringLiteral("i"), &saida)) << saida.toStdString();
    }
    // The signature goes into the last element of the document's name: with one such element inside
    // another it would not be the outer one's, and the tree refuses the text.
    auto ssl = NovoSSLTeste();
    EXPECT_NE(Mensagem([&] {
                  ssl->Assinar(QStringLiteral("<d><d><i Id=\"A\"/></d></d>"), QStringLiteral("d"),
                               QStringLiteral("i"));
              }),
              QStringLiteral("(sem exceção)"));
}
