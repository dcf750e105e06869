#pragma once

#include <QFont>
#include <QStringList>

// Text measured in millimetres against one fixed reference resolution, so that line breaks and
// fitting are decided once, the same for the screen, the printer, PDF and PNG.
namespace MedidaTexto {

double Largura(const QFont& fonte, const QString& texto);
double AlturaLinha(const QFont& fonte);
// The text's lines: its own line breaks, and with `quebrar` also word wrap at the width (a word wider
// than the width is cut between characters).
QStringList Linhas(const QString& texto, const QFont& fonte, double larguraMm, bool quebrar);

} // namespace MedidaTexto
