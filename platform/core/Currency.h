#pragma once

#include <QMetaType>
#include <QString>
#include <QTypeInfo>

#include <compare>
#include <cstdint>

// Fixed-point money: a 64-bit integer count of 1/10000 units. Arithmetic is exact; where a product or
// quotient has more than four decimals it is rounded by the ABNT NBR 5891 rule, and overflow raises.
class Currency {
public:
    static constexpr std::int64_t Escala = 10000;

    constexpr Currency() = default;
    constexpr Currency(int unidades) : FValor(std::int64_t(unidades) * Escala) {}

    static constexpr Currency FromRaw(std::int64_t raw) {
        Currency c;
        c.FValor = raw;
        return c;
    }
    static Currency FromInt64(std::int64_t unidades);
    // The nearest value with four decimals (half to even), for values that only exist as double.
    static Currency FromDouble(double valor);
    // Accepts "1234,56", "1234.56", "-0,5", "1.234,56" and "1,234.56"; the last of "," and "." present
    // is the decimal separator when both appear. More than four decimals are rounded (ABNT).
    static Currency Parse(const QString& texto, bool* ok = nullptr);
    // Money as a Brazilian user types it: "," is the decimal separator and "." only groups thousands
    // ("1234,56", "1.234,56", "1234", "-0,5"). Anything else ("1,2,3", "1.23,4", "1.030.5", "12a", an
    // empty text) does not read (ok false). More than four decimals are rounded (ABNT).
    static Currency LerDigitado(const QString& texto, bool* ok = nullptr);

    constexpr std::int64_t Raw() const { return FValor; }
    double ToDouble() const { return double(FValor) / Escala; }
    // Whole units, the fraction dropped (towards zero).
    std::int64_t Trunc() const { return FValor / Escala; }
    // Text with the given number of decimals (rounded ABNT) and separator, no thousands grouping.
    QString ToString(int decimais = 2, QChar separador = QLatin1Char('.')) const;

    // ABNT NBR 5891: a discarded part above half rounds up, below half down, exactly half to the even
    // digit. Applies to the magnitude, so negative values mirror positive ones.
    Currency RoundABNT(int decimais) const;
    // Drops the digits after the given number of decimals (towards zero).
    Currency Truncar(int decimais) const;

    constexpr bool IsZero() const { return FValor == 0; }
    Currency Abs() const { return FValor < 0 ? -*this : *this; }

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;
    Currency operator*(std::int64_t n) const;
    Currency operator/(Currency o) const;
    Currency operator/(std::int64_t n) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    std::int64_t FValor = 0;
};

// Above zero: the fiscal writers and rules take a value or group only then.
inline bool Positivo(const Currency& valor) {
    return valor > Currency();
}

Currency RoundABNT(Currency valor, int decimais);

Q_DECLARE_TYPEINFO(Currency, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Currency)
