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

void TVzCalcDigito::Calcular(QStringView digitos) {
    CalcularSobre(digitos, digitos.size());
}

namespace {

// 0 to 99 with their two digits added.
constexpr struct TSomaDeDoisDigitos {
    char Soma[100] = {};
    constexpr TSomaDeDoisDigitos() {
        for (int i = 0; i < 100; ++i)
            Soma[i] = char(i / 10 + i % 10);
    }
} SomaDeDoisDigitos;

// The weighted sum of the digits from the rightmost, the weight stepping from `peso` towards `fim` and
// starting again at `inicial` past it; other characters count as 0. Modulo 10 adds a product's first two
// digits. Built for each rule and direction: a digit per boleto and per remittance title.
template <bool Modulo10, bool Crescente, typename Texto>
int SomaPonderada(const Texto& texto, qsizetype n, int peso, int inicial, int fim) {
    int soma = 0;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const unsigned digito = unsigned(Unidade(texto[i])) - '0';
        int produto = (digito <= 9 ? int(digito) : 0) * peso;
        if (Modulo10 && produto > 9) {
            // The first two digits of the product, added (a table's for products of one weight digit).
            if (produto < 100) {
                produto = SomaDeDoisDigitos.Soma[produto];
            } else {
                while (produto > 99)
                    produto /= 10;
                produto = produto / 10 + produto % 10;
            }
        }
        soma += produto;
        // The weight stays between the two ends, so that stepping past one is being at it.
        if (Crescente)
            peso = peso >= fim ? inicial : peso + 1;
        else
            peso = peso <= fim ? inicial : peso - 1;
    }
    return soma;
}

} // namespace

template <typename Texto> void TVzCalcDigito::CalcularSobre(const Texto& texto, qsizetype n) {
    FDigitoFinal = 0;
    FModuloFinal = 0;

    const int inicial = FMultIni, fim = FMultFim;
    const int peso = inicial <= FMultAtu && FMultAtu <= fim ? FMultAtu : inicial;
    const bool modulo10 = FFormulaDigito == TVzCalcDigFormula::frModulo10;
    if (fim >= inicial)
        FSomaDigitos = modulo10 ? SomaPonderada<true, true>(texto, n, peso, inicial, fim)
                                : SomaPonderada<false, true>(texto, n, peso, inicial, fim);
    else
        FSomaDigitos = modulo10 ? SomaPonderada<true, false>(texto, n, peso, inicial, fim)
                                : SomaPonderada<false, false>(texto, n, peso, inicial, fim);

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
