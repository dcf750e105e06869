#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

// Text and number helpers shared by every subsystem (screens, NF-e writer, boleto banks):
//   SomenteNumeros      the digits 0-9 of a text
//   TextoNumerico       non-empty and only digits 0-9
//   SomenteAlfanumericos the digits 0-9 and letters A-Z of a text, small letters as capitals (a CNPJ, an
//                       access key as their issuers define them)
//   RemoverAcentos      plain ASCII for bank files and XML: the text in Windows-1252 (missing characters
//                       become "?"), accented letters to their plain letter ("ação" -> "acao"), and every
//                       other character outside 32-126, CR, LF and backspace to a blank ("Nº" -> "N ")
//   Maiusculas          upper case, accented letters included ("ação" -> "AÇÃO")
//   MaiusculasASCII     upper case of a-z only, accented letters kept (fixed-width bank records)
//   PreencherEsquerda   right-aligned, filled on the left; a longer text keeps its first characters
//   PreencherDireita    left-aligned, filled on the right; a longer text keeps its first characters
//   ZerosEsquerda       "0" in front up to a length; never cut
//   IntToStrZero        a number zero-filled to a width; only the last `largura` characters remain
//   Juntar              two texts joined, in one allocation (QString's + copies the first and grows it)
//   Utf8                the text in UTF-8, byte for byte as QString::toUtf8 gives it, in a buffer sized by
//                       what the text holds plus `folga` bytes of room (toUtf8 asks for three bytes a
//                       character: a 100 KB document takes a 300 KB block, which the allocator maps afresh
//                       and unmaps on release)
//   TextoParaInteiro    trimmed text to a 32-bit int; the default when it does not read
//   TextoParaInteiro64  the same for 64-bit integers
//   TextoParaReal       trimmed text to double, "," or "." as separator; the default when it does not read
//   DecimalParaTexto    a double with fixed decimals and the chosen separator, no grouping
//   CodigoCurto         a code from a constant table ("01", "P") as text; codes of one or two digits
//                       point into a static table instead of taking memory of their own (a bank record
//                       asks for several per title)
//   NumeroCurto         QString::number of 0 to 99 the same way
// Money (ABNT rounding, decimal text) is Currency's; Windows-1252 is PaginaCodigo's; masks are Formatos'.
namespace Texto {

QString SomenteNumeros(const QString& texto);
bool TextoNumerico(const QString& texto);
QString SomenteAlfanumericos(QStringView texto);

QString RemoverAcentos(const QString& texto);
QString Maiusculas(const QString& texto);
QString MaiusculasASCII(const QString& texto);

QString PreencherEsquerda(const QString& texto, int tamanho, QChar caractere = QLatin1Char(' '));
QString PreencherDireita(const QString& texto, int tamanho, QChar caractere = QLatin1Char(' '));
QString ZerosEsquerda(const QString& texto, int tamanho);
QString IntToStrZero(std::int64_t valor, int largura);
QString Juntar(const QString& a, const QString& b);
QByteArray Utf8(QStringView texto, qsizetype folga = 0);

int TextoParaInteiro(const QString& texto, int padrao = 0);
std::int64_t TextoParaInteiro64(const QString& texto, std::int64_t padrao = 0);
double TextoParaReal(const QString& texto, double padrao = 0);
QString DecimalParaTexto(double valor, int decimais, QChar separador = QLatin1Char(','));

QString CodigoCurto(const char* codigo);
QString NumeroCurto(int valor);

} // namespace Texto
