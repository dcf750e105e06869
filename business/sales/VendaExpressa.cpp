/*
 * Keeps the express sale of the session's company: a VENDAS header of the kind Tipo together with
 * its VENDAS_ITENS rows. Items are written through GravarItem, which resolves the product, prices
 * it, works out the discount and total, and recomputes the header totals in the same transaction.
 * Concluding and reversing go through the SPNFE_PROCESSAR procedure with FECHAR or ABRIR. Every
 * write first checks the status that Carregar reads. Closing, deleting an item and deleting a sale
 * check again inside the transaction before anything changes.
 */
#include "VendaExpressa.h"

#include "GeracaoParcelas.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Funcoes.h"
#include "platform/ui/Mensagens.h"

#include "platform/db/Connection.h"

#include <QVector>

#include <stdexcept>

QString GOpcaoVenda;
// Set by ClienteEscolhido to the customer last chosen for a sale.
int GClienteVenda = 0;

namespace {

// Any value that is not a Currency, such as a null column, reads as zero.
Currency Moeda(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency();
}

// A code of 0 or less is stored as NULL, not as 0.
QVariant Codigo(int codigo) {
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

// Carregar trims the status and defaults it to 'N', so only "S" or "SIM" counts as concluded.
bool Fechada(const QString& status) {
    return status == QStringLiteral("S") || status == QStringLiteral("SIM");
}

} // namespace

// Callers run this inside their own transaction, so the procedure's work commits or fails together
// with their other writes.
void ProcessarVenda(int venda, const char* acao) {
    ConexaoSessao().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPNFE_PROCESSAR(:NEMPRESA, :NVENDA, :ACAO)"),
                            {{QStringLiteral("NEMPRESA"), EmpresaSessao()},
                             {QStringLiteral("NVENDA"), venda},
                             {QStringLiteral("ACAO"), QString::fromLatin1(acao)}});
}

// Blank text is zero. Text that cannot be read raises EVeloraErro, quoting the trimmed text.
Currency NumeroDigitado(const QString& texto) {
    if (texto.trimmed().isEmpty()) return {};
    bool ok = false;
    const Currency valor = Currency::LerDigitado(texto.trimmed(), &ok);
    if (!ok) throw EVeloraErro(QStringLiteral("Valor inválido: \"%1\".").arg(texto.trimmed()));
    return valor;
}

// Example: 3 × 10.00 at 5% gives a gross of 30.00 and a discount of 1.50, so the total is 28.50.
// The total is the gross minus the rounded discount and is not rounded again.
TValoresItem CalcularItem(Currency quantidade, Currency valorUnitario, Currency descontoPercentual) {
    const Currency bruto = quantidade * valorUnitario;
    TValoresItem v;
    // The discount is first rounded to four places, then passed through ArredondarValor.
    v.Desconto = ArredondarValor((bruto * descontoPercentual / 100).RoundABNT(4));
    v.Total = bruto - v.Desconto;
    return v;
}

// False for a code of 0 or less, or when no sale of this company and kind exists. The COALESCEs
// turn a missing customer, seller, payment form or number into 0 and a missing status into 'N'.
bool TVendaExpressa::Carregar(int codigo, TCabecalhoVenda& venda) {
    if (codigo <= 0) return false;
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT EMISSAO, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), COALESCE(FORMAPAGTO, 0), "
            "COALESCE(NOTAFISCAL, 0), COALESCE(STATUS, 'N'), VALOR_PRODUTOS, QTDE_PRODUTOS, "
            "VLR_DESCONTO, TOTAL_NF FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA AND "
            "TIPONF=:TIPO"),
        {{QStringLiteral("CODIGO"), codigo},
         {QStringLiteral("EMPRESA"), EmpresaSessao()},
         {QStringLiteral("TIPO"), QString::fromLatin1(Tipo)}});
    if (rs.Linhas.empty()) return false;
    const auto& l = rs.Linhas.front();
    venda.Codigo = codigo;
    venda.Emissao = l[0].toDate();
    venda.Cliente = l[1].toInt();
    venda.Vendedor = l[2].toInt();
    venda.FormaPagto = l[3].toInt();
    venda.NotaFiscal = l[4].toInt();
    venda.Status = l[5].toString().trimmed();
    venda.ValorProdutos = Moeda(l[6]);
    venda.QtdeProdutos = Moeda(l[7]);
    venda.Desconto = Moeda(l[8]);
    venda.Total = Moeda(l[9]);
    return true;
}

