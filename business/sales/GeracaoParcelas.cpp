/*
 * Splits a sale's amount into receivable instalments (FIN_CTARECEBER) by its payment form's terms,
 * and checks, restores and deletes them. LerCondicao reads a form's surcharge, discount, minimum
 * instalment, due day and day offsets. MedidaDaVenda adjusts that condition with what the sale
 * recorded at its last split (the GERACAO_* columns), and CalcularParcelas turns amount, condition
 * and any kept instalments into dated instalments or a refusal text. Gerar writes those rows and
 * the split record in one transaction, after locking the sale and re-reading its instalments.
 * Excluir deletes all but the instalments FN_RECEBER_RETIDO marks as held. Kept instalments stay
 * and are counted, so a new split covers only the rest, numbered after them.
 */
#include "GeracaoParcelas.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/Rotinas.h"
#include "platform/core/Funcoes.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <algorithm>
#include <stdexcept>

namespace {

Currency Moeda(const QVariant& v) {
    // Any value that is not a Currency, including NULL, reads as zero.
    return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency();
}

struct TDivisao {
    Currency Parcela, Centavos;
};

// The common instalment rounded to cents (ABNT) and what the last one gets on top of it.
TDivisao Dividir(Currency total, int quantidade) {
    TDivisao d;
    // The remainder after the rounded instalments goes to the last one: 100 in 3 gives 33.33 each
    // and 100 - 99.99 = 0.01 extra on the last.
    d.Parcela = (total / quantidade).RoundABNT(2);
    d.Centavos = (total - d.Parcela * quantidade).RoundABNT(2);
    return d;
}

// What a sale's instalments are when a split is judged: how many, how many of them the customer or a bank
// holds, what they bill and the last instalment number.
struct TParcelasExistentes {
    // Compared as a whole by Gerar inside its transaction, so any change in count, held count, sum
    // or last number refuses the split.
    int Quantidade = 0, Retidas = 0, Ultima = 0;
    Currency Soma;
    bool operator==(const TParcelasExistentes&) const = default;
};

TParcelasExistentes ParcelasExistentes(int venda) {
    // COUNT of FN_RECEBER_RETIDO counts only rows where it is not NULL, which gives the held
    // instalments. The sums are COALESCEd, so a sale with none gives 0 everywhere.
    const auto l =
        ConexaoSessao()
            .Query(QStringLiteral("SELECT COUNT(*), COUNT(FN_RECEBER_RETIDO(CODIGO)), "
                                  "COALESCE(SUM(VALOR), 0), COALESCE(MAX(PARCELA), 0) FROM "
                                  "FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA"),
                   {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}})
            .Linhas[0];
    // The columns are not in field order: column 3 (MAX PARCELA) fills Ultima and column 2 (SUM)
    // fills Soma.
    return {l[0].toInt(), l[1].toInt(), l[3].toInt(), Moeda(l[2])};
}

QString TextoDiferenca(Currency soma, Currency esperado) {
    return QStringLiteral("As parcelas somam %1, mas o valor a parcelar é %2: %3 %4 nas parcelas.")
        .arg(Formatos::Dinheiro(soma), Formatos::Dinheiro(esperado),
             soma > esperado ? QStringLiteral("sobram") : QStringLiteral("faltam"),
             Formatos::Dinheiro((soma - esperado).Abs()));
}

} // namespace

// The row is read WITH LOCK (Firebird), so the status stays as read until the transaction ends.
// Returns an empty string while the sale is open, otherwise a refusal that ends with `desfeito`.
QString VendaFechadaDesdeALeitura(int venda, const QString& desfeito) {
    const QString status =
        ConexaoSessao()
            .QueryValue(QStringLiteral("SELECT COALESCE(STATUS, 'N') FROM VENDAS WHERE CODIGO=:CODIGO AND "
                                       "EMPRESA=:EMPRESA WITH LOCK"),
                        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}})
            .toString()
            .trimmed();
    // A NULL status is COALESCEd to 'N', so an empty status is taken to mean the sale row is gone
    // and is reported as deleted.
    const bool fechada = status == QLatin1String("S") || status == QLatin1String("SIM");
    if (!status.isEmpty() && !fechada) return {};
    return QStringLiteral("A venda %1 foi %2 por outro usuário depois que a tela a leu, %3.")
        .arg(QString::number(venda),
             status.isEmpty() ? QStringLiteral("excluída") : QStringLiteral("concluída"), desfeito);
}

bool RecusarNaTransacao(Transaction& t, const QString& recusa) {
    // An empty refusal leaves the transaction untouched for the caller. A non-empty one rolls it
    // back before the alert.
    if (recusa.isEmpty()) return false;
    t.Rollback();
    MensagemAlerta(recusa);
    return true;
}

