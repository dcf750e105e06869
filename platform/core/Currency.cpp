/*
 * Implements Currency's reading, formatting, rounding and arithmetic on the raw count of 1/10000
 * units. Each operation widens to a 128-bit integer, computes exactly, rounds once with
 * DividirABNT where a quotient is inexact, and passes the result through Verificar, which throws
 * std::overflow_error when it leaves the 64-bit range. Parse tries the quick BrutoSimples reading
 * first and only then the general one; LerDigitado checks the Brazilian typed form and hands a
 * normalised text to Parse.
 */
#include "Currency.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

using i128 = __int128;

std::int64_t Verificar(i128 v) {
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Valor monetário fora do limite.");
    return std::int64_t(v);
}

// Divides by a positive divisor and rounds the quotient by the ABNT rule (half to even).
i128 DividirABNT(i128 numerador, i128 divisor) {
    // Works on magnitudes and puts the sign back at the end, so -25 / 10 gives -2, mirroring 25 /
    // 10.
    const bool negativo = (numerador < 0) != (divisor < 0);
    if (numerador < 0) numerador = -numerador;
    if (divisor < 0) divisor = -divisor;
    i128 q = numerador / divisor;
    const i128 r = numerador % divisor;
    const i128 dobro = r * 2;
    // Ties go to the even quotient: 25 / 10 gives q 2 and remainder 5, dobro equals the divisor
    // and q is even, so 2 stays; 35 / 10 gives 3, odd, and becomes 4.
    if (dobro > divisor || (dobro == divisor && (q % 2) != 0)) ++q;
    return negativo ? -q : q;
}

// Multiplies in 128 bits rather than using floating point, so the powers Parse asks for (up to
// 10^26) stay exact.
i128 Potencia10(int n) {
    i128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Currency Currency::FromInt64(std::int64_t unidades) {
    return FromRaw(Verificar(i128(unidades) * Escala));
}

Currency Currency::FromDouble(double valor) {
    if (!std::isfinite(valor)) throw std::overflow_error("Valor monetário inválido.");
    const double escalado = std::nearbyint(valor * Escala); // default rounding mode: half to even
    // Values from 9.2e18 on are refused before the cast to int64, whose largest value is about
    // 9.22e18.
    if (std::fabs(escalado) >= 9.2e18) throw std::overflow_error("Valor monetário fora do limite.");
    return FromRaw(std::int64_t(escalado));
}

namespace {

// The usual shape, "-123.45" (one separator, at most four decimals, few enough digits that nothing can
// overflow), read without copies; anything else is left to the general reading. Documents are read value
// after value, so this is most of the reading.
std::optional<std::int64_t> BrutoSimples(QStringView t) {
    qsizetype i = 0;
    const bool negativo = !t.isEmpty() && t[0] == u'-';
    if (negativo) ++i;
    std::int64_t inteira = 0, frac = 0;
    int digitos = 0, casas = -1;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (casas >= 0) {
                // A fifth decimal leaves the quick path so the general reading can round it.
                if (++casas > 4) return std::nullopt;
                frac = frac * 10 + (c - u'0');
            } else {
                // Fourteen whole digits times 10000 stay far below the int64 limit, so no overflow
                // check is needed here.
                if (++digitos > 14) return std::nullopt;
                inteira = inteira * 10 + (c - u'0');
            }
        } else if ((c == u'.' || c == u',') && casas < 0 && digitos > 0) {
            casas = 0;
        } else {
            return std::nullopt;
        }
    }
    // A text with no digits ("-") or ending in its separator ("12.") also goes to the general
    // reading.
    if (digitos == 0 || casas == 0) return std::nullopt;
    static constexpr std::int64_t potencias[] = {10000, 1000, 100, 10, 1};
    // "-12.5" gives inteira 12, frac 5, casas 1, so bruto is 120000 + 5 × 1000 = 125000, returned
    // as -125000; with no separator casas is -1 and frac 0, so the index is clamped to 0.
    const std::int64_t bruto = inteira * 10000 + frac * potencias[std::max(casas, 0)];
    return negativo ? -bruto : bruto;
}

} // namespace

Currency Currency::Parse(const QString& texto, bool* ok) {
    // The text is not trimmed here: surrounding spaces make BrutoSimples decline, and the general
    // reading trims them.
    if (const std::optional<std::int64_t> bruto = BrutoSimples(texto)) {
        if (ok) *ok = true;
        return FromRaw(*bruto);
    }
    // ok is cleared first so every early return below reports failure.
    if (ok) *ok = false;
    QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    // In "1.234,56" the last "," is at 5 and the last "." at 1, so "," is the decimal separator
    // and "." is removed from the whole part as the thousands mark.
    const int virgula = t.lastIndexOf(QLatin1Char(','));
    const int ponto = t.lastIndexOf(QLatin1Char('.'));
    int sep = -1;
    QChar milhar;
    if (virgula >= 0 && ponto >= 0) {
        sep = std::max(virgula, ponto);
        milhar = sep == virgula ? QLatin1Char('.') : QLatin1Char(',');
    } else if (virgula >= 0) {
        sep = virgula;
    } else if (ponto >= 0) {
        sep = ponto;
    }
    QString inteira = sep >= 0 ? t.left(sep) : t;
    const QString fracao = sep >= 0 ? t.mid(sep + 1) : QString();
    if (!milhar.isNull()) inteira.remove(milhar);
    if (inteira.isEmpty() && fracao.isEmpty()) return {};
    // The ASCII test refuses digits of other scripts that isDigit accepts.
    for (QChar c : inteira + fracao)
        if (!c.isDigit() || c.unicode() > 127) return {};
    if (inteira.count(QLatin1Char(',')) || inteira.count(QLatin1Char('.'))) return {};
    i128 valor = 0;
    for (QChar c : inteira) {
        valor = valor * 10 + (c.unicode() - '0');
        // Checked on each digit so a very long whole part cannot grow past 128 bits.
        if (valor > i128(std::numeric_limits<std::int64_t>::max())) return {};
    }
    // Keep every decimal digit, then round once to four places.
    i128 frac = 0;
    const int casas = int(fracao.size());
    // More than 30 decimals are refused, which keeps frac within 128 bits.
    if (casas > 30) return {};
    for (QChar c : fracao)
        frac = frac * 10 + (c.unicode() - '0');
    i128 bruto;
    if (casas <= 4) {
        bruto = valor * Escala + frac * Potencia10(4 - casas);
    } else {
        // "0,12345" gives frac 12345 and casas 5; 12345 / 10 is 1234 remainder 5, a tie with an
        // even quotient, so the raw value is 1234 (0.1234).
        bruto = valor * Escala + DividirABNT(frac, Potencia10(casas - 4));
    }
    if (negativo) bruto = -bruto;
    if (bruto > std::numeric_limits<std::int64_t>::max() || bruto < std::numeric_limits<std::int64_t>::min())
        return {};
    if (ok) *ok = true;
    return FromRaw(std::int64_t(bruto));
}

