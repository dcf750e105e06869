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

// Money as the user reads it on every screen, chart and report: "R$ 1.250,00", "-R$ 3,50" (two decimals
// by the ABNT rule, thousands separated).
QString Dinheiro(const Currency& valor);
QString Dinheiro(double valor);
// A quantity, price or value with the decimals its column defines, thousands separated:
// Decimais(8.1, 2) "8,10", Decimais(1250, 3) "1.250,000", Decimais(12, 0) "12".
QString Decimais(const Currency& valor, int casas);
QString Decimais(double valor, int casas);
// The mask of that format ("###,##0.000"), for columns that keep a mask; with `maximo` above `casas`,
// the decimals beyond `casas` show only when the value has them ("###,##0.00##").
QString MascaraDecimais(int casas, int maximo = -1);
// The masks of a grid's numbers, the same on every screen: money as Dinheiro writes it; a unit price with
// the decimals it keeps, two at least ("8,10", "3,3333"); a quantity with its decimals, up to four ("2",
// "1.234,56").
QString MascaraDinheiro();
QString MascaraPreco();
QString MascaraQuantidade();

QString FormatarNumero(const QString& mascara, const Currency& valor);
QString FormatarNumero(const QString& mascara, double valor);
QString FormatarDataHora(const QString& mascara, const QDateTime& valor);
QString FormatarData(const QString& mascara, const QDate& valor);

} // namespace Formatos
