/*
 * Passes the sale, amount to receive and invoice number to the sales instalment dialog, with its
 * final flag set to true.
 */
#include "FrmGeraParcelaNFe.h"

TFrmGeraParcelaNFe::TFrmGeraParcelaNFe(int venda, int notaFiscal, Currency valorReceber, QWidget* parent)
    : TFrmGeraParcelas(venda, valorReceber, parent, notaFiscal, true) {
    setObjectName(QStringLiteral("FrmGeraParcelaNFe"));
}
