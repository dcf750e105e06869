#include "RegistroTelas.h"

#include "FrmNotaFiscal.h"

#include "app/Telas.h"

void RegistrarTelasNFe() {
    RegistrarTela(QStringLiteral("TFrmNotaFiscal"), [](QWidget* dono) { return new TFrmNotaFiscal(dono); });
}
