#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Dataset;
class QAction;
class QGroupBox;
class QTableView;
class QVBoxLayout;
class QWidget;
class TEntradaItemVenda;

// A column of a sale document's item grid: the field, its caption, and its display format (empty: as
// the field shows itself).
struct TColunaItem {
    const char* Campo;
    const char* Legenda;
    QString Formato = {};
    bool Editavel = false; // typed into in the grid
};

// What the screen does with its items; an empty action has no key.
struct TAcoesItens {
    std::function<void()> Incluir;  // the entry's "Inserir" or Enter in the discount
    std::function<void()> Excluir;  // "Excluir Item" of the grid's popup menu, or Ctrl+Delete
    std::function<void()> Procurar; // F8 anywhere in the group
    // A cell of an editable column typed into (the item's ID, the field, the text): saves the item with the
    // document's new totals; false when refused. The grid then shows the items again.
    using Alterar_t = std::function<bool(int item, const QString& campo, const QString& texto)>;
    Alterar_t Alterar;
    // Whether the popup offers "Excluir Item" now (an item is current and the document is open).
    std::function<bool()> PodeExcluir;
    // Why the editable cells take no typing now, told when the user types into one; empty (or none):
    // they do.
    std::function<QString()> Bloqueio;
};

// The item part the sale documents share (express sale, sales order, NF-e issue): a group with the
// entry line and the grid over the document's items, read from `tabela` by CODIGO and EMPRESA in ID
// order. Every action runs inside the guard. The editable columns are typed into in place; leaving the
// cell (Enter, or an arrow up or down to another item) saves it. Before the items are read again (an item
// included or deleted, the screen showing its document again) a cell still open is saved, or, refused, put
// to the clerk as "Gravar" puts it: "Voltar à linha" keeps it as typed and stops the action.
struct TItensDocumentoVenda {
    QGroupBox* Grupo = nullptr;
    QVBoxLayout* Layout = nullptr;
    TEntradaItemVenda* Entrada = nullptr;
    Dataset* Itens = nullptr;
    QTableView* Grade = nullptr;
    QAction* ExcluirItem = nullptr;

    // dicasEntrada: the entry's four placeholders when the screen has its own.
    static TItensDocumentoVenda Criar(QWidget* tela, const QString& legenda, const QString& nomeItens,
                                      const QString& tabela, std::vector<TColunaItem> colunas,
                                      const TAcoesItens& acoes, const QStringList& dicasEntrada = {});
};