namespace {

// The instalments kept, each on a line under "Esta parcela fica…" (with `cobra`, saying the holder bills it).
QString ListarRetidos(const QVector<TTituloRetido>& retidos, bool cobra) {
    // The heading is singular or plural by count. `cobra` appends who bills the instalments, and
    // each one is then described on its own line.
    const bool uma = retidos.size() == 1;
    QStringList linhas{
        (uma ? QStringLiteral("Esta parcela fica, porque está com o cliente ou com o banco")
             : QStringLiteral("Estas parcelas ficam, porque estão com o cliente ou com o banco")) +
        (!cobra ? QString() : uma ? QStringLiteral(", que a cobra") : QStringLiteral(", que as cobra")) +
        QStringLiteral(":")};
    for (const TTituloRetido& r : retidos)
        linhas << DescreverTituloRetido(r);
    return linhas.join(QStringLiteral("\r\n"));
}

// What the clerk does with instalments kept when the others go: what the sale's instalments bill once
// "Gerar Parcelas" splits the rest by its payment form's terms (TotalComAsMantidas, MedidaDaVenda), less what
// the kept ones bill.
QString TextoRetidas(int venda, const QVector<TTituloRetido>& retidas) {
    // Without a sale row, the total stays zero, so the text says there is nothing left to split.
    TParcelasMantidas mantidas{int(retidas.size()), {}};
    for (const TTituloRetido& r : retidas)
        mantidas.Soma += r.Valor;
    const Currency soma = mantidas.Soma;
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT COALESCE(TOTAL_NF, 0), COALESCE(FORMAPAGTO, 0) FROM VENDAS WHERE CODIGO=:CODIGO "
            "AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    Currency total;
    if (!rs.Linhas.empty()) {
        const Currency valor = Moeda(rs.Linhas[0][0]);
        const TMedidaDaVenda medida = TGeracaoParcelas::MedidaDaVenda(venda, rs.Linhas[0][1].toInt(), valor);
        // This is the same total Gerar would bill next: the recorded amount if MedidaDaVenda gives
        // one, otherwise the split of the amount with the kept instalments counted.
        total = TotalComAsMantidas(ValorAParcelar(valor, medida.Condicao), mantidas,
                                   int(medida.Condicao.Dias.size()), medida.Cobrado);
    }
    const bool uma = retidas.size() == 1;
    QString texto = ListarRetidos(retidas, true) + QStringLiteral("\r\n\r\n");
    const QString somam = uma ? QStringLiteral("Ela soma") : QStringLiteral("Elas somam");
    // Example: the sale bills 300 and the kept instalments sum 100, so "Gerar Parcelas" splits 300
    // - 100 = 200.
    if (soma < total)
        texto +=
            QStringLiteral("\"Gerar Parcelas\" parcela só o restante do valor a parcelar da venda: %1 - %2 = "
                           "%3.")
                .arg(Formatos::Dinheiro(total), Formatos::Dinheiro(soma), Formatos::Dinheiro(total - soma));
    else
        texto += QStringLiteral("%1 %2, e o valor a parcelar da venda é %3: não há o que parcelar além %4.")
                     .arg(somam, Formatos::Dinheiro(soma), Formatos::Dinheiro(total),
                          uma ? QStringLiteral("dela") : QStringLiteral("delas"));
    return texto + QStringLiteral(" Para parcelar o valor todo de novo, peça antes ao banco a baixa %1 e "
                                  "exclua %2 em Financeiro > Receber - Lançamento.")
                       .arg(uma ? QStringLiteral("do título") : QStringLiteral("dos títulos"),
                            uma ? QStringLiteral("o título") : QStringLiteral("os títulos"));
}

} // namespace

QList<int> TitulosDaVenda(int venda) {
    QList<int> codigos;
    for (const auto& l :
         ConexaoSessao()
             .Query(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND "
                                   "IDVENDA=:IDVENDA"),
                    {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}})
             .Linhas)
        codigos << l[0].toInt();
    return codigos;
}

