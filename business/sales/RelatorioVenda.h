#pragma once

#include "platform/report/Documento.h"

// The printed express sale ("ROMANEIO DE VENDA") and sales order ("ORÇAMENTO") of the session's company:
// header fields, customer block, item lines and the summary with totals and signature lines.
TDocumento RelatorioVendaExpressa(int venda);
TDocumento RelatorioPedidoVenda(int pedido);
