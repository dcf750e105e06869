#pragma once

#include <QString>

class Dataset;

// Opens the caller's query on the sale's instalments in date, due date and document order.
void AbrirFaturasVenda(Dataset& query, int empresa, int venda);
// Removes the sale's receivables of the session's company but those the customer or a bank holds
// (FN_RECEBER_RETIDO); a code below 1 removes nothing.
void ExcluirFaturasVenda(int venda);
// Origin "PEDIDO" (last order date) or "NFE" (last invoice date); any other origin is refused.
void AtualizarUltimaVendaCliente(int cliente, const QString& origem);