QVector<TTituloRetido> ExcluirTitulosLivres(const QList<int>& titulos) {
    // The held list is taken before any delete. The delete re-tests FN_RECEBER_RETIDO per row, so
    // a row held in between also stays.
    const QVector<TTituloRetido> retidos = TitulosRetidos(titulos);
    for (const int titulo : titulos)
        ConexaoSessao().ExecSQL(
            QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE CODIGO=:TITULO AND "
                           "EMPRESA=:EMPRESA AND FN_RECEBER_RETIDO(CODIGO) IS NULL"),
            {{QStringLiteral("TITULO"), titulo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    return retidos;
}

QDate VencimentoParcela(const QDate& emissao, int dias, int diaVencimento) {
    // The day offset comes first, then the due day is fixed within that month and capped at its
    // last day: due day 31 landing in a 30-day month gives day 30.
    const QDate base = emissao.addDays(dias);
    if (diaVencimento <= 0) return base;
    return QDate(base.year(), base.month(), std::min(diaVencimento, base.daysInMonth()));
}

Currency ValorAParcelar(Currency valor, const TCondicaoPagamento& condicao) {
    // A negative amount splits as zero. Example: 200 with 10% surcharge and 5% discount gives 220,
    // then 220 - 11 = 209. The discount applies to the surcharged amount.
    Currency total = valor < Currency() ? Currency() : valor;
    total = total + total * condicao.Acrescimo / 100;
    return total - total * condicao.Desconto / 100;
}

Currency TotalDasParcelas(Currency valorAParcelar, int quantidade) {
    // What the instalments bill once split. Quantity below 1 is treated as 1. With 100 in 3 this
    // is 33.33*3 + 0.01 = 100.00, the amount rounded to cents.
    const int q = std::max(quantidade, 1);
    const TDivisao divisao = Dividir(valorAParcelar, q);
    return divisao.Parcela * q + divisao.Centavos;
}

Currency TotalComAsMantidas(Currency valorAParcelar, const TParcelasMantidas& mantidas, int termos,
                            std::optional<Currency> cobrado) {
    // A recorded billed total always wins. Otherwise, with nothing kept, the amount itself is
    // returned.
    if (cobrado) return *cobrado;
    if (mantidas.Quantidade == 0) return valorAParcelar;
    const Currency soAsMantidas = TotalDasParcelas(valorAParcelar, mantidas.Quantidade);
    // Example with 2 kept instalments summing 60 and an amount of 100: splitting into only those 2
    // bills 100, more than 60, so the total is the split of 100 into 2 + the form's terms.
    if (mantidas.Soma >= soAsMantidas) return soAsMantidas;
    return TotalDasParcelas(valorAParcelar, mantidas.Quantidade + termos);
}

TCalculoParcelas CalcularParcelas(Currency valor, const TCondicaoPagamento& condicao, const QDate& emissao,
                                  const TParcelasMantidas& mantidas, std::optional<Currency> cobrado) {
    TCalculoParcelas r;
    const int quantidade = int(condicao.Dias.size());
    // An empty Dias list, which includes a form LerCondicao did not find, is refused here.
    if (quantidade < 1) {
        r.Recusa = QStringLiteral(" Quantidades de parcelas abaixo de 1. Não é possivel prosseguir.\r\n\r\n"
                                  "Verique o cadastro da forma de pagamento, no campo \"PRAZOS\" ");
        return r;
    }
    // With none kept, the amount itself is split (its remainder rounded once, on the last instalment) when
    // that bills what the instalments bill, so that a sale split again has the instalments it had.
    const Currency valorAParcelar = ValorAParcelar(valor, condicao);
    const Currency cobrar = TotalComAsMantidas(valorAParcelar, mantidas, quantidade, cobrado);
    const Currency total =
        mantidas.Quantidade == 0 && (!cobrado || TotalDasParcelas(valorAParcelar, quantidade) == cobrar)
            ? valorAParcelar
            : cobrar - mantidas.Soma;
    r.TotalNota = total;
    const TDivisao divisao = Dividir(total, quantidade);
    r.ValorParcela = divisao.Parcela;
    r.Centavos = divisao.Centavos;
    // A minimum of zero or less means none is required.
    if (condicao.ParcelaMinima > Currency() && r.ValorParcela < condicao.ParcelaMinima) {
        r.Recusa = QStringLiteral("Não atingiu parcela minima exigida pelo sistema. \r\n\r\n"
                                  "Parcela minima exigida...: ") +
                   Formatos::Dinheiro(condicao.ParcelaMinima) + QStringLiteral("\r\n") +
                   QStringLiteral("Parcela do cliente.......: ") + Formatos::Dinheiro(r.ValorParcela);
        return r;
    }
    // A title of R$ 0,00 or less can never be settled: the amount must give each instalment a cent at least.
    if (r.ValorParcela <= Currency() || r.ValorParcela + r.Centavos <= Currency()) {
        r.Recusa = QStringLiteral("O valor a parcelar, %1, não se divide em %2 de ao menos R$ 0,01: nenhuma "
                                  "parcela foi gerada.\r\n\r\nEscolha uma forma de pagamento com menos "
                                  "prazos.")
                       .arg(Formatos::Dinheiro(total), quantidade == 1
                                                           ? QStringLiteral("1 parcela")
                                                           : QStringLiteral("%1 parcelas").arg(quantidade));
        return r;
    }
    for (int i = 1; i <= quantidade; ++i) {
        TParcela p;
        p.Numero = i;
        // Only the last instalment takes the rounding cents.
        p.Valor = i < quantidade ? r.ValorParcela : r.ValorParcela + r.Centavos;
        p.Vencimento = VencimentoParcela(emissao, condicao.Dias[i - 1], condicao.DiaVencimento);
        // An instalment due on the issue day (offset 0 and no due-day shift) is written as already
        // paid.
        p.Quitado = p.Vencimento == emissao;
        r.Parcelas.append(p);
    }
    return r;
}

void ConferirValorParcela(Dataset& parcela) {
    const Currency valor = parcela.FieldByName(QStringLiteral("VALOR")).AsCurrency();
    // Throws rather than returns, so the caller's save of the instalment row is stopped.
    if (valor <= Currency())
        throw EVeloraErro(QStringLiteral("Informe um valor maior que zero para a parcela."));
    const ResultSet gravada = ConexaoSessao().Query(
        QStringLiteral("SELECT VALOR, COALESCE(QUITADO, 'N') FROM FIN_CTARECEBER WHERE CODIGO=:CODIGO"),
        {{QStringLiteral("CODIGO"), parcela.FieldByName(QStringLiteral("CODIGO")).AsInteger()}});
    // A row not yet in the database has no saved value to protect.
    if (gravada.Linhas.empty()) return;
    const QString quitado = gravada.Linhas[0][1].toString().trimmed().toUpper();
    // A settled instalment may still be saved as long as its value is unchanged.
    if ((quitado == QLatin1String("S") || quitado == QLatin1String("SIM")) &&
        Moeda(gravada.Linhas[0][0]) != valor)
        throw EVeloraErro(QStringLiteral("Parcela %1 está quitada: estorne a baixa antes de alterar o valor.")
                              .arg(parcela.FieldByName(QStringLiteral("DOCUMENTO")).AsString()));
}

TCondicaoPagamento TGeracaoParcelas::LerCondicao(int formaPagto) {
    TCondicaoPagamento c;
    const ResultSet forma = ConexaoSessao().Query(
        QStringLiteral("SELECT ACRESCIMO, DESCONTO, PARCELAMINIMA, VENCIMENTO_DIA FROM CAD_FORMAPAGTO "
                       "WHERE CODIGO=:FORMAPAGTO"),
        {{QStringLiteral("FORMAPAGTO"), formaPagto}});
    // An unknown form returns a default condition with no terms, which CalcularParcelas refuses.
    if (forma.Linhas.empty()) return c;
    const auto& l = forma.Linhas.front();
    c.Acrescimo = Moeda(l[0]);
    c.Desconto = Moeda(l[1]);
    c.ParcelaMinima = Moeda(l[2]);
    c.DiaVencimento = l[3].toInt();
    // Terms are ordered by day offset, then ID, so instalment numbers follow due order.
    const ResultSet termos = ConexaoSessao().Query(
        QStringLiteral("SELECT DIAS FROM CAD_FORMAPAGTODIAS WHERE CODIGO=:FORMAPAGTO ORDER BY DIAS, ID"),
        {{QStringLiteral("FORMAPAGTO"), formaPagto}});
    for (const auto& t : termos.Linhas)
        c.Dias.append(t[0].toInt());
    return c;
}

TMedidaDaVenda TGeracaoParcelas::MedidaDaVenda(int venda, int formaPagto, Currency valor) {
    TMedidaDaVenda medida{LerCondicao(formaPagto), {}};
    // The sale's record of its last split speaks for what it billed: the invoice of a concluded sale, or the
    // instalments kept; it outlives a delete of them all only there. An open sale with none left has billed
    // nothing, and is split by its form as it is now.
    const Params chave{{QStringLiteral("EMPRESA"), EmpresaSessao()},
                       {QStringLiteral("IDVENDA"), venda},
                       {QStringLiteral("FORMAPAGTO"), formaPagto}};
    const ResultSet registro = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT GERACAO_ACRESCIMO, COALESCE(GERACAO_DESCONTO, 0), GERACAO_VALOR, GERACAO_TOTAL "
            "FROM VENDAS WHERE CODIGO=:IDVENDA AND EMPRESA=:EMPRESA AND "
            "GERACAO_FORMAPAGTO=:FORMAPAGTO"),
        chave);
    // The record counts only if it was made with this form, and only if the sale is no longer open
    // or still has instalments.
    const bool fala = !registro.Linhas.empty() && (!Aberta(venda) || Quantidade(venda) > 0);
    // The rows' own percentages come first (the kept ones of a split made before the form was changed on the
    // sale).
    const ResultSet linhas = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT FIRST 1 GERACAO_ACRESCIMO, COALESCE(GERACAO_DESCONTO, 0) FROM FIN_CTARECEBER "
            "WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA AND GERACAO_ACRESCIMO IS NOT NULL ORDER BY "
            "CODIGO DESC"),
        chave);
    // The percentages come from the latest instalment row that stores them. Failing that, from the
    // sale's record when it counts and stores a surcharge. Otherwise they stay as the form's.
    const auto* percentuais = !linhas.Linhas.empty()                    ? &linhas.Linhas[0]
                              : fala && !registro.Linhas[0][0].isNull() ? &registro.Linhas[0]
                                                                        : nullptr;
    if (percentuais) {
        medida.Condicao.Acrescimo = Moeda((*percentuais)[0]);
        medida.Condicao.Desconto = Moeda((*percentuais)[1]);
    }
    // The billed total is reused only while the sale's amount equals the amount recorded at the
    // split.
    if (fala && !registro.Linhas[0][3].isNull() && Moeda(registro.Linhas[0][2]) == valor)
        medida.Cobrado = Moeda(registro.Linhas[0][3]);
    return medida;
}

