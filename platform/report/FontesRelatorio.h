#pragma once

#include <QFont>
#include <QString>

// Report fonts are pinned to free families installed with the program (fonts-liberation,
// fonts-dejavu-core), so that text fitting and line breaks are the same on every machine. The
// families the layouts were drawn with are mapped to their metric-compatible stand-ins.
namespace FontesRelatorio {

// The installed family that stands for a layout's family ("Arial" → "Liberation Sans"); a family
// without a stand-in is returned unchanged.
QString Familia(const QString& familia);

// A font of the pinned family, sized in points, without hinting (its metrics scale exactly with the
// resolution). Raises EVeloraErro when the family is not installed.
QFont Fonte(const QString& familia, double pontos, bool negrito = false, bool italico = false);

} // namespace FontesRelatorio
