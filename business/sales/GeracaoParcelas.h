#pragma once

#include "business/finance/TituloRetido.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>

#include <optional>

class Dataset;
class Transaction;

// Inside a command's transaction on a sale its screen read open: the refusal when another user has concluded
// or deleted it since, saying what the command left undone (`desfeito`); empty while it is still open. The
// sale's row stays locked until the transaction ends, so that no other seat concludes, reopens or deletes it
// in between.
QString VendaFechadaDesdeALeitura(int venda, const QString& desfeito);
// A refusal found inside a command's transaction ends it and is told; false when there is none.
bool RecusarNaTransacao(Transaction& t, const QString& recusa);

// A payment form as the instalment rule reads it: its terms in ascending days, the surcharge and
// discount percentages, the minimum instalment and the fixed due day (0 or less: none).
struct TCondicaoPagamento {
    QVector<int> Dias;
    Currency Acrescimo, Desconto, ParcelaMinima;
    int DiaVencimento = 0;
};

struct TParcela {
    int Numero = 0;
    Currency Valor;
    QDate Vencimento;
    bool Quitado = false; // due on the issue date: paid on issue
};

// The split of one amount. An empty Recusa means the instalments are good to write.
struct TCalculoParcelas {
    Currency TotalNota;    // after surcharge and discount
    Currency ValorParcela; // the common instalment
    Currency Centavos;     // what the last instalment gets on top (may be negative)
    QVector<TParcela> Parcelas;
    QString Recusa;
};

// The amount with the payment form's surcharge, then its discount, to four decimals (a negative amount
// counts as zero): what the instalments split.
Currency ValorAParcelar(Currency valor, const TCondicaoPagamento& condicao);

// What `quantidade` instalments split from `valorAParcelar` (ValorAParcelar) add up to: the common instalment
// rounded to cents times the count, plus the rounded remainder the last one gets. A sale's instalments are
// measured by it when no split of the sale speaks for them (TMedidaDaVenda::Cobrado), with the count of all
// of them, those kept included.
Currency TotalDasParcelas(Currency valorAParcelar, int quantidade);

// Instalments of the sale that stay when the others are split again (the customer's or a bank's).
struct TParcelasMantidas {
    int Quantidade = 0;
    Currency Soma;
};

// What a sale's instalments bill once `termos` more are split beside those kept: `cobrado`, what the sale's
// last split billed, while that speaks for the sale (TMedidaDaVenda). Else, measured anew: the kept ones
// alone when they already bill the sale by TotalDasParcelas over their count, so that nothing is split when
// nothing is missing; else TotalDasParcelas over the kept and the new ones together. With none kept, the
// amount itself.
Currency TotalComAsMantidas(Currency valorAParcelar, const TParcelasMantidas& mantidas, int termos,
                            std::optional<Currency> cobrado = {});

// Due date of a term: issue date plus days, moved to the fixed day of that month when there is one; a
// day past the month's end falls on its last day.
QDate VencimentoParcela(const QDate& emissao, int dias, int diaVencimento);

// The instalment rule: surcharge then discount on the amount (four decimals), the common instalment
// rounded to cents (ABNT), the remainder on the last one; refused below one term, below the minimum, and
// when an instalment would be of R$ 0,00 or less. With instalments kept, only the rest is split:
// TotalComAsMantidas (with `cobrado`) less what the kept bill. With none kept and `cobrado` given, the amount
// is split as ever when that bills `cobrado`, else `cobrado` itself.
TCalculoParcelas CalcularParcelas(Currency valor, const TCondicaoPagamento& condicao, const QDate& emissao,
                                  const TParcelasMantidas& mantidas = {},
                                  std::optional<Currency> cobrado = {});

// An instalment's value typed in place, checked before it is saved: above zero, and not changed on an
// instalment already settled (its payment was for the old value). Raises with the reason.
void ConferirValorParcela(Dataset& parcela);

