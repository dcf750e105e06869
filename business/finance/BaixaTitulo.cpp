/*
 * Settles and reverses receivable and payable titles on the screen's dataset. TTipoTitulo supplies
 * the table, field names and texts that differ between the two sides. TBaixaTitulo reads the
 * current record: RecusaBaixa and RecusaEstorno give the reason an action must not go on, and
 * CalcularValores fills in the amounts. Baixar and Estornar run the stored procedure, the
 * cash-book entry, the complementary title and the user log inside Gravar. Gravar checks the
 * stored title against the screen, commits all of this in one transaction, and puts back what was
 * typed when anything fails.
 */
#include "BaixaTitulo.h"

#include "ControleCaixa.h"

#include "app/Global.h"
#include "app/Usuario.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "platform/core/Formatos.h"
#include "platform/core/Funcoes.h"
#include "platform/core/Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"

#include <QDate>

#include <algorithm>
#include <optional>

// Amounts in questions and log texts always show two decimals.
QString FormatarValorFinanceiro(Currency valor) {
    return Formatos::Decimais(valor, 2);
}

// Keeps whatever AfterOpen handler PrepararTitulo installed and runs it first. After each open it
// then makes every field read-only except the payment fields, so a settlement screen edits only
// what a payment changes.
void PrepararBaixa(Dataset& titulo, const TTipoTitulo& tipo) {
    PrepararTitulo(titulo, tipo);
    // The earlier handler is captured by value, so it still runs after AfterOpen is replaced.
    titulo.AfterOpen = [formatar = titulo.AfterOpen](Dataset& ds) {
        if (formatar) formatar(ds);
        static const QStringList pagamento = {
            QStringLiteral("DATA_PAGTO"),      QStringLiteral("VALOR_PAGO"),
            QStringLiteral("DESCONTO"),        QStringLiteral("DESCONTOVALOR"),
            QStringLiteral("DESPESAS_JUROS"),  QStringLiteral("DESPESAS_JUROSVALOR"),
            QStringLiteral("DESPESAS_MULTA"),  QStringLiteral("DESPESAS_CARTORIO"),
            QStringLiteral("DESPESAS_BOLETO"), QStringLiteral("DESPESAS_TOTAL"),
            QStringLiteral("HISTORICO"),       QStringLiteral("CONTA_CREDITO"),
            QStringLiteral("CONTACAIXA"),      QStringLiteral("PLANO_CONTAS")};
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).ReadOnly = !pagamento.contains(ds.Fields(i).FieldName());
    };
}

TBaixaTitulo::TBaixaTitulo(Dataset& titulo, const TTipoTitulo& tipo) : FTitulo(titulo), FTipo(tipo) {}

QString TBaixaTitulo::TextoCampo(const char* campo) const {
    return FTitulo.FieldByName(QString::fromLatin1(campo)).AsString();
}

Currency TBaixaTitulo::ValorCampo(const char* campo) const {
    return FTitulo.FieldByName(QString::fromLatin1(campo)).AsCurrency();
}

// Returns the first reason found, or an empty text when settling may go ahead. The checks run in
// order: document, already settled, payment date. The date-order and paid-value checks apply only
// to receivables, so a payable passes with a zero paid value.
QString TBaixaTitulo::RecusaBaixa() const {
    if (EstaVazio(TextoCampo("DOCUMENTO"))) return QStringLiteral("não há documento para baixar");
    if (TextoCampo("QUITADO") == QLatin1String("S")) return QStringLiteral("Documento já foi baixado");
    const Field& pagto = FTitulo.FieldByName(QStringLiteral("DATA_PAGTO"));
    if (EstaVazio(pagto.Value())) return QStringLiteral("Informe a data de pagamento do Documento");
    if (FTipo.Receber) {
        if (pagto.AsDate() < FTitulo.FieldByName(QStringLiteral("DATA")).AsDate())
            return QStringLiteral("Data de pagamento não pode ser menor que a data do documento");
        if (ValorCampo("VALOR_PAGO") <= Currency(0)) return QStringLiteral("Informe o valor pago");
    }
    return {};
}

// The balance left after payment, rounded: value 300,00 with 250,00 paid gives 50,00. An
// overpayment gives a negative balance, which Baixar does not complement.
Currency TBaixaTitulo::Saldo() const {
    return ArredondarValor(ValorCampo("VALOR") - ValorCampo("VALOR_PAGO"));
}

