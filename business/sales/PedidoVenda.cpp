/*
 * Reads and writes a sales order and its items for the session's company through the session
 * connection. Carregar reads the header and Gravar saves it. BuscarPrecoProduto prices an item,
 * GravarItem saves it, and AlterarItem feeds GravarItem from a grid cell. Each change runs in a
 * Transaction and calls CalculaPedido before committing, so the procedure's totals are read back
 * into the header passed in. Excluir checks the invoiced status twice, the second time under a row
 * lock held until the delete commits.
 */
#include "PedidoVenda.h"

#include "VendaExpressa.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/ui/Mensagens.h"

#include "platform/db/Connection.h"

#include <stdexcept>

namespace {

// Any column value not already held as a Currency, a NULL included, reads as the default Currency,
// so a null total is shown as that default.
Currency Moeda(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency();
}

// Zero or a negative code becomes a null parameter, so an unset optional key is stored as NULL
// rather than 0.
QVariant Codigo(int codigo) {
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

// Customer and payment form must be positive codes; the first one missing is told to the user and
// stops the save.
bool CamposObrigatorios(const TCabecalhoPedido& pedido) {
    if (pedido.Cliente <= 0) {
        MensagemInformacao(QStringLiteral("Campo Cliente é obrigatório"));
        return false;
    }
    if (pedido.FormaPagto <= 0) {
        MensagemInformacao(QStringLiteral("Campo Forma de Pagamento é obrigatório"));
        return false;
    }
    return true;
}

// The product picked, or the one the item's text names, by reference or by code; the item then keeps that
// product (its code) and its own reference as stored, so that the order, its invoice and its sale name the
// one product shown, also among several of one reference.
std::optional<TRegistroProduto> ProdutoCadastrado(TItemPedido& item) {
    auto produto = ProdutoDigitado(item.Referencia, item.IDProduto);
    if (!produto) {
        MensagemInformacao(QStringLiteral("Produto não cadastro no estoque."));
        return std::nullopt;
    }
    // Both fields are overwritten, so a later save names this product even when the text typed was
    // only a code.
    item.Referencia = ChaveProdutoItem(*produto);
    item.IDProduto = produto->Codigo;
    return produto;
}

// Writes the unit price of one item only; the order's totals are left for CalculaPedido, which the
// caller runs next.
void GravarPrecoItem(int item, Currency preco) {
    Params p{{QStringLiteral("ID"), item}};
    p.ParamByName(QStringLiteral("VLR_UNIT")).SetAsCurrency(preco);
    AlterarRegistro(ConexaoSessao(),
                    QStringLiteral("UPDATE PEDIDOS_ITENS SET VLR_UNIT=:VLR_UNIT WHERE ID=:ID"), p,
                    QStringLiteral("o preço do item %1 do pedido"), item);
}

} // namespace

QDate TPedidoVenda::DataEntrega(const QDate& data) {
    // Without loaded parameters 0 days are added, so the delivery date is the order date itself.
    // For example, 5 delivery days on an order dated the 10th give the 15th.
    return data.addDays(GParametros ? GParametros->Pedido.Entrega : 0);
}

TCabecalhoPedido TPedidoVenda::Novo() {
    TCabecalhoPedido p;
    // Data already holds today from TCabecalhoPedido's default, so the delivery date counts from
    // today.
    p.DataEntrega = DataEntrega(p.Data);
    if (GParametros) {
        p.FormaPagto = GParametros->Venda.IDPagto;
        p.Observacao = GParametros->Pedido.Mensagem;
    }
    return p;
}

bool TPedidoVenda::Carregar(int codigo, TCabecalhoPedido& pedido) {
    // A code of zero or less belongs to an unsaved order. Nothing is read and pedido is left
    // untouched, as it also is when no row of this company has the code.
    if (codigo <= 0) return false;
    // COALESCE turns the optional keys into 0, the value this file treats as unset, and a missing
    // STATUS or APROVADO into 'N'.
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT DATA, DATA_ENTREGA, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), "
            "COALESCE(TRANSPORTADORA, 0), COALESCE(FORMAPAGTO, 0), COALESCE(TABELA, 0), DOCUMENTO, "
            "OBSERVACAO, COALESCE(STATUS, 'N'), COALESCE(APROVADO, 'N'), VLR_PRODUTOS, VLR_DESCONTO, "
            "VLR_TOTAL, QTDE_TOTAL FROM PEDIDOS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    if (rs.Linhas.empty()) return false;
    // Columns are read by position, so these indexes must follow the order of the SELECT list.
    const auto& l = rs.Linhas.front();
    pedido.Codigo = codigo;
    pedido.Data = l[0].toDate();
    pedido.DataEntrega = l[1].toDate();
    pedido.Cliente = l[2].toInt();
    pedido.Vendedor = l[3].toInt();
    pedido.Transportadora = l[4].toInt();
    pedido.FormaPagto = l[5].toInt();
    pedido.Tabela = l[6].toInt();
    pedido.Documento = l[7].toString();
    pedido.Observacao = l[8].toString();
    // Trimmed so that Faturado's exact comparison with "S" or "SIM" is not defeated by trailing
    // spaces.
    pedido.Status = l[9].toString().trimmed();
    pedido.Aprovado = l[10].toString().trimmed();
    pedido.ValorProdutos = Moeda(l[11]);
    pedido.Desconto = Moeda(l[12]);
    pedido.Total = Moeda(l[13]);
    pedido.QtdeTotal = Moeda(l[14]);
    return true;
}

