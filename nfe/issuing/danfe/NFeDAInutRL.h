#pragma once

#include "nfe/document/NFe.h"
#include "nfe/transmission/webservices/NFeInutilizacao.h"
#include "platform/report/Relatorio.h"

#include <functional>
#include <memory>

class TVzNFeDANFeRL;

// Base of the voiding printout: the tax authority's answer to a voiding, with an invoice whose issuer
// fills the issuer block when one is given.
class TfrmNFeDAInutRL {
public:
    using TFabrica =
        std::function<std::unique_ptr<TfrmNFeDAInutRL>(TVzNFeDANFeRL&, const TinutNFe&, const TNFe*)>;

    TfrmNFeDAInutRL(TVzNFeDANFeRL& danfe, const TinutNFe& inutilizacao, const TNFe* nfe)
        : fpInutNFe(inutilizacao), fpNFe(nfe), fpDANFe(danfe) {}
    virtual ~TfrmNFeDAInutRL() = default;
    TfrmNFeDAInutRL(const TfrmNFeDAInutRL&) = delete;
    TfrmNFeDAInutRL& operator=(const TfrmNFeDAInutRL&) = delete;

    TDocumento Preparar();

    static void Imprimir(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TinutNFe& inutilizacao,
                         const TNFe* nfe);
    static void SalvarPDF(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TinutNFe& inutilizacao,
                          const TNFe* nfe, const QString& arquivo);

    TRelatorio RLNFeInut;
    const TinutNFe& fpInutNFe;
    const TNFe* fpNFe;
    TVzNFeDANFeRL& fpDANFe;
    // Pen of the cell frames in report pixels (a PDF draws them 1 pixel wide).
    double fpEspessura = 0.2 * 96 / 25.4;

protected:
    virtual void RLInutBeforePrint() = 0;
};
