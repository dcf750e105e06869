#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page of the files that Windows peers read (CNAB, some INI files).
namespace PaginaCodigo {

// Encodes to Windows-1252. A character the code page lacks is not replaced silently: *ok turns false and
// *primeiroInvalido (when given) receives the index of the first such character; it is written as '?'.
QByteArray ParaWindows1252(const QString& texto, bool* ok = nullptr, qsizetype* primeiroInvalido = nullptr);
// Decodes Windows-1252; the five undefined bytes become U+FFFD.
QString DeWindows1252(const QByteArray& bytes);
// True when every character of the text exists in Windows-1252.
bool CabeEmWindows1252(const QString& texto);

} // namespace PaginaCodigo