// The codes of the sale's instalments, of the session's company.
QList<int> TitulosDaVenda(int venda);
// Of the session company's receivables `titulos`, those nothing holds are deleted, inside the caller's
// transaction; the others are returned in due date and document order.
QVector<TTituloRetido> ExcluirTitulosLivres(const QList<int>& titulos);

// How a sale's instalments are split and judged.
struct TMedidaDaVenda {
    // Its payment form's terms, with the surcharge and discount its instalments are split with.
    TCondicaoPagamento Condicao;
    // What its instalments billed after its last split, while that speaks for the sale: it still has the
    // amount and form that split used, and is concluded (its invoice bills that) or keeps instalments. None:
    // the sale is measured anew (TotalDasParcelas, TotalComAsMantidas).
    std::optional<Currency> Cobrado;
};

// Receivables of a sale of the session's company, split by its payment form. The express sale's dialog
// uses it, and so will the invoice's instalment dialog.
class TGeracaoParcelas {
public:
    static TCondicaoPagamento LerCondicao(int formaPagto);
    // The sale of amount `valor` with payment form `formaPagto`, as its instalments are split and judged by:
    // the form's terms, with the surcharge and discount they were split with (the last split's among its
    // rows; with none, the sale's record of its last split while that speaks for the sale), or the form's own
    // as it is now when no split speaks for it; and what that split billed (TMedidaDaVenda::Cobrado).
    static TMedidaDaVenda MedidaDaVenda(int venda, int formaPagto, Currency valor);

    // Generates the sale's instalments for the amount: every refusal is a warning and writes nothing;
    // the rows are written in one transaction and carry the invoice number given, and the sale keeps the
    // record of the split (payment form, percentages, amount and what its instalments bill). Instalments kept
    // by "Excluir" (printed, remitted...) stay, and only what the sale's instalments bill beyond them is
    // split. True when written.
    static bool Gerar(int venda, Currency valor, int notaFiscal = 0);
    // "Excluir faturas": only while none of them is settled (those are named), after the user agrees; with
    // `aberta` (the sale was open when the dialog read it), only while the sale is still open. Those the
    // customer or a bank holds (FN_RECEBER_RETIDO) stay and are named, with what is left to split. True
    // when any was deleted.
    static bool Excluir(int venda, bool aberta = false);
    // Why the sale may not be deleted (an instalment paid, or the customer's or a bank's), as the database
    // refuses it; empty when it may.
    static QString RecusaExclusaoVenda(int venda);
    // Sum of the sale's instalment values.
    static Currency Soma(int venda);
    // Empty when the sale's instalments add up to `esperado` (their sum as split, or as found before values
    // were typed into them); otherwise the refusal, naming the difference.
    static QString ConferirSoma(int venda, Currency esperado);
    // Whether the sale is still to be concluded (open, neither cancelled nor voided): its conclusion takes
    // the instalments as they are then.
    static bool Aberta(int venda);
    // Empty when the sale has no instalments or they add up to what they bill (MedidaDaVenda, its total as
    // stored now): what its last split billed while that speaks for it, else what the total splits to in as
    // many instalments (TotalDasParcelas); otherwise the refusal, naming the difference and how to set them
    // right.
    static QString ConferirTotal(int venda);
    // The sale's settled instalments named, with where their settlement is reversed before they can be
    // deleted; empty when none is settled.
    static QString AvisoQuitadas(int venda);
    // Each instalment's value by its code, to be put back by RestaurarValores.
    static QMap<int, Currency> Valores(int venda);
    // The instalments whose value is no longer the one kept get it back, in one transaction.
    static void RestaurarValores(int venda, const QMap<int, Currency>& valores);
    // The customer and payment form the dialog's edits write into the sale (0: none), also into a concluded
    // one; a cancelled sale or a sent invoice refuses a change with an error.
    static void AtualizarVenda(int venda, int cliente, int formaPagto);
    static int Quantidade(int venda);
};
