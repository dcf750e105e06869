/*
 * Table tests for Rotinas: a percent of a Currency value, exact membership of a value in a list,
 * and the ten-character batch number built from a date and time.
 */
#include "platform/core/Rotinas.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/MoedaTeste.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

// The product is rounded once to four places with ties to even: 200 × 7,5 % = 15, 0,0001 × 50 % =
// 0,00005 → 0, 0,0003 × 50 % = 0,00015 → 0,0002.
TEST(Rotinas, ValorPercentualArredondadoUmaVez) {
    struct {
        const char* valor;
        const char* percentual;
        const char* esperado;
    } casos[] = {
        {"200", "7.5", "15"},
        {"1.0001", "33.3333", "0.3334"},
        {"9.99", "10", "0.999"},
        {"100", "0", "0"},
        {"0", "50", "0"},
        {"-200", "7.5", "-15"},
        {"0.0001", "50", "0"},
        {"0.0003", "50", "0.0002"},
        {"-0.0003", "50", "-0.0002"},
        // Rounding the product first (0,01495 -> 0,0150) would give 0,0002.
        {"0.1495", "0.1", "0.0001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorPercentual(C(c.valor), C(c.percentual)), C(c.esperado))
            << c.valor << " x " << c.percentual << "%";
    // The largest raw Currency times 200 % cannot be held, so the routine must throw
    // overflow_error instead of wrapping.
    const Currency maximo = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(ValorPercentual(maximo, C("200")), std::overflow_error);
}

TEST(Rotinas, ExisteNoArraySoComValorIgual) {
    EXPECT_FALSE(ExisteNoArray({}, C("0")));
    const QList<Currency> valores{C("1.5"), C("2")};
    EXPECT_TRUE(ExisteNoArray(valores, C("2")));
    EXPECT_FALSE(ExisteNoArray(valores, C("2.0001")));
}

// Two digits each of year, month, day, hour and minute are used, and seconds are dropped, so
// 23:59:59 ends in 2359. With no argument, the current time is used.
TEST(Rotinas, GerarNumeroLoteComDoisDigitosPorParte) {
    EXPECT_EQ(GerarNumeroLote(QDateTime(QDate(2024, 3, 3), QTime(14, 5))), QStringLiteral("2403031405"));
    EXPECT_EQ(GerarNumeroLote(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("0912312359"));
    EXPECT_EQ(GerarNumeroLote().size(), 10);
}

} // namespace
