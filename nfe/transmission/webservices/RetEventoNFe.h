#pragma once

#include "nfe/document/Leitor.h"
#include "nfe/document/Signature.h"
#include "nfe/transmission/webservices/InfEvento.h"

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TNFeLista<TRetInfEventoCollectionItem>;

// Reads the answer to an event batch (retEnvEvento), a single answer (retEvento) or a processed event
// (procEventoNFe: the signed event and its answer). Fill it once: a second reading appends answers.
class TRetEventoNFe {
public:
    TLeitor Leitor;
    int idLote = 0;
    QString versao;
    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEventoCollection retEvento;
    // Left to callers that keep the text of a processed event.
    QString XML;

    // True when an event or an answer group was read; a failure while reading gives false and keeps what
    // was read before it.
    bool LerXml();

private:
    void LerEvento();
    void LerResposta();
};
