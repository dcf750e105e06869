/*
 * Tests login and access rights on the demo session fixture. They check ConferirUsuario against
 * stored hashes and older plain-text rows, and the master login read from the INI file's
 * PARAMETROS section. They also cover per-menu rights in USUARIOACESSO as applied by
 * AplicarPermissoes and TemAcesso, and the TFrmAcesso dialog end to end. Dialog tests install
 * TMensageiroTeste so each message shown is recorded in Mensagens. GLogado, GSistema and GUsuario
 * show whether a login took effect.
 */
#include "app/Acesso.h"
#include "app/FrmAcesso.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/MenuLateral.h"
#include "app/Permissoes.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/crypto/SenhaHash.h"
#include "platform/db/Connection.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using AcessoDemo = TSessaoDemo;

// Name and password match ignoring case, and the name also ignoring surrounding spaces. A wrong or
// empty password and an unknown name are refused, and none of these cases reports a block.
TEST_F(AcessoDemo, CredenciaisConferidasPeloResumoSemDistinguirCaixa) {
    struct {
        const char* nome;
        const char* senha;
        bool reconhecido;
    } casos[] = {
        {"ADMIN", "ADMIN", true},   {"admin", "admin", true},    {" Admin ", "aDmIn", true},
        {"ADMIN", "ADMIN2", false}, {"NINGUEM", "ADMIN", false}, {"ADMIN", "", false},
    };
    for (const auto& c : casos) {
        const TConferenciaAcesso r =
            ConferirUsuario(Con(), QString::fromUtf8(c.nome), QString::fromUtf8(c.senha));
        EXPECT_EQ(r.Reconhecido, c.reconhecido) << c.nome << "/" << c.senha;
        EXPECT_FALSE(r.Bloqueado);
    }
    // Once BLOQUEAR is 'S', the same correct credentials report Bloqueado.
    Con().ExecSQL(QStringLiteral("UPDATE USUARIO SET BLOQUEAR = 'S' WHERE UPPER(USERNAME) = 'ADMIN'"));
    EXPECT_TRUE(ConferirUsuario(Con(), QStringLiteral("ADMIN"), QStringLiteral("ADMIN")).Bloqueado);
    // The stored text is a hash: typing it as the password does not log in.
    const QString hash =
        Con().QueryValue(QStringLiteral("SELECT SENHA FROM USUARIO WHERE USERNAME = 'ADMIN'")).toString();
    EXPECT_FALSE(ConferirUsuario(Con(), QStringLiteral("ADMIN"), hash).Reconhecido);
}

// An older database kept the passwords in clear: such a row logs in as that database compared it (case
// ignored), and the login replaces it by the hash of the upper-cased password; a wrong password or a
// blocked user leaves it as it was.
TEST_F(AcessoDemo, SenhaEmClaroDeBancoAntigoEntraEViraResumo) {
    // Two rows with plain-text passwords, as an older database would hold them; the second is also
    // blocked.
    Con().ExecSQL(QStringLiteral("INSERT INTO USUARIO (ID, USERNAME, SENHA, BLOQUEAR) VALUES "
                                 "(NEXT VALUE FOR GEN_USUARIO_ID, 'MARIA', 'Flor123', 'N')"));
    Con().ExecSQL(QStringLiteral("INSERT INTO USUARIO (ID, USERNAME, SENHA, BLOQUEAR) VALUES "
                                 "(NEXT VALUE FOR GEN_USUARIO_ID, 'JOSE', 'CAFE', 'S')"));
    // Reads the stored SENHA of a user by exact name.
    const auto senha = [&](const char* nome) {
        return Con()
            .QueryValue(QStringLiteral("SELECT SENHA FROM USUARIO WHERE USERNAME = :N"),
                        {{QStringLiteral("N"), QString::fromLatin1(nome)}})
            .toString();
    };

    // A wrong password is refused and leaves the plain text untouched.
    EXPECT_FALSE(ConferirUsuario(Con(), QStringLiteral("maria"), QStringLiteral("flor124")).Reconhecido);
    EXPECT_EQ(senha("MARIA"), QStringLiteral("Flor123"));
    // The first good login, typed in another case, is accepted and rewrites the row as a hash that
    // checks against the upper-cased password.
    EXPECT_TRUE(ConferirUsuario(Con(), QStringLiteral("maria"), QStringLiteral("FLOR123")).Reconhecido);
    EXPECT_TRUE(SenhaHash::EhResumo(senha("MARIA")));
    EXPECT_TRUE(SenhaHash::Conferir(QStringLiteral("FLOR123"), senha("MARIA")));
    // From now on the hash decides, still ignoring case; the old text itself is no password.
    EXPECT_TRUE(ConferirUsuario(Con(), QStringLiteral("Maria"), QStringLiteral("flor123")).Reconhecido);
    EXPECT_FALSE(ConferirUsuario(Con(), QStringLiteral("MARIA"), senha("MARIA")).Reconhecido);

    // A blocked user is recognised yet reported blocked, and the row keeps its plain text.
    const TConferenciaAcesso bloqueado =
        ConferirUsuario(Con(), QStringLiteral("jose"), QStringLiteral("cafe"));
    EXPECT_TRUE(bloqueado.Reconhecido && bloqueado.Bloqueado);
    EXPECT_EQ(senha("JOSE"), QStringLiteral("CAFE"));
    // No transaction is left open by any of these calls.
    EXPECT_FALSE(Con().InTransaction());
}

