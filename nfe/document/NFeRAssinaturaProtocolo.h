#pragma once

// The signature values and the authorisation protocol of an NF-e being read. The two routines below are
// the only place that reads them; they fill any target with the fields of the document's signature and
// protocol groups, so that once TNFe carries `signature` and `procNFe` the reader hands those instead of
// its own two holders (TNFeR::LerAssinaturaEProtocolo).

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Leitor.h"

#include <QDateTime>
#include <QString>

// What the reader keeps of the Signature element until the document holds it.
struct TNFeRSignature {
    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;
    bool operator==(const TNFeRSignature&) const = default;
};

// What the reader keeps of the protNFe element until the document holds it.
struct TNFeRProcNFe {
    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    bool operator==(const TNFeRProcNFe&) const = default;
};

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

// The protocol of an nfeProc; a text without protNFe leaves the target as it was.
template <typename TProtocolo> void LerProtNFe(TLeitor& Leitor, TProtocolo& procNFe) {
    if (Leitor.rExtrai(1, QStringLiteral("protNFe")).isEmpty()) return;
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
}
