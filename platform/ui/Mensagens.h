#pragma once

#include <QString>

// Where the boxes read the logged-in user's name; the session installs it (no user: an empty name).
using TFonteNomeUsuario = QString (*)();
void DefinirFonteNomeUsuario(TFonteNomeUsuario fonte);

// The message boxes every screen uses. Once a user is logged in, the text is addressed to them:
// their name, ", ", a line break, then the text.
void MensagemInformacao(const QString& texto);
bool MensagemConfirmacao(const QString& texto);
// Two choices named on their buttons, `padrao` the default; true only when `outra` is chosen.
bool MensagemEscolha(const QString& texto, const QString& padrao, const QString& outra);
void MensagemAviso(const QString& texto);
void MensagemAtencao(const QString& texto);
void MensagemAlerta(const QString& texto);

// The program's own notice window (no user-name prefix).
void AvisoSistema(const QString& texto);
// The error-notice window, titled "Atenção, " and the user's name.
void AvisoSistemaErro(const QString& texto);
// The program's modal question window; true when answered "Sim".
bool Questionar(const QString& titulo, const QString& texto, bool destaque = false);
// The notice, then a silent abort of the running operation.
[[noreturn]] void AvisoSistemaAbortar(const QString& texto);

// A task dialog with the error icon and one OK button (database errors).
void MostrarDialogoTarefa(const QString& titulo, const QString& texto);
// The NF-e status window: shown or updated with show true, closed with show false.
void MostrarStatusNFe(const QString& titulo, const QString& status, bool mostrar);

// The text as the boxes show it to the current user.
QString TextoParaUsuario(const QString& texto);
