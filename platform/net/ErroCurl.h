#pragma once

#include <QString>

// What the libcurl clients share: starting the library once, and a transfer's failure in Portuguese.
namespace ErroCurl {

void GarantirIniciado();
// libcurl's code (CURLcode) as a user should read it, in Portuguese.
QString Descrever(int codigo);
// What went wrong in libcurl's own words (its error buffer, else its text for the code): for the log.
QString Detalhe(int codigo, const char* buffer);
// The failure's reason as the end of a sentence ("Não foi possível consultar o CEP: " + motivo): no
// connection, an untrusted service, or an unexpected answer.
QString Motivo(int codigo);

} // namespace ErroCurl
