#pragma once

// Identification and parties of the NF-e document. Member names are the layout's tags; CNPJCPF holds the
// CNPJ or the CPF tag and `modelo` the `mod` tag. Dates are unset while null.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFeLista.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

// Referenced model 1/1A invoice.
struct TRefNF {
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    bool operator==(const TRefNF&) const = default;
};

// Referenced rural producer invoice; its `mod` is kept as written.
struct TRefNFP {
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;
    int serie = 0;
    int nNF = 0;
    bool operator==(const TRefNFP&) const = default;
};

// Referenced fiscal-printer coupon.
struct TRefECF {
    TdfECFModRef modelo = ECFModRefVazio;
    QString nECF;
    QString nCOO;
    bool operator==(const TRefECF&) const = default;
};

struct TNFrefCollectionItem {
    QString refNFe;
    QString refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
    bool operator==(const TNFrefCollectionItem&) const = default;
};
using TNFrefCollection = TNFeLista<TNFrefCollectionItem>;

struct TIde {
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TdfIndicadorPagamento indPag = ipVista; // layouts before 4.00
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    QDateTime dEmi;    // dEmi, or dhEmi from 3.00 on
    QDateTime dSaiEnt; // dSaiEnt, or dhSaiEnt from 3.00 on
    QDateTime hSaiEnt; // layouts before 3.00
    TdfTipoNFe tpNF = tnEntrada;
    TdfDestinoOperacao idDest = doInterna;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TdfTipoImpressao tpImp = tiSemGeracao;
    TdfTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    TdfTipoAmbiente tpAmb = taProducao;
    TdfFinalidadeNFe finNFe = fnNormal;
    TdfConsumidorFinal indFinal = cfNao;
    TdfPresencaComprador indPres = pcNao;
    TdfProcessoEmissao procEmi = peAplicativoContribuinte;
    QString verProc;
    QDateTime dhCont;
    QString xJust;
    bool operator==(const TIde&) const = default;
};

// Address fields of the layout: the issuer's (enderEmit) and the addressee's (enderDest) address, and the
// address part of the pick-up and delivery places.
struct TEndereco {
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
    bool operator==(const TEndereco&) const = default;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit {
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    TdfCRT CRT = crtRegimeNormal;
    bool operator==(const TEmit&) const = default;
};

// Issue by a tax office.
struct TAvulsa {
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    QDateTime dEmi;
    Currency vDAR;
    QString repEmi;
    QDateTime dPag;
    bool operator==(const TAvulsa&) const = default;
};

struct TDest {
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    TdfindIEDest indIEDest = inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email;
    bool operator==(const TDest&) const = default;
};

// Pick-up (retirada) and delivery (entrega) places: a party with the address fields inline.
struct TRetirada : TEndereco {
    QString CNPJCPF;
    QString xNome;
    QString Email;
    QString IE;
    bool operator==(const TRetirada&) const = default;
};
using TEntrega = TRetirada;

// A person authorised to download the XML.
struct TautXMLCollectionItem {
    QString CNPJCPF;
    bool operator==(const TautXMLCollectionItem&) const = default;
};
using TautXMLCollection = TNFeLista<TautXMLCollectionItem>;
