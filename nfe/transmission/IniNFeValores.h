#pragma once

// The value forms of an invoice's INI text, fixed whatever the machine's locale: "," decimals without
// grouping, dates "dd/mm/yyyy" and times "hh:mm:ss"; the numbering of repeated sections; the escapes
// that let a value carry line breaks; and the loader that takes INI content or a file name.

#include "nfe/transmission/IniSecionado.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>

namespace IniNFe {

// The shortest text with up to 15 significant digits: 12,5  100  0  -0,75; below 0.00001 or with 15
// or more integer digits the exponent form (1E-7).
QString NumeroParaTexto(double valor);
// The same form for money, exact to its four decimals.
QString MoedaParaTexto(const Currency& valor);
// "dd/mm/yyyy"; an unset date is the zero date 30/12/1899.
QString DataParaTexto(const QDateTime& valor);
// The date, a blank and "hh:mm:ss"; the time is left out at midnight.
QString DataHoraParaTexto(const QDateTime& valor);

// Blanks dropped, "." and "," both the decimal separator. nullopt for an empty text; a text that is no
// number (1.234,56) sets `valido` to false.
std::optional<double> TextoParaDecimal(const QString& texto, bool& valido);
// As above, taken to the nearest ten-thousandth, a tie to the even neighbour.
std::optional<Currency> TextoParaMoeda(const QString& texto, bool& valido);
// "0" or empty: no date (an invalid QDateTime). Otherwise day/month/year with "/" or "-", optionally a
// blank and a time with ":", kept as a wall-clock time in Qt::UTC like the document's dates without an
// offset. The zero date 30/12/1899 reads back as no date. False when it does not parse.
bool TextoParaDataHora(const QString& texto, QDateTime& valor);

// A section of a repeated group: the prefix and one three-digit number per level (DI002001).
QString NomeNumerado(const QString& prefixo, std::initializer_list<int> numeros);
inline QString NomeNumerado(const char* prefixo, std::initializer_list<int> numeros) {
    return NomeNumerado(QLatin1String(prefixo), numeros);
}

// Line breaks and a backslash that would read as an escape become "\xHH", so that every value stays on
// its line; Decodificar turns each "\x" with two hexadecimal digits back into its character.
QString Codificar(const QString& valor);
QString Decodificar(const QString& valor);

// Fills the INI from INI content (a text holding "[", "]" and "="), or else from the file the text
// names. Raises EVeloraErro with "String INI informada não é válida." for a text that is neither, and
// "Arquivo: <nome> não encontrado." for a file name that does not exist.
void CarregarIniOuArquivo(TIniSecionado& ini, const QString& textoOuArquivo);

} // namespace IniNFe
