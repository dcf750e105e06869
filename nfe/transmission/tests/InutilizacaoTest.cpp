/*
 * Tests the voiding of a range of invoice numbers. It covers how a voiding request builds its ID,
 * file name and XML, and refusals of a short justification or bad CNPJ before anything is sent. It
 * also covers the accepted path, which stores a procInutNFe file that passes the schema and
 * signature checks and reads back, and the statuses the local authority rejects with. The
 * Inutilizacao fixture extends MotorNaAutoridade, so each test has an engine set up for RS
 * homologation, a freshly reset local authority and a temporary folder for saved files. Errors are
 * turned into text by Mensagem, and the tests compare against "(sem exceção)" when nothing is
 * thrown.
 */
#include "AmbienteSSL.h"
#include "SchemaArquivoTeste.h"
#include "nfe/transmission/tests/MotorNaAutoridade.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/transmission/WebServices.h"
#include "testsupport/AssinaturaXmlTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Long enough to pass the 15-character minimum checked below.
const QString Justificativa = QStringLiteral("Numeracao pulada por falha");

// Servico gives the voiding service of the fixture's engine, so its state after a call can be
// inspected.
struct Inutilizacao : MotorNaAutoridade {
    TNFeInutilizacao& Servico() { return nfe.WebServices().Inutilizacao(); }
    // Year 2024, model 55 and series 1 are fixed; only the range, justification and CNPJ vary. The
    // default CNPJ carries punctuation, and the stored ID shows digits only.
    void Inutilizar(int inicio, int fim, const QString& justificativa = Justificativa,
                    const QString& cnpj = QStringLiteral("11.222.333/0001-81")) {
        nfe.WebServices().Inutiliza(cnpj, justificativa, 2024, 55, 1, inicio, fim);
    }
};

} // namespace

