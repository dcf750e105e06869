#pragma once

#include "business/sales/FrmGeraParcelas.h"

// "Gerar Faturas" of the NF-e issue screen: the sales instalment dialog for a concluded, numbered sale,
// whose instalments carry the invoice number.
class TFrmGeraParcelaNFe : public TFrmGeraParcelas {
    Q_OBJECT
public:
    TFrmGeraParcelaNFe(int venda, int notaFiscal, Currency valorReceber, QWidget* parent = nullptr);
};
