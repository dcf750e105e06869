#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

// A receivable kept where a sale's instalments are deleted (FN_RECEBER_RETIDO: paid, printed, remitted,
// discounted or in protest), with the reason the database gives.
struct TTituloRetido {
    int Codigo = 0;
    QString Documento;
    QDate Vencimento;
    QString Banco; // the bank of its boleto or remittance, if any
    QString Motivo;
    Currency Valor;
};

// Of the session company's receivables `titulos`, those the customer or a bank holds, in due date and
// document order.
QVector<TTituloRetido> TitulosRetidos(const QList<int>& titulos);
// "Documento 2/001, vencimento 10/06/2024, banco BRADESCO: boleto impresso"
QString DescreverTituloRetido(const TTituloRetido& titulo);
