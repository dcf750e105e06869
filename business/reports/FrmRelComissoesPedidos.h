#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosComissoes.h"
#include "RelatoriosPedidos.h"

// "Relatório de Comissões": the sellers' commission statement.
class TFrmComissoesRelatorios : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmComissoesRelatorios(QWidget* dono = nullptr);

    TFiltroComissoes Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* rAgrupar;
    QButtonGroup* rgpMovimentacao;
    TFiltroCodigo Vendedor, Cliente, FormaPagto, ContaBancaria, ContaCaixa;
};

// "Relatórios de Pedidos de Vendas": the orders, or the sellers' commission per order.
class TFrmRelPedidos : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelPedidos(QWidget* dono = nullptr);

    TFiltroPedidos Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
    QButtonGroup* RdgFiltro;
    QButtonGroup* RadioG_Ordem;
    QButtonGroup* RdPedidos;
    TFiltroCodigo Cliente, Vendedor;
};
