#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The commission statement screen's choices. A code left empty means every one ("Todos" ticked).
struct TFiltroComissoes {
    enum TOrdem { Vencimento, Emissao, Representante, Cliente };
    enum TMovimentacao { Tudo, Credito, Debito };

    QDate DataIni, DataFim;
    int Ordem = Vencimento;
    int Movimentacao = Tudo;
    QString Vendedor, ClienteCodigo, FormaPagto, ContaCorrente, ContaCaixa;
};

// The sellers' commission statement of the session's company: entries grouped by seller and by kind, with
// the totals of sales, credits, debits, settled and open commissions and the net to pay.
std::unique_ptr<TRelatorioListagem> CriarRelatorioComissoes(const TFiltroComissoes& filtro);
