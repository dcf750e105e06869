#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosReceber.h"

// "Relatório de Contas a Receber": period, order, credit restriction, the six code filters and the kind
// of report.
class TFrmRelCtaReceber : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelCtaReceber(QWidget* dono = nullptr);

    TFiltroReceber Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* rAgrupar;
    QButtonGroup* rRestricao;
    TFiltroCodigo Vendedor, Cliente, FormaPagto, ContaBancaria, ContaCaixa, Carteira;
    QButtonGroup* RadioG;
};