Currency Currency::LerDigitado(const QString& texto, bool* ok) {
    // Whole groups of three after each ".", one "," at most, and a digit somewhere.
    static const QRegularExpression forma(QStringLiteral("^[-+]?(\\d+|\\d{1,3}(\\.\\d{3})+)?(,\\d*)?$"));
    const QString t = texto.trimmed();
    // The pattern alone lets "", "-" and "," through, so a digit is also required.
    if (!forma.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("\\d")))) {
        if (ok) *ok = false;
        return {};
    }
    QString normal = t;
    normal.remove(QLatin1Char('.'));
    // A trailing "," ("12,") is dropped and a leading one gets a 0 ("-,5" becomes "-0,5"), giving
    // Parse its ordinary shape.
    if (normal.endsWith(QLatin1Char(','))) normal.chop(1);
    if (normal.startsWith(QLatin1Char(',')) || normal.startsWith(QStringLiteral("-,")) ||
        normal.startsWith(QStringLiteral("+,")))
        normal.insert(normal.indexOf(QLatin1Char(',')), QLatin1Char('0'));
    return Parse(normal, ok);
}

QString Currency::ToString(int decimais, QChar separador) const {
    decimais = std::clamp(decimais, 0, 4);
    // Rounding comes first so the printed digits are the ABNT ones: raw 12350 at two decimals
    // becomes "1.24", raw 12250 becomes "1.22".
    const Currency r = RoundABNT(decimais);
    std::int64_t v = r.FValor;
    const bool negativo = v < 0;
    // Work on the unsigned magnitude: -INT64_MIN does not fit.
    const std::uint64_t mag = negativo ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    const std::uint64_t inteira = mag / Escala;
    std::uint64_t frac = mag % Escala;
    // After rounding the dropped digits are zero, so dividing only removes them: with two decimals
    // frac 2400 becomes 24.
    for (int i = decimais; i < 4; ++i)
        frac /= 10;
    QString s = QString::number(inteira);
    if (decimais > 0) s += separador + QString::number(frac).rightJustified(decimais, QLatin1Char('0'));
    // Zero never gets a minus sign, including a small negative value that rounds to zero, such as
    // -0.001 at two decimals.
    return negativo && mag != 0 ? QLatin1Char('-') + s : s;
}

Currency Currency::RoundABNT(int decimais) const {
    if (decimais >= 4) return *this;
    decimais = std::max(decimais, 0);
    // Rounding to d decimals divides by 10^(4-d) with ABNT rounding and multiplies back; a
    // negative decimais counts as 0, and Verificar catches a round-up past the int64 range.
    const i128 passo = Potencia10(4 - decimais);
    return FromRaw(Verificar(DividirABNT(FValor, passo) * passo));
}

Currency Currency::Truncar(int decimais) const {
    if (decimais >= 4) return *this;
    const std::int64_t passo = std::int64_t(Potencia10(4 - std::max(decimais, 0)));
    // Integer division truncates towards zero, so -1.2399 to two decimals gives -1.23.
    return FromRaw(FValor / passo * passo);
}

Currency Currency::operator-() const {
    return FromRaw(Verificar(-i128(FValor)));
}
Currency Currency::operator+(Currency o) const {
    return FromRaw(Verificar(i128(FValor) + o.FValor));
}
Currency Currency::operator-(Currency o) const {
    return FromRaw(Verificar(i128(FValor) - o.FValor));
}
Currency Currency::operator*(Currency o) const {
    // The product of two raw values carries a scale of 10^8; dividing by Escala with ABNT rounding
    // brings it back to four decimals.
    return FromRaw(Verificar(DividirABNT(i128(FValor) * o.FValor, Escala)));
}
Currency Currency::operator*(std::int64_t n) const {
    return FromRaw(Verificar(i128(FValor) * n));
}
Currency Currency::operator/(Currency o) const {
    if (o.FValor == 0) throw std::domain_error("Divisão por zero.");
    // The dividend is scaled up first so the quotient keeps four decimals: 1 / 3 is 10000 × 10000
    // / 30000, about 3333.33, raw 3333.
    return FromRaw(Verificar(DividirABNT(i128(FValor) * Escala, o.FValor)));
}
Currency Currency::operator/(std::int64_t n) const {
    if (n == 0) throw std::domain_error("Divisão por zero.");
    // The raw value is divided directly, since n has no scale.
    return FromRaw(Verificar(DividirABNT(FValor, n)));
}

Currency RoundABNT(Currency valor, int decimais) {
    return valor.RoundABNT(decimais);
}
