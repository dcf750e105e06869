#pragma once

// The signature values and the authorisation protocol of an NF-e being read: the only place that reads
// them into the document's signature and protocol groups.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Leitor.h"

#include <QDateTime>
#include <QString>

// A date or time field of the document: null when the element is absent or empty, never 30/12/1899.
inline QDateTime NFeRDataHora(const TValorCampo& valor) {
    return valor.Tipo() == TValorCampo::TTipo::DataHora ? valor.AsDateTime() : QDateTime();
}

// The first Reference URI, DigestValue, SignatureValue and X509Certificate of the whole text; empty
// values when the text is not signed.
template <typename TAssinatura> void LerSignature(TLeitor& Leitor, TAssinatura& signature) {
    Leitor.SetGrupo(Leitor.Arquivo());
    signature.URI = Leitor.rAtributo(QStringLiteral("Reference URI=")).AsString();
    signature.DigestValue = Leitor.rCampo(tcStr, QStringLiteral("DigestValue")).AsString();
    signature.SignatureValue = Leitor.rCampo(tcStr, QStringLiteral("SignatureValue")).AsString();
    signature.X509Certificate = Leitor.rCampo(tcStr, QStringLiteral("X509Certificate")).AsString();
}

// The protocol of an nfeProc, with the event answers that follow it; a text without protNFe leaves the
// target as it was.
template <typename TProtocolo> void LerProtNFe(TLeitor& Leitor, TProtocolo& procNFe) {
    if (!Leitor.Localizar(1, QStringLiteral("protNFe"))) return;
    // The fields are infProt's: what else protNFe holds (its signature) is not read as them.
    if (Leitor.Localizar(2, QStringLiteral("infProt"))) {
        bool ok = false;
        procNFe.tpAmb = StrToTipoAmbiente(ok, Leitor.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
        procNFe.verAplic = Leitor.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        procNFe.chNFe = Leitor.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
        procNFe.dhRecbto = NFeRDataHora(Leitor.rCampo(tcDatHor, QStringLiteral("dhRecbto")));
        procNFe.nProt = Leitor.rCampo(tcStr, QStringLiteral("nProt")).AsString();
        procNFe.digVal = Leitor.rCampo(tcStr, QStringLiteral("digVal")).AsString();
        procNFe.cStat = Leitor.rCampo(tcInt, QStringLiteral("cStat")).AsInteger();
        procNFe.xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        procNFe.cMsg = Leitor.rCampo(tcInt, QStringLiteral("cMsg")).AsInteger();
        procNFe.xMsg = Leitor.rCampo(tcStr, QStringLiteral("xMsg")).AsString();
        procNFe.Id = Leitor.rAtributo(QStringLiteral("Id"), QStringLiteral("infProt")).AsString();
    }
    // An event answer that follows the protocol (a cancellation) belongs to the same invoice.
    QString eventos;
    for (int item = 1;; ++item) {
        const QString evento = Leitor.rExtrai(1, QStringLiteral("retEvento"), {}, item);
        if (evento.isEmpty()) break;
        eventos += evento;
    }
    procNFe.XML_retEvento = eventos;
}
