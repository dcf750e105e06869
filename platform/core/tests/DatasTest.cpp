/*
 * Checks Datas' business-day arithmetic, in which Saturday and Sunday are not business days. It
 * also covers month boundaries, the zero date, and LerData, which reads a typed date against a
 * given today. SomarDiasUteis and DiasUteisEntre are tested as inverses of each other.
 */
#include "platform/core/Datas.h"

#include <gtest/gtest.h>

// 7 March 2025 is a Friday.
TEST(Datas, DiasUteisPulamOFimDeSemana) {
    const QDate sexta(2025, 3, 7), sabado(2025, 3, 8), domingo(2025, 3, 9), segunda(2025, 3, 10);
    EXPECT_TRUE(Datas::EhDiaUtil(sexta));
    EXPECT_FALSE(Datas::EhDiaUtil(sabado));
    EXPECT_EQ(Datas::ProximoDiaUtil(sabado), segunda);
    EXPECT_EQ(Datas::ProximoDiaUtil(domingo), segunda);
    EXPECT_EQ(Datas::ProximoDiaUtil(sexta), sexta);
    // Starting on a weekend, the first day counted is Monday, so Saturday plus one is the same
    // Monday as Friday plus one.
    EXPECT_EQ(Datas::SomarDiasUteis(sexta, 1), segunda);
    EXPECT_EQ(Datas::SomarDiasUteis(sexta, 5), QDate(2025, 3, 14));
    EXPECT_EQ(Datas::SomarDiasUteis(sabado, 1), segunda);
    EXPECT_EQ(Datas::SomarDiasUteis(sexta, 0), sexta);
    // DiasUteisEntre counts business days after the start up to and including the end, and is
    // negative when the end comes first. 3 to 17 March spans two full weeks, giving 10.
    EXPECT_EQ(Datas::DiasUteisEntre(sexta, segunda), 1);
    EXPECT_EQ(Datas::DiasUteisEntre(sexta, sabado), 0);
    EXPECT_EQ(Datas::DiasUteisEntre(segunda, sexta), -1);
    EXPECT_EQ(Datas::DiasUteisEntre(QDate(2025, 3, 3), QDate(2025, 3, 17)), 10);
    EXPECT_EQ(Datas::DiasEntre(sexta, segunda), 3);
}

// Adding n business days and counting them back agree, from every day of the week and across months.
TEST(Datas, SomarEContarDiasUteisConcordam) {
    for (int inicio = 0; inicio < 7; ++inicio) {
        // 26 February 2024 is a Monday, so inicio visits each weekday once, and the sums cross the
        // leap day.
        const QDate d = QDate(2024, 2, 26).addDays(inicio);
        for (int n : {1, 2, 4, 5, 6, 11, 23, 60}) {
            const QDate fim = Datas::SomarDiasUteis(d, n);
            EXPECT_TRUE(Datas::EhDiaUtil(fim));
            EXPECT_EQ(Datas::DiasUteisEntre(d, fim), n)
                << d.toString(Qt::ISODate).toStdString() << " + " << n;
        }
    }
}

TEST(Datas, PartesDoMesEDataZero) {
    EXPECT_EQ(Datas::UltimoDiaDoMes(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(Datas::PrimeiroDiaDoMes(QDate(2024, 2, 10)), QDate(2024, 2, 1));
    // 30 December 1899 is the zero date and 1 January 1900 is not; an invalid QDate is not a
    // business day.
    EXPECT_TRUE(Datas::EhDataZero(QDate(1899, 12, 30)));
    EXPECT_FALSE(Datas::EhDataZero(QDate(1900, 1, 1)));
    EXPECT_FALSE(Datas::EhDiaUtil(QDate()));
}

// Typed with or without slashes the date reads the same; what is not a whole date of a sensible year does
// not read at all.
TEST(Datas, DataDigitadaComOuSemBarras) {
    // With hoje fixed, the two-digit years 27 and 24 come out as 2027 and 2024. Years outside
    // 1900–2099, impossible days, seven digits, a missing year and other separators all give an
    // invalid date.
    const QDate hoje(2026, 6, 10);
    const std::pair<const char*, QDate> casos[] = {
        {"10/01/2027", QDate(2027, 1, 10)},
        {"10012027", QDate(2027, 1, 10)},
        {"100127", QDate(2027, 1, 10)},
        {"5/3/24", QDate(2024, 3, 5)},
        {" 29/02/2024 ", QDate(2024, 2, 29)},
        {"01/01/1900", QDate(1900, 1, 1)},
        {"31/12/2099", QDate(2099, 12, 31)},
        {"13/10/3202", QDate()},
        {"13103202", QDate()},
        {"31/12/1899", QDate()},
        {"29/02/2023", QDate()},
        {"32012027", QDate()},
        {"1001202", QDate()},
        {"10/01", QDate()},
        {"10/01/", QDate()},
        {"1001", QDate()},
        {"", QDate()},
        {"10-01-2027", QDate()},
        {"10/01/2027/1", QDate()},
        {"aa/bb/cccc", QDate()},
        {"1o012027", QDate()},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(Datas::LerData(QString::fromLatin1(texto), hoje), esperado) << texto;
}
