#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

struct TCabecalhoPedido {
    int Codigo = 0; // 0 until the order is saved
    QDate Data = QDate::currentDate();
    QDate DataEntrega;
    int Cliente = 0, Vendedor = 0, Transportadora = 0, FormaPagto = 0, Tabela = 0;
    QString Documento, Observacao;
    QString Status = QStringLiteral("N"), Aprovado = QStringLiteral("S");
    Currency ValorProdutos, Desconto, Total, QtdeTotal;
};

struct TItemPedido {
    int ID = 0; // 0 for a new item
    QString Referencia, Descricao;
    int IDProduto = 0; // the product picked in the search; 0: the one Referencia names
    Currency Quantidade, ValorUnitario, Desconto, ValorDesconto, ValorTotal;
};

// The sales order of the session's company. Totals are the database's (SPPEDIDOS_CALCULA), run after
// every change; unit prices come from the order's price table, else from the product.
class TPedidoVenda {
public:
    // Delivery date: the order date plus the parameters' delivery days.
    static QDate DataEntrega(const QDate& data);
    // A new order's defaults: today, its delivery date, the default payment form and order message.
    static TCabecalhoPedido Novo();

    static bool Carregar(int codigo, TCabecalhoPedido& pedido);
    static QVector<TItemPedido> Itens(int codigo);
    static bool Faturado(const TCabecalhoPedido& pedido);

    // Payment form, salesperson and carrier from the customer; a blocked customer is refused (false).
    static bool ClienteEscolhido(TCabecalhoPedido& pedido);
    // Saves the header (a new order gets its code, and it as its control code when none is typed).
    static bool Gravar(TCabecalhoPedido& pedido);

    // Completes the price from the table or the product; false (and a message) for an unknown reference.
    static bool BuscarPrecoProduto(int tabela, TItemPedido& item);
    static bool GravarItem(TCabecalhoPedido& pedido, TItemPedido& item);
    // One field of a saved item typed into the grid (REFERENCIA, QTDE, VLR_UNIT or DESCONTO), saved and
    // the order computed again. A new reference is priced and described from its product. False when refused.
    static bool AlterarItem(TCabecalhoPedido& pedido, int item, const QString& campo, const QString& texto);
    static bool ExcluirItem(TCabecalhoPedido& pedido, int item);
    // SPPEDIDOS_CALCULA, then the header is read again.
    static void CalculaPedido(TCabecalhoPedido& pedido);

    // "Recalcular": every item priced again from the table; an error is passed on, never a success.
    static bool Recalcular(TCabecalhoPedido& pedido,
                           const std::function<void(int feitos, int total)>& avancar);
    // Delete, refused once invoiced. True when deleted.
    static bool Excluir(int codigo);
    // Closing the screen: an order without items is deleted once the user agrees. True when deleted.
    static bool DescartarSemItens(int codigo);
};
