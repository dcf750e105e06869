#include "nfe/document/NFeW.h"

void TNFeW::GerarIPI(int) {}
void TNFeW::GerarII(int) {}
void TNFeW::GerarPIS(int) {}
void TNFeW::GerarPISST(int) {}
void TNFeW::GerarCOFINS(int) {}
void TNFeW::GerarCOFINSST(int) {}
void TNFeW::GerarISSQN(int) {}
void TNFeW::GerarICMSUFDest(int) {}
void TNFeW::GerarImpostoDevol(int) {}