QString TBaixaTitulo::TituloPergunta() const {
    return FTipo.Receber ? QStringLiteral("Contas a Receber ") : QStringLiteral("Contas a Pagar ");
}

// For receivables the question is followed by one extra blank line before the amounts.
QString TBaixaTitulo::PerguntaComplementar() const {
    return QStringLiteral(
               "o Valor pago é menor que o valor real. Deseja gerar uma parcela complementar?\r\n") +
           (FTipo.Receber ? QStringLiteral("\r\n") : QString()) + QStringLiteral("Valor Real.........: ") +
           FormatarValorFinanceiro(ValorCampo("VALOR")) + QStringLiteral("\r\nValor Pago.........: ") +
           FormatarValorFinanceiro(ValorCampo("VALOR_PAGO")) + QStringLiteral("\r\nSaldo Complementar.: ") +
           FormatarValorFinanceiro(Saldo()) + QStringLiteral("\r\n");
}

QString TBaixaTitulo::NomeParte() const {
    return FTitulo.GetConnection()
        ->QueryValue(QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"),
                     {{QStringLiteral("CODIGO"), FTitulo.FieldByName(FTipo.CampoParte).AsInteger()}})
        .toString();
}

// acao is "BAIXAR" or "ESTORNAR", as Baixar and Estornar pass it. Only the receivable procedure
// also takes the session company.
void TBaixaTitulo::ExecutarProcedimento(const QString& acao) {
    Connection& con = *FTitulo.GetConnection();
    const int codigo = FTitulo.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    const int parte = FTitulo.FieldByName(FTipo.CampoParte).AsInteger();
    if (FTipo.Receber)
        con.ExecSQL(QStringLiteral(
                        "EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(:NEMPRESA, :NCODIGO, :NCLIENTE, :ACAO)"),
                    {{QStringLiteral("NEMPRESA"), EmpresaSessao()},
                     {QStringLiteral("NCODIGO"), codigo},
                     {QStringLiteral("NCLIENTE"), parte},
                     {QStringLiteral("ACAO"), acao}});
    else
        con.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(:NCODIGO, :NFORNECEDOR, :ACAO)"),
                    {{QStringLiteral("NCODIGO"), codigo},
                     {QStringLiteral("NFORNECEDOR"), parte},
                     {QStringLiteral("ACAO"), acao}});
}

QString TBaixaTitulo::RecusaEstorno() const {
    return RecusaEstornoComplementar(*FTitulo.GetConnection(), FTipo.Tabela,
                                     FTitulo.FieldByName(QStringLiteral("CODIGO")).AsInteger());
}

// The complementary title of this one: written with the balance, or (operacao "D") removed again.
void TBaixaTitulo::Complementar(const QString& operacao, Currency saldo) {
    auto inteiro = [&](const char* campo) {
        return FTitulo.FieldByName(QString::fromLatin1(campo)).AsInteger();
    };
    const QString documento = TextoCampo("DOCUMENTO");
    const QDate data = FTitulo.FieldByName(QStringLiteral("DATA")).AsDate();
    const QDate vencimento = FTitulo.FieldByName(QStringLiteral("DATA_PAGTO")).AsDate().addDays(30);
    // Receivable complements keep the document number as it is. Payable complements append
    // SufixoComplementar and carry a history text naming the original document. Both fall due 30
    // days after the payment date.
    if (FTipo.Receber)
        LancarParcelaComplementarReceber(*FTitulo.GetConnection(), inteiro("CODIGO"), inteiro("CLIENTE"),
                                         inteiro("VENDEDOR"), inteiro("NOTAFISCAL"), operacao,
                                         inteiro("FORMA_PAGTO"), TextoCampo("PLANO_CONTAS"), saldo, documento,
                                         vencimento, data);
    else
        LancarParcelaComplementarPagar(
            *FTitulo.GetConnection(), inteiro("CODIGO"), inteiro("FORNECEDOR"), TextoCampo("NOTAFISCAL"),
            documento + FTipo.SufixoComplementar, operacao,
            QStringLiteral("Proveniente de um pagamento parcial: ") + documento, inteiro("FORMA_PAGTO"),
            TextoCampo("PLANO_CONTAS"), saldo, vencimento, data);
}

