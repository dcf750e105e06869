/*
 * Hooks the two boleto screens' class names to the factories that build them under a given parent
 * widget.
 */
#include "RegistroTelas.h"

#include "FrmBoletoBancario.h"
#include "FrmCarneImprimir.h"

#include "app/Telas.h"

void RegistrarTelasBoleto() {
    RegistrarTela(QStringLiteral("TFrmBoletoBancario"),
                  [](QWidget* dono) { return new TFrmBoletoBancario(dono); });
    RegistrarTela(QStringLiteral("TFrmCarneImprimir"),
                  [](QWidget* dono) { return new TFrmCarneImprimir(dono); });
}
