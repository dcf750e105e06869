#pragma once

#include "nfe/document/EnumsFiscais.h"

#include <QString>

class TNFe;

// What the engine asks of the printed-document component linked as its DANFE. The printers of the
// issuing subsystem implement it; a null document means every invoice loaded in the engine.
class TDANFeImpressor {
public:
    virtual ~TDANFeImpressor() = default;

    virtual TdfTipoImpressao TipoDANFE() const = 0;
    // The PDF file written by the last ImprimirDANFEPDF.
    virtual QString ArquivoPDF() const = 0;

    virtual void ImprimirDANFE(const TNFe* nfe) = 0;
    virtual void ImprimirDANFECancelado(const TNFe* nfe) = 0;
    virtual void ImprimirDANFEResumido(const TNFe* nfe) = 0;
    virtual void ImprimirDANFEPDF(const TNFe* nfe) = 0;
    virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe) = 0;
};