// This text is the key LancadoNoCaixa searches by, so a settlement and its reversal must build it
// the same way from TextoCaixa and the document.
QString TBaixaTitulo::HistoricoCaixa(bool baixa, const QString& documento) const {
    return (baixa ? QStringLiteral("BAIXA DE PAGAMENTO DO %1 DOCUMENTO Nº :")
                  : QStringLiteral("ESTORNO DE PAGAMENTO DO %1 DOCUMENTO Nº :"))
               .arg(FTipo.TextoCaixa) +
           documento;
}

std::optional<Currency> TBaixaTitulo::LancadoNoCaixa(const QString& documento) const {
    // An automatic entry carries its amount on one side only: settlements count in, reversals out.
    const ResultSet r = FTitulo.GetConnection()->Query(
        QStringLiteral("SELECT COALESCE(SUM(IIF(HISTORICO=:BAIXA, 1, -1)), 0), "
                       "COALESCE(SUM(IIF(HISTORICO=:BAIXA, 1, -1) * (COALESCE(VLR_CREDITO, 0) + "
                       "COALESCE(VLR_DEBITO, 0))), 0) "
                       "FROM CTRL_CAIXA WHERE EMPRESA=:EMPRESA AND HISTORICO IN (:BAIXA, :ESTORNO)"),
        {{QStringLiteral("BAIXA"), HistoricoCaixa(true, documento)},
         {QStringLiteral("ESTORNO"), HistoricoCaixa(false, documento)},
         {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    // Having no rows, or no more settlements than reversals, means nothing is in the cash book;
    // otherwise the net amount is returned. One settlement of 250,00 gives count 1 and 250,00.
    // After one matching reversal the count is 0 and nothing is returned.
    if (r.Linhas.empty() || r.Linhas[0][0].toInt() <= 0) return std::nullopt;
    return r.Linhas[0][1].value<Currency>();
}

// escrever runs inside the transaction after the record is posted. AntesDeConfirmar, when set,
// runs last, still inside the same transaction, just before the commit.
template <typename F> void TBaixaTitulo::Gravar(F&& escrever) {
    // The values as typed are kept first, because a rollback after a successful post would lose
    // them.
    QVector<QVariant> digitados;
    for (int i = 0; i < FTitulo.FieldCount(); ++i)
        digitados << FTitulo.Fields(i).Value();
    try {
        Transaction t(*FTitulo.GetConnection());
        // Judged on the title as stored now against what the screen read, before anything typed is written
        // (a save would take in what another seat wrote): another seat may have settled, reversed or changed
        // it since. The row stays locked until the commit.
        if (!TituloComoNaTela(FTitulo, FTipo)) throw ERegistroAlterado(FTipo.Tabela);
        // Posting inside the transaction lets the rollback undo the save of the record together
        // with everything escrever did.
        if (FTitulo.State() == DatasetState::Edit) FTitulo.Post();
        escrever();
        if (AntesDeConfirmar) AntesDeConfirmar();
        t.Commit();
    } catch (const ERegistroAlterado&) {
        // Nothing the screen held goes back over another user's settlement, reversal or change: the title
        // is read again as it is now.
        FTitulo.Cancel();
        FTitulo.Refresh();
        throw;
    } catch (...) {
        // The save of the record was rolled back with the rest: read it again and put what was typed
        // back into an edit, so that nothing is lost and the next try writes it.
        if (FTitulo.State() == DatasetState::Browse) {
            FTitulo.Refresh();
            FTitulo.Edit();
            for (int i = 0; i < FTitulo.FieldCount(); ++i)
                if (!FTitulo.Fields(i).ReadOnly) FTitulo.Fields(i).SetValue(digitados[i]);
        }
        throw;
    }
    // After the commit the screen shows what the procedures wrote.
    FTitulo.Refresh();
}

void TBaixaTitulo::Baixar(bool gerarComplementar) {
    Gravar([&] {
        // The document, paid value and party name are read before the procedure runs.
        const QString documento = TextoCampo("DOCUMENTO");
        const Currency pago = ValorCampo("VALOR_PAGO");
        const QString nome = NomeParte();
        ExecutarProcedimento(QStringLiteral("BAIXAR"));
        GTextoLog = (FTipo.Receber ? QStringLiteral("Baixou(quitou) Documento: ")
                                   : QStringLiteral("Baixou(quitou) Documento. ")) +
                    QStringLiteral("\r\nDocumento.......: ") + documento +
                    QStringLiteral("\r\nValor...........: ") + FormatarValorFinanceiro(pago) +
                    QStringLiteral("\r\n") + FTipo.NomeParte + nome;
        GUsuario->LogUsuario(FTipo.ModuloBaixa, GTextoLog);
        // The settlement enters the cash book as a credit for receivables and a debit for
        // payables.
        BaixarCaixa(*FTitulo.GetConnection(), HistoricoCaixa(true, documento), pago,
                    FTipo.Receber ? TLadoCaixa::Credito : TLadoCaixa::Debito);
        const Currency saldo = Saldo();
        // A complementary title is written only when the clerk asked for one and something is
        // still owed.
        if (gerarComplementar && saldo > Currency(0)) {
            Complementar(QStringLiteral("I"), saldo);
            GTextoLog = QStringLiteral("Gerou saldo complementear: \r\nDocumento..........: ") + documento +
                        QStringLiteral("\r\n") + FTipo.NomeParteLongo + nome +
                        QStringLiteral("\r\nValor Real.........: ") +
                        FormatarValorFinanceiro(ValorCampo("VALOR")) +
                        QStringLiteral("\r\nValor Pago.........: ") + FormatarValorFinanceiro(pago) +
                        QStringLiteral("\r\nSaldo Complementar.: ") + FormatarValorFinanceiro(saldo);
            GUsuario->LogUsuario(FTipo.Modulo, GTextoLog);
        }
    });
}

void TBaixaTitulo::Estornar() {
    Gravar([&] {
        const QString documento = TextoCampo("DOCUMENTO");
        // Read before the procedure clears the payment data.
        const Currency pago = ArredondarValor(ValorCampo("VALOR_PAGO"));
        const Currency valor = ValorCampo("VALOR");
        const QString nome = NomeParte();
        // The complement goes first, with a zero amount, because operation D removes it instead of
        // writing one.
        Complementar(QStringLiteral("D"), Currency(0));
        ExecutarProcedimento(QStringLiteral("ESTORNAR"));
        // Only what a settlement put in the cash book comes out again: a title paid on issue had no entry.
        if (const std::optional<Currency> noCaixa = LancadoNoCaixa(documento))
            BaixarCaixa(*FTitulo.GetConnection(), HistoricoCaixa(false, documento), std::min(pago, *noCaixa),
                        FTipo.Receber ? TLadoCaixa::Debito : TLadoCaixa::Credito);
        GTextoLog = QStringLiteral("Estornou documento. \r\nDocumento.......: ") + documento +
                    QStringLiteral("\r\nValor...........: ") + FormatarValorFinanceiro(valor) +
                    QStringLiteral("\r\n") + FTipo.NomeParte + nome;
        GUsuario->LogUsuario(FTipo.ModuloBaixa, GTextoLog);
    });
}

// Prefills today as the payment date of an open, undated title. An empty dataset, a settled title
// or a title already dated is left alone. The date is posted at once.
void TBaixaTitulo::PrepararLocalizado() {
    if (FTitulo.IsEmpty() || TextoCampo("QUITADO") == QLatin1String("S")) return;
    if (!FTitulo.FieldByName(QStringLiteral("DATA_PAGTO")).IsNull()) return;
    FTitulo.Edit();
    FTitulo.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(QDate::currentDate());
    FTitulo.Post();
}

// DESCONTO and DESPESAS_JUROS pass through ValorPercentual with VALOR to become amounts. The total
// adds the boleto, notary and fine fees to the interest amount. The paid value is VALOR minus the
// discount plus the total: 200,00 with a 10,00 discount and a 7,00 total gives 197,00.
void TBaixaTitulo::CalcularValores() {
    const Currency valor = ValorCampo("VALOR");
    const Currency desconto = ValorPercentual(valor, ValorCampo("DESCONTO"));
    const Currency juros = ValorPercentual(valor, ValorCampo("DESPESAS_JUROS"));
    const Currency total = ValorCampo("DESPESAS_BOLETO") + juros + ValorCampo("DESPESAS_CARTORIO") +
                           ValorCampo("DESPESAS_MULTA");
    auto definir = [&](const char* campo, Currency v) {
        FTitulo.FieldByName(QString::fromLatin1(campo)).SetAsCurrency(v);
    };
    definir("DESCONTOVALOR", desconto);
    definir("DESPESAS_JUROSVALOR", juros);
    definir("DESPESAS_TOTAL", total);
    definir("VALOR_PAGO", valor - desconto + total);
}
