#pragma once

#include "nfe/issuing/ICMSVenda.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

// The header of an NF-e sale document (VENDAS, TIPONF "NFE") as the issue screen edits it.
struct TCabecalhoNotaFiscal {
    int Codigo = 0; // 0 until saved
    int NotaFiscal = 0, Cliente = 0, Vendedor = 0, FormaPagto = 0, Transportadora = 0, CFOP = 0, Pedido = 0,
        Conferencia = 0, Tabela = 0, FreteQuantidade = 0;
    QString Frete, FreteEspecie, FreteMarca, FreteNumero;
    Currency FretePBruto, FretePLiquido;
    QDate Emissao, DataEntradaSaida;
    QTime Hora;
    QString Operacao, Modelo, Serie, TipoNF, Cupom, Status, NFeTransmitido, Obs1, Obs2;
    Currency VlrFrete, VlrSeguro, VlrDespesas;
    // Kept by CalcularTotais; ST, IPI and Simples values are only read.
    Currency VlrDesconto, QtdeProdutos, ValorProdutos, ICMSValor, ICMSBaseCalculo, TotalNF, STValor, IPIValor,
        SimplesValor;
    // The access key the invoice was given when it was first sent (only read here).
    QString ChaveAcesso;
};

struct TItemNotaFiscal {
    int ID = 0;      // 0 for a new item
    QString Produto; // the product's reference
    int IDProduto = 0;
    QString Descricao, NCM, CEST, Und;
    int CFOP = 0;
    Currency Quantidade, ValorUnitario, Desconto, ValorDesconto, ValorTotal, ICMS, ValorICMS;
};

// The sums of a document's items, and what their invoice's ICMS is worked out from (in the invoice's order).
struct TSomaItens {
    Currency Quantidade, Descontos, Totais;
    QVector<TItemICMSVenda> ICMS;
};

// What a sale's row holds now of the columns that only their own writers change (the number, STATUS,
// OPERACAO, NFE_TRANSMITIDO), and what may stop a change of it.
struct TVendaGravada {
    bool Existe = false;
    int NotaFiscal = 0;
    QString Status, Operacao, Transmitido; // "N", "S" and "NAO" when empty
    bool OutroPosto =
        false; // a seat still connected, other than this one, sends it or records an event of it
    bool SemResposta = false; // a batch of it reached the authority without a recorded answer
    // Its NF-e was refused (by the authority, or by the checks before the batch): an answer is recorded, none
    // an authorisation or a denial.
    bool Recusada = false;
    QString Situacao; // the authority's code and reason (or the failure's text) recorded
};

// The NF-e issue screen's work on the session company's documents. Refusals are message boxes and a
// false result; every save is one transaction. A command that changes or deletes a saved document judges it
// as its row holds it at that moment, read under the row's lock (which every send, cancellation and voiding
// also takes), never by the copy shown.
class TNotaFiscal {
public:
    // "Nova Nota" with "N": a header with the parameters' defaults, not yet saved.
    static TCabecalhoNotaFiscal Nova();
    static bool Carregar(int codigo, TCabecalhoNotaFiscal& nota);
    static QVector<TItemNotaFiscal> Itens(int codigo);

    // Why the product's CST or CSOSN cannot go on the document's invoice (its model) to its customer, naming
    // the product, the customer and the code; empty when it can. The product is `idProduto` when given, else
    // the one the text `produto` names.
    static QString RecusaCST(const TCabecalhoNotaFiscal& nota, const QString& produto, int idProduto = 0);
    // The first refusal of RecusaCST among the document's items (empty when none).
    static QString RecusaCSTItens(const TCabecalhoNotaFiscal& nota);
    // Why the document's invoice would be refused for its operation, empty when it would not: a sale to a
    // final consumer of another state who is no contributor, unless internal, when an item must carry the
    // destination state's ICMS (an issuer outside the Simples Nacional; the program does not work it out),
    // or an item whose CFOP is of the other kind (internal, interstate) than the operation.
    static QString RecusaOperacao(const TCabecalhoNotaFiscal& nota);
    // CFOP and customer are required (warning box otherwise).
    static bool ValidarCabecalho(const TCabecalhoNotaFiscal& nota);
    // Validates, completes the CFOP from the customer, recomputes the totals and saves. A saved document is
    // refused (told) when its row is concluded, sent, cancelled, voided or being sent by another seat, and
    // never gets the number, STATUS, OPERACAO or NFE_TRANSMITIDO of the copy: each has its own writer.
    static bool Gravar(TCabecalhoNotaFiscal& nota);
    // The saved document's totals computed again from its items and saved with the header, as the send that
    // holds the sale does before it builds the invoice (that send has judged the sale).
    static void GravarTotais(TCabecalhoNotaFiscal& nota);
    // The item completed from its product, computed and saved with the header's new totals; an unknown
    // reference, or a document concluded or sent, is refused (false). The header must be saved.
    static bool GravarItem(TCabecalhoNotaFiscal& nota, TItemNotaFiscal& item);
    // One cell of a saved item typed into the grid (PRODUTO, DESCRICAO, NCM, CEST, CFOP, UND, QUANTIDADE,
    // VLR_UNIT, DESCONTO or ICMS): the item is computed again and saved with the header's totals. A new
    // reference takes everything from its product. False when refused.
    static bool AlterarItem(TCabecalhoNotaFiscal& nota, int item, const QString& campo, const QString& texto);

