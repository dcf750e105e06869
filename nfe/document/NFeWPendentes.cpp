/*
 * Defines the remaining group writers of TNFeW (totals, transport, billing, payment, additional
 * info, export, purchase, cane, technical contact) with empty bodies. Calling any of them writes
 * nothing to the output.
 */
#include "nfe/document/NFeW.h"

// Groups still to be written; each body goes when its group's own file implements it.

void TNFeW::GerarTotal() {}
void TNFeW::GerarICMSTot() {}
void TNFeW::GerarISSQNtot() {}
void TNFeW::GerarRetTrib() {}
void TNFeW::GerarTransp() {}
void TNFeW::GerarTransporta() {}
void TNFeW::GerarRetTransp() {}
void TNFeW::GerarVeicTransp() {}
void TNFeW::GerarReboque() {}
void TNFeW::GerarVol() {}
// The volume-index argument is unnamed and ignored here.
void TNFeW::GerarLacres(int) {}
void TNFeW::GerarCobr() {}
void TNFeW::GerarFat() {}
void TNFeW::GerarDup() {}
void TNFeW::GerarPag() {}
void TNFeW::GerarInfAdic() {}
void TNFeW::GerarObsCont() {}
void TNFeW::GerarObsFisco() {}
void TNFeW::GerarProcRef() {}
void TNFeW::GerarExporta() {}
void TNFeW::GerarCompra() {}
void TNFeW::GerarCana() {}
void TNFeW::GerarForDia() {}
void TNFeW::GerarDeduc() {}
void TNFeW::GerarInfRespTec() {}
