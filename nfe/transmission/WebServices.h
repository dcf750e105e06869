#pragma once

#include "nfe/transmission/webservices/AdministrarCSCNFCe.h"
#include "nfe/transmission/webservices/DistribuicaoDFe.h"
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/NFeConsultaCadastro.h"
#include "nfe/transmission/webservices/NFeEnvEvento.h"
#include "nfe/transmission/webservices/NFeEnvioWebService.h"
#include "nfe/transmission/webservices/NFeInutilizacao.h"
#include "nfe/transmission/webservices/NFeRecepcao.h"
#include "nfe/transmission/webservices/NFeRetRecepcao.h"
#include "nfe/transmission/webservices/NFeStatusServico.h"

class TVzNFe;

// The engine's service objects; callers reach every service through it and read its answer there.
class TWebServices {
public:
    explicit TWebServices(TVzNFe& vzNFe);

    TVzNFe& VzNFe() const { return FVzNFe; }
    TNFeStatusServico& StatusServico() { return FStatusServico; }
    TNFeRecepcao& Enviar() { return FEnviar; }
    TNFeRetRecepcao& Retorno() { return FRetorno; }
    TNFeRecibo& Recibo() { return FRecibo; }
    TNFeConsulta& Consulta() { return FConsulta; }
    TNFeInutilizacao& Inutilizacao() { return FInutilizacao; }
    TNFeConsultaCadastro& ConsultaCadastro() { return FConsultaCadastro; }
    TNFeEnvEvento& EnvEvento() { return FEnvEvento; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return FDistribuicaoDFe; }
    TNFeEnvioWebService& EnvioWebService() { return FEnvioWebService; }

    // Sends the loaded invoices as one batch and, for an asynchronous batch (or a synchronous one the
    // authority took as asynchronous), follows its receipt. A batch of one invoice is always synchronous.
    // A failed call raises.
    bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(int ALote, bool ASincrono = false, bool AZipado = false) {
        return Envia(QString::number(ALote), ASincrono, AZipado);
    }

    // Voids a range of numbers; a refusal raises the authority's reason.
    void Inutiliza(const QString& aCNPJ, const QString& aJustificativa, int ano, int modelo, int serie,
                   int numeroInicial, int numeroFinal);

private:
    TVzNFe& FVzNFe;
    TNFeStatusServico FStatusServico;
    TNFeRecepcao FEnviar;
    TNFeRetRecepcao FRetorno;
    TNFeRecibo FRecibo;
    TNFeConsulta FConsulta;
    TNFeInutilizacao FInutilizacao;
    TNFeConsultaCadastro FConsultaCadastro;
    TNFeEnvEvento FEnvEvento;
    TAdministrarCSCNFCe FAdministrarCSCNFCe;
    TDistribuicaoDFe FDistribuicaoDFe;
    TNFeEnvioWebService FEnvioWebService;
};
