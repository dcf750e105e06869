#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

// The sale-option answer ("P", "N", "S" or empty) and the customer of the sale being typed, read by the
// invoice screen.
extern QString GOpcaoVenda;
extern int GClienteVenda;

// The session company's sale run through SPNFE_PROCESSAR with `acao` ("FECHAR", "ABRIR", "EXCLUIR"), inside
// the caller's transaction, if any.
void ProcessarVenda(int venda, const char* acao);

// An item's discount and total: the percentage of quantity x price, to four then two decimals.
struct TValoresItem {
    Currency Desconto, Total;
};
TValoresItem CalcularItem(Currency quantidade, Currency valorUnitario, Currency descontoPercentual);
// A number typed into an item's cell as the user writes it ("1.250,50", "1250,50", "3"; empty is 0); a
// text that does not read that way is refused.
Currency NumeroDigitado(const QString& texto);

// A saved item of a sale document with one cell typed: its reference (as typed; a changed one goes through
// `limpar`, so that its product completes the item again) or one of its numbers. Empty when the
// item is not among `itens`, the field is none of these or the reference is left blank.
template <class Item>
std::optional<Item> ItemDigitado(const QVector<Item>& itens, int id, const QString& campo,
                                 const QString& texto, const char* campoReferencia, QString Item::*referencia,
                                 std::initializer_list<std::pair<const char*, Currency Item::*>> numeros,
                                 void (*limpar)(Item&)) {
    const auto i = std::find_if(itens.begin(), itens.end(), [id](const Item& x) { return x.ID == id; });
    if (i == itens.end()) return std::nullopt;
    Item r = *i;
    if (campo == QLatin1String(campoReferencia)) {
        r.*referencia = texto.trimmed();
        if ((r.*referencia).isEmpty()) return std::nullopt;
        if (r.*referencia != ((*i).*referencia).trimmed()) limpar(r);
        return r;
    }
    for (const auto& [nome, membro] : numeros)
        if (campo == QLatin1String(nome)) {
            r.*membro = NumeroDigitado(texto);
            return r;
        }
    return std::nullopt;
}

struct TCabecalhoVenda {
    int Codigo = 0; // 0 until the sale is saved
    QDate Emissao = QDate::currentDate();
    int Cliente = 0, Vendedor = 0, FormaPagto = 0, NotaFiscal = 0;
    QString Status = QStringLiteral("N");
    Currency ValorProdutos, QtdeProdutos, Desconto, Total;
};

struct TItemVenda {
    int ID = 0; // 0 for a new item
    QString Produto, Descricao, Und;
    int IDProduto = 0; // the item's product, or the one picked in the search; 0: the one Produto names
    Currency Quantidade, ValorUnitario, Desconto, ValorDesconto, ValorTotal;
};

// The express sale of the session's company: header, items and totals, closing, reversal and delete
// through SPNFE_PROCESSAR. Every refusal is a warning box; every action is one transaction.
class TVendaExpressa {
public:
    static constexpr const char* Tipo = "VENDAEXPRESSA";

    // False when the company has no such express sale.
    static bool Carregar(int codigo, TCabecalhoVenda& venda);
    static QVector<TItemVenda> Itens(int codigo);
    static bool Concluida(int codigo);

    // Customer chosen: payment form and salesperson from the customer; a blocked customer is refused
    // (false) and its note shown otherwise.
    static bool ClienteEscolhido(TCabecalhoVenda& venda);
    // Saves the header (a new sale gets its code); refused without a customer or once closed.
    static bool GravarCabecalho(TCabecalhoVenda& venda);
    // Whether the header may be saved (its refusal shown).
    static bool CabecalhoAceito(const TCabecalhoVenda& venda);
    // "Alterar": only while the sale is open.
    static bool PodeAlterar(int codigo);

    // An item with a reference and no price takes the product's price, unit and description, and
    // quantity 1 when it has none; unknown references are left as typed.
    static void CarregarProduto(TItemVenda& item);
    // Completes the item from the product (price, unit, description, quantity 1 when it has no price),
    // computes it and saves it with the sale's new totals.
    static bool GravarItem(int venda, TItemVenda& item);
    // A new item typed in the entry line, with the header first when it is being typed (`cabecalho`): both
    // are saved in one transaction once both passed their checks, so an item refused leaves no sale behind
    // (a new sale gets its code only with its first item).
    static bool IncluirItem(TCabecalhoVenda& venda, bool cabecalho, TItemVenda& item);
    // One field of a saved item typed into the grid (PRODUTO, QUANTIDADE, VLR_UNIT or DESCONTO): the item
    // is computed and saved again with the sale's totals. A new reference takes its product's price,
    // unit and description. False when refused.
    static bool AlterarItem(int venda, int item, const QString& campo, const QString& texto);
    static bool ExcluirItem(int venda, int item);
    static void CalcularTotais(int venda);

    // "Gravar", before the instalments: the amount to split, or 0 when refused.
    static Currency PrepararFaturas(int venda);
    // After the instalments: closes the sale once the user agrees, refused while its instalments do not add
    // up to its total. True when it was closed.
    static bool FecharVenda(int venda);
    // "Extornar" and "Excluir": true when done.
    static bool Estornar(int venda);
    static bool Excluir(int venda);

private:
    // The header written, its checks passed: the code of a new sale.
    static int EscreverCabecalho(const TCabecalhoVenda& venda);
    // GravarItem, the header written first in its transaction when one is given (and its code set once
    // committed).
    static bool GravarItem(int venda, TItemVenda& item, TCabecalhoVenda* cabecalho);
};
