#pragma once

#include "nfe/issuing/danfe/VzNFeDANFEClass.h"
#include "platform/report/Documento.h"

#include <QFont>

// The NFC-e receipt printer: prints the consumer invoice's auxiliary document (or its cancellation
// receipt) on roll paper, in the preview, on the printer or into a PDF file.
class TVzNFeDANFCeFortes : public TVzNFeDANFCEClass {
public:
    TVzNFeDANFCeFortes();

    QString ClassName() const override { return QStringLiteral("TVzNFeDANFCeFortes"); }

    QFont FonteLinhaItem;
    int TamanhoLogoWidth = 77;
    int TamanhoLogoHeight = 50;

    // The invoice of the last print (not owned).
    const TNFe* FpNFe = nullptr;

    void ImprimirDANFE(const TNFe* NFE = nullptr) override;
    void ImprimirDANFECancelado(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEResumidoPDF(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTO(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* NFE = nullptr) override;

    // The paper's width in millimetres for LarguraBobina pixels, halves to the even number.
    static int LarguraPapelMm(int larguraBobina);
    // The job title: NomeDocumento, or the key's digits, "-cancelado" for the cancellation receipt,
    // and "-nfe.xml".
    QString TituloTrabalho(bool cancelamento) const;
    // The receipt laid out, without output (the preview, the printer and the PDF show these pages).
    TDocumento Preparar(bool cancelamento, bool resumido);

private:
    void AtribuirNFe(const TNFe* NFE);
    void ExecutarRelatorio(bool cancelamento, bool resumido, bool pdf);
};
