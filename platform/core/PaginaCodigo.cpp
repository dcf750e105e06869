/*
 * Converts between QString and Windows-1252 bytes in both directions through one 32-entry table
 * for bytes 0x80..0x9F. Byte decides for each UTF-16 unit whether it encodes and to which byte.
 * ParaWindows1252 and CabeEmWindows1252 both rely on Byte, so they agree on what fits.
 */
#include "PaginaCodigo.h"

#include <array>

namespace PaginaCodigo {
namespace {

// 0x80..0x9F; 0 marks the undefined bytes. The rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> Faixa80 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int Byte(char16_t c) {
    // A code unit in 0x80..0x9F is not its own byte: it falls through to the table search and
    // encodes only if the table lists it.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (Faixa80[i] && Faixa80[i] == c) return 0x80 + i;
    return -1;
}

} // namespace

QByteArray ParaWindows1252(const QString& texto, bool* ok, qsizetype* primeiroInvalido) {
    QByteArray saida;
    saida.reserve(texto.size());
    bool tudo = true;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int b = Byte(texto.at(i).unicode());
        if (b < 0) {
            // Only the first failure is recorded, because tudo is still true at that point; the
            // index counts UTF-16 units, not characters.
            if (tudo && primeiroInvalido) *primeiroInvalido = i;
            tudo = false;
            saida.append('?');
            // A pair is one character; a lone surrogate is one unit, and the next character stays.
            if (texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
                ++i;
        } else {
            saida.append(char(b));
        }
    }
    if (ok) *ok = tudo;
    return saida;
}

QString DeWindows1252(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    // Each byte yields exactly one QChar, so the text has as many units as the input has bytes.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t c = Faixa80[b - 0x80];
            s.append(QChar(c ? c : 0xFFFD));
        } else {
            s.append(QChar(b));
        }
    }
    return s;
}

bool CabeEmWindows1252(const QString& texto) {
    // Checks unit by unit, so any surrogate, paired or lone, makes the text not fit, as
    // ParaWindows1252's ok would report.
    for (QChar c : texto)
        if (Byte(c.unicode()) < 0) return false;
    return true;
}

} // namespace PaginaCodigo
