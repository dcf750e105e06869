#include "nfe/transmission/WebServices.h"

#include "nfe/transmission/VzNFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Texto.h"

TWebServices::TWebServices(TVzNFe& vzNFe)
    : FVzNFe(vzNFe), FStatusServico(vzNFe), FConsulta(vzNFe), FInutilizacao(vzNFe), FConsultaCadastro(vzNFe),
      FEnvEvento(vzNFe), FAdministrarCSCNFCe(vzNFe), FDistribuicaoDFe(vzNFe) {}

void TWebServices::Inutiliza(const QString& aCNPJ, const QString& aJustificativa, int ano, int modelo,
                             int serie, int numeroInicial, int numeroFinal) {
    const QString cnpj = Texto::SomenteNumeros(aCNPJ);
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
