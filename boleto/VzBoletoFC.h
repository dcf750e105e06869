#pragma once

#include "boleto/VzBoletoTipos.h"

#include <QString>

#include <functional>

class TVzBoleto;

// The print component as the boleto component sees it: the two are linked both ways, neither owns the
// other, and each clears its link when the other goes. The printers themselves live in boleto/print.
class TVzBoletoFC {
public:
    TVzBoletoFC() = default;
    virtual ~TVzBoletoFC();
    TVzBoletoFC(const TVzBoletoFC&) = delete;
    TVzBoletoFC& operator=(const TVzBoletoFC&) = delete;

    TVzBoleto* VzBoleto() const { return FVzBoleto; }
    // Links this component and the boleto component to each other, unlinking both former partners.
    void SetVzBoleto(TVzBoleto* boleto);

    // The printed layout; an INI's LAYOUTBOL sets it (TVzBoleto::LerArqIni).
    TVzBolLayOut LayOut() const { return FLayOut; }
    void SetLayOut(TVzBolLayOut v) { FLayOut = v; }

    // The one title to print; negative prints the whole list.
    int IndiceImprimirIndividual() const { return FIndiceImprimirIndividual; }
    void SetIndiceImprimirIndividual(int v) { FIndiceImprimirIndividual = v; }

    // Prints, previews or saves the list. `prontos`, when given, is called once every page is laid out (each
    // boleto checked, each barcode built) and before any is shown, printed or saved: a boleto run records
    // its numbers there, so that no page leaves the program with a number not kept.
    virtual void Imprimir(const std::function<void()>& prontos = {}) = 0;
    virtual void GerarPDF() = 0;
    virtual void GerarHTML() = 0;
    virtual void GerarJPG() = 0;
    // The full name of the output file; the PDF file of one title (see TVzBoletoFCClass).
    virtual QString NomeArquivo() = 0;
    virtual QString MontarNomeArquivoIndividual(const QString& nomeArquivo, int indice) const = 0;

private:
    TVzBoleto* FVzBoleto = nullptr;
    TVzBolLayOut FLayOut = TVzBolLayOut::lPadrao;
    int FIndiceImprimirIndividual = -1;
};
