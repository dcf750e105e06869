#pragma once

// Registers the application core's own screens with the side menu's commands; the start-up calls it.
void RegistrarTelasNucleo();
