#pragma once

// Product lines of the NF-e document: the product group with its sub-groups and the tax groups. Quantities
// and values are Currency (four decimals); the unit prices carry ten decimals in the layout and are double.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFeLista.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

struct TNVECollectionItem {
    QString NVE;
    bool operator==(const TNVECollectionItem&) const = default;
};
using TNVECollection = TNFeLista<TNVECollectionItem>;

// An addition of an import declaration.
struct TAdiCollectionItem {
    int nAdicao = 0;
    int nSeqAdi = 0; // tag nSeqAdic
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;
    bool operator==(const TAdiCollectionItem&) const = default;
};
using TAdiCollection = TNFeLista<TAdiCollectionItem>;

// Import declaration (DI).
struct TDICollectionItem {
    QString nDi;   // tag nDI
    QDateTime dDi; // tag dDI
    QString xLocDesemb;
    QString UFDesemb;
    QDateTime dDesemb;
    TdfTipoViaTransp tpViaTransp = tvMaritima;
    Currency vAFRMM;
    TdfTipoIntermedio tpIntermedio = tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;
    bool operator==(const TDICollectionItem&) const = default;
};
using TDICollection = TNFeLista<TDICollectionItem>;

// Export details; nRE, chNFe and qExport form the layout's exportInd sub-group.
struct TdetExportCollectionItem {
    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;
    bool operator==(const TdetExportCollectionItem&) const = default;
};
using TdetExportCollection = TNFeLista<TdetExportCollectionItem>;

// Batch tracing.
struct TRastroCollectionItem {
    QString nLote;
    Currency qLote;
    QDateTime dFab;
    QDateTime dVal;
    QString cAgreg;
    bool operator==(const TRastroCollectionItem&) const = default;
};
using TRastroCollection = TNFeLista<TRastroCollectionItem>;

// New vehicle.
struct TveicProd {
    TdfTipoOperacao tpOP = toVendaConcessionaria; // tag tpOp
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin; // tag cilin
    QString pesoL;
    QString pesoB;
    QString nSerie;
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TdfCondicaoVeiculo condVeic = cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;

    // The printed fuel description of tpComb; an unknown code gives tpComb unchanged.
    QString CombDescricao() const;

    bool operator==(const TveicProd&) const = default;
};

// Medicine.
struct TmedCollectionItem {
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Currency qLote;
    QDateTime dFab;
    QDateTime dVal;
    Currency vPMC;
    bool operator==(const TmedCollectionItem&) const = default;
};
using TmedCollection = TNFeLista<TmedCollectionItem>;

// Weapon.
struct TarmaCollectionItem {
    TdfTipoArma tpArma = taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
    bool operator==(const TarmaCollectionItem&) const = default;
};
using TarmaCollection = TNFeLista<TarmaCollectionItem>;

struct TCIDE {
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
    bool operator==(const TCIDE&) const = default;
};

// Pump meter readings.
struct Tencerrante {
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
    bool operator==(const Tencerrante&) const = default;
};

// ICMS of the fuel (tag ICMSComb).
struct TICMSComb {
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
    bool operator==(const TICMSComb&) const = default;
};

struct TICMSInter {
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
    bool operator==(const TICMSInter&) const = default;
};

struct TICMSCons {
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;
    bool operator==(const TICMSCons&) const = default;
};

// Fuel.
struct TComb {
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons; // tag UFCons
    TCIDE CIDE;
    TICMSComb ICMS; // tag ICMSComb
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    bool operator==(const TComb&) const = default;
};

struct TProd {
    QString cProd;
    int nItem = 0; // the line number, from 1; the det element's nItem attribute
    QString cEAN;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    double vUnCom = 0;
    Currency vProd;
    QString cEANTrib;
    QString uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TdfIndicadorTotal IndTot = itSomaTotalNFe; // tag indTot
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    TdfIndEscala indEscala = ieNenhum; // no indicator until one is given
    QString CNPJFab;
    QString cBenef;
    bool operator==(const TProd&) const = default;
};

// One class for every ICMS situation group: CST, or CSOSN in the simplified regime, tells which. The
// partition and repass groups are the CST values cstPart10, cstPart90, cstRep41 and cstRep60.
struct TICMS {
    TdfOrigemMercadoria orig = oeNacional;
    TdfCSTIcms CST = cst00;
    TdfCSOSNIcms CSOSN = csosnVazio;
    TdfDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TdfDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TdfMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
    bool operator==(const TICMS&) const = default;
};

// ICMS due to the destination state.
struct TICMSUFDest {
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    bool operator==(const TICMSUFDest&) const = default;
};

struct TIPI {
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TdfCstIpi CST = ipi00;
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
    bool operator==(const TIPI&) const = default;
};

// Import tax.
struct TII {
    Currency vBc; // tag vBC
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
    bool operator==(const TII&) const = default;
};

struct TPIS {
    TdfCstPis CST = pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
    bool operator==(const TPIS&) const = default;
};

struct TPISST {
    Currency vBc;  // tag vBC
    Currency pPis; // tag pPIS
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    bool operator==(const TPISST&) const = default;
};

struct TCOFINS {
    TdfCstCofins CST = cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;
    bool operator==(const TCOFINS&) const = default;
};

struct TCOFINSST {
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    bool operator==(const TCOFINSST&) const = default;
};

struct TISSQN {
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TdfISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TdfindISSRet indISSRet = iirSim;
    Currency vISSRet;
    TdfindISS indISS = iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TdfindIncentivo indIncentivo = iiSim;
    bool operator==(const TISSQN&) const = default;
};

struct TImposto {
    Currency vTotTrib; // approximate total of the line's taxes
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    bool operator==(const TImposto&) const = default;
};

// One product line (det).
struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;    // impostoDevol
    Currency vIPIDevol; // IPI of impostoDevol
    QString infAdProd;
    bool operator==(const TDetCollectionItem&) const = default;
};
using TDetCollection = TNFeLista<TDetCollectionItem>;
