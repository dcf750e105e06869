#pragma once

#include "nfe/transmission/webservices/NFeWebService.h"
#include "nfe/transmission/webservices/RetEventoNFe.h"

#include <memory>

class TEventoNFe;

// Sends the engine's event batch to the event reception service: every event signed on its own, the
// message and each event's detail checked against their schemas, each answer handed to its event by
// the access key and every registered event kept as procEventoNFe.
class TNFeEnvEvento : public TNFeWebService {
public:
    explicit TNFeEnvEvento(TVzNFe& owner);

    int idLote = 0;

    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    TdfTipoAmbiente TpAmb() const { return FTpAmb; }
    TRetEventoNFe& EventoRetorno() const { return *FEventoRetorno; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeEnvEvento"); }
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    TEventoNFe& Lote() const;
    void MontarProcEvento(int i, int j);

    int FcStat = 0;
    QString FxMotivo;
    TdfTipoAmbiente FTpAmb = taHomologacao;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};
