#pragma once

#include "nfe/document/NFe.h"
#include "platform/report/Relatorio.h"

#include <QColor>
#include <QList>

#include <functional>
#include <memory>

class TVzNFeDANFeRL;

// Base of the DANFE layouts: one invoice laid out on one report. The operations below create the layout
// of the class given, prepare it and print, preview or save it.
class TfrlDANFeRL {
public:
    using TFabrica = std::function<std::unique_ptr<TfrlDANFeRL>(TVzNFeDANFeRL&, const TNFe&)>;

    TfrlDANFeRL(TVzNFeDANFeRL& danfe, const TNFe& nfe) : fpNFe(nfe), fpDANFe(danfe) {}
    virtual ~TfrlDANFeRL() = default;
    TfrlDANFeRL(const TfrlDANFeRL&) = delete;
    TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

    // Lays out every page of the invoice.
    TDocumento Preparar();

    // Every invoice as one job, each numbering its own pages; previewed or printed by the component's
    // settings. An empty list does nothing.
    static void Imprimir(const TFabrica& layout, TVzNFeDANFeRL& danfe, const QList<const TNFe*>& notas);
    // The pages of that job.
    static TDocumento MontarTrabalho(const TFabrica& layout, TVzNFeDANFeRL& danfe,
                                     const QList<const TNFe*>& notas);
    // One invoice's DANFE as a PDF file with its title and key words.
    static void SalvarPDF(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TNFe& nfe,
                          const QString& arquivo);

    TRelatorio RLNFe;
    const TNFe& fpNFe;
    TVzNFeDANFeRL& fpDANFe;
    QColor fpCorDestaqueProdutos{0xE5, 0xE5, 0xE5};
    int fpAuxDiferencaPDF = 0; // pixels taken off left-aligned values in a PDF
    int fpQuantItens = 0;

protected:
    // Builds the bands for the invoice and the settings; runs once, before the first page.
    virtual void RLNFeBeforePrint() = 0;
};
