#pragma once

#include <QString>

#include <functional>

class QMdiArea;
class QWidget;

// Screens are registered by the library that owns them, under their class name; the side menu opens
// them by that name. A command whose screen is not registered opens a stand-in titled with its caption.
using TFabricaTela = std::function<QWidget*(QWidget* dono)>;
void RegistrarTela(const QString& classe, TFabricaTela fabrica);
bool TelaRegistrada(const QString& classe);

// Open-or-focus: the open child screen of that class comes to the front; otherwise a new one is created,
// maximised, in the main window's child area. Returns the screen.
QWidget* AbrirFormulario(const QString& classe, QMdiArea* area, const QString& legenda);
// The open child screen of that class, or null.
QWidget* TelaAberta(const QString& classe);
// Creates the screen as a modal window, lets the caller prepare it, shows it and frees it.
int AbrirModal(const QString& classe, QWidget* dono, const QString& legenda,
               const std::function<void(QWidget*)>& preparar = {});