QVector<TItemPedido> TPedidoVenda::Itens(int codigo) {
    QVector<TItemPedido> itens;
    // The join to PEDIDOS restricts items to an order of the session's company; rows come back in
    // ID order.
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT I.ID, I.REFERENCIA, I.DESCRICAO, I.QTDE, I.VLR_UNIT, I.DESCONTO, I.VLR_DESCONTO, "
            "I.VLR_TOTAL, COALESCE(I.IDPRODUTO, 0) FROM PEDIDOS_ITENS I JOIN PEDIDOS P ON P.CODIGO = "
            "I.CODIGO WHERE I.CODIGO=:CODIGO AND P.EMPRESA=:EMPRESA ORDER BY I.ID"),
        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    // An unknown code, or an order with no items, gives an empty vector.
    for (const auto& l : rs.Linhas) {
        TItemPedido i;
        i.ID = l[0].toInt();
        i.Referencia = l[1].toString();
        i.Descricao = l[2].toString();
        i.Quantidade = Moeda(l[3]);
        i.ValorUnitario = Moeda(l[4]);
        i.Desconto = Moeda(l[5]);
        i.ValorDesconto = Moeda(l[6]);
        i.ValorTotal = Moeda(l[7]);
        i.IDProduto = l[8].toInt();
        itens.append(i);
    }
    return itens;
}

bool TPedidoVenda::Faturado(const TCabecalhoPedido& pedido) {
    // Both "S" and "SIM" count as invoiced; any other status, 'N' included, does not.
    return pedido.Status == QStringLiteral("S") || pedido.Status == QStringLiteral("SIM");
}

bool TPedidoVenda::ClienteEscolhido(TCabecalhoPedido& pedido) {
    // A customer without a payment form leaves the order's current one. Salesperson and carrier
    // are always overwritten with whatever the customer has, 0 included.
    const int forma = FormaPagtoCliente(pedido.Cliente);
    if (forma > 0) pedido.FormaPagto = forma;
    pedido.Vendedor = VendedorCliente(pedido.Cliente);
    pedido.Transportadora = TransportadoraCliente(pedido.Cliente);
    // The customer's data is already copied into pedido before this check, so a refused customer
    // still leaves those values in the header.
    if (ClienteBloqueado(pedido.Cliente)) {
        AvisoSistema(QStringLiteral("Venda não autorizada!\r\nO cliente que você selecionou está com crédito "
                                    "bloqueado"));
        return false;
    }
    // A non-blank note on the customer is shown as a notice but does not refuse the sale.
    const QString observacao = CampoCliente(pedido.Cliente, QStringLiteral("OBSERVACAO")).trimmed();
    if (!observacao.isEmpty()) AvisoSistema(observacao);
    return true;
}

