#include "RegistroTelas.h"

#include "FrmNotaFiscal.h"
#include "FrmNotaFiscalEmitidas.h"

#include "app/Telas.h"

void RegistrarTelasNFe() {
    RegistrarTela(QStringLiteral("TFrmNotaFiscal"), [](QWidget* dono) { return new TFrmNotaFiscal(dono); });
    RegistrarTela(QStringLiteral("TFrmNotaFiscalEmitidas"),
                  [](QWidget* dono) { return new TFrmNotaFiscalEmitidas(dono); });
}
