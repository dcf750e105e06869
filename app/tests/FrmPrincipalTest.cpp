#include "app/FrmPrincipal.h"
#include "app/Encerramento.h"
#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Connection.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/app/MensageiroTeste.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class Inicio : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirEncerramento([this] { ++encerramentos; });
        TFrmPrincipal::RegistrarLogin([](QWidget*) {
            GUsuario->ID = 1;
            GUsuario->SetNome(QStringLiteral("ADMIN"));
            return true;
        });
    }
    void TearDown() override {
        DefinirEncerramento({});
        TFrmPrincipal::RegistrarLogin({});
    }
    int encerramentos = 0;
    TMensageiroTeste::Instalado duplo;
};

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

} // namespace
