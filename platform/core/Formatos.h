#pragma once

#include <QDateTime>
#include <QString>

class Currency;

// Format masks in the program's own notation, written with Brazilian separators ("." thousands,
// "," decimals).
//   numbers: "0" digit, "#" optional digit, "," thousands grouping, "." decimal point, quoted or other
//            text kept, up to three ";"-separated sections (positive; negative; zero).
//   dates:   d dd ddd dddd, m mm mmm mmmm (minutes after h or before s), yy yyyy, h hh, n nn, s ss,
//            z zzz, "/" and ":" separators, quoted text kept.
namespace Formatos {

QString FormatarNumero(const QString& mascara, const Currency& valor);
QString FormatarNumero(const QString& mascara, double valor);
QString FormatarDataHora(const QString& mascara, const QDateTime& valor);
QString FormatarData(const QString& mascara, const QDate& valor);

} // namespace Formatos
