/*
 * Checks Formatos, which formats numbers and dates with masks. In a number mask "," asks for
 * thousand grouping and "." marks the decimal point, while the output uses Brazilian separators.
 * Masks may have positive, negative and zero sections split by ";". The money, price and quantity
 * masks and the Decimais and Dinheiro helpers are compared for Currency and double inputs.
 */
#include "platform/core/Formatos.h"
#include "platform/core/Currency.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(Formatos, NumerosComSeparadoresBrasileiros) {
    struct {
        const char* mascara;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"#,##0.00", "1234567.891", "1.234.567,89"},
        {"#,##0.00", "0", "0,00"},
        {"#,##0.00", "-5.5", "-5,50"},
        {"R$ #,##0.00", "12", "R$ 12,00"},
        {"0.###", "2.5", "2,5"},
        {"0.####", "3", "3"},
        {"000000", "42", "000042"},
        {"#,##0.00;(#,##0.00)", "-3", "(3,00)"},
        {"#,##0.00;-#,##0.00;Zero", "0", "Zero"},
        {"0.00%", "12.345", "12,34%"},
        {"0.00", "12.3451", "12,35"},
        {",0.00", "1234.5", "1.234,50"},
        {",0.000", "2.5", "2,500"},
        {"000,000,000", "1234", "000.001.234"},
    };
    // "%" is copied as text and does not scale the value. 12.345 is exactly half at two places and
    // goes to the even 12,34, while 12.3451 goes up. A "," before the point turns on grouping, and
    // a negative section without a minus gives "(3,00)".
    for (const auto& c : casos)
        EXPECT_EQ(Formatos::FormatarNumero(QString::fromUtf8(c.mascara),
                                           Currency::Parse(QString::fromUtf8(c.valor))),
                  QString::fromUtf8(c.esperado))
            << c.mascara << " " << c.valor;
}

TEST(Formatos, DinheiroECasasDaColuna) {
    struct {
        const char* valor;
        int casas;
        const char *decimais, *dinheiro;
    } casos[] = {
        {"1250", 2, "1.250,00", "R$ 1.250,00"},   {"64.5", 2, "64,50", "R$ 64,50"},
        {"8.1", 2, "8,10", "R$ 8,10"},            {"0", 2, "0,00", "R$ 0,00"},
        {"-3.5", 2, "-3,50", "-R$ 3,50"},         {"-0.004", 2, "0,00", "R$ 0,00"},
        {"1234567.125", 2, "1.234.567,12", "R$ 1.234.567,12"},
        {"1250", 3, "1.250,000", "R$ 1.250,00"},  {"2.5", 0, "2", "R$ 2,50"},
        {"0.1234", 4, "0,1234", "R$ 0,12"},       {"999999.995", 2, "1.000.000,00", "R$ 1.000.000,00"},
    };
    // Halves go to the even digit: 1234567.125 gives ,12, 999999.995 carries up to 1.000.000,00,
    // and 2.5 with no decimals gives 2.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const Currency v = Currency::Parse(QString::fromUtf8(c.valor));
        // The Currency and double overloads must agree. Dinheiro always shows two places, puts the
        // minus before "R$" and drops it when the value rounds to zero.
        EXPECT_EQ(Formatos::Decimais(v, c.casas), QString::fromUtf8(c.decimais)) << c.casas;
        EXPECT_EQ(Formatos::Decimais(v.ToDouble(), c.casas), QString::fromUtf8(c.decimais)) << c.casas;
        EXPECT_EQ(Formatos::Dinheiro(v), QString::fromUtf8(c.dinheiro));
        EXPECT_EQ(Formatos::Dinheiro(v.ToDouble()), QString::fromUtf8(c.dinheiro));
        // A grid's money column shows it the same.
        EXPECT_EQ(Formatos::FormatarNumero(Formatos::MascaraDinheiro(), v), QString::fromUtf8(c.dinheiro));
    }
}

// A grid's unit prices and quantities show the decimals they keep, and only those.
TEST(Formatos, PrecoEQuantidadeComSuasCasas) {
    struct {
        const char *valor, *preco, *quantidade;
    } casos[] = {{"3.3333", "3,3333", "3,3333"},
                 {"8.1", "8,10", "8,1"},
                 {"1234.56", "1.234,56", "1.234,56"},
                 {"2", "2,00", "2"},
                 {"1486034.9336", "1.486.034,9336", "1.486.034,9336"}};
    for (const auto& c : casos) {
        const Currency v = Currency::Parse(QString::fromUtf8(c.valor));
        // Prices show at least two and at most four decimals, while quantities show at most four
        // with no padding, so 2 is "2,00" as a price and "2" as a quantity.
        EXPECT_EQ(Formatos::FormatarNumero(Formatos::MascaraPreco(), v), QString::fromUtf8(c.preco));
        EXPECT_EQ(Formatos::FormatarNumero(Formatos::MascaraQuantidade(), v),
                  QString::fromUtf8(c.quantidade));
    }
}

TEST(Formatos, DatasEHoras) {
    const QDateTime dt(QDate(2025, 3, 7), QTime(9, 5, 4));
    // "mm" is the month, except after "hh" where it means minutes, and "nn" gives minutes. Single
    // letters drop leading zeros, "mmmm" gives the Portuguese month name and quoted text is
    // copied; an invalid date formats as an empty string.
    EXPECT_EQ(Formatos::FormatarDataHora(QStringLiteral("dd/mm/yyyy"), dt), QStringLiteral("07/03/2025"));
    EXPECT_EQ(Formatos::FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt),
              QStringLiteral("07/03/2025 09:05:04"));
    EXPECT_EQ(Formatos::FormatarDataHora(QStringLiteral("hh:mm"), dt), QStringLiteral("09:05"));
    EXPECT_EQ(Formatos::FormatarDataHora(QStringLiteral("d/m/yy"), dt), QStringLiteral("7/3/25"));
    EXPECT_EQ(Formatos::FormatarDataHora(QStringLiteral("mmmm 'de' yyyy"), dt),
              QStringLiteral("março de 2025"));
    EXPECT_EQ(Formatos::FormatarData(QStringLiteral("dd/mm/yyyy"), QDate()), QString());
}
