/*
 * Registers the two NF-e screens by class name, each built by a factory under a parent widget, and
 * gives the messenger the status window's function.
 */
#include "RegistroTelas.h"

#include "FrmNotaFiscal.h"
#include "FrmNotaFiscalEmitidas.h"
#include "FrmStatusNFe.h"

#include "app/Telas.h"
#include "platform/ui/MensageiroQt.h"

void RegistrarTelasNFe() {
    RegistrarTela(QStringLiteral("TFrmNotaFiscal"), [](QWidget* dono) { return new TFrmNotaFiscal(dono); });
    RegistrarTela(QStringLiteral("TFrmNotaFiscalEmitidas"),
                  [](QWidget* dono) { return new TFrmNotaFiscalEmitidas(dono); });
    RegistrarJanelaStatusNFe(MostrarJanelaStatusNFe);
}
