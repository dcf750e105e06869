#include "RegistroTelas.h"

#include "business/masterdata/FrmTabelaPreco.h"

#include "app/Telas.h"

void RegistrarTelasNegocio() {
    RegistrarTela(QStringLiteral("TFrmTabelaPreco"), [](QWidget* dono) { return new TFrmTabelaPreco(dono); });
}
