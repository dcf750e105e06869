/*
 * Tests the users screen and command rights against the demo database through a real main window
 * logged in as ADMIN. The fixture swaps the shutdown routine for a no-op and the login for a hook
 * that sets the global user and reports success. It then builds and shows the main window and
 * empties the test messenger, so each test counts only its own messages. Tests change
 * USUARIOACESSO directly or through TFrmUsuarios, call AplicarPermissoes on the window, and count
 * the enabled command buttons.
 */
#include "app/Acesso.h"
#include "app/Comandos.h"
#include "app/Encerramento.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/MenuLateral.h"
#include "app/Permissoes.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "app/usuarios/FrmUsuarios.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The main window on the demo database, logged in as ADMIN (id 1).
class Direitos : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirEncerramento([] {});
        instalacao.InstalarBancoDemo();
        // No login window is shown: the hook fills GUsuario with id 1 and name ADMIN and returns
        // true, so the main window starts as that user.
        TFrmPrincipal::RegistrarLogin([](QWidget*) {
            GUsuario->ID = 1;
            GUsuario->SetNome(QStringLiteral("ADMIN"));
            return true;
        });
        janela = std::make_unique<TFrmPrincipal>();
        janela->show();
        // Messages raised while the window was built are dropped, so assertions such as one
        // message after a refused command start from zero.
        duplo->Mensagens.clear();
    }
    void TearDown() override {
        // The window is destroyed before the shutdown and login hooks are reset to empty, so the
        // next test starts from the same state.
        janela.reset();
        DefinirEncerramento({});
        TFrmPrincipal::RegistrarLogin({});
    }
    Connection& Con() { return *janela->DBConexao(); }
    // A command button is any button under the main window whose "tag" property is 1;
    // TFrmUsuarios::btnRecriarMenusClick uses the same rule, so both sides agree on the count.
    QList<QAbstractButton*> Comandos() const {
        QList<QAbstractButton*> r;
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            if (b->property("tag").toInt() == 1) r << b;
        return r;
    }
    int Habilitados() const {
        int n = 0;
        for (QAbstractButton* b : Comandos())
            n += b->isEnabled() ? 1 : 0;
        return n;
    }
    // Opens the screen through its side-menu button as a user would; the qobject_cast gives null
    // if no screen of that class is open.
    TFrmUsuarios* AbrirUsuarios() {
        janela->PnlMenu->Botao(QStringLiteral("sbUsuarioSistema"))->click();
        return qobject_cast<TFrmUsuarios*>(TelaAberta(QStringLiteral("TFrmUsuarios")));
    }

    TInstalacaoTeste instalacao;
    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TFrmPrincipal> janela;
};

TEST_F(Direitos, BancosNegadoDesabilitaOComandoERecusaATelaPorQualquerCaminho) {
    // Matched without regard to case or blanks around the caption.
    Con().ExecSQL(QStringLiteral("INSERT INTO USUARIOACESSO (ID, CATEGORIA, MENU, TITULO, ACESSO) "
                                 "VALUES (1, 'Bancos', ' bancos ', 'sbBancos', 'NAO')"));
    AplicarPermissoes(janela.get());
    QToolButton* bancos = janela->PnlMenu->Botao(QStringLiteral("sbBancos"));
    EXPECT_FALSE(bancos->isEnabled());
    // Only the denied command is disabled: with N command buttons, N - 1 stay enabled.
    EXPECT_EQ(Habilitados(), int(Comandos().size()) - 1);

    janela->ExecutarComando(*ComandoPorBotao(QStringLiteral("sbBancos")));
    EXPECT_EQ(TelaAberta(QStringLiteral("TFrmBancos")), nullptr);
    // Running the command shows exactly one refusal message and opens no screen.
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("Você não tem permissão para acessar \"Bancos\".")));
    // Another screen opening it by its class is refused as well.
    EXPECT_FALSE(
        Protegido([&] { AbrirFormulario(QStringLiteral("TFrmBancos"), janela->AreaTelas, QString()); }));
    EXPECT_EQ(TelaAberta(QStringLiteral("TFrmBancos")), nullptr);
    // The second refusal, through AbrirFormulario, adds a second message rather than replacing the
    // first.
    EXPECT_EQ(duplo->Mensagens.size(), 2);

    // Other registers open as real screens, not stand-ins.
    janela->ExecutarComando(*ComandoPorBotao(QStringLiteral("sbFormaPagamento")));
    ASSERT_NE(TelaAberta(QStringLiteral("TFrmFormaPagto")), nullptr);
    EXPECT_EQ(TelaAberta(QStringLiteral("TFrmFormaPagto"))->windowTitle(),
              QStringLiteral("Formas de Pagamento"));
}

