#pragma once

#include <QString>

// What the libcurl clients share: starting the library once, and a transfer's failure in Portuguese.
namespace ErroCurl {

void GarantirIniciado();
// libcurl's code (CURLcode) as a user should read it; the detail of curl's error buffer in brackets.
QString Descrever(int codigo, const char* detalhe);

} // namespace ErroCurl
