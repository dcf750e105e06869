/*
 * Applies a user's menu rights to a window's buttons, and checks rights before a screen opens.
 * Rights are USUARIOACESSO rows matched to captions without regard to case, and only the text SIM
 * means allowed. Only buttons whose tag property is 1 are enabled or disabled. A missing
 * connection or user skips every check.
 */
#include "Permissoes.h"

#include "Comandos.h"
#include "Global.h"
#include "Usuario.h"
#include "platform/ui/Mensagens.h"

#include "platform/db/Connection.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

void Habilitar(QWidget* janela, const QString& menu, bool permitido, bool soVisiveis) {
    // The right's caption is trimmed and lower-cased, but the button text is only lower-cased. A
    // button whose caption has surrounding spaces therefore never matches.
    const QString alvo = menu.trimmed().toLower();
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (b->property("tag").toInt() != 1) continue;
        // With the visible-only flag, buttons that would not show with the window are left as they
        // are.
        if (soVisiveis && !b->isVisibleTo(janela)) continue;
        if (b->text().toLower() == alvo) b->setEnabled(permitido);
    }
}

} // namespace

void HabilitarMenus(QWidget* janela, const QString& menu, bool permitido) {
    Habilitar(janela, menu, permitido, false);
}
void HabilitarMenusVisiveis(QWidget* janela, const QString& menu, bool permitido) {
    Habilitar(janela, menu, permitido, true);
}

void AplicarPermissoes(QWidget* janela) {
    if (!GConexao || !GConexao->Connected() || !GUsuario) return;
    const Params id{{QStringLiteral("ID"), GUsuario->ID}};
    const bool soVisiveis =
        GConexao->QueryValue(QStringLiteral(" SELECT ACESSOVISIVEL FROM USUARIO   \n WHERE  \n ID=:ID"), id)
            .toString() == QLatin1String("SIM");
    const ResultSet r = GConexao->Query(
        QStringLiteral(
            " SELECT ID, CATEGORIA, MENU, TITULO, ACESSO FROM USUARIOACESSO   \n WHERE  \n ID=:ID"),
        id);
    // Rows are applied in query order, so when one caption has several rows the last row decides.
    for (const auto& linha : r.Linhas) {
        const bool permitido = linha[4].toString() == QLatin1String("SIM");
        Habilitar(janela, linha[2].toString(), permitido, soVisiveis);
    }
}

bool TemAcesso(Connection& conexao, int usuario, const QString& legenda) {
    // Users with ID zero or less pass every check.
    if (usuario <= 0) return true;
    const ResultSet r = conexao.Query(QStringLiteral("SELECT MENU, ACESSO FROM USUARIOACESSO WHERE ID=:ID"),
                                      {{QStringLiteral("ID"), usuario}});
    bool permitido = true;
    // A caption with no row is allowed; when there are several rows, the last one decides.
    for (const auto& linha : r.Linhas)
        if (linha[0].toString().trimmed().compare(legenda, Qt::CaseInsensitive) == 0)
            permitido = linha[1].toString() == QLatin1String("SIM");
    return permitido;
}

bool ChecarAcessoTela(const QString& classe, const QString& legenda) {
    if (!GConexao || !GConexao->Connected() || !GUsuario || GUsuario->ID <= 0) return true;
    QStringList legendas;
    for (const TComando& c : ComandosMenu())
        if (QString::fromUtf8(c.legenda) == legenda) legendas = QStringList{legenda};
    if (legendas.isEmpty())
        for (const TComando& c : ComandosMenu())
            if (QString::fromLatin1(c.tela) == classe) legendas << QString::fromUtf8(c.legenda);
    // A screen that no command in the table opens is never blocked.
    if (legendas.isEmpty()) return true;
    for (const QString& l : std::as_const(legendas))
        if (TemAcesso(*GConexao, GUsuario->ID, l)) return true;
    // The refusal names the first caption that was checked.
    MensagemAviso(QStringLiteral("Você não tem permissão para acessar \"") + legendas.first() +
                  QStringLiteral("\"."));
    return false;
}
