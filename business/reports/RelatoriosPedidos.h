#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The sales-order report screen's choices. A code left empty means every one ("Todos" ticked).
struct TFiltroPedidos {
    enum TRelatorio { Pedidos, Comissao };
    enum TDataFiltro { Emissao, Entrega, Faturamento };
    enum TOrdem { NumeroPedido, DataEmissao, DataEntrega, NomeCliente, NomeVendedor };
    enum TTipos { Todos, NaoAprovados, Aprovados, Faturados, NaoFaturados };

    int Relatorio = Pedidos;
    QDate DataIni, DataFim;
    int DataFiltro = Emissao;
    int Ordem = DataEmissao;
    int Tipos = Todos;
    QString Cliente, Vendedor;
};

// "Pedidos" (the orders) or "Comissão de Vendedores" (commission per order, on the invoicing date) of the
// session's company. Raises EVeloraErro for a code that is not a number.
std::unique_ptr<TRelatorioListagem> CriarRelatorioPedidos(const TFiltroPedidos& filtro);
