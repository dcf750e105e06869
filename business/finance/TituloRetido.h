#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

class Connection;

// A receivable the customer or a bank holds (FN_RECEBER_RETIDO: paid, printed, remitted, discounted or in
// protest), with the reason the database gives: kept where a sale's instalments are deleted, and never
// removed by the reversal of the title whose balance it bills.
struct TTituloRetido {
    int Codigo = 0;
    QString Documento;
    QDate Vencimento;
    QString Banco; // the bank of its boleto or remittance, if any
    QString Motivo;
    Currency Valor;
    QString NossoNumero; // empty when none was given
};

// Of the session company's receivables `titulos`, those the customer or a bank holds, in due date and
// document order; read through `conexao` (inside its transaction), or the session's.
QVector<TTituloRetido> TitulosRetidos(Connection& conexao, const QList<int>& titulos);
QVector<TTituloRetido> TitulosRetidos(const QList<int>& titulos);
// "Documento 2/001, vencimento 10/06/2024, banco BRADESCO: boleto impresso"
QString DescreverTituloRetido(const TTituloRetido& titulo);
