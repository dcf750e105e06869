/*
 * Sums a customer's orders and receivables in one company with two aggregate queries on GConexao,
 * and turns the sums into labelled lines. Calcular fills every field, and Textos only formats
 * them.
 */
#include "HistoricoCliente.h"

#include "app/Global.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"

namespace {
// SUM over no rows gives NULL, and that reads here as a zero Currency.
Currency Valor(const QVariant& v) {
    return v.isNull() ? Currency() : v.value<Currency>();
}
} // namespace

TResumoHistorico TResumoHistorico::Calcular(int cliente, int empresa) {
    const Params p{{QStringLiteral("CODIGO"), cliente}, {QStringLiteral("EMPRESA"), empresa}};
    TResumoHistorico r;
    const ResultSet pedidos = GConexao->Query(
        QStringLiteral(
            "SELECT SUM(QTDE_TOTAL) AS QTDE_TOTAL,SUM(VLR_TOTAL) AS VLR_TOTAL FROM VIEW_PEDIDOSVENDAS\r\n"
            "WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA"),
        p);
    // An aggregate without GROUP BY returns exactly one row, so row 0 is always there. Column 0 is
    // the quantity sum and column 1 the value sum.
    r.Quantidade = Valor(pedidos.Linhas.at(0)[0]);
    r.TotalVendas = Valor(pedidos.Linhas.at(0)[1]);
    // The balance of a partial payment is the unpaid part of a title already counted: it is owed once.
    const QString visao = QStringLiteral("VIEW_FIN_CTARECEBER");
    const QString titulos = QStringLiteral("CLIENTE=:CODIGO AND EMPRESA=:EMPRESA");
    const QString saldo = CondicaoSaldoContado(visao, visao, titulos);
    const ResultSet receber = GConexao->Query(
        QStringLiteral("SELECT SUM(IIF(%1, 0, VALOR)) AS TOTALRECEBER, SUM(VALOR_PAGO) AS TOTALPAGO "
                       "FROM %2 WHERE %3")
            .arg(saldo, visao, titulos),
        p);
    r.AReceber = Valor(receber.Linhas.at(0)[0]);
    r.Recebidos = Valor(receber.Linhas.at(0)[1]);
    // Example: titles of 300 and 200, with 150 paid, give AReceber 500, Recebidos 150 and Saldo
    // 350.
    r.Saldo = r.AReceber - r.Recebidos;
    return r;
}

QStringList TResumoHistorico::Textos() const {
    const auto dinheiro = [](Currency v) { return Formatos::Dinheiro(v); };
    return {QStringLiteral("Quantidade Vendida: ") + Formatos::Decimais(Quantidade, 0),
            QStringLiteral("Total Vendas: ") + dinheiro(TotalVendas),
            QStringLiteral("A Receber: ") + dinheiro(AReceber),
            QStringLiteral("Recebidos: ") + dinheiro(Recebidos),
            QStringLiteral("Saldo a Receber: ") + dinheiro(Saldo)};
}
