#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The receivable filter screen's choices. A code left empty means every one ("Todos" ticked).
struct TFiltroReceber {
    enum TOrdem { Vencimento, Emissao, Pagamento };
    enum TRestricao { Todas, Bloqueados, NaoBloqueados };
    enum TTipo { Extrato, Receber, Atrasadas, QuitadasVencimento, QuitadasPagamento, Historico };

    QDate DataIni, DataFim;
    TOrdem Ordem = Vencimento;
    TRestricao Restricao = Todas;
    QString Cliente, Vendedor, ContaCaixa, Carteira, ContaCorrente, FormaPagto;
    int Tipo = Extrato;
};

// The receivable report of the chosen kind over the session company's titles; null for a kind with no
// report. Raises EVeloraErro for a code that is not a number.
std::unique_ptr<TRelatorioListagem> CriarRelatorioReceber(const TFiltroReceber& filtro);
