/*
 * Drives the engine's CSC administration for NFC-e against the fixture's authority, whose active
 * codes per CNPJ root are kept in the TCscTeste store. Each test resets that store and switches
 * the model to NFC-e. The tests check the request's shape and schema, the status code for each
 * operation, how the response's codes are read, and that saved files mask the code while memory
 * keeps it.
 */
#include "nfe/transmission/tests/AmbienteSSL.h"
#include "nfe/transmission/tests/MotorNaAutoridade.h"
#include "testsupport/CscTeste.h"

#include <QFile>

namespace {

const QString GRaiz = QStringLiteral("11222333");

struct AdministrarCSC : MotorNaAutoridade {
    // The store is shared across tests, which is why SetUp resets it.
    TCscTeste& csc = TCscTeste::Instancia();
    TAdministrarCSCNFCe& servico = nfe.WebServices().AdministrarCSCNFCe();

    void SetUp() override {
        MotorNaAutoridade::SetUp();
        csc.Reiniciar();
        nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    }
};

} // namespace

TEST_F(AdministrarCSC, DadosDoCscSoNaRevogacao) {
    const QString codigo = QStringLiteral("A1B2C3D4E5F6G7H8");
    csc.Incluir(GRaiz, {1, codigo});
    // Only revocation sends dadosCsc; consult, new and revoke answer 150, 151 and 152.
    const struct {
        TdfIndOperacao op;
        bool comDados;
        int cStat;
    } casos[] = {{ioConsultaCSC, false, 150}, {ioNovoCSC, false, 151}, {ioRevogaCSC, true, 152}};
    for (const auto& c : casos) {
        EXPECT_TRUE(nfe.AdministrarCSC(GRaiz, c.op, 1, codigo));
        const QString msg = autoridade.UltimaMensagem();
        EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
            << autoridade.UltimosErrosSchema().join('\n').toStdString();
        EXPECT_EQ(msg.contains(QStringLiteral("<dadosCsc>")), c.comDados) << msg.toStdString();
        EXPECT_EQ(servico.retAdmCSCNFCe().cStat, c.cStat);
    }
    // The last request was the revocation, and the id 1 is written as six digits: "000001".
    EXPECT_TRUE(autoridade.UltimaMensagem().contains(
        QStringLiteral("<dadosCsc><idCsc>000001</idCsc><codigoCsc>A1B2C3D4E5F6G7H8</codigoCsc></dadosCsc>")));
    EXPECT_EQ(servico.SoapAction,
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe"));
    EXPECT_TRUE(autoridade.UltimaMensagem().startsWith(QStringLiteral(
        "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
        "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ>")));
}

TEST_F(AdministrarCSC, RespostaListaOsCodigosERecusaViraExcecao) {
    // With no code stored, a consult answers 153 and lists one empty entry: id 0 and no code.
    EXPECT_TRUE(nfe.AdministrarCSC(GRaiz, ioConsultaCSC, 0, {}));
    EXPECT_EQ(servico.retAdmCSCNFCe().cStat, 153);
    ASSERT_EQ(servico.retAdmCSCNFCe().dadosCsc.Count(), 1);
    EXPECT_EQ(servico.retAdmCSCNFCe().dadosCsc.Items(0).idCsc, 0);
    EXPECT_EQ(servico.retAdmCSCNFCe().dadosCsc.Items(0).codigoCsc, QString());

    // Two new codes, then a consult: status 150 and both codes listed in the store's order.
    ASSERT_TRUE(nfe.AdministrarCSC(GRaiz, ioNovoCSC, 0, {}));
    ASSERT_TRUE(nfe.AdministrarCSC(GRaiz, ioNovoCSC, 0, {}));
    ASSERT_TRUE(nfe.AdministrarCSC(GRaiz, ioConsultaCSC, 0, {}));
    const TRetAdmCSCNFCe& r = servico.retAdmCSCNFCe();
    EXPECT_EQ(r.cStat, 150);
    EXPECT_EQ(r.indOP, ioConsultaCSC);
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.versao, QStringLiteral("1.00"));
    ASSERT_EQ(r.dadosCsc.Count(), 2);
    const QList<TCscTeste::TCsc> ativos = csc.Ativos(GRaiz);
    EXPECT_EQ(r.dadosCsc.Items(1).idCsc, ativos[1].Id);
    EXPECT_EQ(r.dadosCsc.Items(1).codigoCsc, ativos[1].Codigo);

    // A code that does not match: 154, the service is false and the engine raises the reason.
    const QString msg = Mensagem(
        [&] { nfe.AdministrarCSC(GRaiz, ioRevogaCSC, ativos[0].Id, QStringLiteral("ZZZZZZZZZZZZZZZZ")); });
    EXPECT_EQ(msg, QStringLiteral("Rejeição: CSC informado não confere com um CSC ativo"));
    EXPECT_EQ(servico.retAdmCSCNFCe().cStat, 154);
    EXPECT_EQ(csc.Ativos(GRaiz).size(), 2);
    // Run directly, with indOP set and the other fields as the refused call left them, Executar
    // returns false instead of throwing.
    servico.indOP = ioRevogaCSC;
    EXPECT_FALSE(servico.Executar());
    // The right code revokes the first code and leaves one active.
    EXPECT_TRUE(nfe.AdministrarCSC(GRaiz, ioRevogaCSC, ativos[0].Id, ativos[0].Codigo));
    EXPECT_EQ(csc.Ativos(GRaiz).size(), 1);
}

TEST_F(AdministrarCSC, ArquivosGuardadosNaoMostramOsCodigos) {
    // Both switches are on, so request and response files are written to the fixture's folder.
    nfe.Configuracoes().Geral().Salvar = true;
    nfe.Configuracoes().WebServices().Salvar = true;
    csc.Incluir(GRaiz, {7, QStringLiteral("SEGREDO000000007")});
    ASSERT_TRUE(nfe.AdministrarCSC(GRaiz, ioConsultaCSC, 0, {}));
    ASSERT_TRUE(nfe.AdministrarCSC(GRaiz, ioRevogaCSC, 7, QStringLiteral("SEGREDO000000007")));
    const QStringList arquivos = Arquivos();
    // Both calls may fall in the same second and share the names.
    EXPECT_GE(arquivos.filter(QStringLiteral("-csc")).size(), 4) << arquivos.join(' ').toStdString();
    for (const QString& nome : arquivos) {
        const QString texto = LerTexto(pasta.filePath(nome));
        EXPECT_FALSE(texto.contains(QStringLiteral("SEGREDO"))) << nome.toStdString();
        // Responses, not the "-ped-" requests, keep the id and show the 16-character code as 16
        // asterisks.
        if (nome.endsWith(QLatin1String("-csc.xml")) && !nome.contains(QLatin1String("-ped-"))) {
            EXPECT_TRUE(texto.contains(
                QStringLiteral("<idCsc>000007</idCsc><codigoCsc>****************</codigoCsc>")))
                << texto.toStdString();
        }
    }
    // What the program holds after the call is the code itself.
    EXPECT_EQ(servico.retAdmCSCNFCe().dadosCsc.Items(0).codigoCsc, QStringLiteral("SEGREDO000000007"));
    // Masking applies only to the files; the service's own fields keep the real code.
    EXPECT_EQ(servico.codigoCsc, QStringLiteral("SEGREDO000000007"));
}
