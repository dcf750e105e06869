#include "RegistroTelas.h"

void RegistrarTelasNegocio() {}
