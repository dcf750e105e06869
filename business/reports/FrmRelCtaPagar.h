#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosPagar.h"

// "Relatório de Contas a Pagar": kind, supplier, period of due dates and the two account filters.
class TFrmRelCtaPagar : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelCtaPagar(QWidget* dono = nullptr);

    TFiltroPagar Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
    TFiltroCodigo Fornecedor, ContaCaixa, ContaBancaria;
    QButtonGroup* rAgrupar;
};
