#pragma once

#include "platform/report/Documento.h"

// The printed price table: its name and the company in the header, its items in reference order, two
// to a line, and the software house in the footer.
TDocumento RelatorioTabelaPreco(int tabela);