    // Quantity x unit price (four decimals each) rounded once to cents: the item's gross value.
    static Currency ValorBruto(const TItemNotaFiscal& item);
    static void CalcularItem(TItemNotaFiscal& item);
    // The item's own ICMS (VLR_ICMS, without shares of the charges); none when its product's code states no
    // ICMS on an invoice of this model for this addressee.
    static void CalcularICMSItem(TItemNotaFiscal& item, int modelo, bool contribuinte);
    // Empty fields from the product; clienteMesmaUF (an operation inside the state) chooses the product's
    // CFOP, unidadePadrao is the unit of a product that has none.
    static void CarregarDadosProduto(TItemNotaFiscal& item, bool clienteMesmaUF,
                                     const QString& unidadePadrao = QStringLiteral("PC"));
    // The header's totals: its charges kept to the cent, its ICMS base and value those of its invoice (the
    // items' sums, the tax on the shares of freight and other charges included).
    static void CalcularTotais(TCabecalhoNotaFiscal& nota, const TSomaItens& somas);
    static TSomaItens SomarItens(int codigo);

    // An invoice cancelled ("C"), whose number was voided ("I") or whose use was denied (NFE_TRANSMITIDO
    // "DENEGADA") is final: told as such (true), so that nothing alters, concludes, sends or deletes it; it
    // is still printed.
    static bool Encerrada(const QString& operacao, const QString& transmitido = {});
    // A sale another connected seat is sending (or recording an event of) is told so (true). One whose batch
    // reached the authority without a recorded answer may be authorised there: until "Situação na SEFAZ"
    // settles it, it is told so with the database's own refusal (true).
    static bool RetidaSemResposta(int codigo);
    // The row of the sale as it is now; with `bloquear`, read under its lock inside the caller's transaction.
    static TVendaGravada LerGravada(int codigo, bool bloquear = false);
    // Whether the copy no longer matches its row (another seat or screen numbered, concluded, sent,
    // cancelled, voided or deleted the sale since the copy was read).
    static bool Desatualizada(const TCabecalhoNotaFiscal& nota);
    // What a screen whose copy is stale tells before it shows the sale as it now is.
    static QString TextoDesatualizada(int codigo);
    // "Alterar" and "Excluir" with their guards; Excluir asks first and deletes through SPNFE_PROCESSAR.
    // "Alterar" of a concluded sale whose NF-e was refused asks to reopen it (its stock given back) so that
    // it is corrected and sent again; true once reopened.
    static bool PodeAlterar(const TCabecalhoNotaFiscal& nota);
    // Items are added or changed only while the saved document is neither concluded, sent, cancelled nor
    // voided (told as "Alterar" tells it otherwise).
    static bool ItensAbertos(int codigo);
    static bool Excluir(const TCabecalhoNotaFiscal& nota);

    // A new document from the sales order with its items and their discounts; 0 when refused (blocked
    // customer, or the order already in a sale that is not cancelled). Items whose product does not exist,
    // or whose CST the customer cannot take, are left out, each with its message.
    static int ImportarPedido(int pedido);
    // The sale that is not cancelled holding the order ("venda 12 (Nota Fiscal 40)"), empty when none.
    static QString VendaDoPedido(int pedido);
};

// Guards lifted only in a developer build with the developer marker present.
bool ModoDesenvolvedorAtivo();