// Items come back in ID order; a sale with no items, or no sale at all, gives an empty vector.
QVector<TItemVenda> TVendaExpressa::Itens(int codigo) {
    QVector<TItemVenda> itens;
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral("SELECT ID, PRODUTO, DESCRICAO, UND, QUANTIDADE, VLR_UNIT, DESCONTO, VLR_DESCONTO, "
                       "VLR_TOTAL, COALESCE(IDPRODUTO, 0) FROM VENDAS_ITENS WHERE CODIGO=:CODIGO AND "
                       "EMPRESA=:EMPRESA ORDER BY ID"),
        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    for (const auto& l : rs.Linhas) {
        TItemVenda i;
        i.ID = l[0].toInt();
        i.Produto = l[1].toString();
        i.Descricao = l[2].toString();
        i.Und = l[3].toString();
        i.Quantidade = Moeda(l[4]);
        i.ValorUnitario = Moeda(l[5]);
        i.Desconto = Moeda(l[6]);
        i.ValorDesconto = Moeda(l[7]);
        i.ValorTotal = Moeda(l[8]);
        i.IDProduto = l[9].toInt();
        itens.append(i);
    }
    return itens;
}

// An unknown or new sale, with code 0 or less, is never concluded.
bool TVendaExpressa::Concluida(int codigo) {
    TCabecalhoVenda v;
    return Carregar(codigo, v) && Fechada(v.Status);
}

// The global, the payment form (only when the customer has one above 0) and the seller (only when
// none is set) are all changed before the credit check. A blocked customer therefore returns false
// with those changes already made.
bool TVendaExpressa::ClienteEscolhido(TCabecalhoVenda& venda) {
    GClienteVenda = venda.Cliente;
    const int forma = FormaPagtoCliente(venda.Cliente);
    if (forma > 0) venda.FormaPagto = forma;
    if (venda.Vendedor <= 0) venda.Vendedor = VendedorCliente(venda.Cliente);
    if (ClienteBloqueado(venda.Cliente)) {
        AvisoSistema(QStringLiteral("Venda não autorizada!\r\nO cliente que você selecionou está com crédito "
                                    "bloqueado"));
        return false;
    }
    // The customer's observation, when not blank, is shown as a notice without refusing the sale.
    const QString observacao = CampoCliente(venda.Cliente, QStringLiteral("OBSERVACAO")).trimmed();
    if (!observacao.isEmpty()) AvisoSistema(observacao);
    return true;
}

bool TVendaExpressa::PodeAlterar(int codigo) {
    if (Concluida(codigo)) {
        MensagemAlerta(QStringLiteral("Venda concluída e não pode ser alterada."));
        return false;
    }
    return true;
}

bool TVendaExpressa::CabecalhoAceito(const TCabecalhoVenda& venda) {
    if (venda.Cliente < 1) {
        MensagemAlerta(QStringLiteral("Informe codigo do cliente"));
        return false;
    }
    // A sale not yet written, with code 0 or less, needs no status check.
    return venda.Codigo <= 0 || PodeAlterar(venda.Codigo);
}

bool TVendaExpressa::GravarCabecalho(TCabecalhoVenda& venda) {
    if (!CabecalhoAceito(venda)) return false;
    // Only a new sale gets status 'N'. Codigo then takes the code that EscreverCabecalho returns.
    if (venda.Codigo <= 0) venda.Status = QStringLiteral("N");
    venda.Codigo = EscreverCabecalho(venda);
    return true;
}

