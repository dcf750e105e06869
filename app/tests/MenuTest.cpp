#include "app/Comandos.h"
#include "app/Encerramento.h"
#include "app/FrmAcesso.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/MenuLateral.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "platform/db/Connection.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/app/MensageiroTeste.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class JanelaComLogin : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirEncerramento([this] { ++encerramentos; });
        instalacao.InstalarBancoDemo();
    }
    void TearDown() override {
        DefinirEncerramento({});
        TFrmPrincipal::RegistrarLogin({});
    }
    int encerramentos = 0;
    TInstalacaoTeste instalacao;
    TMensageiroTeste::Instalado duplo;
};

TEST_F(JanelaComLogin, AdminEntraNaEmpresaDoisPeloDialogo) {
    // The real dialog, filled in as a user would while it waits modally.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrmAcesso*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->SelecionarEmpresa(2);
        d->EditUsuario->setText(QStringLiteral("ADMIN"));
        d->EditSenha->setText(QStringLiteral("ADMIN"));
        d->btnEntrar->click();
    });
    TFrmPrincipal janela;
    janela.show();
    EXPECT_EQ(GSistema->Empresa(), 2);
    EXPECT_EQ(cfg_EmpresaLer(), 2);
    EXPECT_TRUE(janela.lblEmpresa->text().startsWith(QStringLiteral("TRABALHANDO COM A EMPRESA : 2  ")));
    EXPECT_EQ(janela.PnlMenu->maximumWidth(), TMenuLateral::LarguraFechada);
    EXPECT_EQ(encerramentos, 0);
    janela.close();
}

TEST_F(JanelaComLogin, FecharOLoginEncerraOPrograma) {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrmAcesso*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->btnFechar->click();
    });
    TFrmPrincipal janela;
    janela.show();
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(GContinuarInicio);
}

class MenuAberto : public JanelaComLogin {
protected:
    void SetUp() override {
        JanelaComLogin::SetUp();
        TFrmPrincipal::RegistrarLogin([](QWidget*) {
            GUsuario->ID = 1;
            GUsuario->SetNome(QStringLiteral("ADMIN"));
            return true;
        });
        janela = std::make_unique<TFrmPrincipal>();
        janela->show();
    }
    void TearDown() override {
        janela.reset();
        JanelaComLogin::TearDown();
    }
    std::unique_ptr<TFrmPrincipal> janela;
};

TEST_F(MenuAberto, GruposDobramEDesdobram) {
    TMenuLateral& menu = *janela->PnlMenu;
    EXPECT_EQ(menu.maximumWidth(), TMenuLateral::LarguraFechada);
    menu.ClicarGrupo(QStringLiteral("Cadastros"));
    EXPECT_EQ(menu.maximumWidth(), TMenuLateral::LarguraAberta); // a group first widens the menu
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuCadastros"))->maximumHeight(), 382);
    menu.ClicarGrupo(QStringLiteral("Venda"));
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuCadastros"))->maximumHeight(), 0);
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuVenda"))->maximumHeight(), 200);
    menu.ClicarGrupo(QStringLiteral("Venda"));
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuVenda"))->maximumHeight(), 0);
    janela->btnMenu->click();
    EXPECT_EQ(menu.maximumWidth(), TMenuLateral::LarguraFechada);
    EXPECT_TRUE(menu.pnlLateral->isHidden());
}

TEST_F(MenuAberto, CadaTelaFilhaAbreUmaVezEVemParaAFrenteNoSegundoComando) {
    QMdiArea* area = janela->AreaTelas;
    for (const TComando& c : ComandosMenu()) {
        if (c.modo != TModoAbertura::Filha && c.modo != TModoAbertura::Clientes) continue;
        const QString classe = QString::fromLatin1(c.tela);
        QToolButton* botao = janela->PnlMenu->Botao(QString::fromLatin1(c.botao));
        ASSERT_NE(botao, nullptr) << c.botao;
        const bool jaAberta = TelaAberta(classe) != nullptr;
        const int antes = int(area->subWindowList().size());
        botao->click();
        QWidget* tela = TelaAberta(classe);
        ASSERT_NE(tela, nullptr) << c.botao;
        EXPECT_EQ(int(area->subWindowList().size()), antes + (jaAberta ? 0 : 1)) << c.botao;
        botao->click();
        EXPECT_EQ(int(area->subWindowList().size()), antes + (jaAberta ? 0 : 1)) << c.botao;
        EXPECT_EQ(area->activeSubWindow()->widget(), tela) << c.botao;
    }
    // "Clientes - PJ" while the customer screen is open does nothing.
    EXPECT_TRUE(GClientesAberto);
    TelaAberta(QStringLiteral("TFrmClientes"))->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(GClientesAberto);
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
}

TEST_F(MenuAberto, CadaComandoModalAbreSeuDialogo) {
    for (const TComando& c : ComandosMenu()) {
        if (c.modo != TModoAbertura::Modal && c.modo != TModoAbertura::ModalSemDono &&
            c.modo != TModoAbertura::Listagem)
            continue;
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                abriu = true;
                m->close();
            }
        });
        janela->PnlMenu->Botao(QString::fromLatin1(c.botao))->click();
        EXPECT_TRUE(abriu) << c.botao;
    }
}

TEST_F(MenuAberto, DireitoNegadoTambemBloqueiaAAberturaDaTela) {
    janela->DBConexao()->ExecSQL(
        QStringLiteral("INSERT INTO USUARIOACESSO (ID, CATEGORIA, MENU, TITULO, ACESSO) "
                       "VALUES (1, 'Bancos', 'Bancos', 'sbBancos', 'NAO')"));
    janela->PnlMenu->Botao(QStringLiteral("sbBancos"))
        ->click(); // the button is still enabled: rights came later
    EXPECT_EQ(TelaAberta(QStringLiteral("TFrmBancos")), nullptr);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("não tem permissão")));
}

TEST_F(MenuAberto, PdvAusenteAvisa) {
    janela->PnlMenu->Botao(QStringLiteral("sbPDV"))->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("O programa de PDV não está instalado nesta estação.")));
}

} // namespace
