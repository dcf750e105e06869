#pragma once

#include "nfe/document/NFe.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "platform/report/Relatorio.h"
#include "platform/report/SaidaRelatorio.h"

#include <QFont>

#include <functional>
#include <memory>

class TVzDFeReport;
class TVzNFeDANFeRL;

// A framed cell of the A4 printouts (report pixels): its small caption at the top and its value below.
TElemento& AdicionarCelula(TBanda& banda, double x, double y, double w, double h, const QString& titulo,
                           const QString& valor, const QFont& fonteTitulo, const QFont& fonteValor);

// The modal preview when the component asks for it, else printing with the options given.
void MostrarOuImprimir(const TDocumento& documento, const TVzDFeReport& danfe,
                       const TOpcoesImpressao& opcoes);

// Base of the event printouts: one event, with its invoice when that is loaded, on one report.
class TfrlDANFeEventoRL {
public:
    using TFabrica = std::function<std::unique_ptr<TfrlDANFeEventoRL>(
        TVzNFeDANFeRL&, const TInfEventoCollectionItem&, const TNFe*)>;

    TfrlDANFeEventoRL(TVzNFeDANFeRL& danfe, const TInfEventoCollectionItem& evento, const TNFe* nfe)
        : fpNFe(nfe), fpDANFe(danfe), fpEventoNFe(evento) {}
    virtual ~TfrlDANFeEventoRL() = default;
    TfrlDANFeEventoRL(const TfrlDANFeEventoRL&) = delete;
    TfrlDANFeEventoRL& operator=(const TfrlDANFeEventoRL&) = delete;

    TDocumento Preparar();

    // One event previewed or printed by the component's settings.
    static void Imprimir(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TInfEventoCollectionItem& evento,
                         const TNFe* nfe);
    // One event as a PDF file; title and key words only when its invoice is given.
    static void SalvarPDF(const TFabrica& layout, TVzNFeDANFeRL& danfe,
                          const TInfEventoCollectionItem& evento, const TNFe* nfe, const QString& arquivo);

    TRelatorio RLEvento;
    const TNFe* fpNFe;
    TVzNFeDANFeRL& fpDANFe;
    const TInfEventoCollectionItem& fpEventoNFe;

protected:
    virtual void RLEventoBeforePrint() = 0;
};