TEST_F(Direitos, RecriarMenusNegaTudoELiberarTodosPermiteTudo) {
    TFrmUsuarios* tela = AbrirUsuarios();
    ASSERT_NE(tela, nullptr);
    ASSERT_TRUE(tela->QryDados->Locate(QStringLiteral("ID"), 1));
    ASSERT_TRUE(tela->AbrirUsuario());
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabEditar);

    // The queued answer says yes to the confirmation asked by Recriar Menus.
    duplo->Respostas = {true};
    tela->btnRecriarMenus->click();
    const int comandos = int(Comandos().size());
    EXPECT_EQ(comandos, int(ComandosMenu().size()));
    // FCategoria holds one caption per command button, and one USUARIOACESSO row is made for each
    // of them, all with ACESSO 'NAO'.
    EXPECT_EQ(tela->FCategoria.size(), comandos);
    // The captions are shown to the user one per line, so neighbouring buttons appear joined by a
    // newline.
    EXPECT_TRUE(duplo->Textos().join(QString()).contains(QStringLiteral("Bancos\nConta corrente - Boleto")));
    EXPECT_EQ(
        Con()
            .QueryValue(QStringLiteral("SELECT COUNT(*) FROM USUARIOACESSO WHERE ID=1 AND ACESSO='NAO'"))
            .toInt(),
        comandos);
    // MENU holds the button's caption and TITULO its object name.
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT TITULO FROM USUARIOACESSO WHERE ID=1 AND MENU='Bancos'"))
                  .toString(),
              QStringLiteral("sbBancos"));
    EXPECT_EQ(tela->GridPermissoes->model()->rowCount(), comandos);
    AplicarPermissoes(janela.get());
    EXPECT_EQ(Habilitados(), 0);

    tela->btnLiberarTodos->click();
    EXPECT_EQ(tela->GridPermissoes->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    AplicarPermissoes(janela.get());
    EXPECT_EQ(Habilitados(), comandos);

    // One right cleared in the grid is stored as "NAO".
    TModeloGrade* m = tela->GridPermissoes->Modelo();
    // Clearing a check in the grid reaches the database at once: the count below is read without
    // pressing Salvar.
    EXPECT_TRUE(m->setData(m->index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(
        Con()
            .QueryValue(QStringLiteral("SELECT COUNT(*) FROM USUARIOACESSO WHERE ID=1 AND ACESSO='NAO'"))
            .toInt(),
        1);
    tela->btnBloquearTodos->click();
    AplicarPermissoes(janela.get());
    EXPECT_EQ(Habilitados(), 0);
}

TEST_F(Direitos, SenhaGravadaComoHashDoLoginENuncaMostrada) {
    TFrmUsuarios* tela = AbrirUsuarios();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->EditSenha->echoMode(), QLineEdit::Password);
    // No grid column is titled SENHA, so the stored hash is never listed.
    for (int c = 0; c < tela->GridUsuarios->model()->columnCount(); ++c)
        EXPECT_NE(tela->GridUsuarios->model()->headerData(c, Qt::Horizontal).toString(),
                  QStringLiteral("SENHA"));

    tela->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabEditar);
    tela->EditUsuario->insert(QStringLiteral("maria"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    // With no password typed and none stored, saving is refused and the new row stays in Insert.
    EXPECT_TRUE(duplo->Textos().last().endsWith(QStringLiteral("Campo \"Senha\" é obrigatorio.")));
    EXPECT_EQ(tela->QryDados->State(), DatasetState::Insert);

    tela->EditSenha->insert(QStringLiteral("Segredo1"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(tela->QryDados->State(), DatasetState::Browse);
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabRegistros);
    const QString hash =
        Con().QueryValue(QStringLiteral("SELECT SENHA FROM USUARIO WHERE USERNAME='MARIA'")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The password was typed as "Segredo1" and is checked as "segredo1", since the screen
    // uppercases it before hashing.
    EXPECT_TRUE(ConferirUsuario(Con(), QStringLiteral("maria"), QStringLiteral("segredo1")).Reconhecido);
    // New users start with ACESSOVISIVEL 'NAO', set by the dataset's OnNewRecord.
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT ACESSOVISIVEL FROM USUARIO WHERE USERNAME='MARIA'"))
                  .toString(),
              QStringLiteral("NAO"));

    // Opened again: the field is empty, and saving a new name without a password keeps the stored hash.
    ASSERT_TRUE(tela->QryDados->Locate(QStringLiteral("USERNAME"), QStringLiteral("MARIA")));
    ASSERT_TRUE(tela->AbrirUsuario());
    // Opening a user clears the password field, so the stored hash is never shown.
    EXPECT_TRUE(tela->EditSenha->text().isEmpty());
    tela->EditUsuario->selectAll();
    tela->EditUsuario->insert(QStringLiteral("MARIA SILVA"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(
        Con().QueryValue(QStringLiteral("SELECT SENHA FROM USUARIO WHERE USERNAME='MARIA SILVA'")).toString(),
        hash);
}

} // namespace
