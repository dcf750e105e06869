#pragma once

// Registers the boleto and booklet screens with the side menu's commands; the program calls it once at
// start.
void RegistrarTelasBoleto();