// With a code it updates and returns that same code. Without one it inserts a row stamped with the
// current date and time, writes Tipo into MODELO, SERIE and TIPONF with status 'N', and returns
// the CODIGO the database generated.
int TVendaExpressa::EscreverCabecalho(const TCabecalhoVenda& venda) {
    Params p{{QStringLiteral("EMPRESA"), EmpresaSessao()},
             {QStringLiteral("EMISSAO"), venda.Emissao},
             {QStringLiteral("CLIENTE"), venda.Cliente},
             {QStringLiteral("VENDEDOR"), Codigo(venda.Vendedor)},
             {QStringLiteral("FORMAPAGTO"), Codigo(venda.FormaPagto)}};
    // CODIGO is bound only for the update.
    if (venda.Codigo > 0) {
        p.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(venda.Codigo);
        AlterarRegistro(ConexaoSessao(),
                        QStringLiteral("UPDATE VENDAS SET EMISSAO=:EMISSAO, CLIENTE=:CLIENTE, "
                                       "VENDEDOR=:VENDEDOR, FORMAPAGTO=:FORMAPAGTO WHERE CODIGO=:CODIGO AND "
                                       "EMPRESA=:EMPRESA"),
                        p, QStringLiteral("a venda %1"), venda.Codigo);
        return venda.Codigo;
    }
    p.ParamByName(QStringLiteral("HORA")).SetAsTime(QTime::currentTime());
    p.ParamByName(QStringLiteral("TIPO")).SetAsString(QString::fromLatin1(Tipo));
    p.ParamByName(QStringLiteral("HOJE")).SetAsDate(QDate::currentDate());
    return ConexaoSessao()
        .QueryValue(QStringLiteral("INSERT INTO VENDAS (EMPRESA, EMISSAO, DATA_ENTRADASAIDA, HORA, OPERACAO, "
                                   "MODELO, SERIE, TIPONF, CUPOM, STATUS, CLIENTE, VENDEDOR, FORMAPAGTO) "
                                   "VALUES (:EMPRESA, :EMISSAO, :HOJE, :HORA, 'S', :TIPO, :TIPO, :TIPO, 'N', "
                                   "'N', :CLIENTE, :VENDEDOR, :FORMAPAGTO) RETURNING CODIGO"),
                    p)
        .toInt();
}

void TVendaExpressa::CarregarProduto(TItemVenda& item) {
    // An item that already has a unit price keeps its price, unit, description and quantity
    // untouched.
    if (item.ValorUnitario > Currency()) return;
    // The product picked, or the one the text names, by reference or by code.
    const auto produto = ProdutoDigitado(item.Produto, item.IDProduto);
    if (!produto) return;
    const ResultSet p = ConexaoSessao().Query(
        QStringLiteral("SELECT FIRST 1 UND, PRC_VENDA, DESCRICAO FROM VIEW_ESTOQUEVENDA WHERE "
                       "EMPRESA=:EMPRESA AND CODIGO=:CODIGO"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("CODIGO"), produto->Codigo}});
    // A product with no row in VIEW_ESTOQUEVENDA leaves the item as it was.
    if (p.Linhas.empty()) return;
    item.Und = p.Linhas[0][0].toString();
    item.ValorUnitario = Moeda(p.Linhas[0][1]);
    item.Descricao = p.Linhas[0][2].toString();
    // A quantity of zero or less becomes 1 once the product has been priced.
    if (item.Quantidade <= Currency()) item.Quantidade = 1;
}

bool TVendaExpressa::GravarItem(int venda, TItemVenda& item) {
    return GravarItem(venda, item, nullptr);
}

// With cabecalho, the header is validated and then written in the same transaction as the item, so
// a new sale and its first item are stored together or not at all.
bool TVendaExpressa::IncluirItem(TCabecalhoVenda& venda, bool cabecalho, TItemVenda& item) {
    if (!cabecalho) return GravarItem(venda.Codigo, item, nullptr);
    return CabecalhoAceito(venda) && GravarItem(venda.Codigo, item, &venda);
}

