#pragma once

#include "platform/core/Currency.h"

#include <QStringList>

// The sums of a customer's history page: its orders and receivables in the current company only.
struct TResumoHistorico {
    Currency Quantidade, TotalVendas, AReceber, Recebidos, Saldo;

    static TResumoHistorico Calcular(int cliente, int empresa);
    // "Quantidade Vendida: ", "Total Vendas: ", "A Receber: ", "Recebidos: ", "Saldo a Receber: ".
    QStringList Textos() const;
};
