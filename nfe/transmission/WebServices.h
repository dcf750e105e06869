#pragma once

#include "nfe/transmission/webservices/AdministrarCSCNFCe.h"
#include "nfe/transmission/webservices/DistribuicaoDFe.h"
#include "nfe/transmission/webservices/NFeConsultaCadastro.h"
#include "nfe/transmission/webservices/NFeEnvioWebService.h"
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
    TNFeConsultaCadastro& ConsultaCadastro() { return FConsultaCadastro; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return FDistribuicaoDFe; }
    TNFeEnvioWebService& EnvioWebService() { return FEnvioWebService; }

    // Sends the loaded invoices as one batch and, for an asynchronous batch (or a synchronous one the
    // authority took as asynchronous), follows its receipt. A failed call raises.
    bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(int ALote, bool ASincrono = false, bool AZipado = false) {
        return Envia(QString::number(ALote), ASincrono, AZipado);
    }

private:
    TVzNFe& FVzNFe;
    TNFeStatusServico FStatusServico;
    TNFeRecepcao FEnviar;
    TNFeRetRecepcao FRetorno;
    TNFeRecibo FRecibo;
    TNFeConsultaCadastro FConsultaCadastro;
    TAdministrarCSCNFCe FAdministrarCSCNFCe;
    TDistribuicaoDFe FDistribuicaoDFe;
    TNFeEnvioWebService FEnvioWebService;
};
