#pragma once

// The groups after the product lines: totals, transport, billing, payment, additional information, export,
// purchase, sugar cane, the consumer-invoice supplement and the technical contact.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFeLista.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

struct TICMSTot {
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
    bool operator==(const TICMSTot&) const = default;
};

struct TISSQNtot {
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    QDateTime dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    TdfRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
    bool operator==(const TISSQNtot&) const = default;
};

// Retained taxes.
struct TretTrib {
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
    bool operator==(const TretTrib&) const = default;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    bool operator==(const TTotal&) const = default;
};

// Carrier.
struct TTransporta {
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;
    bool operator==(const TTransporta&) const = default;
};

// ICMS retained on the freight.
struct TretTransp {
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    int cMunFG = 0;
    bool operator==(const TretTransp&) const = default;
};

// Vehicle (veicTransp) and trailer (reboque).
struct TveicTransp {
    QString placa;
    QString UF;
    QString RNTC;
    bool operator==(const TveicTransp&) const = default;
};
using TreboqueCollectionItem = TveicTransp;
using TreboqueCollection = TNFeLista<TreboqueCollectionItem>;

// Seal of a volume.
struct TLacresCollectionItem {
    QString nLacre;
    bool operator==(const TLacresCollectionItem&) const = default;
};
using TLacresCollection = TNFeLista<TLacresCollectionItem>;

struct TVolCollectionItem {
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres; // tag lacres
    bool operator==(const TVolCollectionItem&) const = default;
};
using TVolCollection = TNFeLista<TVolCollectionItem>;

struct TTransp {
    TdfModalidadeFrete modFrete = mfContaEmitente;
    TTransporta Transporta; // tag transporta
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;         // tag vol
    TreboqueCollection Reboque; // tag reboque
    QString vagao;
    QString balsa;
    bool operator==(const TTransp&) const = default;
};

// Invoice of the billing.
struct TFat {
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
    bool operator==(const TFat&) const = default;
};

// Instalment.
struct TDupCollectionItem {
    QString nDup;
    QDateTime dVenc;
    Currency vDup;
    bool operator==(const TDupCollectionItem&) const = default;
};
using TDupCollection = TNFeLista<TDupCollectionItem>;

struct TCobr {
    TFat Fat;           // tag fat
    TDupCollection Dup; // tag dup
    bool operator==(const TCobr&) const = default;
};

// A payment: detPag from layout 4.00 on, pag in 3.10. tpIntegra, CNPJ, tBand and cAut form the card group.
struct TpagCollectionItem {
    TdfIndicadorPagamento indPag = ipNenhum; // no indicator until one is given
    TdfFormaPagamento tPag = fpDinheiro;
    QString xPag; // description of the means, asked for a payment 99 (other) from layout 4.00 on
    Currency vPag;
    TtpIntegra tpIntegra = tiNaoInformado;
    QString CNPJ;
    TdfBandeiraCartao tBand = bcVisa;
    QString cAut;
    bool operator==(const TpagCollectionItem&) const = default;
};

// The payments, and the change given, which belongs to the list itself.
class TpagCollection : public TNFeLista<TpagCollectionItem> {
public:
    Currency vTroco;

    // Copies the change and the items.
    void Assign(const TpagCollection& Source) { *this = Source; }

    bool operator==(const TpagCollection&) const = default;
};

// Observation of the taxpayer (obsCont) or of the tax office (obsFisco).
struct TobsContCollectionItem {
    QString xCampo; // the element's xCampo attribute
    QString xTexto;
    bool operator==(const TobsContCollectionItem&) const = default;
};
using TobsContCollection = TNFeLista<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TobsContCollectionItem;
using TobsFiscoCollection = TNFeLista<TobsFiscoCollectionItem>;

// Referenced process.
struct TprocRefCollectionItem {
    QString nProc;
    TdfIndicadorProcesso indProc = ipSEFAZ;
    bool operator==(const TprocRefCollectionItem&) const = default;
};
using TprocRefCollection = TNFeLista<TprocRefCollectionItem>;

struct TInfAdic {
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
    bool operator==(const TInfAdic&) const = default;
};

struct TExporta {
    QString UFembarq; // tag UFEmbarq
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
    bool operator==(const TExporta&) const = default;
};

struct TCompra {
    QString xNEmp;
    QString xPed;
    QString xCont;
    bool operator==(const TCompra&) const = default;
};

// Daily supply of sugar cane; the layout gives the quantity ten decimals.
struct TForDiaCollectionItem {
    int dia = 0; // the element's dia attribute
    double qtde = 0;
    bool operator==(const TForDiaCollectionItem&) const = default;
};
using TForDiaCollection = TNFeLista<TForDiaCollectionItem>;

struct TDeducCollectionItem {
    QString xDed;
    Currency vDed;
    bool operator==(const TDeducCollectionItem&) const = default;
};
using TDeducCollection = TNFeLista<TDeducCollectionItem>;

// Sugar cane.
struct TCana {
    QString safra;
    QString ref;
    TForDiaCollection fordia; // tag forDia
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
    bool operator==(const TCana&) const = default;
};

// Supplement of the consumer invoice (NFC-e).
struct TinfNFeSupl {
    QString qrCode; // without its character-data markers
    QString urlChave;
    bool operator==(const TinfNFeSupl&) const = default;
};

// Technical contact.
struct TinfRespTec {
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    int idCSRT = 0;
    QString hashCSRT;
    bool operator==(const TinfRespTec&) const = default;
};