TEST_F(AcessoDemo, LoginMestreSoComNomeEResumoNasConfiguracoes) {
    // The default INI has no master login: its historical name and password are an unknown user.
    EXPECT_FALSE(EhLoginMestre(QStringLiteral("KWOBLE"), QStringLiteral("KWOBLE")));
    {
        // Records the dialog's messages so the refusal can be checked.
        TMensageiroTeste::Instalado duplo;
        TFrmAcesso dialogo;
        dialogo.show();
        dialogo.SelecionarEmpresa(1);
        dialogo.EditUsuario->setText(QStringLiteral("kwoble"));
        dialogo.EditSenha->setText(QStringLiteral("kwoble"));
        dialogo.btnEntrar->click();
        // Exactly one message, naming the lower-case login in upper case in the refusal.
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
            QStringLiteral("Usuário \"KWOBLE\" não foi reconhecido pelo sistema.\r\nAcesso negado")));
        EXPECT_FALSE(GLogado);
    }

    // Writes the master name into the INI file the program reads.
    TArquivoIni ini(Caminhos::ArquivoIni());
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("UsuarioMestre"), QStringLiteral("Chefe"));
    ini.Salvar();
    EXPECT_FALSE(EhLoginMestre(QStringLiteral("CHEFE"), QString())); // a name without a hash stays off
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("SenhaMestre"),
                      SenhaHash::Gerar(QStringLiteral("SEGREDO"), 1000));
    ini.Salvar();
    // The name matches trimmed and in any case, and the password in any case against a hash made
    // from the upper-cased text.
    EXPECT_TRUE(EhLoginMestre(QStringLiteral(" chefe "), QStringLiteral("Segredo")));
    // Both parts must match: the right name with a wrong password and a wrong name with the right
    // password both fail.
    EXPECT_FALSE(EhLoginMestre(QStringLiteral("CHEFE"), QStringLiteral("KWOBLE")));
    EXPECT_FALSE(EhLoginMestre(QStringLiteral("KWOBLE"), QStringLiteral("SEGREDO")));
}

TEST_F(AcessoDemo, NomeDeUsuarioMaiorQueAColunaTemMensagemEmPortugues) {
    TMensageiroTeste::Instalado duplo;
    TFrmAcesso dialogo;
    dialogo.show();
    dialogo.SelecionarEmpresa(1);
    dialogo.EditSenha->setText(QStringLiteral("ADMIN"));
    // One character over the column's 30: the dialog reports the length before checking the user,
    // and stays open.
    dialogo.EditUsuario->setText(QString(31, QLatin1Char('A')));
    dialogo.btnEntrar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Texto muito longo"));
    EXPECT_EQ(duplo->Mensagens[0].texto,
              QStringLiteral("O texto informado em NOME DO USUÁRIO tem 31 caracteres, mas o campo aceita no "
                             "máximo 30."));
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_FALSE(GLogado);

    dialogo.EditUsuario->setText(QString(30, QLatin1Char('A'))); // the longest name is simply unknown
    dialogo.btnEntrar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[1].texto.endsWith(QStringLiteral("Acesso negado")));
}

