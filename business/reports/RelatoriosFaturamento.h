#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The billing filter screen's choices. A code left empty means every one ("Todos" ticked); the names go
// to the page header.
struct TFiltroFaturamento {
    enum TRelatorio {
        NotasFiscais,
        PorVendedores,
        ComissaoSintetico,
        ComissaoAnalitico,
        AnaliticoClientes,
        AnaliticoProdutos,
        RankingClientes,
        RankingVendedores,
        RankingFormaPagto,
        Cfop,
        ComissaoPedidos,
        FrenteCaixa
    };
    enum TNotaFiscal { Todas, Saidas, Entrada, Devolucao, Canceladas, FrenteDeCaixa };
    enum TOrdem { Emissao, NumeroNota, NomeCliente, NomeVendedor };

    int Relatorio = NotasFiscais;
    QDate DataIni, DataFim;
    int NotaFiscal = Todas;
    int Ordem = Emissao;
    QString Cliente, ClienteNome, Vendedor, VendedorNome, Produto;
};

// The billing report of the chosen kind over the session company's documents; null for a kind with no
// report. Raises EVeloraErro for a code that is not a number.
std::unique_ptr<TRelatorioListagem> CriarRelatorioFaturamento(const TFiltroFaturamento& filtro);

// The sellers' commission per sales order, grouped by seller. `Pedidos`: the sales-order screen's list,
// with the order number, invoicing date and approval columns.
struct TFiltroComissaoPedidos {
    enum TTipos { Todos, NaoAprovados, Aprovados, Faturados, NaoFaturados };
    QDate DataIni, DataFim;
    QString Cliente, Vendedor;
    QString Parametro;        // the line under the title (sales-order screen)
    int Tipos = Todos;        // sales-order screen
    bool Faturamento = false; // period on the invoicing date, with the sales-order screen's columns
};
std::unique_ptr<TRelatorioListagem> CriarRelatorioComissaoPedidos(const TFiltroComissaoPedidos& filtro);

// The condition of a kind of orders (TFiltroComissaoPedidos::TTipos); `faturadosAprovados`: the invoiced
// ones must also be approved.
void CondicaoTiposPedido(TConsultaRelatorio& c, int tipos, bool faturadosAprovados);
