#include "nfe/transmission/WebServices.h"

#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

TWebServices::TWebServices(TVzNFe& vzNFe)
    : FVzNFe(vzNFe), FStatusServico(vzNFe), FEnviar(vzNFe, vzNFe.NotasFiscais()),
      FRetorno(vzNFe, vzNFe.NotasFiscais()), FRecibo(vzNFe, vzNFe.NotasFiscais()), FConsulta(vzNFe),
      FInutilizacao(vzNFe), FConsultaCadastro(vzNFe), FEnvEvento(vzNFe), FAdministrarCSCNFCe(vzNFe),
      FDistribuicaoDFe(vzNFe), FEnvioWebService(vzNFe) {}

bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado) {
    FEnviar.Clear();
    FRetorno.Clear();
    // The authority refuses a batch of one invoice that asks for an asynchronous answer (452): such a
    // batch asks for its answer at once, whatever the caller chose. A batch of several keeps the choice.
    const bool sincrono = ASincrono || FVzNFe.NotasFiscais().Count() == 1;
    FEnviar.SetLote(ALote);
    FEnviar.Sincrono = sincrono;
    FEnviar.Zipado = AZipado;
    // A synchronous batch the authority took for later processing is followed by its receipt, not failed.
    if (!FEnviar.Executar() && !(sincrono && FEnviar.cStat == 103 && !FEnviar.Recibo().isEmpty()))
        FVzNFe.GerarException(FEnviar.Msg);
    if (sincrono && (FEnviar.Recibo().isEmpty() || FEnviar.cStat != 103)) return true;
    FRetorno.SetRecibo(FEnviar.Recibo());
    if (!FRetorno.Executar()) FVzNFe.GerarException(FRetorno.Msg);
    return true;
}

void TWebServices::Inutiliza(const QString& aCNPJ, const QString& aJustificativa, int ano, int modelo,
                             int serie, int numeroInicial, int numeroFinal) {
    const QString cnpj = Validador::DocumentoLimpo(aCNPJ);
    if (!ValidarCNPJouCPF(cnpj))
        throw EVzNFeException(QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(", inválido."));
    FInutilizacao.CNPJ = cnpj;
    FInutilizacao.Modelo = modelo;
    FInutilizacao.Serie = serie;
    FInutilizacao.Ano = ano;
    FInutilizacao.NumeroInicial = numeroInicial;
    FInutilizacao.NumeroFinal = numeroFinal;
    FInutilizacao.SetJustificativa(aJustificativa);
    if (!FInutilizacao.Executar()) FVzNFe.GerarException(FInutilizacao.Msg);
}
