#pragma once

#include "platform/core/Currency.h"

#include <QString>

#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

class Connection;

// A base price adjusted by a price table's kind ("NAO", "ACRESCIMO", "DESCONTO") and percentage. The
// percentage applies to prices above zero; a percentage of zero keeps the price; a kind with nothing to
// apply to (a price of zero or less) gives zero, and so does a discount of 100 % or more: never a price
// below zero.
Currency AplicarAjuste(Currency preco, const QString& ajusteTipo, Currency percentual);

// A table's adjustment as it may be saved and applied: a discount above 100 % would price every product
// below zero, and is refused with a warning naming the field to correct (false).
bool AjusteAceito(const QString& ajusteTipo, Currency percentual);

// Which of the table's stored product group and subgroup limit a generation.
struct TFiltroGeracao {
    bool PorGrupo = false;
    bool PorSubgrupo = false;
};

// The processes of the price-table screen, each on a connection of its own: generation from the product
// register, recalculation from the current sale prices and removal of every item. Each process is one
// transaction: an error or a crash leaves the table as it was, while the user's "cancelar processo"
// keeps the rows written so far.
class TProcessoTabelaPreco {
public:
    // After every row: the screen advances its progress bar and lets the window take events (the cancel
    // button among them).
    std::function<void(int feitos, int total)> AoAvancar;

    // The user's "cancelar processo": the running process stops after the current row.
    void Parar() { FParar = true; }
    bool Importando() const { return FImportando; }

    static int QuantidadeItens(int tabela);

    // "Gerar Tabela". False when the user kept the existing items, the filter lacks its group or the
    // table's discount is above 100 %.
    bool GerarTabela(int tabela, const TFiltroGeracao& filtro);
    // "Recalcular Preço". False when the user declined or the table's discount is above 100 %.
    bool RecalcularPrecos(int tabela);
    // "Excluir Tudo". False when the user declined.
    bool ExcluirTudo(int tabela);

private:
    // In one transaction: `preparar`, then row after row with the process state set until the rows end
    // or the user stops, then the revision date. An error rolls everything back and is passed on, never
    // reported as a success. True when the user stopped it.
    // The rows are written on a connection of the process's own (given to `preparar` and `gravar`).
    bool Processar(int tabela, const std::function<void(Connection&)>& preparar,
                   const std::vector<QVector<QVariant>>& linhas,
                   const std::function<void(Connection&, const QVector<QVariant>&)>& gravar);

    bool FImportando = false;
    bool FParar = false;
};