int TGeracaoParcelas::Quantidade(int venda) {
    return ConexaoSessao()
        .QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND "
                                   "IDVENDA=:IDVENDA"),
                    {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}})
        .toInt();
}

Currency TGeracaoParcelas::Soma(int venda) {
    return Moeda(ConexaoSessao().QueryValue(
        QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND "
                       "IDVENDA=:IDVENDA"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}}));
}

QString TGeracaoParcelas::ConferirSoma(int venda, Currency esperado) {
    // With no instalments there is nothing to compare, and no text is returned.
    if (Quantidade(venda) == 0) return {};
    const Currency soma = Soma(venda);
    if (soma == esperado) return {};
    return TextoDiferenca(soma, esperado) +
           QStringLiteral(" Corrija os valores para que somem o valor a parcelar.");
}

bool TGeracaoParcelas::Aberta(int venda) {
    // A cancelled or denied invoice or a voided number is reopened for its stock, not to be concluded again.
    return ConexaoSessao()
               .QueryValue(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:CODIGO AND "
                                          "EMPRESA=:EMPRESA AND UPPER(TRIM(COALESCE(STATUS, 'N')))='N' AND "
                                          "COALESCE(OPERACAO, 'S') NOT IN ('C', 'I') AND "
                                          "COALESCE(NFE_TRANSMITIDO, 'NAO') <> 'DENEGADA'"),
                           {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}})
               .toInt() > 0;
}