TEST_F(AcessoDemo, DireitosDoMenuPorLegendaSemCaixaEAparada) {
    QWidget janela;
    auto* menu = new TMenuLateral(&janela);
    const int id =
        Con().QueryValue(QStringLiteral("SELECT ID FROM USUARIO WHERE USERNAME = 'ADMIN'")).toInt();
    GUsuario->ID = id;
    AplicarPermissoes(&janela);
    for (QToolButton* b : janela.findChildren<QToolButton*>()) {
        // With no USUARIOACESSO rows, each side-menu button tagged 1 is enabled.
        if (b->property("tag").toInt() == 1) {
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        }
    }

    // The MENU caption is matched after trimming and ignoring case, and ACESSO 'NAO' disables the
    // button.
    Con().ExecSQL(QStringLiteral("INSERT INTO USUARIOACESSO (ID, CATEGORIA, MENU, TITULO, ACESSO) VALUES "
                                 "(:ID, 'Bancos', '  bANCOS ', 'sbBancos', 'NAO')"),
                  {{QStringLiteral("ID"), id}});
    // ACESSO holds lower-case 'sim' here, and the test expects the CFOP button disabled, while
    // 'SIM' below enables its button.
    Con().ExecSQL(QStringLiteral("INSERT INTO USUARIOACESSO (ID, CATEGORIA, MENU, TITULO, ACESSO) VALUES "
                                 "(:ID, 'CFOP', 'CFOP', 'sbCFOP', 'sim')"),
                  {{QStringLiteral("ID"), id}});
    Con().ExecSQL(QStringLiteral("INSERT INTO USUARIOACESSO (ID, CATEGORIA, MENU, TITULO, ACESSO) VALUES "
                                 "(:ID, 'Conta Caixa', 'Conta Caixa', 'sbContaCaixa', 'SIM')"),
                  {{QStringLiteral("ID"), id}});
    AplicarPermissoes(&janela);
    EXPECT_FALSE(menu->Botao(QStringLiteral("sbBancos"))->isEnabled());
    EXPECT_FALSE(menu->Botao(QStringLiteral("sbCFOP"))->isEnabled());
    EXPECT_TRUE(menu->Botao(QStringLiteral("sbContaCaixa"))->isEnabled());
    // A menu with no row for the user keeps its button enabled and its access.
    EXPECT_TRUE(menu->Botao(QStringLiteral("sbPF"))->isEnabled());
    EXPECT_FALSE(TemAcesso(Con(), id, QStringLiteral("Bancos")));
    EXPECT_TRUE(TemAcesso(Con(), id, QStringLiteral("Conta Caixa")));
    EXPECT_TRUE(TemAcesso(Con(), id, QStringLiteral("Clientes - PF")));
    EXPECT_TRUE(TemAcesso(Con(), 0, QStringLiteral("Bancos"))); // master login: no rows apply
}

TEST_F(AcessoDemo, DialogoDeAcessoEntraRecusaENaoFechaSemLogin) {
    TMensageiroTeste::Instalado duplo;
    TFrmAcesso dialogo;
    dialogo.show();
    // The demo database offers at least two companies.
    EXPECT_GE(dialogo.cbxEmpresa->count(), 2);

    // With no company chosen, the dialog asks for one before anything else.
    dialogo.cbxEmpresa->setCurrentIndex(-1);
    dialogo.btnEntrar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens.last().texto, QStringLiteral("Informe a empresa que deseja trabalhar"));

    ASSERT_TRUE(dialogo.SelecionarEmpresa(2));
    // A name of only spaces counts as missing.
    dialogo.EditUsuario->setText(QStringLiteral("   "));
    dialogo.btnEntrar->click();
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
        QStringLiteral("Você esqueceu de informar o seu nome de Login")));
    dialogo.EditUsuario->setText(QStringLiteral("admin"));
    dialogo.btnEntrar->click();
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
        QStringLiteral("Você esqueceu de informar a sua senha Login")));
    dialogo.EditSenha->setText(QStringLiteral("errada"));
    dialogo.btnEntrar->click();
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
        QStringLiteral("Usuário \"ADMIN\" não foi reconhecido pelo sistema.\r\nAcesso negado")));
    EXPECT_FALSE(GLogado);

    // Closing the window without a login leaves the dialog shown.
    dialogo.close(); // Alt+F4 or the window manager's close
    EXPECT_TRUE(dialogo.isVisible());

    // Cancelar clears the name and keeps the dialog open.
    dialogo.btnCancelar->click();
    EXPECT_TRUE(dialogo.EditUsuario->text().isEmpty());
    EXPECT_TRUE(dialogo.isVisible());

    dialogo.EditUsuario->setText(QStringLiteral("admin"));
    dialogo.EditSenha->setText(QStringLiteral("admin"));
    dialogo.btnEntrar->click();
    // A good login accepts the dialog and sets the session's company, user ID and upper-cased
    // name.
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(GLogado);
    EXPECT_EQ(GSistema->Empresa(), 2);
    EXPECT_EQ(GUsuario->ID, 1);
    EXPECT_EQ(GUsuario->Nome(), QStringLiteral("ADMIN"));
}

TEST_F(AcessoDemo, UsuarioBloqueadoFicaNoDialogoEXFechaSemLogin) {
    TMensageiroTeste::Instalado duplo;
    // Blocks every user, the admin included.
    Con().ExecSQL(QStringLiteral("UPDATE USUARIO SET BLOQUEAR = 'S'"));
    TFrmAcesso dialogo;
    dialogo.show();
    dialogo.SelecionarEmpresa(1);
    dialogo.EditUsuario->setText(QStringLiteral("ADMIN"));
    dialogo.EditSenha->setText(QStringLiteral("ADMIN"));
    dialogo.btnEntrar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    // The blocked notice addresses the user by name, and the dialog stays open.
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(QStringLiteral("Prezado(a) ADMIN, \r\n")));
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_FALSE(GLogado);
    // Only btnFechar rejects and hides the dialog, still without a login.
    dialogo.btnFechar->click();
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_FALSE(GLogado);
}

} // namespace
