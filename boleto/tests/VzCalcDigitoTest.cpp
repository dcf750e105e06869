/*
 * Table-driven checks of TVzCalcDigito. Each case sets a document, a weight range, a starting
 * weight and a formula, runs Calcular, and compares the sum, the remainder and the check digit
 * with values worked by hand. The second test shows that CalculoPadrao only resets the parameters
 * to 2, 9, 0 and modulo 11; it leaves the document and the last results untouched.
 */
#include "boleto/VzCalcDigito.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

struct TCaso {
    const char* documento;
    // inicial and final bound the weights, and the range may be descending. An atual of 0 starts
    // at inicial, as the "99" case with range 2..1 shows.
    int inicial, final, atual;
    TVzCalcDigFormula formula;
    // Expected outputs: the weighted sum, its remainder under the formula, and the resulting
    // digit.
    int soma, modulo, digito;
};

// Sums worked by hand from the rightmost character.
const TCaso Casos[] = {
    {"", 2, 9, 0, TVzCalcDigFormula::frModulo11, 0, 0, 0},
    {"", 2, 9, 0, TVzCalcDigFormula::frModulo10PIS, 0, 0, 0},
    {"", 1, 2, 2, TVzCalcDigFormula::frModulo10, 0, 0, 0},
    {"0000", 2, 9, 0, TVzCalcDigFormula::frModulo11, 0, 0, 0},
    // 1*2 + 2*3 + 3*4 = 20 -> remainder 9 -> 2
    {"321", 2, 9, 0, TVzCalcDigFormula::frModulo11, 20, 9, 2},
    // 0*2 + 1*3
    {"10", 2, 9, 0, TVzCalcDigFormula::frModulo11, 3, 3, 8},
    // Remainder 1: digit 0, the remainder still readable.
    {"6", 2, 9, 0, TVzCalcDigFormula::frModulo11, 12, 1, 0},
    {"6", 2, 9, 0, TVzCalcDigFormula::frModulo10PIS, 12, 1, 0},
    // Ninth character from the right weighs 2 again: 1 at weight 2.
    {"100000000", 2, 9, 0, TVzCalcDigFormula::frModulo11, 2, 2, 9},
    // Descending weights 2, 1: 9*2 -> 1+8 = 9, 9*1 = 9.
    {"99", 2, 1, 0, TVzCalcDigFormula::frModulo10, 18, 8, 2},
    // 5 at weight 2 contributes 1 + 0.
    {"5", 1, 2, 2, TVzCalcDigFormula::frModulo10, 1, 1, 9},
    // A letter weighs nothing but takes its turn: 1 ends up at weight 4 instead of 3.
    {"1A0", 2, 9, 0, TVzCalcDigFormula::frModulo11, 4, 4, 7},
    // Start at 5 (within 2..9): 1*5 + 1*6 = 11 -> remainder 0.
    {"11", 2, 9, 5, TVzCalcDigFormula::frModulo11, 11, 0, 0},
    // 12 lies outside 2..9 and is ignored: 1*2 + 1*3.
    {"11", 2, 9, 12, TVzCalcDigFormula::frModulo11, 5, 5, 6},
};

} // namespace

TEST(VzCalcDigito, SomaModuloEDigito) {
    for (const TCaso& c : Casos) {
        // A fresh calculator per case, so no weight position or result carries over from the
        // previous case.
        TVzCalcDigito calc;
        calc.SetDocumento(QString::fromLatin1(c.documento));
        calc.SetMultiplicadorInicial(c.inicial);
        calc.SetMultiplicadorFinal(c.final);
        calc.SetMultiplicadorAtual(c.atual);
        calc.SetFormulaDigito(c.formula);
        calc.Calcular();
        // Names the document in any failure message; the empty-document cases show up as an empty
        // trace.
        SCOPED_TRACE(c.documento);
        EXPECT_EQ(calc.SomaDigitos(), c.soma);
        EXPECT_EQ(calc.ModuloFinal(), c.modulo);
        EXPECT_EQ(calc.DigitoFinal(), c.digito);
    }
}

TEST(VzCalcDigito, CalculoPadraoNaoMexeNoDocumentoNemNosResultados) {
    TVzCalcDigito calc;
    calc.SetDocumento(QStringLiteral("321"));
    calc.SetMultiplicadorInicial(1);
    calc.SetMultiplicadorFinal(2);
    calc.SetMultiplicadorAtual(2);
    calc.SetFormulaDigito(TVzCalcDigFormula::frModulo10);
    calc.Calcular();
    // The results are captured before the reset so the checks below can prove CalculoPadrao
    // recomputes nothing.
    const int soma = calc.SomaDigitos(), modulo = calc.ModuloFinal(), digito = calc.DigitoFinal();
    calc.CalculoPadrao();
    EXPECT_EQ(calc.Documento(), QStringLiteral("321"));
    EXPECT_EQ(calc.SomaDigitos(), soma);
    EXPECT_EQ(calc.ModuloFinal(), modulo);
    EXPECT_EQ(calc.DigitoFinal(), digito);
    EXPECT_EQ(calc.MultiplicadorInicial(), 2);
    EXPECT_EQ(calc.MultiplicadorFinal(), 9);
    EXPECT_EQ(calc.MultiplicadorAtual(), 0);
    EXPECT_EQ(calc.FormulaDigito(), TVzCalcDigFormula::frModulo11);
}
