/*
 * Checks Currency, a fixed-point value whose Raw holds ten-thousandths in a 64-bit integer
 * (1234.56 is 12345600). It covers half-to-even rounding in parsing, RoundABNT, products and
 * ToString, plus overflow and division by zero. Parse accepts either decimal separator with
 * grouping, while LerDigitado reads only the Brazilian form.
 */
#include "platform/core/Currency.h"

#include <gtest/gtest.h>

namespace {

// Parses and fails the current test if Parse reports failure, so each expected value is itself
// checked.
Currency C(const char* t) {
    bool ok = false;
    Currency c = Currency::Parse(QString::fromLatin1(t), &ok);
    EXPECT_TRUE(ok) << t;
    return c;
}

// The standard's own examples: above half up, below half down, exactly half to the even digit; negative
// values mirror positive ones.
TEST(Currency, ArredondamentoABNT) {
    struct {
        const char* valor;
        int casas;
        const char* esperado;
    } casos[] = {
        {"1.333", 1, "1.3"},     {"1.666", 1, "1.7"},  {"4.8505", 1, "4.9"},   {"4.8500", 1, "4.8"},
        {"4.7500", 1, "4.8"},    {"2.35", 1, "2.4"},   {"2.45", 1, "2.4"},     {"2.4501", 1, "2.5"},
        {"-2.35", 1, "-2.4"},    {"-2.45", 1, "-2.4"}, {"-4.8505", 1, "-4.9"}, {"0.005", 2, "0"},
        {"0.015", 2, "0.02"},    {"9.995", 2, "10"},   {"12.5", 0, "12"},      {"13.5", 0, "14"},
        {"1.2345", 4, "1.2345"},
    };
    // 4.8505 goes to 4.9 because it is above half. 4.8500 and 2.45 are exactly half and go to the
    // even digits 8 and 4, and 0.005 at two places becomes 0.
    for (const auto& c : casos)
        EXPECT_EQ(C(c.valor).RoundABNT(c.casas), C(c.esperado)) << c.valor << " a " << c.casas << " casas";
}

TEST(Currency, ParseAceitaOsDoisSeparadoresEAgrupamento) {
    struct {
        const char* texto;
        std::int64_t raw;
    } casos[] = {
        {"1234,56", 12345600},  {"1234.56", 12345600}, {"1.234,56", 12345600},
        {"1,234.56", 12345600}, {"-0,5", -5000},       {"+3", 30000},
        {"0,00005", 0},         {"0,00015", 2},        {"99999999999999.9999", 999999999999999999LL},
    };
    // Digits beyond four places round half to even: 0,00005 is half a unit and gives 0, and
    // 0,00015 is one and a half and gives 2. 99999999999999.9999 still fits in the raw integer.
    for (const auto& c : casos)
        EXPECT_EQ(C(c.texto).Raw(), c.raw) << c.texto;
}

TEST(Currency, ParseRecusaTextoInvalido) {
    // Twenty nines is beyond what the scaled 64-bit raw value can hold, so it fails instead of
    // wrapping.
    for (const char* t : {"abc", "1,2,3x", "--1", "1 2", "99999999999999999999"}) {
        bool ok = true;
        Currency::Parse(QString::fromLatin1(t), &ok);
        EXPECT_FALSE(ok) << t;
    }
}

// What a user types in a money, price, percentage or quantity box: "." groups thousands, "," is the
// decimal; "1.030" is a thousand and thirty, never 1,03.
TEST(Currency, LerDigitadoComoOUsuarioBrasileiroDigita) {
    struct {
        const char* texto;
        std::int64_t raw;
    } lidos[] = {
        {"1234,56", 12345600},  {"1.234,56", 12345600},  {"1234", 12340000}, {"1.030", 10300000},
        {"1.250,00", 12500000}, {"-1.234,5", -12345000}, {"0,5", 5000},      {",5", 5000},
        {"-,5", -5000},         {"12,", 120000},         {" 7 ", 70000},     {"1.234.567,891", 12345678910},
        {"0,00015", 2},
    };
    for (const auto& c : lidos) {
        bool ok = false;
        EXPECT_EQ(Currency::LerDigitado(QString::fromLatin1(c.texto), &ok).Raw(), c.raw) << c.texto;
        EXPECT_TRUE(ok) << c.texto;
    }
    // These are rejected because a group after "." must have exactly three digits, "." cannot
    // start, repeat or end the number, and the decimal part may only follow ","; that is why ".5"
    // fails while ",5" reads.
    for (const char* t : {"1,2,3", "1.23,4", "12a", "1.2345", "1.030.5", "1234.56", ".5", "", "-", ",",
                          "1..234", "1.234.", "a1"}) {
        bool ok = true;
        Currency::LerDigitado(QString::fromLatin1(t), &ok);
        EXPECT_FALSE(ok) << t;
    }
}

TEST(Currency, AritmeticaExataComArredondamentoDoProduto) {
    EXPECT_EQ(C("0.1") + C("0.2"), C("0.3"));
    EXPECT_EQ(C("3.33") * 3, C("9.99"));
    EXPECT_EQ(C("1.2345") * C("0.5"), C("0.6172")); // 0.61725 → even digit 2
    EXPECT_EQ(C("1.2355") * C("0.5"), C("0.6178")); // 0.61775 → even digit 8
    EXPECT_EQ(C("10") / C("3"), C("3.3333"));
    EXPECT_EQ(C("-10") / 4, C("-2.5"));
    EXPECT_THROW(C("1") / C("0"), std::domain_error);
    // Adding one raw unit to INT64_MAX overflows rather than wrapping. INT64_MIN has no positive
    // counterpart, so Abs and negation throw.
    EXPECT_THROW(Currency::FromRaw(INT64_MAX) + C("0.0001"), std::overflow_error);
    EXPECT_THROW(Currency::FromRaw(INT64_MIN).Abs(), std::overflow_error);
    EXPECT_THROW(-Currency::FromRaw(INT64_MIN), std::overflow_error);
    // The product is near 10^19, far past the largest value of about 9.2 × 10^14.
    EXPECT_THROW(C("99999999999999") * C("99999"), std::overflow_error);
}

TEST(Currency, TextoComCasasESeparador) {
    EXPECT_EQ(C("1234.5").ToString(2, QLatin1Char(',')), QStringLiteral("1234,50"));
    // -0.004 rounds to zero and prints without a minus sign; -1.005 is exactly half and goes to
    // the even -1.00.
    EXPECT_EQ(C("-0.004").ToString(2), QStringLiteral("0.00"));
    EXPECT_EQ(C("-1.005").ToString(2), QStringLiteral("-1.00"));
    EXPECT_EQ(Currency::FromRaw(INT64_MIN).ToString(4), QStringLiteral("-922337203685477.5808"));
    // The double sum 0.30000000000000004 rounds at four places to 0.3.
    EXPECT_EQ(Currency::FromDouble(0.1 + 0.2), C("0.3"));
}

} // namespace
