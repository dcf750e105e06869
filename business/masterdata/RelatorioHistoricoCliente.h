#pragma once

#include "platform/report/Documento.h"

// "HISTÓRICO DE CLIENTE": the customer's header, its orders and receivables in the current company, the
// sums and the sentence of averages.
TDocumento RelatorioHistoricoCliente(int cliente);
