/*
 * Holds the logged-in user's state, asks for the password again through a modal dialog, and
 * appends USUARIOLOG rows in a transaction of their own.
 */
#include "Usuario.h"

#include "FrmAutenticarAcao.h"
#include "Global.h"
#include "platform/ui/LogExcecao.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>

void TUsuario::Resetar() {
    ID = 0;
    FNome.clear();
    FSenha.clear();
    Bloquear = false;
    Online = false;
}

bool TUsuario::Autenticar() const {
    TFrmAutenticarAcao dialogo(QApplication::activeWindow());
    return dialogo.exec() == QDialog::Accepted;
}

void TUsuario::LogUsuario(const QString& modulo, const QString& acaoUsuario) const {
    // With no user ID or no open connection there is nothing to log, and no error is raised.
    if (ID <= 0 || !GConexao || !GConexao->Connected()) return;
    // What the user did is logged also when no screen is active (a decision taken in a dialog after its
    // screen closed, a step run without a window): then with no screen named.
    const QWidget* tela = TelaAtiva();
    // Example: an active screen FrmBancos titled Cadastro de Bancos gives "FrmBancos (Cadastro de
    // Bancos)"; no active screen gives an empty name.
    const QString formulario =
        tela ? tela->objectName() + QStringLiteral(" (") + tela->windowTitle() + QLatin1Char(')')
             : QStringLiteral("");
    try {
        const QDateTime agora = QDateTime::currentDateTime();
        // The insert has its own transaction, committed only after ExecSQL succeeds; a throw skips
        // Commit.
        Transaction t(*GConexao);
        GConexao->ExecSQL(
            QStringLiteral("insert into USUARIOLOG  ( ID, DATA, HORAS, MODULO, FORMULARIO, ACAO )  "
                           "values (:ID, :DATA, :HORAS, :MODULO, :FORMULARIO, :ACAO )"),
            {{QStringLiteral("ID"), ID},
             {QStringLiteral("DATA"), agora.date()},
             {QStringLiteral("HORAS"), agora.time()},
             {QStringLiteral("MODULO"), modulo.toUpper()},
             {QStringLiteral("FORMULARIO"), formulario},
             {QStringLiteral("ACAO"), acaoUsuario.toUpper()}});
        t.Commit();
    } catch (const std::exception& e) {
        // The failure is logged, not rethrown, so the caller's action goes on.
        RegistrarExcecao(formulario,
                         QStringLiteral("Falha ao gravar o log do usuário: ") + MensagemDeExcecao(e));
    }
}
