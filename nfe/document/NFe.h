#pragma once

// One NF-e in memory: every group exists from construction, lists start empty, and copying a document
// copies every item, so two documents never share anything.

#include "nfe/document/NFeIdentificacao.h"
#include "nfe/document/NFeItens.h"
#include "nfe/document/NFeTotais.h"

#include <QByteArray>
#include <QString>

// The infNFe element's attributes. An unset version reads as 2.00, the oldest layout the reader knows.
class TInfNFe {
public:
    QString ID; // "NFe" and the 44-digit access key

    TInfNFe() = default;
    TInfNFe(const TInfNFe& Source) { Assign(Source); }
    TInfNFe& operator=(const TInfNFe& Source) {
        Assign(Source);
        return *this;
    }

    // A copy stores the version as read, so a source without one gives a copy with 2.
    void Assign(const TInfNFe& Source) {
        ID = Source.ID;
        FVersao = Source.GetVersao();
    }

    double GetVersao() const { return FVersao > 0 ? FVersao : 2.0; }
    void SetVersao(double Versao) { FVersao = Versao; }
    // The attribute ready to be written, as versao="4.00".
    QString GetVersaoStr() const;

    bool operator==(const TInfNFe& Outro) const { return ID == Outro.ID && GetVersao() == Outro.GetVersao(); }

private:
    double FVersao = 0;
};

class TNFe {
public:
    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TinfRespTec infRespTec;

    TNFe();
    TNFe(const TNFe& Source);
    TNFe& operator=(const TNFe& Source);
    TNFe(TNFe&&) = default;
    TNFe& operator=(TNFe&&) = default;
    ~TNFe() = default;

    // Makes this document an independent copy of Source, group by group.
    void Assign(const TNFe& Source);

    // Fills this document from an NF-e XML text (plain NFe or nfeProc) as a file holds it: UTF-8, UTF-16
    // with its byte-order mark, else Windows-1252. Whatever the reading raises reaches the caller, and
    // the document then keeps what was read before the failure.
    void SetXMLString(const QByteArray& AValue);

    // Field by field, the lists item by item.
    bool operator==(const TNFe& Outro) const;
};