QString TGeracaoParcelas::ConferirTotal(int venda) {
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT V.TOTAL_NF, COALESCE(V.FORMAPAGTO, 0), COUNT(P.CODIGO), COALESCE(SUM(P.VALOR), 0) "
            "FROM VENDAS V LEFT JOIN FIN_CTARECEBER P ON P.EMPRESA=V.EMPRESA AND "
            "P.IDVENDA=V.CODIGO WHERE V.CODIGO=:CODIGO AND V.EMPRESA=:EMPRESA GROUP BY V.TOTAL_NF, "
            "V.FORMAPAGTO"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    if (rs.Linhas.empty()) return {};
    const auto& l = rs.Linhas.front();
    const int quantidade = l[2].toInt();
    if (quantidade == 0) return {};
    const Currency valor = Moeda(l[0]);
    const TMedidaDaVenda medida = MedidaDaVenda(venda, l[1].toInt(), valor);
    // The expected sum is the recorded billed total, or the split of the amount into as many
    // instalments as exist now.
    const Currency esperado =
        medida.Cobrado.value_or(TotalDasParcelas(ValorAParcelar(valor, medida.Condicao), quantidade));
    const Currency soma = Moeda(l[3]);
    if (soma == esperado) return {};
    // Settled instalments are named, since they block the deletion this message asks for.
    const QString quitadas = AvisoQuitadas(venda);
    return TextoDiferenca(soma, esperado) +
           QStringLiteral(" Exclua as parcelas e gere-as novamente pelo total da venda.") +
           (quitadas.isEmpty() ? QString() : QStringLiteral("\r\n") + quitadas);
}

QString TGeracaoParcelas::AvisoQuitadas(int venda) {
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral("SELECT DOCUMENTO FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA AND "
                       "QUITADO IN ('S', 'SIM') ORDER BY PARCELA, DOCUMENTO"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}});
    QStringList documentos;
    for (const auto& l : rs.Linhas)
        documentos << l[0].toString().trimmed();
    if (documentos.isEmpty()) return {};
    // Settled only through settlement and reversed only there: the clerk is told which, and where.
    const QString onde = QStringLiteral("(Financeiro > Receber - Baixar, \"Estornar\") antes de excluir as "
                                        "parcelas.");
    // NomearDocumentos gets a singular and a plural pattern for the settled document list.
    return NomearDocumentos(documentos, QStringLiteral("A parcela %1 está quitada: estorne a baixa dela "),
                            QStringLiteral("As parcelas %1 estão quitadas: estorne as baixas delas ")) +
           onde;
}

