#pragma once

#include "business/sales/FrmGeraParcelas.h"

// "Gerar Faturas" of the NF-e issue screen: the sales instalment dialog for a concluded, numbered sale,
// whose instalments carry the invoice number and whose values may be typed, as long as they add up.
class TFrmGeraParcelaNFe : public TFrmGeraParcelas {
    Q_OBJECT
public:
    TFrmGeraParcelaNFe(int venda, int notaFiscal, Currency valorReceber, QWidget* parent = nullptr);
};
