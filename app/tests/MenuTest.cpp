/*
 * Tests for the login dialog and the side menu of the main window. JanelaComLogin counts calls to
 * the closing routine, installs the demo database and the message double, and shows the real login
 * dialog. MenuAberto adds a login stub and an already-shown window, so tests start at a logged-in
 * main window. Several tests walk the ComandosMenu table and pick commands by their opening mode.
 * Each test then clicks the command's button and checks windows, dialogs, boxes or layout.
 * TearDown destroys the window first, then clears the global closing routine and login hook, so no
 * test inherits them.
 */
#include "app/Aplicacao.h"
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
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ui/BarraTituloTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class JanelaComLogin : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing is replaced by a counter, so login refusal or window close does not end the test
        // process.
        DefinirEncerramento([this] { ++encerramentos; });
        instalacao.InstalarBancoDemo();
    }
    void TearDown() override {
        // Clearing matters: the routine captures this, which is gone once the fixture is
        // destroyed.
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
        // Choosing company 2 must reach both the running system and the saved configuration.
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
    // Closing the login dialog counts as one closing and stops the start.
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
        // Registered before the window is made, so its start uses the stub and not the dialog.
        TFrmPrincipal::RegistrarLogin([](QWidget*) {
            GUsuario->ID = 1;
            GUsuario->SetNome(QStringLiteral("ADMIN"));
            return true;
        });
        // Held by unique_ptr so TearDown can destroy the window while the counting closing routine
        // is still installed.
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
    // The first group click widens the menu and opens the Cadastros panel to 382. Opening Venda
    // folds Cadastros to 0 and opens Venda to 200. A second click on Venda folds it again.
    menu.ClicarGrupo(QStringLiteral("Cadastros"));
    EXPECT_EQ(menu.maximumWidth(), TMenuLateral::LarguraAberta); // a group first widens the menu
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuCadastros"))->maximumHeight(), 382);
    menu.ClicarGrupo(QStringLiteral("Venda"));
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuCadastros"))->maximumHeight(), 0);
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuVenda"))->maximumHeight(), 200);
    menu.ClicarGrupo(QStringLiteral("Venda"));
    EXPECT_EQ(menu.Painel(QStringLiteral("pnlSubMenuVenda"))->maximumHeight(), 0);
    // btnMenu shrinks the menu back to the closed width and hides pnlLateral.
    janela->btnMenu->click();
    EXPECT_EQ(menu.maximumWidth(), TMenuLateral::LarguraFechada);
    EXPECT_TRUE(menu.pnlLateral->isHidden());
}

TEST_F(MenuAberto, CadaTelaFilhaAbreUmaVezEVemParaAFrenteNoSegundoComando) {
    QMdiArea* area = janela->AreaTelas;
    for (const TComando& c : ComandosMenu()) {
        // Only commands opening a child window are walked here; modal ones are covered by the next
        // test.
        if (c.modo != TModoAbertura::Filha && c.modo != TModoAbertura::Clientes) continue;
        const QString classe = QString::fromLatin1(c.tela);
        QToolButton* botao = janela->PnlMenu->Botao(QString::fromLatin1(c.botao));
        ASSERT_NE(botao, nullptr) << c.botao;
        // Commands may share a screen class, so an earlier command may already have opened this
        // one. In that case the first click adds no window either.
        const bool jaAberta = TelaAberta(classe) != nullptr;
        const int antes = int(area->subWindowList().size());
        botao->click();
        QWidget* tela = TelaAberta(classe);
        ASSERT_NE(tela, nullptr) << c.botao;
        EXPECT_EQ(int(area->subWindowList().size()), antes + (jaAberta ? 0 : 1)) << c.botao;
        // A second click must add no window and must make the existing screen the active one.
        botao->click();
        EXPECT_EQ(int(area->subWindowList().size()), antes + (jaAberta ? 0 : 1)) << c.botao;
        EXPECT_EQ(area->activeSubWindow()->widget(), tela) << c.botao;
    }
    // "Clientes - PJ" while the customer screen is open does nothing.
    EXPECT_TRUE(GClientesAberto);
    // parentWidget is the MDI subwindow; closing it, then processing events, must clear
    // GClientesAberto.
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
        // Armed before the click, so it runs inside the dialog's modal loop; closing the dialog
        // lets click() return. If no modal appeared, abriu stays false.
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
    // The denial is inserted after the window enabled its buttons, so only the check made when
    // opening can stop the screen.
    janela->DBConexao()->ExecSQL(
        QStringLiteral("INSERT INTO USUARIOACESSO (ID, CATEGORIA, MENU, TITULO, ACESSO) "
                       "VALUES (1, 'Bancos', 'Bancos', 'sbBancos', 'NAO')"));
    janela->PnlMenu->Botao(QStringLiteral("sbBancos"))
        ->click(); // the button is still enabled: rights came later
    EXPECT_EQ(TelaAberta(QStringLiteral("TFrmBancos")), nullptr);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("não tem permissão")));
}

