#pragma once

#include "nfe/document/Gerador.h"
#include "nfe/document/Signature.h"
#include "nfe/transmission/webservices/InfEvento.h"
#include "platform/core/Excecoes.h"

class EventoException : public EVeloraErro {
public:
    using EVeloraErro::EVeloraErro;
};

// One event of a batch with its signature values and its answer.
struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    // The whole text the event was read from.
    QString XML;
};
using TInfEventoCollection = TNFeLista<TInfEventoCollectionItem>;

// A batch of events sent together (envEvento): its writer, the names of its request files and the
// readers of an event file and of the INI form of events.
class TEventoNFe {
public:
    TGerador Gerador;
    int idLote = 0;
    TInfEventoCollection Evento;
    // Layout version of the event messages.
    QString Versao;

    // Writes the batch into Gerador; true when no alert was raised (alerts accumulate over runs).
    bool GerarXML();
    QString ObterNomeArquivo(TdfTpEvento tpEvento) const;
    // Appends the event read from the file or text; the answer reader's result.
    bool LerXML(const QString& caminhoArquivo);
    bool LerXMLFromString(const QString& axml);
    // Replaces the events with those of the INI text (or of the INI file it names).
    bool LerFromIni(const QString& aIniString, bool cce);

private:
    void GerarEvento(TInfEventoCollectionItem& item);
    void GerarDetalhe(TInfEvento& evento);
    void GerarDestinatarioEPEC(const TDetEvento& det, const QString& chave);
};
