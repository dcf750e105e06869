#pragma once

// Registers the NF-e screens with the side menu's commands; the start-up calls it.
void RegistrarTelasNFe();
