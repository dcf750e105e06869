/*
 * Builds the nfeProc envelope with TProcNFe from three protocol sources: a protocol cut from the
 * sample note's text, one assembled from properties, or one found in a receipt-query response
 * file. Each result is validated with libxml2 against the procNFe 4.00 schema and read back with
 * TLeitor. The fixture saves the global time-zone configuration, switches detection to tzPCN and
 * restores it afterwards. That keeps the receipt offsets checked here from depending on, or
 * leaking into, other tests. Protocolo fills a fixed set of protocol properties that the tests
 * then override field by field.
 */
#include "nfe/document/ProcNFe.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/TimeZoneConf.h"

#include "testsupport/ImpressaoQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Amostras = QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples");
const QString Amostra = Amostras + "/35180834128745000152550010000476051695511860-nfe.xml";
const QString Esquema = QStringLiteral(VELORA_SCHEMAS_DIR "/procNFe_v4.00.xsd");

// Returns an empty string when the file cannot be opened; otherwise decodes the bytes as UTF-8.
QString Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Expects both markers in the text and returns from the start of inicio through the end of the
// first fim after it. For example, with "x<a>y</a>": a = 1, indexOf("</a>", 1) = 5, and the length
// is 5 + 4 - 1 = 8, giving "<a>y</a>".
QString Entre(const QString& texto, const QString& inicio, const QString& fim) {
    const qsizetype a = texto.indexOf(inicio);
    return texto.mid(a, texto.indexOf(fim, a) + fim.size() - a);
}

// The schema's errors, empty when the text is valid.
QStringList ErrosDoEsquema(const QString& xml) {
    QStringList erros;
    // Every libxml2 object is owned by a unique_ptr holding its own free function, so the early
    // returns below still release whatever was created.
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> pctxt(
        xmlSchemaNewParserCtxt(Esquema.toUtf8().constData()), &xmlSchemaFreeParserCtxt);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> esquema(xmlSchemaParse(pctxt.get()), &xmlSchemaFree);
    if (!esquema) return {"esquema não lido"};
    const QByteArray bytes = xml.toUtf8();
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET), &xmlFreeDoc);
    if (!doc) return {"XML mal formado"};
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> vctxt(
        xmlSchemaNewValidCtxt(esquema.get()), &xmlSchemaFreeValidCtxt);
    // The capture-less lambda converts to the plain callback libxml2 expects, and the list comes
    // back through the user-data pointer, one message per error.
    xmlSchemaSetValidStructuredErrors(
        vctxt.get(),
        [](void* lista, xmlErrorPtr e) {
            static_cast<QStringList*>(lista)->append(QString::fromUtf8(e->message));
        },
        &erros);
    // A failing validation that produced no message still yields "inválido", so a nonzero result
    // is never reported as an empty list.
    if (xmlSchemaValidateDoc(vctxt.get(), doc.get()) != 0 && erros.isEmpty()) erros << "inválido";
    return erros;
}

class ProcNFe : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp stops the test before the body runs when the sample is missing.
        ASSERT_TRUE(QFile::exists(Amostra)) << Amostra.toStdString();
        FFuso.Assign(GetTimeZoneConf());
        // Saves the current configuration into FFuso first, so TearDown can put it back unchanged.
        GetTimeZoneConf().SetModoDeteccao(tzPCN);
    }
    void TearDown() override { GetTimeZoneConf().Assign(FFuso); }
    TTimeZoneConf FFuso;
};

void Protocolo(TProcNFe& p) {
    p.Versao = "4.00";
    p.tpAmb = taProducao;
    p.verAplic = "SP_NFE_PL009_V4";
    // A local time with no offset; the writer adds the offset, as the expected dhRecbto strings
    // show.
    p.dhRecbto = QDateTime(QDate(2018, 8, 15), QTime(16, 17, 15));
    p.nProt = "135180550847249";
    p.digVal = "lnaJCoqT9rFTCMDfi24mWYtzKJE=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";
    p.cMsg = 1;
    p.xMsg = "Mensagem";
}

} // namespace

TEST_F(ProcNFe, EnvelopeDaAmostraValidaNoEsquema) {
    const QString nota = Ler(Amostra);
    TProcNFe p;
    p.Versao = "4.00";
    p.XML_NFe = nota;
    // The protocol is cut from the sample itself; the output must then hold exactly one XML
    // declaration even though the whole note text is embedded.
    p.XML_prot = Entre(nota, "<protNFe", "</protNFe>");
    ASSERT_TRUE(p.GerarXML());
    const QString xml = p.Gerador().ArquivoFormatoXML();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns"));
    EXPECT_EQ(xml.count("<?xml"), 1);
    EXPECT_EQ(ErrosDoEsquema(xml), QStringList());

    TLeitor l;
    l.SetArquivo(xml);
    // Reads back the protocol number and the note's Id from the written envelope to show both
    // parts survived intact.
    l.rExtrai(1, "infProt");
    EXPECT_EQ(l.rCampo(tcStr, "nProt").AsString(), "135180550847249");
    l.rExtrai(1, "infNFe");
    EXPECT_EQ(l.rAtributo("Id").AsString(), "NFe35180834128745000152550010000476051695511860");
}