bool TPedidoVenda::Gravar(TCabecalhoPedido& pedido) {
    if (!CamposObrigatorios(pedido)) return false;
    const bool novo = pedido.Codigo <= 0;
    Transaction t(ConexaoSessao());
    // The code is taken from the generator before the insert, so it is known in time to fill an
    // empty Documento.
    if (novo)
        pedido.Codigo = ConexaoSessao()
                            .QueryValue(QStringLiteral("SELECT GEN_ID(GEN_PEDIDOS_ID, 1) FROM RDB$DATABASE"))
                            .toInt();
    // For example, order 1234 saved with a blank document gets Documento "1234".
    if (pedido.Documento.trimmed().isEmpty()) pedido.Documento = QString::number(pedido.Codigo);
    const Params p{{QStringLiteral("CODIGO"), pedido.Codigo},
                   {QStringLiteral("EMPRESA"), EmpresaSessao()},
                   {QStringLiteral("DATA"), pedido.Data},
                   {QStringLiteral("DATA_ENTREGA"), pedido.DataEntrega},
                   {QStringLiteral("CLIENTE"), pedido.Cliente},
                   {QStringLiteral("VENDEDOR"), Codigo(pedido.Vendedor)},
                   {QStringLiteral("TRANSPORTADORA"), Codigo(pedido.Transportadora)},
                   {QStringLiteral("FORMAPAGTO"), pedido.FormaPagto},
                   {QStringLiteral("TABELA"), pedido.Tabela},
                   {QStringLiteral("DOCUMENTO"), pedido.Documento},
                   {QStringLiteral("OBSERVACAO"), pedido.Observacao}};
    // A new order is inserted as 'VENDA', status 'N', approved 'S' and not printed; an update
    // leaves those flags as stored.
    if (novo)
        ConexaoSessao().ExecSQL(
            QStringLiteral(
                "INSERT INTO PEDIDOS (CODIGO, EMPRESA, DATA, DATA_ENTREGA, TIPO, STATUS, APROVADO, "
                "IMPRESSO, FORMAPAGTO, OBSERVACAO, CLIENTE, VENDEDOR, TRANSPORTADORA, TABELA, "
                "DOCUMENTO) VALUES (:CODIGO, :EMPRESA, :DATA, :DATA_ENTREGA, 'VENDA', 'N', 'S', 'N', "
                ":FORMAPAGTO, :OBSERVACAO, :CLIENTE, :VENDEDOR, :TRANSPORTADORA, :TABELA, :DOCUMENTO)"),
            p);
    else
        AlterarRegistro(
            ConexaoSessao(),
            QStringLiteral(
                "UPDATE PEDIDOS SET DATA=:DATA, DATA_ENTREGA=:DATA_ENTREGA, FORMAPAGTO=:FORMAPAGTO, "
                "OBSERVACAO=:OBSERVACAO, CLIENTE=:CLIENTE, VENDEDOR=:VENDEDOR, "
                "TRANSPORTADORA=:TRANSPORTADORA, TABELA=:TABELA, DOCUMENTO=:DOCUMENTO WHERE "
                "CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
            p, QStringLiteral("o pedido %1"), pedido.Codigo);
    // Totals are recomputed and the header is read again before the commit, so pedido comes back
    // with the stored totals and status.
    CalculaPedido(pedido);
    t.Commit();
    return true;
}

bool TPedidoVenda::BuscarPrecoProduto(int tabela, TItemPedido& item) {
    const auto produto = ProdutoCadastrado(item);
    if (!produto) return false;
    if (item.Descricao.trimmed().isEmpty()) item.Descricao = produto->Descricao;
    if (item.ValorUnitario <= Currency()) item.ValorUnitario = produto->PrcVenda;
    if (tabela > 0 && ContarPrecoReferencia(tabela, item.Referencia))
        item.ValorUnitario = PrecoTabelaReferencia(tabela, item.Referencia);
    return true;
}

bool TPedidoVenda::GravarItem(TCabecalhoPedido& pedido, TItemPedido& item) {
    // Items need a saved header, because their rows carry the order's code.
    if (pedido.Codigo <= 0) {
        MensagemAlerta(QStringLiteral("Primeiro você deve preencher os Dados Principais do Pedido."));
        return false;
    }
    // A reference that is no product is refused whatever the price typed.
    if (item.ValorUnitario <= Currency()) {
        if (!BuscarPrecoProduto(pedido.Tabela, item)) return false;
    } else if (const auto produto = ProdutoCadastrado(item); !produto) {
        return false;
    } else if (item.Descricao.trimmed().isEmpty()) {
        item.Descricao = produto->Descricao;
    }
    Params p{{QStringLiteral("EMPRESA"), EmpresaSessao()},
             {QStringLiteral("CODIGO"), pedido.Codigo},
             {QStringLiteral("REFERENCIA"), item.Referencia},
             {QStringLiteral("DESCRICAO"), item.Descricao},
             {QStringLiteral("IDPRODUTO"), item.IDProduto}};
    p.ParamByName(QStringLiteral("QTDE")).SetAsCurrency(item.Quantidade);
    p.ParamByName(QStringLiteral("VLR_UNIT")).SetAsCurrency(item.ValorUnitario);
    p.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(item.Desconto);
    Transaction t(ConexaoSessao());
    // A positive ID updates that item, matched against order and company as well. Otherwise the
    // item is inserted and the ID from RETURNING is written into item.ID.
    if (item.ID > 0) {
        p.ParamByName(QStringLiteral("ID")).SetAsInteger(item.ID);
        AlterarRegistro(
            ConexaoSessao(),
            QStringLiteral("UPDATE PEDIDOS_ITENS SET REFERENCIA=:REFERENCIA, DESCRICAO=:DESCRICAO, "
                           "IDPRODUTO=:IDPRODUTO, QTDE=:QTDE, VLR_UNIT=:VLR_UNIT, DESCONTO=:DESCONTO WHERE "
                           "ID=:ID AND CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
            p, QStringLiteral("o item %1 do pedido"), item.ID);
    } else {
        item.ID = ConexaoSessao()
                      .QueryValue(
                          QStringLiteral("INSERT INTO PEDIDOS_ITENS (EMPRESA, CODIGO, REFERENCIA, "
                                         "DESCRICAO, IDPRODUTO, QTDE, VLR_UNIT, DESCONTO) VALUES (:EMPRESA, "
                                         ":CODIGO, :REFERENCIA, :DESCRICAO, :IDPRODUTO, :QTDE, :VLR_UNIT, "
                                         ":DESCONTO) RETURNING ID"),
                          p)
                      .toInt();
    }
    // The order's totals are recomputed and read back into pedido inside the same transaction as
    // the item.
    CalculaPedido(pedido);
    t.Commit();
    return true;
}

bool TPedidoVenda::AlterarItem(TCabecalhoPedido& pedido, int item, const QString& campo,
                               const QString& texto) {
    // The lambda empties product, price and description. With the price at zero, GravarItem takes
    // the BuscarPrecoProduto path, which prices and describes the item from the reference again.
    auto alterado = ItemDigitado<TItemPedido>(Itens(pedido.Codigo), item, campo, texto, "REFERENCIA",
                                              &TItemPedido::Referencia,
                                              {{"QTDE", &TItemPedido::Quantidade},
                                               {"VLR_UNIT", &TItemPedido::ValorUnitario},
                                               {"DESCONTO", &TItemPedido::Desconto}},
                                              [](TItemPedido& i) {
                                                  i.IDProduto = 0;
                                                  i.ValorUnitario = Currency();
                                                  i.Descricao.clear();
                                              });
    // When ItemDigitado yields nothing, no save happens and false is returned.
    return alterado && GravarItem(pedido, *alterado);
}

bool TPedidoVenda::ExcluirItem(TCabecalhoPedido& pedido, int item) {
    // An ID below 1 is an unsaved row: there is nothing to delete and no question is asked.
    if (item <= 0) return false;
    if (!MensagemConfirmacao(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    Transaction t(ConexaoSessao());
    // The delete is also restricted by order and company, so an ID belonging to another order
    // deletes nothing.
    ConexaoSessao().ExecSQL(
        QStringLiteral("DELETE FROM PEDIDOS_ITENS WHERE ID=:ID AND CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("ID"), item},
         {QStringLiteral("CODIGO"), pedido.Codigo},
         {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    CalculaPedido(pedido);
    t.Commit();
    return true;
}

void TPedidoVenda::CalculaPedido(TCabecalhoPedido& pedido) {
    // Every recompute leaves this order's table in the global GTabelaPreco.
    GTabelaPreco = pedido.Tabela;
    ConexaoSessao().ExecSQL(
        QStringLiteral("EXECUTE PROCEDURE SPPEDIDOS_CALCULA(:NEMPRESA, :NCODIGO)"),
        {{QStringLiteral("NEMPRESA"), EmpresaSessao()}, {QStringLiteral("NCODIGO"), pedido.Codigo}});
    // Carregar overwrites every header field with the stored values, so header edits not yet saved
    // in pedido are replaced.
    Carregar(pedido.Codigo, pedido);
}

bool TPedidoVenda::Recalcular(TCabecalhoPedido& pedido,
                              const std::function<void(int feitos, int total)>& avancar) {
    // Without a price table there is nothing to reprice from, and the user is told so.
    if (pedido.Tabela <= 0) {
        MensagemInformacao(QStringLiteral("Não há tabela de preço informada."));
        return false;
    }
    if (!MensagemConfirmacao(QStringLiteral("Deseja refazer todos os valores?"))) return false;
    const int tabela = pedido.Tabela;
    const QVector<TItemPedido> itens = Itens(pedido.Codigo);
    int feitos = 0;
    // Items are copied by value from a list read once, and the progress total is that list's size.
    for (TItemPedido item : itens) {
        // Each item is saved as it is priced: what was done before an error stays done.
        Transaction t(ConexaoSessao());
        const QString referencia = item.Referencia.trimmed();
        // The table price replaces the stored price even when the stored one is positive.
        item.ValorUnitario = PrecoTabelaReferencia(tabela, referencia);
        // Out of the table: the price of the item's own product, not of another with its reference.
        if (item.ValorUnitario <= Currency())
            item.ValorUnitario =
                ProdutoDigitado(referencia, item.IDProduto).value_or(TRegistroProduto{}).PrcVenda;
        // Only the price is written; the whole order is then recomputed inside this item's
        // transaction.
        GravarPrecoItem(item.ID, item.ValorUnitario);
        CalculaPedido(pedido);
        t.Commit();
        // For example, three items report (1,3), (2,3) and (3,3), each after its commit.
        if (avancar) avancar(++feitos, int(itens.size()));
    }
    AvisoSistema(QStringLiteral("Recalculo efetuado com sucesso"));
    return true;
}

bool TPedidoVenda::Excluir(int codigo) {
    TCabecalhoPedido pedido;
    if (!Carregar(codigo, pedido)) return false;
    // Tells the user and returns true when the order is invoiced; developer mode lets an invoiced
    // order through.
    const auto faturado = [](const TCabecalhoPedido& p) {
        if (!Faturado(p) || GModoDesenvolvedor) return false;
        AvisoSistema(QStringLiteral("Pedido já foi faturado e não pode ser excluido. "));
        return true;
    };
    if (faturado(pedido)) return false;
    if (!MensagemConfirmacao(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    {
        Transaction t(ConexaoSessao());
        // Judged again on the order as stored now, held until the delete commits: another seat may have
        // invoiced it while the question was open.
        pedido.Status =
            ConexaoSessao()
                .QueryValue(
                    QStringLiteral("SELECT COALESCE(STATUS, 'N') FROM PEDIDOS WHERE CODIGO=:CODIGO "
                                   "AND EMPRESA=:EMPRESA WITH LOCK"),
                    {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}})
                .toString()
                .trimmed();
        // COALESCE makes a present row give at least 'N', so an empty result means the row is
        // gone. That case returns false without a commit.
        if (pedido.Status.isEmpty()) return false;
        if (!Faturado(pedido) || GModoDesenvolvedor) {
            ConexaoSessao().ExecSQL(
                QStringLiteral("DELETE FROM PEDIDOS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
            t.Commit();
            return true;
        }
    }
    // Reached only when the locked status shows the order invoiced. The transaction block has
    // ended without a commit, and the user is told why.
    faturado(pedido);
    return false;
}

bool TPedidoVenda::DescartarSemItens(int codigo) {
    TCabecalhoPedido pedido;
    if (!Carregar(codigo, pedido)) return false;
    // The order is kept only when its stored quantity total is positive and item rows exist. An
    // order whose QTDE_TOTAL is zero is offered for deletion even if it has item rows.
    if (pedido.QtdeTotal > Currency() && !Itens(codigo).isEmpty()) return false;
    // An invoiced order is never discarded here, developer mode or not.
    if (Faturado(pedido)) return false;
    if (!MensagemConfirmacao(
            QStringLiteral("O pedido %1 não tem itens e será excluído. Deseja excluí-lo?").arg(codigo)))
        return false;
    // Runs without a Transaction of its own, and with no second status check, unlike Excluir.
    ConexaoSessao().ExecSQL(
        QStringLiteral("DELETE FROM PEDIDOS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    return true;
}
