#pragma once

// Registers the NF-e screens with the side menu's commands, and the NF-e status window with the
// messenger; the start-up calls it.
void RegistrarTelasNFe();
