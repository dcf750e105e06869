#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Dataset;
class QGroupBox;
class QTableView;
class QVBoxLayout;
class QWidget;
class TEntradaItemVenda;

// A column of a sale document's item grid: the field, its caption, and its display format (none: as
// the field shows itself).
struct TColunaItem {
    const char* Campo;
    const char* Legenda;
    const char* Formato = nullptr;
};

// What the screen does with its items; an empty action has no key.
struct TAcoesItens {
    std::function<void()> Incluir;  // the entry's "Inserir" or Enter in the discount
    std::function<void()> Excluir;  // Ctrl+Delete on the grid
    std::function<void()> Procurar; // F8 anywhere in the group
};

// The item part the sale documents share (express sale, sales order, NF-e issue): a group with the
// entry line and the grid over the document's items, read from `tabela` by CODIGO and EMPRESA in ID
// order. Every action runs inside the guard.
struct TItensDocumentoVenda {
    QGroupBox* Grupo = nullptr;
    QVBoxLayout* Layout = nullptr;
    TEntradaItemVenda* Entrada = nullptr;
    Dataset* Itens = nullptr;
    QTableView* Grade = nullptr;

    // dicasEntrada: the entry's four placeholders when the screen has its own.
    static TItensDocumentoVenda Criar(QWidget* tela, const QString& legenda, const QString& nomeItens,
                                      const QString& tabela, std::vector<TColunaItem> colunas,
                                      const TAcoesItens& acoes, const QStringList& dicasEntrada = {});
};
