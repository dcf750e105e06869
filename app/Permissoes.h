#pragma once

#include <QString>

class Connection;
class QWidget;

// Applies the current user's menu rights (USUARIOACESSO) to the command buttons (tag 1) of the window.
void AplicarPermissoes(QWidget* janela);
// Enables or disables the command buttons whose caption, ignoring case, equals the trimmed menu text.
void HabilitarMenus(QWidget* janela, const QString& menu, bool permitido);
// The same, for visible buttons only.
void HabilitarMenusVisiveis(QWidget* janela, const QString& menu, bool permitido);
// Whether the current user may open the command with this caption: true unless the user's last
// matching row says otherwise (no rows, the master login and developer mode allow everything).
bool TemAcesso(Connection& conexao, int usuario, const QString& legenda);
// Whether the current user may open the screen of this class, checked whenever a screen opens: by the
// command's caption when it names one, otherwise by the class's commands (any one allowed will do).
// Shows the refusal and returns false.
bool ChecarAcessoTela(const QString& classe, const QString& legenda);
