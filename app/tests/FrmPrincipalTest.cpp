#include "app/FrmPrincipal.h"
#include "app/Encerramento.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Connection.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/app/InicioTeste.h"

#include <QLabel>
#include <QProcess>
#include <QSysInfo>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Inicio = TInicioTeste;

TEST_F(Inicio, JanelaPrincipalMostraAEmpresaEFechaSemPerguntar) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(janela.lblEmpresa->text().startsWith(QStringLiteral("TRABALHANDO COM A EMPRESA : 1  ")))
        << janela.lblEmpresa->text().toStdString();
    EXPECT_GT(janela.lblEmpresa->text().size(), QStringLiteral("TRABALHANDO COM A EMPRESA : 1  ").size());
    EXPECT_EQ(janela.lblUsuario->text(), QStringLiteral(" Usuário: Admin"));
    EXPECT_EQ(encerramentos, 0);

    janela.close();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(Inicio, SoOFecharDaBarraDeTituloPergunta) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    duplo->Respostas = {false, true};
    janela.Image4->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("Deseja realmente sair do sistema?")));
    EXPECT_TRUE(janela.isVisible());
    janela.Image4->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(Inicio, PastaDeBinariosAusenteEncerraComAviso) {
    TInstalacaoTeste instalacao(false);
    TFrmPrincipal janela;
    ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(QStringLiteral("Pasta (ou arquivo) não existe\r\n\"") +
                                                     Caminhos::Binarios() + QStringLiteral("/\"")));
    EXPECT_TRUE(duplo->Mensagens[1].texto.startsWith(
        QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: Diretório do sistema não existe.")));
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(GContinuarInicio);
}

TEST_F(Inicio, SemEmitenteOfereceAsConfiguracoesETravaOMenu) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoSemEmpresa();
    TFrmPrincipal janela;
    duplo->Respostas = {true};
    janela.show();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].texto,
              QStringLiteral("Não foi cadastrado o Emitente, deseja cadastrar agora?"));
    EXPECT_TRUE(janela.sbConfig->isEnabled());
    EXPECT_TRUE(janela.lblEmpresa->text().isEmpty());
    EXPECT_EQ(GUsuario->ID, 0); // no login
}

// A second copy of the program on the same embedded database: Firebird's own isql holds the file open in
// another process, as the first copy would.
TEST_F(Inicio, SegundaCopiaNoMesmoBancoDizQueEleEstaEmUso) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    QProcess primeira;
    primeira.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                               QStringLiteral("SYSDBA"), TInfFile::CaminhoPadraoBanco()});
    ASSERT_TRUE(primeira.waitForStarted(10000)) << "isql-fb (firebird3.0-utils) não iniciou";
    primeira.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    while (!saida.contains("ABERTO") && primeira.waitForReadyRead(20000))
        saida += primeira.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("ABERTO"))
        << saida.toStdString() << primeira.readAllStandardError().toStdString();

    {
        TFrmPrincipal janela;
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Banco de dados em uso"));
        EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
            QStringLiteral("O banco de dados está em uso por outra cópia do programa.")));
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("servidor Firebird 3")));
        EXPECT_FALSE(duplo->Mensagens[0].texto.contains(QStringLiteral("already opened")));
        EXPECT_EQ(encerramentos, 1);
        EXPECT_FALSE(GContinuarInicio);
    }
    primeira.write("QUIT;\n");
    primeira.closeWriteChannel();
    EXPECT_TRUE(primeira.waitForFinished(20000));
}

// A server that does not answer: the error in Portuguese with the server's text as detail, then the
// closing notice naming the Firebird the program needs.
TEST_F(Inicio, ServidorQueNaoRespondeEncerraComMensagensEmPortugues) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TArquivoIni ini(Caminhos::ArquivoIni());
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("porta"), QStringLiteral("1"));
    ini.Salvar();
    TFrmPrincipal janela;
    ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Ação do usuário"));
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
        QStringLiteral("O banco de dados não concluiu a operação.\r\n\r\nDetalhe do servidor:\r\n")));
    const QString produto = QStringLiteral("Firebird  3.0 (%1 bits)").arg(QSysInfo::WordSize);
    EXPECT_EQ(duplo->Mensagens[1].texto,
              QStringLiteral("[Fechando sistema]\r\nErro no ") + produto +
                  QStringLiteral(".\r\n\r\nBanco de dados exigido: ") + produto +
                  QStringLiteral("\r\n\r\nSugestão: \r\nInstale o ") + produto +
                  QStringLiteral("\r\n\r\nSem outra versão do FB no mesmo computador."));
    EXPECT_EQ(encerramentos, 1);
}

} // namespace
