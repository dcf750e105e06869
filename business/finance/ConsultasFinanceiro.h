#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;

// A plan row of the chart of accounts by its account text (trimmed and upper-cased first).
QString TipoPlanoContas(const QString& conta);
int CodigoPlanoContas(const QString& conta);

// The open balance of a partial settlement of the receivable `titulo` (its code), as a receivable of the
// session's company documented documento + "-(P)" and tied to that title; operacao "D" removes the balance
// titles tied to it instead. Written through the connection of the settlement it belongs to, inside its
// transaction. Returns the rows written or removed.
int LancarParcelaComplementarReceber(Connection& conexao, int titulo, int cliente, int vendedor,
                                     int notafiscal, const QString& operacao, int formaPagto,
                                     const QString& planoContas, Currency valor, const QString& documento,
                                     const QDate& vencimento, const QDate& data);
// The complementary receivables that carry on a title of the session's company (by its code): its balance,
// the row the delete form above removes, that balance's own balance, and so on. Their codes.
QList<int> SaldosComplementaresReceber(Connection& conexao, int titulo);
// The payable twin: document and history as the caller builds them.
int LancarParcelaComplementarPagar(Connection& conexao, int titulo, int fornecedor, const QString& notafiscal,
                                   const QString& documento, const QString& operacao,
                                   const QString& historico, int formaPagto, const QString& planoContas,
                                   Currency valor, const QDate& vencimento, const QDate& data);
// Why the reversal of the title `titulo` of `tabela` (FIN_CTARECEBER or FIN_CTAPAGAR) may not remove the
// balance titles tied to it (those the delete forms remove) as they stand now: one settled, or, a receivable,
// one held by the customer or a bank (FN_RECEBER_RETIDO), named with what to do first; empty when it may. The
// delete forms judge it again with the rows held.
QString RecusaEstornoComplementar(Connection& conexao, const QString& tabela, int titulo);
// The condition that the title read as `titulo` (a view or table of titles, or its alias) is a balance title
// whose title of origin (SALDO_DE) is itself one of the rows `condicoes` select from `origem`: a total over
// those rows already counts that title's value, of which the balance is the unpaid part. `origem` is read as
// O, so the unqualified columns of `condicoes` are the title of origin's.
QString CondicaoSaldoContado(const QString& titulo, const QString& origem, const QString& condicoes);
