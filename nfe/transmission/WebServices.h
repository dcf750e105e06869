#pragma once

#include "nfe/transmission/webservices/NFeEnvEvento.h"
#include "nfe/transmission/webservices/NFeInutilizacao.h"
#include "nfe/transmission/webservices/NFeStatusServico.h"

class TVzNFe;

// The engine's service objects; callers reach every service through it and read its answer there.
class TWebServices {
public:
    explicit TWebServices(TVzNFe& vzNFe);

    TVzNFe& VzNFe() const { return FVzNFe; }
    TNFeStatusServico& StatusServico() { return FStatusServico; }
    TNFeInutilizacao& Inutilizacao() { return FInutilizacao; }
    TNFeEnvEvento& EnvEvento() { return FEnvEvento; }

    // Voids a range of numbers; a refusal raises the authority's reason.
    void Inutiliza(const QString& aCNPJ, const QString& aJustificativa, int ano, int modelo, int serie,
                   int numeroInicial, int numeroFinal);

private:
    TVzNFe& FVzNFe;
    TNFeStatusServico FStatusServico;
    TNFeInutilizacao FInutilizacao;
    TNFeEnvEvento FEnvEvento;
};
