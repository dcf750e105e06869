#pragma once

// Registers the business screens with the side menu's commands.
void RegistrarTelasNegocio();
