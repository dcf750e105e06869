#pragma once

// Registers this library's screens with the side menu's commands; the program calls it once at start.
void RegistrarTelasNegocio();
