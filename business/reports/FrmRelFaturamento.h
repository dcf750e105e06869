#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosFaturamento.h"

// "Relatório de Faturamento": the twelve billing analyses, the issue period, the kind of invoices, the
// order and optionally one customer, one seller and (item analysis by product) one product.
class TFrmRelFaturamento : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelFaturamento(QWidget* dono = nullptr);

    TFiltroFaturamento Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
    QButtonGroup* RadioNF;
    QButtonGroup* RadioG_Ordem;
    TFiltroCodigo Cliente, Vendedor, Produto;
    QGroupBox* GrpProduto;
};
