#pragma once

#include "platform/core/Currency.h"

#include <QStringList>

// The sums of a customer's history page: its orders and receivables in the current company only. A balance
// title of a partial payment counts in AReceber only when the title it came from is not among them, so
// that Saldo (AReceber less Recebidos) is what the customer still owes.
struct TResumoHistorico {
    Currency Quantidade, TotalVendas, AReceber, Recebidos, Saldo;

    static TResumoHistorico Calcular(int cliente, int empresa);
    // "Quantidade Vendida: ", "Total Vendas: ", "A Receber: ", "Recebidos: ", "Saldo a Receber: ".
    QStringList Textos() const;
};
