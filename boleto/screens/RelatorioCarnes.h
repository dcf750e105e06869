#pragma once

#include "platform/report/Relatorio.h"

class Dataset;
class TEstSearchDialogSettings;

// The receivables of one invoice as the booklet prints them, newest date first, for the session's company.
QString SqlCarnesNotaFiscal();
// The booklet screen's search over the company's receivables.
void ConfigurarPesquisaCarnes(TEstSearchDialogSettings& pesquisa);

// The payment booklet: a cover, one coupon per receivable of `boletos` (its customer, the company, a
// Code 39 of the document and the two stubs), and a back cover. The company's row comes from
// VIEW_EMPRESA.
class TRelatorioCarnes {
public:
    TRelatorioCarnes(Dataset& boletos, Dataset& empresa);
    // The pages of the three parts in one job: cover, coupons, back cover.
    TDocumento Preparar();

private:
    void MontarCupom(TBanda& b);
    QString Campo(const QString& nome) const;

    Dataset& FBoletos;
    Dataset& FEmpresa;
    TRelatorio FCapa, FCupons, FContraCapa;
};
