#pragma once

#include "platform/core/Currency.h"

#include <QString>

#include <memory>

// Fiscal values of a product's last purchase line, per unit where they are amounts.
struct TCompraItemFiscal {
    int ID = 0;
    QString CodFabricante;
    QString Descricao;
    Currency QTDE, PICMS, VICMS, PREDBCST, VBCST, PICMSST, VICMSST, PST, VBCSTRet, VICMSSTRet,
        VICMSSubstituto, PREDBCEfet, VBCEfet, PICMSEfet, VICMSEfet;
};

// The session company's last purchase line of the product (its code as text): a line that names it by code,
// or one with no product whose text is its manufacturer code. Null when the product, its manufacturer code or
// a purchase line for it is missing. A line of quantity zero gives its percentages and no per-unit values.
std::unique_ptr<TCompraItemFiscal> UltimaCompraFiscalProduto(const QString& produto);
