#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The payable filter screen's choices. A code left empty means every one ("Todos" ticked).
struct TFiltroPagar {
    enum TTipo { Extrato, Pagar, Atrasadas, Quitadas, Historico };

    QDate DataIni, DataFim;
    QString Fornecedor, ContaCaixa, ContaCorrente;
    int Tipo = Extrato;
};

// The payable report of the chosen kind over the session company's titles; null for a kind with no
// report. Raises EVeloraErro for a code that is not a number.
std::unique_ptr<TRelatorioListagem> CriarRelatorioPagar(const TFiltroPagar& filtro);
