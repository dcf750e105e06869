#include "RegistroTelas.h"

#include "business/masterdata/FrmTabelaPreco.h"
#include "business/sales/FrmPedidoVenda.h"
#include "business/sales/FrmVendaExpressa.h"

#include "app/Telas.h"

void RegistrarTelasNegocio() {
    RegistrarTela(QStringLiteral("TFrmTabelaPreco"), [](QWidget* dono) { return new TFrmTabelaPreco(dono); });
    RegistrarTela(QStringLiteral("TFrmVendaExpressa"),
                  [](QWidget* dono) { return new TFrmVendaExpressa(dono); });
    RegistrarTela(QStringLiteral("TFrmPedidoVenda"), [](QWidget* dono) { return new TFrmPedidoVenda(dono); });
}
