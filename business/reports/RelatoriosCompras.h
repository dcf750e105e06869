#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The purchases report's choices; an empty supplier means every one ("Todos os Fornecedores").
struct TFiltroCompras {
    QDate DataIni, DataFim;
    QString Fornecedor;
};

// "Compras por Fornecedor": the items of the session company's purchases of the period.
std::unique_ptr<TRelatorioListagem> CriarRelatorioCompras(const TFiltroCompras& filtro);
// "COMPRAS - ESPELHO DE NOTA": the items of one purchase, with its supplier, dates and invoice.
std::unique_ptr<TRelatorioListagem> CriarEspelhoCompra(int compra);
