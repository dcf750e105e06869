/*
 * Keeps the print component's link to the boleto component mutual: each setter unlinks both former
 * partners, and destruction unlinks any linked boleto.
 */
#include "VzBoletoFC.h"

#include "VzBoleto.h"

TVzBoletoFC::~TVzBoletoFC() {
    SetVzBoleto(nullptr);
}

void TVzBoletoFC::SetVzBoleto(TVzBoleto* boleto) {
    if (boleto == FVzBoleto) return;
    TVzBoleto* antigo = FVzBoleto;
    FVzBoleto = nullptr;
    if (antigo && antigo->VzBoletoFC() == this) antigo->SetVzBoletoFC(nullptr);
    FVzBoleto = boleto;
    if (boleto && boleto->VzBoletoFC() != this) boleto->SetVzBoletoFC(this);
}
