#include "nfe/transmission/WebServices.h"

#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"

TWebServices::TWebServices(TVzNFe& vzNFe)
    : FVzNFe(vzNFe), FStatusServico(vzNFe), FEnviar(vzNFe, vzNFe.NotasFiscais()),
      FRetorno(vzNFe, vzNFe.NotasFiscais()), FRecibo(vzNFe, vzNFe.NotasFiscais()), FConsultaCadastro(vzNFe),
      FAdministrarCSCNFCe(vzNFe), FDistribuicaoDFe(vzNFe), FEnvioWebService(vzNFe) {}

bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado) {
    FEnviar.Clear();
    FRetorno.Clear();
    FEnviar.SetLote(ALote);
    FEnviar.Sincrono = ASincrono;
    FEnviar.Zipado = AZipado;
    // A synchronous batch the authority took for later processing is followed by its receipt, not failed.
    if (!FEnviar.Executar() && !(ASincrono && FEnviar.cStat == 103 && !FEnviar.Recibo().isEmpty()))
        FVzNFe.GerarException(FEnviar.Msg);
    if (ASincrono && (FEnviar.Recibo().isEmpty() || FEnviar.cStat != 103)) return true;
    FRetorno.SetRecibo(FEnviar.Recibo());
    if (!FRetorno.Executar()) FVzNFe.GerarException(FRetorno.Msg);
    return true;
}
