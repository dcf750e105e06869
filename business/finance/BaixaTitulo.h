#pragma once

#include "TituloFinanceiro.h"

#include "platform/core/Currency.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class Dataset;

// The title dataset of the settlement screen: PrepararTitulo's, with every field but the payment's (its
// date, amount, charges, history and accounts) read-only, so that a settlement writes nothing else of the
// title: its value, dates, document and party stay as stored, whatever a screen lets through.
void PrepararBaixa(Dataset& titulo, const TTipoTitulo& tipo);

// Settlement and reversal of the title open in a dataset prepared by PrepararBaixa. Each writes the
// title, its stored procedure's change, the cash-book row, the complementary title and the user-log rows
// in one transaction: all of them or none. A failure is raised to the caller, and the values typed for
// the settlement stay in the record, ready for another try; a title another user settled, reversed or
// changed since the dataset read it is refused with ERegistroAlterado, and read again as it now is. The
// dataset is on the session's connection, which the shared complementary-title routines write through.
class TBaixaTitulo {
public:
    TBaixaTitulo(Dataset& titulo, const TTipoTitulo& tipo);

    // The first refusal of a settlement, or an empty text when it may go on. The payable screen asks its
    // own questions about the amount and the account; it has no check of the payment date.
    QString RecusaBaixa() const;
    // VALOR − VALOR_PAGO, two decimals by ABNT; zero or less means nothing is left to complement.
    Currency Saldo() const;
    // The question offering the complementary title, and its box's title.
    QString PerguntaComplementar() const;
    QString TituloPergunta() const;

    // Why the reversal may not go on, asked before its question: its complementary title is settled, or held
    // by the customer or a bank; empty when it may. Estornar judges it again with the rows held.
    QString RecusaEstorno() const;

    void Baixar(bool gerarComplementar);
    void Estornar();
    // Runs when a settlement or reversal has written everything and is about to commit: the point where
    // a test stops the process to show that nothing of it stays.
    std::function<void()> AntesDeConfirmar;

    // A located title that is still open and has no payment date gets today's, and is saved; a stored
    // payment date is kept.
    void PrepararLocalizado();
    // Discount and interest as amounts of their percentages of VALOR, the total of costs, and the amount
    // to receive from them.
    void CalcularValores();

private:
    void ExecutarProcedimento(const QString& acao);
    void Complementar(const QString& operacao, Currency saldo);
    QString NomeParte() const;
    // The cash-book text of a settlement (baixa) or of its reversal.
    QString HistoricoCaixa(bool baixa, const QString& documento) const;
    // What the settlements of the document put in the cash book, less what reversals took out; none when
    // no settlement entry of it is standing (a title paid on issue has none).
    std::optional<Currency> LancadoNoCaixa(const QString& documento) const;
    QString TextoCampo(const char* campo) const;
    Currency ValorCampo(const char* campo) const;
    // Runs a write on the title as the screen shows it; on failure puts the record back into edit with the
    // values it had, then raises. A title another user changed meanwhile is read again instead.
    template <typename F> void Gravar(F&& escrever);

    Dataset& FTitulo;
    const TTipoTitulo& FTipo;
};

// "###,##0.00", as the finance texts show amounts.
QString FormatarValorFinanceiro(Currency valor);