bool TVendaExpressa::GravarItem(int venda, TItemVenda& item, TCabecalhoVenda* cabecalho) {
    // A new sale, with code 0 or less, is never concluded here and goes on.
    if (Concluida(venda)) {
        MensagemAlerta(QStringLiteral("Venda já foi concluída"));
        return false;
    }
    // The product named on screen is the one the row keeps (its stock is written off by it); a text that
    // names none is refused.
    const auto registro = ProdutoDigitado(item.Produto, item.IDProduto);
    if (!registro) {
        MensagemInformacao(QStringLiteral("Produto informado \"%1\" não existe").arg(item.Produto.trimmed()));
        return false;
    }
    // The row's key and product code are replaced by the product's own, so later edits resolve to
    // the same product.
    item.Produto = ChaveProdutoItem(*registro);
    item.IDProduto = registro->Codigo;
    // Called after IDProduto is set so it prices the same product; it fills price, unit and
    // description only when no price is set yet.
    CarregarProduto(item);
    const int produto = registro->Codigo;
    if (item.Und.trimmed().isEmpty()) item.Und = QStringLiteral("PC");
    item.ValorUnitario = ArredondarValor(item.ValorUnitario);
    // The registered description overrides any other description the item had.
    if (!registro->Descricao.isEmpty()) item.Descricao = registro->Descricao;
    const TValoresItem valores = CalcularItem(item.Quantidade, item.ValorUnitario, item.Desconto);
    item.ValorDesconto = valores.Desconto;
    item.ValorTotal = valores.Total;

    Params p{
        {QStringLiteral("EMPRESA"), EmpresaSessao()},        {QStringLiteral("CODIGO"), venda},
        {QStringLiteral("PRODUTO"), item.Produto.trimmed()}, {QStringLiteral("IDPRODUTO"), Codigo(produto)},
        {QStringLiteral("DESCRICAO"), item.Descricao},       {QStringLiteral("UND"), item.Und}};
    p.ParamByName(QStringLiteral("QUANTIDADE")).SetAsCurrency(item.Quantidade);
    p.ParamByName(QStringLiteral("VLR_UNIT")).SetAsCurrency(item.ValorUnitario);
    p.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(item.Desconto);
    p.ParamByName(QStringLiteral("VLR_DESCONTO")).SetAsCurrency(item.ValorDesconto);
    p.ParamByName(QStringLiteral("VLR_TOTAL")).SetAsCurrency(item.ValorTotal);

    Transaction t(ConexaoSessao());
    if (cabecalho) {
        // The header is written first so that a new sale's generated code is bound to the item
        // before it is inserted.
        venda = EscreverCabecalho(*cabecalho);
        p.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(venda);
    }
    // An item with an ID is updated in place. Otherwise it is inserted and takes the ID the
    // database returns.
    if (item.ID > 0) {
        p.ParamByName(QStringLiteral("ID")).SetAsInteger(item.ID);
        AlterarRegistro(ConexaoSessao(),
                        QStringLiteral("UPDATE VENDAS_ITENS SET PRODUTO=:PRODUTO, IDPRODUTO=:IDPRODUTO, "
                                       "DESCRICAO=:DESCRICAO, UND=:UND, QUANTIDADE=:QUANTIDADE, "
                                       "VLR_UNIT=:VLR_UNIT, DESCONTO=:DESCONTO, VLR_DESCONTO=:VLR_DESCONTO, "
                                       "VLR_TOTAL=:VLR_TOTAL WHERE ID=:ID AND CODIGO=:CODIGO AND "
                                       "EMPRESA=:EMPRESA"),
                        p, QStringLiteral("o item %1 da venda"), item.ID);
    } else {
        item.ID =
            ConexaoSessao()
                .QueryValue(QStringLiteral("INSERT INTO VENDAS_ITENS (EMPRESA, CODIGO, PRODUTO, IDPRODUTO, "
                                           "DESCRICAO, UND, QUANTIDADE, VLR_UNIT, DESCONTO, VLR_DESCONTO, "
                                           "VLR_TOTAL) VALUES (:EMPRESA, :CODIGO, :PRODUTO, :IDPRODUTO, "
                                           ":DESCRICAO, :UND, :QUANTIDADE, :VLR_UNIT, :DESCONTO, "
                                           ":VLR_DESCONTO, :VLR_TOTAL) RETURNING ID"),
                            p)
                .toInt();
    }
    // Totals are recomputed from the stored items inside the transaction, so they always match
    // what was just committed.
    CalcularTotais(venda);
    t.Commit();
    // The caller's header learns its code and status only after the commit.
    if (cabecalho) {
        cabecalho->Codigo = venda;
        cabecalho->Status = QStringLiteral("N");
    }
    return true;
}

