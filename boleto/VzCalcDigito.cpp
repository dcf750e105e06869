#include "VzCalcDigito.h"

namespace {

char16_t Unidade(QChar c) {
    return c.unicode();
}

char16_t Unidade(char c) {
    return static_cast<unsigned char>(c);
}

} // namespace

void TVzCalcDigito::CalculoPadrao() {
    FMultIni = 2;
    FMultFim = 9;
    FMultAtu = 0;
    FFormulaDigito = TVzCalcDigFormula::frModulo11;
}

void TVzCalcDigito::Calcular() {
    CalcularSobre(FDocumento, FDocumento.size());
}

void TVzCalcDigito::Calcular(const char* digitos, qsizetype n) {
    CalcularSobre(digitos, n);
}

template <typename Texto> void TVzCalcDigito::CalcularSobre(const Texto& texto, qsizetype n) {
    FSomaDigitos = 0;
    FDigitoFinal = 0;
    FModuloFinal = 0;

    const bool crescente = FMultFim >= FMultIni;
    int peso = FMultIni <= FMultAtu && FMultAtu <= FMultFim ? FMultAtu : FMultIni;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const char16_t c = Unidade(texto[i]);
        const int valor = c >= '0' && c <= '9' ? c - '0' : 0;
        int produto = valor * peso;
        if (FFormulaDigito == TVzCalcDigFormula::frModulo10 && produto > 9) {
            // The first two digits of the product, added.
            while (produto > 99)
                produto /= 10;
            produto = produto / 10 + produto % 10;
        }
        FSomaDigitos += produto;
        if (crescente) {
            if (++peso > FMultFim) peso = FMultIni;
        } else {
            if (--peso < FMultFim) peso = FMultIni;
        }
    }

    switch (FFormulaDigito) {
    case TVzCalcDigFormula::frModulo11:
        FModuloFinal = FSomaDigitos % 11;
        FDigitoFinal = FModuloFinal <= 1 ? 0 : 11 - FModuloFinal;
        break;
    case TVzCalcDigFormula::frModulo10PIS:
        FModuloFinal = FSomaDigitos % 11;
        FDigitoFinal = 11 - FModuloFinal >= 10 ? 0 : 11 - FModuloFinal;
        break;
    case TVzCalcDigFormula::frModulo10:
        FModuloFinal = FSomaDigitos % 10;
        FDigitoFinal = FModuloFinal == 0 ? 0 : 10 - FModuloFinal;
        break;
    }
}
