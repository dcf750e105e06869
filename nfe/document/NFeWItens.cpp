#include "nfe/document/NFeW.h"

void TNFeW::GerarDet() {}
void TNFeW::GerarProd(int) {}
void TNFeW::GerarNVE(int) {}
void TNFeW::GerarDI(int) {}
void TNFeW::GerarAdi(int, int) {}
void TNFeW::GerarDetExport(int) {}
void TNFeW::GerarRastro(int) {}
void TNFeW::GerarVeicProd(int) {}
void TNFeW::GerarMed(int) {}
void TNFeW::GerarArma(int) {}
void TNFeW::GerarComb(int) {}
void TNFeW::GerarCIDE(int) {}
void TNFeW::GerarEncerrante(int) {}
void TNFeW::GerarICMSComb(int) {}
void TNFeW::GerarICMSInter(int) {}
void TNFeW::GerarICMSCons(int) {}
bool TNFeW::ValidarCodigoANVISA(const QString&) {
    return true;
}