bool TVendaExpressa::AlterarItem(int venda, int item, const QString& campo, const QString& texto) {
    // The callable passed last clears the product's code, price, unit and description. Once it has
    // been applied, GravarItem resolves the product from the text again and CarregarProduto, which
    // prices only an item with no price, prices it anew.
    auto alterado =
        ItemDigitado<TItemVenda>(Itens(venda), item, campo, texto, "PRODUTO", &TItemVenda::Produto,
                                 {{"QUANTIDADE", &TItemVenda::Quantidade},
                                  {"VLR_UNIT", &TItemVenda::ValorUnitario},
                                  {"DESCONTO", &TItemVenda::Desconto}},
                                 [](TItemVenda& i) {
                                     i.IDProduto = 0;
                                     i.ValorUnitario = Currency();
                                     i.Und.clear();
                                     i.Descricao.clear();
                                 });
    // False when no item was changed; otherwise the result is whatever GravarItem gives.
    return alterado && GravarItem(venda, *alterado);
}

bool TVendaExpressa::ExcluirItem(int venda, int item) {
    if (Concluida(venda)) {
        MensagemAlerta(QStringLiteral("Venda já foi concluída"));
        return false;
    }
    // An item number of 0 or less means no row is selected.
    if (item <= 0) {
        MensagemInformacao(QStringLiteral("Não há itens para excluir"));
        return false;
    }
    // The question is asked before the transaction opens, so nothing is held while it waits for an
    // answer.
    if (!MensagemConfirmacao(QStringLiteral("Excluir item selecionado?"))) return false;
    Transaction t(ConexaoSessao());
    // A concluded sale's item wrote off its stock and counts in the instalments billed: it stays.
    if (RecusarNaTransacao(t, VendaFechadaDesdeALeitura(venda, QStringLiteral("e o item não foi excluído"))))
        return false;
    ConexaoSessao().ExecSQL(QStringLiteral("DELETE FROM VENDAS_ITENS WHERE ID=:ID AND CODIGO=:CODIGO AND "
                                           "EMPRESA=:EMPRESA"),
                            {{QStringLiteral("ID"), item},
                             {QStringLiteral("CODIGO"), venda},
                             {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    CalcularTotais(venda);
    t.Commit();
    return true;
}

// Example: items of 2 × 5.00 with a 1.00 discount and 1 × 3.00 with none give products 13.00,
// quantity 3, discount 1.00 and total 12.00. Only the summed discount is rounded again.
void TVendaExpressa::CalcularTotais(int venda) {
    Currency produtos, quantidade, desconto, total;
    for (const TItemVenda& i : Itens(venda)) {
        const Currency bruto = i.Quantidade * i.ValorUnitario;
        produtos += bruto;
        quantidade += i.Quantidade;
        desconto += i.ValorDesconto;
        total += bruto - i.ValorDesconto;
    }
    Params p{{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}};
    p.ParamByName(QStringLiteral("PRODUTOS")).SetAsCurrency(produtos);
    p.ParamByName(QStringLiteral("QTDE")).SetAsCurrency(quantidade);
    p.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(ArredondarValor(desconto));
    p.ParamByName(QStringLiteral("TOTAL")).SetAsCurrency(total);
    // When the total falls to zero or below, TROCO is reset to 0; otherwise it keeps its stored
    // value.
    p.ParamByName(QStringLiteral("ZERADO")).SetAsInteger(total <= Currency() ? 1 : 0);
    AlterarRegistro(
        ConexaoSessao(),
        QStringLiteral("UPDATE VENDAS SET VALOR_PRODUTOS=:PRODUTOS, QTDE_PRODUTOS=:QTDE, "
                       "VLR_DESCONTO=:DESCONTO, TOTAL_NF=:TOTAL, TROCO=IIF(:ZERADO = 1, 0, TROCO) "
                       "WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        p, QStringLiteral("os totais da venda %1"), venda);
}

// Every refusal shows a message and returns zero; a caller treats zero as no billing.
Currency TVendaExpressa::PrepararFaturas(int venda) {
    TCabecalhoVenda v;
    if (!Carregar(venda, v)) {
        MensagemAlerta(QStringLiteral("não há dados para gerar faturas"));
        return {};
    }
    if (v.Total <= Currency()) {
        MensagemAlerta(QStringLiteral("Não há saldo disponivel para gerar faturas"));
        return {};
    }
    if (Fechada(v.Status)) {
        MensagemAlerta(QStringLiteral("Primeiro você deve Estornar a Venda para depois gerar Faturas"));
        return {};
    }
    // A sale with no number takes its own code as its number before being billed.
    if (v.NotaFiscal == 0)
        AlterarRegistro(
            ConexaoSessao(),
            QStringLiteral("UPDATE VENDAS SET NOTAFISCAL=CODIGO WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
            {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}},
            QStringLiteral("o número da venda %1"), venda);
    // The total returned is the one read before the number was set; setting the number does not
    // change it.
    return v.Total;
}

bool TVendaExpressa::FecharVenda(int venda) {
    TCabecalhoVenda v;
    if (!Carregar(venda, v)) return false;
    if (Fechada(v.Status)) {
        MensagemAlerta(QStringLiteral("Venda já foi concluida"));
        return false;
    }
    // Never with instalments that bill other than its total as it is now.
    if (const QString diferenca = TGeracaoParcelas::ConferirTotal(venda); !diferenca.isEmpty()) {
        MensagemAlerta(diferenca);
        return false;
    }
    if (!MensagemConfirmacao(QStringLiteral("Deseja concluir esta venda?"))) return false;
    Transaction t(ConexaoSessao());
    // Judged again on the sale as stored now: another seat may have concluded it, or changed its items,
    // while the question was open.
    QString recusa = VendaFechadaDesdeALeitura(venda, QStringLiteral("e nada foi gravado"));
    // Instalments are checked again only when the sale is still open.
    if (recusa.isEmpty()) recusa = TGeracaoParcelas::ConferirTotal(venda);
    if (RecusarNaTransacao(t, recusa)) return false;
    ProcessarVenda(venda, "FECHAR");
    t.Commit();
    return true;
}

bool TVendaExpressa::Estornar(int venda) {
    TCabecalhoVenda v;
    if (!Carregar(venda, v)) {
        MensagemAlerta(QStringLiteral("não há dados para Estornar.\r\n Clique em \"procurar\" "));
        return false;
    }
    if (!Fechada(v.Status)) {
        MensagemAlerta(QStringLiteral("Essa Venda ainda não foi concluída"));
        return false;
    }
    if (!MensagemConfirmacao(QStringLiteral("Deseja estornar esta Venda?"))) return false;
    // The procedure and the user log commit together.
    Transaction t(ConexaoSessao());
    ProcessarVenda(venda, "ABRIR");
    // The reversal is logged only when a user is logged in.
    if (GUsuario)
        GUsuario->LogUsuario(QStringLiteral("venda expressa"),
                             QStringLiteral("estornou a venda expressa %1").arg(venda));
    t.Commit();
    MensagemAlerta(QStringLiteral("Venda Estornada com sucesso!"));
    return true;
}

bool TVendaExpressa::Excluir(int venda) {
    TCabecalhoVenda v;
    if (!Carregar(venda, v)) {
        MensagemAlerta(QStringLiteral("não há dados para excluir"));
        return false;
    }
    if (Fechada(v.Status)) {
        MensagemAlerta(QStringLiteral("Primeiro você deve Estornar a Venda para depois Excluir"));
        return false;
    }
    // An instalment paid, or printed or handed to a bank, keeps the sale: named before the question.
    if (const QString parcelas = TGeracaoParcelas::RecusaExclusaoVenda(venda); !parcelas.isEmpty()) {
        MensagemAlerta(parcelas);
        return false;
    }
    if (!MensagemConfirmacao(QStringLiteral("Deseja excluir esta Venda?"))) return false;
    Transaction t(ConexaoSessao());
    QString recusa = VendaFechadaDesdeALeitura(venda, QStringLiteral("e nada foi excluído"));
    // Judged again with the sale held: one paid or printed by another seat after the question.
    if (recusa.isEmpty()) recusa = TGeracaoParcelas::RecusaExclusaoVenda(venda);
    if (RecusarNaTransacao(t, recusa)) return false;
    // ABRIR runs before the header is deleted, in the same transaction, so both are committed
    // together or neither is.
    ProcessarVenda(venda, "ABRIR");
    ConexaoSessao().ExecSQL(
        QStringLiteral("DELETE FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    t.Commit();
    MensagemAlerta(QStringLiteral("Venda excluída com sucesso!"));
    return true;
}
