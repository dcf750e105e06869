#pragma once

#include "nfe/transmission/webservices/AdministrarCSCNFCe.h"
#include "nfe/transmission/webservices/DistribuicaoDFe.h"
#include "nfe/transmission/webservices/NFeConsultaCadastro.h"
#include "nfe/transmission/webservices/NFeStatusServico.h"

class TVzNFe;

// The engine's service objects; callers reach every service through it and read its answer there.
class TWebServices {
public:
    explicit TWebServices(TVzNFe& vzNFe);

    TVzNFe& VzNFe() const { return FVzNFe; }
    TNFeStatusServico& StatusServico() { return FStatusServico; }
    TNFeConsultaCadastro& ConsultaCadastro() { return FConsultaCadastro; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return FDistribuicaoDFe; }

private:
    TVzNFe& FVzNFe;
    TNFeStatusServico FStatusServico;
    TNFeConsultaCadastro FConsultaCadastro;
    TAdministrarCSCNFCe FAdministrarCSCNFCe;
    TDistribuicaoDFe FDistribuicaoDFe;
};