// Each row builds the request offline with cUF 41. The ID joins "ID", cUF 41, the two-digit year
// 24, the CNPJ, model 55, series 001 and both numbers padded to nine digits. The spaces in the
// literals are only removed. Years 2024 and 24 give the same ID, so the year is reduced to two
// digits. A 13-digit CNPJ and a reversed range still produce an ID, but each leaves the named
// alert.
TEST(InutNFe, IdEAnoComoOPedidoPede) {
    const struct {
        int ano;
        QString cnpj;
        int inicio, fim;
        QString id;
        QString alerta;
    } casos[] = {
        {2024,
         QStringLiteral("11222333000181"),
         10,
         20,
         QStringLiteral("ID412411222333000181550010000000100000000 20").remove(QLatin1Char(' ')),
         {}},
        {24,
         QStringLiteral("11222333000181"),
         10,
         20,
         QStringLiteral("ID4124112223330001815500100000001000000002 0").remove(QLatin1Char(' ')),
         {}},
        {2024, QStringLiteral("1222333000181"), 10, 20,
         QStringLiteral("ID41241222333000181550010000000100000000 20").remove(QLatin1Char(' ')),
         QStringLiteral("ID de inutilização inválido")},
        {2024, QStringLiteral("11222333000181"), 20, 10,
         QStringLiteral("ID412411222333000181550010000000200000000 10").remove(QLatin1Char(' ')),
         QStringLiteral("O numero final não pode ser menor que o inicial")},
    };
    for (const auto& c : casos) {
        TinutNFe inut;
        inut.tpAmb = taHomologacao;
        inut.cUF = 41;
        inut.ano = c.ano;
        inut.CNPJ = c.cnpj;
        inut.modelo = 55;
        inut.serie = 1;
        inut.nNFIni = c.inicio;
        inut.nNFFin = c.fim;
        // Leading, trailing and repeated spaces are collapsed and "&" is escaped in the XML, as
        // checked below.
        inut.xJust = QStringLiteral("  Falha   no sistema & na rede ");
        inut.Versao = QStringLiteral("4.00");
        // GerarXML must return true exactly when the row expects no alert.
        EXPECT_EQ(inut.GerarXML(), c.alerta.isEmpty())
            << inut.Gerador.ListaDeAlertas().join('\n').toStdString();
        EXPECT_EQ(inut.ID, c.id);
        // The request file name is the ID without its "ID" prefix plus "-ped-inu.xml".
        EXPECT_EQ(inut.ObterNomeArquivo(), c.id.mid(2) + QStringLiteral("-ped-inu.xml"));
        const QString xml = inut.Gerador.ArquivoFormatoXML();
        EXPECT_TRUE(xml.contains(QStringLiteral("<ano>24</ano>"))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<xJust>Falha no sistema &amp; na rede</xJust>")))
            << xml.toStdString();
        if (!c.alerta.isEmpty()) {
            EXPECT_TRUE(inut.Gerador.ListaDeAlertas().join('\n').contains(c.alerta))
                << inut.Gerador.ListaDeAlertas().join('\n').toStdString();
        }
    }
}

TEST_F(Inutilizacao, JustificativaDe14CaracteresEhRecusadaEDe15Aceita) {
    // Counting requests first proves the three refusals below never reached the server.
    const qsizetype antes = autoridade.Servidor().Requisicoes().size();
    // "  Falha interna.  " trims to 14 characters and is refused, while " Falha interna 1 " trims
    // to 15 and is accepted further down.
    EXPECT_EQ(
        Mensagem([&] { Inutilizar(10, 20, QStringLiteral("  Falha interna.  ")); }),
        QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                       "minimo 15 caracteres"));
    // Whitespace alone gets the "inform a justification" message rather than the length one.
    EXPECT_EQ(Mensagem([&] { Inutilizar(10, 20, QStringLiteral("   ")); }),
              QStringLiteral(
                  "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    // A CNPJ with a wrong check digit is refused, and the message quotes it as given.
    EXPECT_EQ(Mensagem([&] { Inutilizar(10, 20, Justificativa, QStringLiteral("11222333000182")); }),
              QStringLiteral("CNPJ: 11222333000182, inválido."));
    EXPECT_EQ(autoridade.Servidor().Requisicoes().size(), antes);
    EXPECT_EQ(Mensagem([&] { Inutilizar(10, 20, QStringLiteral(" Falha interna 1 ")); }),
              QStringLiteral("(sem exceção)"));
    // The service keeps the trimmed justification.
    EXPECT_EQ(Servico().Justificativa(), QStringLiteral("Falha interna 1"));
}

TEST_F(Inutilizacao, HomologadaGuardaProcInutNFeQueConfereValidaEVoltaAoSerLida) {
    // The engine is configured for RS, so the ID starts with 43 even though the call passes no
    // state.
    ASSERT_TRUE(nfe.Inutilizar(QStringLiteral("11.222.333/0001-81"), Justificativa, 2024, 1, 10, 20));
    EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
        << autoridade.UltimosErrosSchema().join('\n').toStdString();
    EXPECT_TRUE(autoridade.UltimosErrosAssinatura().isEmpty())
        << autoridade.UltimosErrosAssinatura().join('\n').toStdString();
    EXPECT_EQ(QString::fromUtf8(autoridade.Servidor().Requisicoes().last().Caminho),
              QStringLiteral("/ws/NFeInutilizacao4"));
    TNFeInutilizacao& s = Servico();
    // Status 102 is the accepted answer here, and the protocol has 15 characters.
    EXPECT_EQ(s.cStat(), 102);
    EXPECT_EQ(s.Protocolo.size(), 15);
    EXPECT_EQ(s.ID, QStringLiteral("ID43241122233300018155001000000010000000020"));
    ASSERT_EQ(autoridade.Inutilizadas().size(), 1);
    EXPECT_EQ(autoridade.Inutilizadas().first().nProt, s.Protocolo);
    // The stored file is the ID without "ID" plus "-procInutNFe.xml", in the configured voiding
    // folder. cleanPath removes differences in separators and redundant parts.
    const QString esperado =
        QDir(nfe.Configuracoes().Arquivos().GetPathInu())
            .filePath(QStringLiteral("43241122233300018155001000000010000000020-procInutNFe.xml"));
    EXPECT_EQ(QDir::cleanPath(s.NomeArquivo), QDir::cleanPath(esperado));
    ASSERT_TRUE(QFile::exists(s.NomeArquivo));
    // The stored file must pass the procInutNFe 4.00 schema, and its infInut signature must verify
    // with xmlsec.
    EXPECT_TRUE(ErrosDeSchemaDoArquivo(s.NomeArquivo, QStringLiteral("procInutNFe_v4.00.xsd")).isEmpty())
        << ErrosDeSchemaDoArquivo(s.NomeArquivo, QStringLiteral("procInutNFe_v4.00.xsd"))
               .join('\n')
               .toStdString();
    EXPECT_EQ(ErroAssinaturaXmlSec(LerTexto(s.NomeArquivo), QStringLiteral("infInut")), QString());

    // Reading the stored file restores the request fields, the signature and the authority's
    // answer. The year reads back as 24.
    TinutNFe& lido = nfe.InutNFe();
    ASSERT_TRUE(lido.LerXML(s.NomeArquivo));
    EXPECT_EQ(lido.ID, s.ID);
    EXPECT_EQ(lido.cUF, 43);
    EXPECT_EQ(lido.ano, 24);
    EXPECT_EQ(lido.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(lido.modelo, 55);
    EXPECT_EQ(lido.nNFIni, 10);
    EXPECT_EQ(lido.nNFFin, 20);
    EXPECT_EQ(lido.xJust, Justificativa);
    EXPECT_EQ(lido.signature.URI, QLatin1Char('#') + s.ID);
    EXPECT_FALSE(lido.signature.SignatureValue.isEmpty());
    EXPECT_EQ(lido.RetInutNFe.cStat, 102);
    EXPECT_EQ(lido.RetInutNFe.nProt, s.Protocolo);
    EXPECT_EQ(lido.RetInutNFe.Id, s.ID);
    EXPECT_TRUE(lido.XML.contains(QLatin1String("<ProcInutNFe versao=\"4.00\" xmlns=")));
}

// A number inside 10–20 is registered as authorised, so the authority rejects the first range.
TEST_F(Inutilizacao, OutroStatusLevantaOMotivoDaAutoridade) {
    // A number of the range already authorised, then a range that overlaps one voided.
    autoridade.RegistrarAutorizacao(MontarChaveAcesso(43, QDateTime(QDate(2024, 5, 2), QTime(0, 0)),
                                                      QStringLiteral("11222333000181"), 1, 15, 1, 12345678),
                                    QStringLiteral("x"));
    // The authority's reason becomes the exception text, the status stays on the service, and no
    // proc XML is kept.
    EXPECT_EQ(Mensagem([&] { Inutilizar(10, 20); }),
              QStringLiteral("Rejeição: Um número da faixa já foi utilizado"));
    EXPECT_EQ(Servico().cStat(), 241);
    EXPECT_TRUE(Servico().XML_ProcInutNFe().isEmpty());
    // 30–40 is accepted and recorded. 40–41 overlaps it at 40 and is refused, so only one range
    // remains voided.
    Inutilizar(30, 40);
    EXPECT_EQ(Mensagem([&] { Inutilizar(40, 41); }),
              QStringLiteral("Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ"));
    EXPECT_EQ(autoridade.Inutilizadas().size(), 1);
    // A model that is no document model stops before anything is sent.
    EXPECT_EQ(Mensagem([&] {
                  // Model 57 is refused by the engine with its own message before any request.
                  nfe.WebServices().Inutiliza(QStringLiteral("11222333000181"), Justificativa, 2024, 57, 1, 1,
                                              2);
              }),
              QStringLiteral("Modelo Inválido: 57"));
}

TEST_F(Inutilizacao, Status563GuardaODocumentoMasFalha) {
    // Separating by CNPJ puts saved files under a folder named by the CNPJ digits, checked further
    // down.
    nfe.Configuracoes().Arquivos().SepararPorCNPJ = true;
    TServidorHttpsTeste::TResposta r;
    // A canned answer with status 563 is served instead of the authority's own reply to the next
    // request.
    r.Corpo =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
        "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb>"
        "<verAplic>X</verAplic><cStat>563</cStat><xMotivo>Rejeição: Já existe pedido de Inutilização com a "
        "mesma faixa de inutilização</xMotivo><cUF>43</cUF><dhRecbto>2024-05-02T10:00:00-03:00</dhRecbto>"
        "</infInut></retInutNFe></nfeResultMsg></soap:Body></soap:Envelope>";
    autoridade.Servidor().Responder(r);
    // Unlike status 241, a 563 still builds and saves the proc XML while raising the reason.
    EXPECT_TRUE(
        Mensagem([&] { Inutilizar(10, 20); }).startsWith(QStringLiteral("Rejeição: Já existe pedido")));
    TNFeInutilizacao& s = Servico();
    EXPECT_FALSE(s.XML_ProcInutNFe().isEmpty());
    EXPECT_TRUE(s.NomeArquivo.contains(QStringLiteral("/11222333000181/")));
    EXPECT_TRUE(QFile::exists(s.NomeArquivo));
}
