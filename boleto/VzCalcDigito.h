#pragma once

#include <QString>

enum class TVzCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

// The weighted-sum check-digit calculator of the boleto chain. The caller sets the digits and the
// weights, runs Calcular and reads the digit, the remainder or the sum, as its bank's rule needs.
class TVzCalcDigito {
public:
    int MultiplicadorInicial() const { return FMultIni; }
    void SetMultiplicadorInicial(int valor) { FMultIni = valor; }
    int MultiplicadorFinal() const { return FMultFim; }
    void SetMultiplicadorFinal(int valor) { FMultFim = valor; }
    // Starting weight of the rightmost character when it lies within the range.
    int MultiplicadorAtual() const { return FMultAtu; }
    void SetMultiplicadorAtual(int valor) { FMultAtu = valor; }
    TVzCalcDigFormula FormulaDigito() const { return FFormulaDigito; }
    void SetFormulaDigito(TVzCalcDigFormula valor) { FFormulaDigito = valor; }
    const QString& Documento() const { return FDocumento; }
    void SetDocumento(const QString& valor) { FDocumento = valor; }
    void SetDocumento(QString&& valor) { FDocumento = std::move(valor); }

    int DigitoFinal() const { return FDigitoFinal; }
    int SomaDigitos() const { return FSomaDigitos; }
    int ModuloFinal() const { return FModuloFinal; }

    // Modulo 11, weights 2 to 9; leaves the document and the results alone.
    void CalculoPadrao();
    void Calcular();
    // The same over `n` characters (digits) of a buffer, leaving the document alone: barcodes and lines
    // are built in fixed buffers.
    void Calcular(const char* digitos, qsizetype n);
    // The same over a text, leaving the document alone.
    void Calcular(QStringView digitos);

private:
    template <typename Texto> void CalcularSobre(const Texto& texto, qsizetype n);

    int FMultIni = 2;
    int FMultFim = 9;
    int FMultAtu = 0;
    TVzCalcDigFormula FFormulaDigito = TVzCalcDigFormula::frModulo11;
    QString FDocumento;
    int FDigitoFinal = 0;
    int FSomaDigitos = 0;
    int FModuloFinal = 0;
};
