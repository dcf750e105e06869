#include "nfe/transmission/WebServices.h"

#include "nfe/transmission/VzNFe.h"

TWebServices::TWebServices(TVzNFe& vzNFe)
    : FVzNFe(vzNFe), FStatusServico(vzNFe), FConsultaCadastro(vzNFe), FAdministrarCSCNFCe(vzNFe),
      FDistribuicaoDFe(vzNFe) {}
