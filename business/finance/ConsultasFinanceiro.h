#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;

// A plan row of the chart of accounts by its account text (trimmed and upper-cased first).
QString TipoPlanoContas(const QString& conta);
int CodigoPlanoContas(const QString& conta);

// The open balance of a partial settlement as a receivable of the session's company, documented
// documento + "-(P)"; operacao "D" removes that row again (same date, customer, seller and document;
// 0 and no customer or seller alike). Written through the connection of the settlement it belongs to,
// inside its transaction. Returns the rows written or removed.
int LancarParcelaComplementarReceber(Connection& conexao, int cliente, int vendedor, int notafiscal,
                                     const QString& operacao, int formaPagto, const QString& planoContas,
                                     Currency valor, const QString& documento, const QDate& vencimento,
                                     const QDate& data);
// The complementary receivables that carry on a title of the session's company (by its code): its balance,
// the row the delete form above removes, that balance's own balance, and so on. Their codes.
QList<int> SaldosComplementaresReceber(Connection& conexao, int titulo);
// Why the reversal of a title may not remove its complementary receivable (the row the delete form removes)
// as it stands now: settled, or held by the customer or a bank (FN_RECEBER_RETIDO), named with what to do
// first; empty when it may. The delete form judges it again with the rows held.
QString RecusaEstornoComplementarReceber(Connection& conexao, int cliente, int vendedor,
                                         const QString& documento, const QDate& data);
// The payable twin: document and history as the caller builds them.
int LancarParcelaComplementarPagar(Connection& conexao, int fornecedor, const QString& notafiscal,
                                   const QString& documento, const QString& operacao,
                                   const QString& historico, int formaPagto, const QString& planoContas,
                                   Currency valor, const QDate& vencimento, const QDate& data);
// The payable twin of RecusaEstornoComplementarReceber (a settled complementary payable), given the
// complementary title's document.
QString RecusaEstornoComplementarPagar(Connection& conexao, int fornecedor, const QString& documento,
                                       const QDate& data);
