/*
 * Tests how the NFe engine resolves web-service URLs, SOAP actions and schema files from its
 * service table. The fixture points the services file at a name inside an empty temporary folder,
 * so look-ups fall back to the table carried in the program. It points schemas at the test
 * authority's folder. One test then writes that file to show it takes precedence over the embedded
 * table. Failures are checked by their exception text, captured through MensagemDe, so each case
 * is compared as a string.
 */
#include "nfe/transmission/VzNFe.h"
#include "testsupport/AutoridadeFiscalTeste.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the action and returns the message of any EVzDFeException it throws, or a fixed marker when
// nothing is thrown, so an expected failure that never happens shows up as a mismatching string
// instead of passing; exceptions of other types are not caught here.
QString MensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EVzDFeException& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem exceção)");
}

// An engine reading the table the program carries (no file beside the program) and the project's schemas.
struct TabelaServicos : ::testing::Test {
    TVzNFe nfe;
    // Each test gets its own empty folder, removed with the fixture, so the services file named
    // inside it does not exist unless a test writes it.
    QTemporaryDir pasta;
    void SetUp() override {
        nfe.Configuracoes().Arquivos().SetIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
        nfe.Configuracoes().Arquivos().SetPathSchemas(TAutoridadeFiscalTeste::PastaSchemas());
    }
};

} // namespace

TEST_F(TabelaServicos, TabelaEmbutidaTemAsSecoesDeTodosOsEstadosEAutorizadores) {
    nfe.Configuracoes().WebServices().LerParams();
    // Keeps only the lines that open a section, matched by a leading '[' on each line.
    const QStringList secoes = nfe.Configuracoes().WebServices().Params.filter(QRegularExpression("^\\["));
    // Count of sections expected in the embedded table; adding or removing a section there changes
    // this figure.
    EXPECT_EQ(secoes.size(), 127);
    for (const char* s : {"[NFe_SVC-AN_H]", "[NFe_AN_P]", "[NFCe_SVAN_P]", "[WSDL_V4]", "[SOAP_V4_BA]"})
        EXPECT_TRUE(secoes.contains(QString::fromLatin1(s))) << s;
}

TEST_F(TabelaServicos, EstadoRedirecionadoSegueUsarAteOAutorizador) {
    double versao = 4.0;
    QString url, servico, acao;
    // The AC production section is followed through its Usar= entry to another section, whose URL
    // is returned while the asked version 4.0 is kept.
    nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taProducao,
                           QStringLiteral("NfeAutorizacao"), versao, url, servico, acao);
    EXPECT_EQ(url, QStringLiteral("https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"));
    EXPECT_DOUBLE_EQ(versao, 4.0);
    // Bahia names its own section of SOAP actions.
    versao = 4.0;
    nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("BA"), taHomologacao,
                           QStringLiteral("NfeStatusServico"), versao, url, servico, acao);
    EXPECT_EQ(acao,
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"));
}

TEST_F(TabelaServicos, VersaoAusenteCaiParaAMaiorAnterior) {
    // The registry query is published as 2.00 only.
    double versao = 4.0;
    QString url;
    // Asked for 4.0, the look-up finds only a 2.00 key and writes the version it used back through
    // versao, which is why versao is reset before each later call.
    nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao,
                           QStringLiteral("NfeConsultaCadastro"), versao, url);
    EXPECT_DOUBLE_EQ(versao, 2.0);
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://"))) << url.toStdString();
    // An unversioned key answers a versioned look-up with version 0, so the asked version stays.
    versao = 2.0;
    nfe.LerServicoDeParams(QStringLiteral("NFCe"), QStringLiteral("AM"), taProducao,
                           QStringLiteral("URL-QRCode"), versao, url);
    EXPECT_EQ(url, QStringLiteral("https://sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp"));
    EXPECT_DOUBLE_EQ(versao, 2.0);
}

