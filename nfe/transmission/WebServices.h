#pragma once

#include "nfe/transmission/webservices/NFeStatusServico.h"

class TVzNFe;

// The engine's service objects; callers reach every service through it and read its answer there.
class TWebServices {
public:
    explicit TWebServices(TVzNFe& vzNFe);

    TVzNFe& VzNFe() const { return FVzNFe; }
    TNFeStatusServico& StatusServico() { return FStatusServico; }

private:
    TVzNFe& FVzNFe;
    TNFeStatusServico FStatusServico;
};