// A snapshot keyed by instalment code, which RestaurarValores can later write back.
QMap<int, Currency> TGeracaoParcelas::Valores(int venda) {
    QMap<int, Currency> valores;
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT CODIGO, VALOR FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}});
    for (const auto& l : rs.Linhas)
        valores.insert(l[0].toInt(), Moeda(l[1]));
    return valores;
}

void TGeracaoParcelas::RestaurarValores(int venda, const QMap<int, Currency>& valores) {
    const QMap<int, Currency> atuais = Valores(venda);
    Transaction t(ConexaoSessao());
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) {
        // Codes deleted since the snapshot, and values already equal, are skipped. Instalments
        // added since are not touched.
        if (!atuais.contains(i.key()) || atuais.value(i.key()) == i.value()) continue;
        Params p{{QStringLiteral("CODIGO"), i.key()}, {QStringLiteral("EMPRESA"), EmpresaSessao()}};
        p.ParamByName(QStringLiteral("VALOR")).SetAsCurrency(i.value());
        ConexaoSessao().ExecSQL(
            QStringLiteral(
                "UPDATE FIN_CTARECEBER SET VALOR=:VALOR WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
            p);
    }
    // All restored values are committed together.
    t.Commit();
}

bool TGeracaoParcelas::Gerar(int venda, Currency valor, int notaFiscal) {
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral("SELECT EMISSAO, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), COALESCE(FORMAPAGTO, 0) "
                       "FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    // A sale missing for the session company generates nothing.
    if (rs.Linhas.empty()) {
        MensagemAlerta(QStringLiteral("não há dados para gerar faturas"));
        return false;
    }
    const QDate emissao = rs.Linhas[0][0].toDate();
    const int cliente = rs.Linhas[0][1].toInt();
    const int vendedor = rs.Linhas[0][2].toInt();
    const int forma = rs.Linhas[0][3].toInt();

    if (valor <= Currency()) {
        MensagemAlerta(QStringLiteral("Não há saldo disponivel para gerar faturas."));
        return false;
    }
    // Instalments "Excluir" kept (the customer's or a bank's) stay: only the rest of the amount is split,
    // numbered after them.
    const TParcelasExistentes existentes = ParcelasExistentes(venda);
    const int quantidade = existentes.Quantidade;
    // Held count never exceeds count, so this goes on only when every existing instalment is held,
    // or when there are none.
    if (quantidade > existentes.Retidas) {
        MensagemAlerta(QStringLiteral("Fatura já existe"));
        return false;
    }
    const TParcelasMantidas mantidas{quantidade, existentes.Soma};
    // New instalments are numbered after the highest existing number: with 2 kept ending at 2, the
    // new ones start at 3.
    const int anteriores = existentes.Ultima;
    if (forma <= 0) {
        MensagemAlerta(QStringLiteral("É necessário informar a forma de pagamento"));
        return false;
    }
    if (cliente <= 0) {
        MensagemAlerta(QStringLiteral("É necessário informar um cliente"));
        return false;
    }
    // Split again, the rest is what the sale's instalments billed less the kept ones, or is split at the
    // surcharge and discount the kept ones were split with.
    const TMedidaDaVenda medida = MedidaDaVenda(venda, forma, valor);
    const TCondicaoPagamento& condicao = medida.Condicao;
    const TCalculoParcelas calculo = CalcularParcelas(valor, condicao, emissao, mantidas, medida.Cobrado);
    // Kept instalments already cover everything billed, so nothing is left to split.
    if (quantidade > 0 && !condicao.Dias.isEmpty() && calculo.TotalNota <= Currency()) {
        MensagemAlerta(
            QStringLiteral(
                "Fatura já existe. As parcelas que ficaram somam %1, e o valor a parcelar da venda "
                "é %2: não há o que parcelar além delas.")
                .arg(Formatos::Dinheiro(mantidas.Soma),
                     Formatos::Dinheiro(calculo.TotalNota + mantidas.Soma)));
        return false;
    }
    if (!calculo.Recusa.isEmpty()) {
        MensagemAlerta(calculo.Recusa);
        return false;
    }

    Transaction t(ConexaoSessao());
    // The sale held until the rows are written, and its instalments judged again: another seat that split it
    // (or deleted or printed an instalment of it) since they were read would have them billed twice.
    const Params chave{{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}};
    // Taken inside the transaction. A true result means another connection holds the sale row.
    const bool emUso = bool(TravarLinhas(ConexaoSessao(), QStringLiteral("VENDAS"),
                                         QStringLiteral("CODIGO=:CODIGO AND EMPRESA=:EMPRESA"), chave));
    const bool excluida =
        ConexaoSessao()
            .QueryValue(
                QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                chave)
            .toInt() == 0;
    // Checked in this order: deletion, then changed instalments (through the defaulted == on all
    // four fields), then the lock.
    const QString recusa = [&]() -> QString {
        if (excluida)
            return QStringLiteral(
                       "A venda %1 foi excluída por outro usuário depois que a tela a leu, e nada foi "
                       "gerado.")
                .arg(venda);
        if (ParcelasExistentes(venda) != existentes)
            return QStringLiteral(
                       "As parcelas da venda %1 foram mudadas em outro computador depois que a tela "
                       "as leu, e nada foi gerado. Confira as parcelas como estão agora.")
                .arg(venda);
        if (emUso)
            return QStringLiteral("A venda %1 está sendo alterada em outro computador neste momento, e as "
                                  "parcelas não foram geradas. Tente de novo em instantes.")
                .arg(venda);
        return {};
    }();
    if (RecusarNaTransacao(t, recusa)) return false;
    // Starts at the kept sum and adds each new instalment, so the recorded billed total covers all
    // of the sale's instalments.
    Currency cobrado = mantidas.Soma;
    for (const TParcela& p : calculo.Parcelas) {
        cobrado += p.Valor;
        Params linha{
            {QStringLiteral("EMPRESA"), EmpresaSessao()},
            {QStringLiteral("IDVENDA"), venda},
            {QStringLiteral("CLIENTE"), cliente},
            {QStringLiteral("DATA"), emissao},
            {QStringLiteral("FORMA"), forma},
            {QStringLiteral("VENDEDOR"), vendedor},
            {QStringLiteral("PARCELA"), anteriores + p.Numero},
            {QStringLiteral("NOTAFISCAL"), notaFiscal},
            {QStringLiteral("DOCUMENTO"), QString::number(venda) + QLatin1Char('/') +
                                              ZerosEsquerda(QString::number(anteriores + p.Numero), 3)},
            {QStringLiteral("VENCIMENTO"), p.Vencimento},
            {QStringLiteral("QUITADO"), p.Quitado ? QStringLiteral("S") : QStringLiteral("N")}};
        linha.ParamByName(QStringLiteral("VALOR")).SetAsCurrency(p.Valor);
        linha.ParamByName(QStringLiteral("ACRESCIMO")).SetAsCurrency(condicao.Acrescimo);
        linha.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(condicao.Desconto);
        // Paid on issue: the payment is that day's, for the whole instalment.
        if (p.Quitado) {
            linha.ParamByName(QStringLiteral("DATA_PAGTO")).SetAsDate(emissao);
            linha.ParamByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(p.Valor);
        } else {
            // Unpaid instalments are written with a NULL payment date and amount.
            linha.ParamByName(QStringLiteral("DATA_PAGTO")).Clear();
            linha.ParamByName(QStringLiteral("VALOR_PAGO")).Clear();
        }
        ConexaoSessao().ExecSQL(
            QStringLiteral(
                "INSERT INTO FIN_CTARECEBER (TIPO, EMPRESA, IDVENDA, CLIENTE, DATA, VALOR, "
                "FORMA_PAGTO, VENDEDOR, PARCELA, DOCUMENTO, NOSSONUMERO, VENCIMENTO, QUITADO, "
                "GERARCOMPLEMENTO, DATA_PAGTO, VALOR_PAGO, NOTAFISCAL, GERACAO_ACRESCIMO, GERACAO_DESCONTO) "
                "VALUES ('RECEBER', :EMPRESA, :IDVENDA, :CLIENTE, :DATA, :VALOR, :FORMA, :VENDEDOR, "
                ":PARCELA, "
                ":DOCUMENTO, '', :VENCIMENTO, :QUITADO, 'N', :DATA_PAGTO, :VALOR_PAGO, :NOTAFISCAL, "
                ":ACRESCIMO, "
                ":DESCONTO)"),
            linha);
    }
    // Split again beside kept ones, or once these are all deleted from the concluded sale, the instalments
    // bill what these and the kept ones do while the sale keeps this amount and form.
    Params geracao = chave;
    // The form, percentages, amount and billed total are recorded in the same transaction as the
    // rows. MedidaDaVenda reads them back at the next split or check.
    geracao.ParamByName(QStringLiteral("FORMA")).SetAsInteger(forma);
    geracao.ParamByName(QStringLiteral("ACRESCIMO")).SetAsCurrency(condicao.Acrescimo);
    geracao.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(condicao.Desconto);
    geracao.ParamByName(QStringLiteral("VALOR")).SetAsCurrency(valor);
    geracao.ParamByName(QStringLiteral("TOTAL")).SetAsCurrency(cobrado);
    ConexaoSessao().ExecSQL(QStringLiteral("UPDATE VENDAS SET GERACAO_FORMAPAGTO=:FORMA, GERACAO_ACRESCIMO="
                                           ":ACRESCIMO, GERACAO_DESCONTO=:DESCONTO, GERACAO_VALOR=:VALOR, "
                                           "GERACAO_TOTAL=:TOTAL WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                            geracao);
    t.Commit();
    return true;
}

bool TGeracaoParcelas::Excluir(int venda, bool aberta) {
    // Nothing to delete is reported and refused.
    if (Quantidade(venda) == 0) {
        MensagemAlerta(QStringLiteral("não há dados para excluir"));
        return false;
    }
    // Settled instalments must be reversed first, and they block the whole deletion.
    if (const QString quitadas = AvisoQuitadas(venda); !quitadas.isEmpty()) {
        MensagemAlerta(quitadas);
        return false;
    }
    // A boleto printed, remitted, discounted or protested bills the customer whatever is done here: it stays,
    // and the clerk is told so before the question and what is left to split after it.
    const QVector<TTituloRetido> retidas = TitulosRetidos(TitulosDaVenda(venda));
    // When every instalment is held, nothing can be deleted, and the clerk is told what remains to
    // split.
    if (retidas.size() == Quantidade(venda)) {
        MensagemAlerta(QStringLiteral("Nenhuma parcela foi excluída. ") + TextoRetidas(venda, retidas));
        return false;
    }
    if (!MensagemConfirmacao(retidas.isEmpty() ? QStringLiteral("Excluir faturas?")
                                               : ListarRetidos(retidas, false) +
                                                     QStringLiteral("\r\n\r\nExcluir as demais faturas?")))
        return false;
    Transaction t(ConexaoSessao());
    // A sale concluded meanwhile bills by these instalments: they stay.
    if (aberta && RecusarNaTransacao(t, VendaFechadaDesdeALeitura(
                                            venda, QStringLiteral("e as parcelas não foram excluídas"))))
        return false;
    // Judged again as they are now: one paid or printed meanwhile stays as well.
    const QVector<TTituloRetido> mantidas = ExcluirTitulosLivres(TitulosDaVenda(venda));
    t.Commit();
    // Reported after the commit, from the list judged inside the transaction.
    if (!mantidas.isEmpty())
        MensagemAlerta(QStringLiteral("As demais parcelas foram excluídas. ") +
                       TextoRetidas(venda, mantidas));
    return true;
}

QString TGeracaoParcelas::RecusaExclusaoVenda(int venda) {
    // FN_VENDA_RECUSA_EXCLUSAO is evaluated over RDB$DATABASE, and its trimmed text is returned.
    return ConexaoSessao()
        .QueryValue(QStringLiteral("SELECT FN_VENDA_RECUSA_EXCLUSAO(:EMPRESA, :VENDA) FROM RDB$DATABASE"),
                    {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("VENDA"), venda}})
        .toString()
        .trimmed();
}

void TGeracaoParcelas::AtualizarVenda(int venda, int cliente, int formaPagto) {
    const Params chave{{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}};
    const ResultSet atual = ConexaoSessao().Query(
        QStringLiteral("SELECT COALESCE(CLIENTE, 0), COALESCE(FORMAPAGTO, 0) FROM VENDAS WHERE "
                       "CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        chave);
    // Zero or negative codes are compared as 0, which matches a NULL column after COALESCE.
    // Nothing is written when both values already match.
    if (!atual.Linhas.empty() && atual.Linhas[0][0].toInt() == std::max(cliente, 0) &&
        atual.Linhas[0][1].toInt() == std::max(formaPagto, 0))
        return;
    // A concluded sale still takes them (the invoice's dialog opens after the conclusion); a cancelled one
    // or an invoice already signed and sent (or denied) keeps what it was issued with.
    Params p = chave;
    // Codes of zero or less are written as NULL.
    p.ParamByName(QStringLiteral("CLIENTE")).SetValue(cliente > 0 ? QVariant(cliente) : QVariant());
    p.ParamByName(QStringLiteral("FORMAPAGTO")).SetValue(formaPagto > 0 ? QVariant(formaPagto) : QVariant());
    // The WHERE clause skips a cancelled sale or a transmitted, contingency or denied invoice.
    // AlterarRegistro is given the described fields and the sale number.
    AlterarRegistro(
        ConexaoSessao(),
        QStringLiteral("UPDATE VENDAS SET CLIENTE=:CLIENTE, FORMAPAGTO=:FORMAPAGTO WHERE "
                       "CODIGO=:CODIGO AND EMPRESA=:EMPRESA AND COALESCE(STATUS, 'N') <> 'C' AND "
                       "COALESCE(NFE_TRANSMITIDO, 'NAO') NOT IN ('SIM', 'CONTINGENCIA', 'DENEGADA')"),
        p, QStringLiteral("o cliente e a forma de pagamento da venda %1"), venda);
}