TEST_F(TabelaServicos, FalhasDaTabelaTrazemOsTextosDoSistema) {
    // Replaces the loaded lines with a tiny table: AA and BB redirect to each other, CC exists but
    // lacks NfeStatusServico, and ZZ has no section at all.
    nfe.Configuracoes().WebServices().Params =
        QStringList{"[NFe_AA_P]",    "Usar=NFe_BB_P", "[NFe_BB_P]",
                    "Usar=NFe_AA_P", "[NFe_CC_P]",    "NfeRecepcao_2.00=https://x"};
    double versao = 4.0;
    QString url;
    const struct {
        const char* uf;
        const char* mensagem;
    } casos[] = {
        {"AA", "Redirecionamento circular detectado: Sessão \"NFe_AA_P\" no arquivo \"VIDuVUrAdaderiv\""},
        {"ZZ", "Sessão \"NFe_ZZ_P\", não encontrada no arquivo \"VIDuVUrAdaderiv\""},
        {"CC", "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_CC_P\" no arquivo "
               "\"VIDuVUrAdaderiv\""},
        {"", "UF não pode ser vazia"},
    };
    // Each case must raise with exactly the given text; an empty UF is rejected with its own
    // message.
    for (const auto& c : casos)
        EXPECT_EQ(MensagemDe([&] {
                      nfe.LerServicoDeParams(QStringLiteral("NFe"), QString::fromLatin1(c.uf), taProducao,
                                             QStringLiteral("NfeStatusServico"), versao, url);
                  }),
                  QString::fromUtf8(c.mensagem))
            << c.uf;
    // An empty model is checked as well; the braces give a null QString.
    EXPECT_EQ(
        MensagemDe([&] { nfe.LerServicoDeParams({}, "SP", taProducao, "NfeStatusServico", versao, url); }),
        QStringLiteral("ModeloDFe não pode ser vazio"));
}

// The written key is lower-case yet answers NfeAutorizacao at 4.0, so key matching here ignores
// case, and the file replaces the embedded table entirely.
TEST_F(TabelaServicos, ArquivoAoLadoDoProgramaSubstituiATabelaEmbutida) {
    QFile f(nfe.Configuracoes().Arquivos().IniServicos());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[NFe_AC_P]\nnfeautorizacao_4.00=https://127.0.0.1/local\n");
    f.close();
    EXPECT_EQ(nfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taProducao,
                                 QStringLiteral("NfeAutorizacao"), 4.0),
              QStringLiteral("https://127.0.0.1/local"));
}

TEST_F(TabelaServicos, SchemaProcuraAVersaoExataOuAMaiorAnteriorComMaiusculasDoNome) {
    QTemporaryDir schemas;
    // Only names matter, so empty files suffice; nfe_v2.00 is a lower version and must lose to
    // Nfe_v3.10.
    for (const char* nome : {"Nfe_v3.10.xsd", "nfe_v2.00.xsd", "consStatServ_v4.00.xsd"}) {
        QFile f(schemas.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    nfe.Configuracoes().Arquivos().SetPathSchemas(schemas.path());
    double versao = 4.0;
    QString arquivo;
    // No v4.00 exists for Nfe, so the highest lower version, 3.10, is chosen, written back as 3.1,
    // with the path spelled as on disk, capital N included.
    nfe.LocalizarArquivoSchema(QStringLiteral("Nfe"), versao, arquivo);
    EXPECT_DOUBLE_EQ(versao, 3.1);
    EXPECT_EQ(arquivo, schemas.path() + QStringLiteral("/Nfe_v3.10.xsd"));
    versao = 4.0;
    // The name given in capitals still matches consStatServ_v4.00.xsd, and the exact version is
    // kept.
    nfe.LocalizarArquivoSchema(QStringLiteral("CONSSTATSERV"), versao, arquivo);
    EXPECT_DOUBLE_EQ(versao, 4.0);
    QTemporaryDir vazia;
    nfe.Configuracoes().Arquivos().SetPathSchemas(vazia.path());
    // An empty schema folder makes the look-up throw; only the message's start is fixed, since the
    // folder follows the line break.
    EXPECT_TRUE(MensagemDe([&] {
                    nfe.LocalizarArquivoSchema("Nfe", versao, arquivo);
                }).startsWith(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n")));
}