// In the open menu every caption fits its button as shown: whole, or cut with "…" and the whole caption
// as its tooltip; no button reaches past the menu's edge.
TEST_F(MenuAberto, LegendasCabemNaLarguraDoMenu) {
    TMenuLateral& menu = *janela->PnlMenu;
    for (const TGrupoMenu& g : GruposMenu()) {
        const QString grupo = QString::fromUtf8(g.legenda);
        menu.ClicarGrupo(grupo);
        QApplication::processEvents();
        // Each group's own header button, "btn" plus the caption, is checked along with every
        // command in the group.
        QStringList botoes{QStringLiteral("btn") + grupo};
        for (const TComando& c : ComandosMenu())
            if (QString::fromUtf8(c.grupo) == grupo) botoes << QString::fromLatin1(c.botao);
        for (const QString& nome : botoes) {
            auto* b = dynamic_cast<TBotaoMenu*>(menu.Botao(nome));
            ASSERT_NE(b, nullptr) << nome.toStdString();
            const QString legenda = b->text(), visivel = b->TextoVisivel();
            SCOPED_TRACE(legenda.toStdString() + " -> " + visivel.toStdString());
            QStyleOptionToolButton opt;
            opt.initFrom(b);
            opt.toolButtonStyle = b->toolButtonStyle();
            opt.text = visivel;
            const QFontMetrics fm = b->fontMetrics();
            // The width the style needs for a tool button showing the visible caption must fit the
            // button's actual width.
            const int precisa = b->style()
                                    ->sizeFromContents(QStyle::CT_ToolButton, &opt,
                                                       QSize(fm.horizontalAdvance(visivel), 0), b)
                                    .width();
            EXPECT_LE(precisa, b->width());
            // The button's right edge, mapped into menu coordinates, must not pass the menu's
            // width.
            EXPECT_LE(b->mapTo(&menu, QPoint(b->width(), 0)).x(), menu.width());
            if (visivel == legenda) {
                EXPECT_TRUE(b->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(visivel.endsWith(QChar(0x2026)));
                EXPECT_EQ(b->toolTip(), legenda);
            }
        }
    }
}

// Clicks go through the main window as the window system delivers them: a click where the mouse already
// is brings no mouse move, as when a closing window uncovers the one behind it.
TEST_F(MenuAberto, JanelaQueVemAFrenteFechaComUmClique) {
    QMdiArea* area = janela->AreaTelas;
    janela->PnlMenu->Botao(QStringLiteral("sbBancos"))->click();
    janela->PnlMenu->Botao(QStringLiteral("sbCFOP"))->click();
    ASSERT_EQ(area->subWindowList().size(), 2);
    QWindow* janelaSistema = janela->windowHandle();
    ASSERT_NE(janelaSistema, nullptr);
    QMdiSubWindow* frente = area->activeSubWindow();
    // The close button's spot in the front subwindow, mapped to main-window coordinates; the mouse
    // is moved there once only.
    const QPoint ponto = frente->mapTo(janela.get(), BotaoFechar(frente));
    QTest::mouseMove(janelaSistema, ponto);
    QTest::mouseClick(janelaSistema, Qt::LeftButton, {}, ponto);
    QApplication::processEvents();
    ASSERT_EQ(area->subWindowList().size(), 1);
    // The window uncovered behind has its close button at the same spot, so the next click lands
    // there with no move in between.
    ASSERT_EQ(area->activeSubWindow()->mapTo(janela.get(), BotaoFechar(area->activeSubWindow())), ponto);
    QTest::mouseClick(janelaSistema, Qt::LeftButton, {}, ponto);
    QApplication::processEvents();
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// A screen's own "Sair" closes its child window with one click, as the title bar's close button does;
// the window behind it comes forward and its "Sair" too needs one click.
TEST_F(MenuAberto, SairDaTelaFechaAJanelaFilhaComUmClique) {
    QMdiArea* area = janela->AreaTelas;
    janela->PnlMenu->Botao(QStringLiteral("sbBancos"))->click();
    janela->PnlMenu->Botao(QStringLiteral("sbCFOP"))->click();
    ASSERT_EQ(area->subWindowList().size(), 2);
    for (int abertas = 2; abertas > 0; --abertas) {
        QMdiSubWindow* frente = area->activeSubWindow();
        ASSERT_NE(frente, nullptr);
        auto* botoes = frente->widget()->findChild<TFrmFrameBotoes*>();
        ASSERT_NE(botoes, nullptr);
        QTest::mouseClick(botoes->SpbSair, Qt::LeftButton);
        QApplication::processEvents();
        // Runs pending deferred deletions before counting subwindows.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(area->subWindowList().size(), abertas - 1);
    }
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
}

// The program's icon is a teal tile; Qt's logo has none of that colour.
int PixelsDoIcone(const QImage& imagem, const QRect& area) {
    // A pixel counts when red is below 40 and green and blue are each within 24 of 128. For
    // example, (0,128,128) counts, while (60,128,128) and (0,160,128) do not.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            n += c.red() < 40 && std::abs(c.green() - 128) < 24 && std::abs(c.blue() - 128) < 24;
        }
    return n;
}

// The program's icon, never Qt's logo: on the main window, on a child window's title bar and on a dialog.
TEST_F(MenuAberto, TodaJanelaTemOIconeDoPrograma) {
    // More than 100 of the 256 pixels of the 16x16 icon must match, fixing the baseline the other
    // checks compare against.
    const QImage proprio = IconePrograma().pixmap(16, 16).toImage();
    ASSERT_FALSE(proprio.isNull());
    ASSERT_GT(PixelsDoIcone(proprio, proprio.rect()), 100);
    QApplication::setWindowIcon(IconePrograma()); // as the application object does at start
    janela->PnlMenu->Botao(QStringLiteral("sbBancos"))->click();
    QMdiSubWindow* filha = janela->AreaTelas->activeSubWindow();
    // The title bar's system-menu area, cut from a grab of the subwindow, must show the same
    // colour.
    EXPECT_GT(PixelsDoIcone(filha->grab().toImage(), ParteDaBarra(filha, QStyle::SC_TitleBarSysMenu)), 100);

    QDialog dialogo(janela.get());
    // The main window and a plain dialog owned by it must both render exactly the program's 16x16
    // icon.
    for (QWidget* w : {static_cast<QWidget*>(janela.get()), static_cast<QWidget*>(&dialogo)})
        EXPECT_EQ(w->windowIcon().pixmap(16, 16).toImage(), proprio) << w->metaObject()->className();
}

TEST_F(MenuAberto, PdvAusenteAvisa) {
    // With no PDV program installed, the button shows exactly one box.
    janela->PnlMenu->Botao(QStringLiteral("sbPDV"))->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("O programa de PDV não está instalado nesta estação.")));
}

} // namespace
