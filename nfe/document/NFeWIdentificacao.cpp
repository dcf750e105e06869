#include "nfe/document/NFeW.h"

void TNFeW::GerarIde() {}
void TNFeW::GerarNFref() {}
void TNFeW::GerarRefNFe(int) {}
void TNFeW::GerarRefNF(int) {}
void TNFeW::GerarRefNFP(int) {}
void TNFeW::GerarRefCTe(int) {}
void TNFeW::GerarRefECF(int) {}
