#pragma once

#include "platform/report/Banda.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

// The drawing pieces every boleto layout is made of: fonts sized as the layouts give them, the lines
// between boxes, a captioned box and the cut line that closes a receipt.
namespace DesenhoBoleto {

constexpr double Legenda = 3; // caption height, mm

// Sizes in the layouts are character heights in pixels at 96 per inch.
QFont Fonte(double pixels, bool negrito = false, const QString& familia = QStringLiteral("Arial"));
TElemento& Linha(TBanda& b, double x1, double y1, double x2, double y2);
// A box of the form: its caption at the top left, its value below; a line above and one on the left.
TElemento* Caixa(TBanda& b, const QRectF& r, const QString& legenda, std::function<QString()> valor = {},
                 const QFont& fonte = Fonte(12),
                 Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
// The bank's logo in its box, named "logo"; a text named "nomeBanco" over the same box carries the
// bank's name where no logo file is configured, since the form must show the one or the other. The
// band's handler fills both.
void LogoBanco(TBanda& b, const QRectF& r);
inline const QString ElementoLogo = QStringLiteral("logo");
inline const QString ElementoNomeBanco = QStringLiteral("nomeBanco");
// The cut line that closes a receipt: dotted, with a scissors mark at its left end.
TElemento& LinhaCorte(TBanda& b, double y, double inicio = 0, double fim = 203.2);

} // namespace DesenhoBoleto
