#pragma once

// Registers the business screens with the core's side menu; called once by the program at start.
void RegistrarTelasNegocio();
