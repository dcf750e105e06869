#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Gerador.h"

#include <QDateTime>
#include <QString>

// The tax authority's protocol of an authorised invoice, and the builder of the authorised-invoice
// envelope nfeProc: the signed NFe element followed by its protNFe element.
class TProcNFe {
public:
    const TGerador& Gerador() const { return FGerador; }
    TGerador& Gerador() { return FGerador; }

    // Files read when XML_NFe and XML_prot are both empty.
    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;

    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    // Layout version written in the versao attributes ("4.00").
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    // The Id attribute of infProt, as read from an nfeProc ("ID135180555849149").
    QString Id;
    // The event answers (retEvento, such as a cancellation) that followed the protocol in the nfeProc
    // read, as their text: written back after the protocol.
    QString XML_retEvento;
    // The signed NF-e text and the complete protNFe element.
    QString XML_NFe;
    QString XML_prot;

    // The protocol's values as read from an nfeProc.
    bool operator==(const TProcNFe& outro) const {
        return tpAmb == outro.tpAmb && verAplic == outro.verAplic && chNFe == outro.chNFe &&
               dhRecbto == outro.dhRecbto && nProt == outro.nProt && digVal == outro.digVal &&
               cStat == outro.cStat && xMotivo == outro.xMotivo && cMsg == outro.cMsg && xMsg == outro.xMsg &&
               Id == outro.Id && XML_retEvento == outro.XML_retEvento;
    }
    // Copies everything but the generator.
    void Assign(const TProcNFe& origem);
    // Writes the envelope into Gerador().ArquivoFormatoXML(); true when no alert was raised. Nothing is
    // written when either text is missing. A file that exists but cannot be read raises EVeloraErro.
    bool GerarXML();

private:
    void CarregarDosArquivos();
    QString ProtocoloDasPropriedades() const;

    TGerador FGerador;
};