TEST_F(ProcNFe, ProtocoloMontadoDasPropriedadesValidaNoEsquema) {
    TProcNFe p;
    Protocolo(p);
    // Only the note's path is given; chNFe is taken from that file, and the protocol Id is built
    // as "ID" plus nProt.
    p.PathNFe = Amostra;
    ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join("\n").toStdString();
    EXPECT_EQ(p.chNFe, "35180834128745000152550010000476051695511860");
    EXPECT_EQ(p.XML_prot,
              "<protNFe versao=\"4.00\"><infProt Id=\"ID135180550847249\"><tpAmb>1</tpAmb>"
              "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>35180834128745000152550010000476051695511860"
              "</chNFe><dhRecbto>2018-08-15T16:17:15-03:00</dhRecbto><nProt>135180550847249</nProt>"
              "<digVal>lnaJCoqT9rFTCMDfi24mWYtzKJE=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso "
              "da NF-e</xMotivo><cMsg>1</cMsg><xMsg>Mensagem</xMsg></infProt></protNFe>");
    EXPECT_EQ(ErrosDoEsquema(p.Gerador().ArquivoFormatoXML()), QStringList());
}

// Covers three things. "ID" is prefixed only when nProt lacks it, since the second row gives the
// same Id. The offset changes between January and July for the same key. Version 2.00 writes no
// offset at all, while an AM verAplic gives -04:00.
TEST_F(ProcNFe, IdDoProtocoloEFusoDoRecebimento) {
    const struct {
        const char* versao;
        const char* verAplic;
        const char* nProt;
        QDateTime recebimento;
        const char* id;
        const char* dhRecbto;
    } casos[] = {
        {"4.00", "SP_NFE_PL009_V4", "135180550847249", QDateTime(QDate(2019, 1, 10), QTime(10, 0)),
         "ID135180550847249", "2019-01-10T10:00:00-02:00"},
        {"4.00", "SP_NFE_PL009_V4", "ID135180550847249", QDateTime(QDate(2019, 7, 10), QTime(10, 0)),
         "ID135180550847249", "2019-07-10T10:00:00-03:00"},
        {"2.00", "SP_NFE_PL009_V4", "1", QDateTime(QDate(2019, 1, 10), QTime(10, 0)), "ID1",
         "2019-01-10T10:00:00"},
        // An authority for several states: the state comes from the key (35, SP), not from "SV".
        {"4.00", "SVRS201805211008", "1", QDateTime(QDate(2019, 1, 10), QTime(10, 0)), "ID1",
         "2019-01-10T10:00:00-02:00"},
        {"4.00", "AM_NFE", "1", QDateTime(QDate(2019, 1, 10), QTime(10, 0)), "ID1",
         "2019-01-10T10:00:00-04:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.verAplic);
        TProcNFe p;
        Protocolo(p);
        p.PathNFe = Amostra;
        p.Versao = c.versao;
        p.verAplic = c.verAplic;
        p.nProt = c.nProt;
        p.dhRecbto = c.recebimento;
        // The return value is ignored; only the protocol text is checked.
        p.GerarXML();
        EXPECT_TRUE(p.XML_prot.contains(QString("<infProt Id=\"%1\">").arg(c.id)));
        EXPECT_TRUE(p.XML_prot.contains(QString("<dhRecbto>%1</dhRecbto>").arg(c.dhRecbto)))
            << p.XML_prot.toStdString();
    }
}

// Without protocol data, GerarXML succeeds but writes nothing. With a missing note file it fails
// and leaves exactly these three alerts, in this order.
TEST_F(ProcNFe, SemProtocoloOuSemArquivoNadaEEscrito) {
    TProcNFe semProtocolo;
    semProtocolo.XML_NFe = Ler(Amostra);
    EXPECT_TRUE(semProtocolo.GerarXML());
    EXPECT_EQ(semProtocolo.Gerador().ArquivoFormatoXML(), "");

    TProcNFe semArquivo;
    semArquivo.PathNFe = Amostras + "/nao-existe.xml";
    EXPECT_FALSE(semArquivo.GerarXML());
    EXPECT_EQ(semArquivo.Gerador().ArquivoFormatoXML(), "");
    EXPECT_EQ(semArquivo.Gerador().ListaDeAlertas(),
              (QStringList{"TAG: ID:XR04/NFE(NFE) - Arquivo não encontrado.",
                           "TAG: ID:XR01/ID/NFE(Numero da chave da NFe) - Nenhum valor informado.",
                           "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado."}));
}

TEST_F(ProcNFe, ProtocoloDaRespostaDeConsultaDoRecibo) {
    const QString nota = Ler(Amostra);
    QTemporaryDir dir;
    const QString resposta = dir.filePath("ret.xml");
    QFile f(resposta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The response holds two protNFe elements, and the first is for another key. The expected
    // nProt comes from the second, so the protocol is chosen by matching the note's key, not by
    // position.
    f.write(("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>104</cStat>"
             "<protNFe versao=\"4.00\"><infProt><chNFe>35000000000000000000550010000000011000000000</chNFe>"
             "<nProt>1</nProt></infProt></protNFe>" +
             Entre(nota, "<protNFe", "</protNFe>") + "</retConsReciNFe>")
                .toUtf8());
    // Closed before GerarXML reads the file, so the written bytes are on disk; the temporary
    // directory is removed when dir goes out of scope.
    f.close();
    TProcNFe p;
    p.Versao = "4.00";
    p.PathNFe = Amostra;
    p.PathRetConsReciNFe = resposta;
    ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join("\n").toStdString();
    EXPECT_EQ(p.nProt, "135180550847249");
    EXPECT_EQ(ErrosDoEsquema(p.Gerador().ArquivoFormatoXML()), QStringList());
}
