#include "nfe/document/NFeW.h"

void TNFeW::GerarEmit() {}
void TNFeW::GerarEnderEmit() {}
void TNFeW::GerarAvulsa() {}
void TNFeW::GerarDest() {}
QString TNFeW::GerarEnderDest() {
    return {};
}
void TNFeW::GerarRetirada() {}
void TNFeW::GerarEntrega() {}
void TNFeW::GerarAutXML() {}
TNFeW::TMunicipio TNFeW::ResolverMunicipioUF(int, const QString&, const QString&, int) const {
    return {};
}
