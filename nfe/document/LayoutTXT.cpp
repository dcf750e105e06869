/*
 * Builds the TXT layout text for one NF-e layout version. Two tables list, per record, the group
 * code that opens it, the record name and its fields. MontarLayoutTXT picks the table and each
 * record's field list for the version, formats every record as a row "<code> padding NAME|FIELD"
 * with the 0xA8 mark after each field, and upper-cases the whole text. LinhasLayoutTXT splits that
 * text into trimmed rows, the form TGerador's LayoutArquivoTXT takes. Rows sharing a code keep
 * their table order, which is the order AbrirRegistrosTXT copies them in when that group opens.
 */
#include "nfe/document/LayoutTXT.h"

namespace {

// Entries sharing a Grupo become rows opened together. For example "C01" opens C, C02 and C02a,
// and gtCampo puts CNPJ into C02 and CPF into C02a because each row holds only its own
// placeholders.
struct TRegistroTXT {
    // Compared upper-cased, so the letter case written here has no effect on matching.
    const char* Grupo;    // id the writer gives wGrupo for the group that opens the record
    // Written here with its final letter in the case the output needs; gtAjustarRegistros lowers
    // that letter again after the whole layout is upper-cased.
    const char* Registro; // record name
    // An empty list gives a record with no field places, which gtAjustarRegistros always keeps
    // once its group is opened.
    const char* Campos;   // field names of layout 4.00, separated by "|"
    // Layout 3.10: nullptr when the record has the same fields, Ausente310 when it did not exist yet.
    const char* Campos310 = nullptr;
};

// MontarLayoutTXT compares the pointer, so an entry is left out by naming this constant.
constexpr const char* Ausente310 = "-";

// The records of layouts 3.10 and 4.00 in layout order; the header and version rows are built apart.
// Each record is opened by the group code the writer gives the XML group its fields are written in
// (the pick-up of a reference, the authorised readers and the fuel groups included), so that every
// field lands in its record.
constexpr TRegistroTXT Registros[] = {
    {"B01", "B",
     "cUF|cNF|NatOp|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|tpAmb|finNFe|indFinal|"
     "indPres|procEmi|verProc|dhCont|xJust",
     "cUF|cNF|NatOp|indPag|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|tpAmb|finNFe|"
     "indFinal|indPres|procEmi|verProc|dhCont|xJust"},
    {"B12a", "BA02", "refNFe"},
    {"B14", "BA03", "cUF|AAMM|CNPJ|mod|serie|nNF"},
    {"B20a", "BA10", "cUF|AAMM|IE|mod|serie|nNF"},
    {"B20a", "BA13", "CNPJ"},
    {"B20a", "BA14", "CPF"},
    {"B20j", "BA20", "mod|nECF|nCOO"},
    {"C01", "C", "xNome|xFant|IE|IEST|IM|CNAE|CRT"},
    {"C01", "C02", "CNPJ"},
    {"C01", "C02a", "CPF"},
    {"C05", "C05", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
    {"D01", "D", "CNPJ|xOrgao|matr|xAgente|fone|UF|nDAR|dEmi|vDAR|repEmi|dPag"},
    {"E01", "E", "xNome|indIEDest|IE|ISUF|IM|email"},
    {"E01", "E02", "CNPJ"},
    {"E01", "E03", "CPF"},
    {"E01", "E03a", "idEstrangeiro"},
    {"E05", "E05", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
    {"F01", "F", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone|email|IE",
     "xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {"F01", "F02", "CNPJ"},
    {"F01", "F02a", "CPF"},
    {"F01", "F02b", "xNome", Ausente310},
    {"G01", "G", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone|email|IE",
     "xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {"G01", "G02", "CNPJ"},
    {"G01", "G02a", "CPF"},
    {"G01", "G02b", "xNome", Ausente310},
    {"G50", "GA02", "CNPJ"},
    {"G50", "GA03", "CPF"},
    {"H01", "H", "nItem|infAdProd"},
    {"I01", "I",
     "cProd|cEAN|xProd|NCM|EXTIPI|CFOP|uCom|qCom|vUnCom|vProd|cEANTrib|uTrib|qTrib|vUnTrib|vFrete|vSeg|vDesc|"
     "vOutro|indTot|xPed|nItemPed|nFCI"},
    {"I05A", "I05a", "NVE"},
    {"I05c", "I05c", "CEST|indEscala|CNPJFab|cBenef", "CEST"},
    {"I18", "I18",
     "nDI|dDI|xLocDesemb|UFDesemb|dDesemb|tpViaTransp|vAFRMM|tpIntermedio|CNPJ|UFTerceiro|cExportador"},
    {"I25", "I25", "nAdicao|nSeqAdic|cFabricante|vDescDI|nDraw"},
    {"I50", "I50", "nDraw"},
    {"I52", "I52", "nRE|chNFe|qExport"},
    {"I80", "I80", "nLote|qLote|dFab|dVal|cAgreg", Ausente310},
    {"J01", "JA",
     "tpOp|chassi|cCor|xCor|pot|cilin|pesoL|pesoB|nSerie|tpComb|nMotor|CMT|dist|anoMod|anoFab|tpPint|tpVeic|"
     "espVeic|VIN|condVeic|cMod|cCorDENATRAN|lota|tpRest"},
    {"K01", "K", "cProdANVISA|xMotivoIsencao|vPMC", "nLote|qLote|dFab|dVal|vPMC"},
    {"L01", "L", "tpArma|nSerie|nCano|descr"},
    {"L01", "LA", "cProdANP|descANP|pGLP|pGNn|pGNi|vPart|CODIF|qTemp|UFCons",
     "cProdANP|pMixGN|CODIF|qTemp|UFCons"},
    {"L105", "LA07", "qBCProd|vAliqProd|vCIDE"},
    {"LA11", "LA11", "nBico|nBomba|nTanque|vEncIni|vEncFin", Ausente310},
    {"L109", "LB", "nRECOPI"},
    {"M01", "M", "vTotTrib"},
    {"N01", "N", ""},
    {"N02", "N02", "Orig|CST|ModBC|VBC|PICMS|VICMS|pFCP|vFCP", "orig|CST|modBC|vBC|pICMS|vICMS"},
    {"N03", "N03",
     "orig|CST|modBC|vBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|"
     "pFCPST|vFCPST",
     "orig|CST|modBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N04", "N04", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|vICMSDeson|motDesICMS",
     "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|vICMSDeson|motDesICMS"},
    {"N05", "N05",
     "orig|CST|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|vICMSDeson|motDesICMS",
     "orig|CST|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vICMSDeson|motDesICMS"},
    {"N06", "N06", "orig|CST|vICMSDeson|motDesICMS"},
    {"N07", "N07", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMSOp|pDif|vICMSDif|vICMS|vBCFCP|pFCP|vFCP",
     "orig|CST|modBC|pRedBC|vBC|pICMS|vICMSOp|pDif|vICMSDif|vICMS"},
    {"N08", "N08",
     "orig|CST|vBCSTRet|pST|vICMSSubstituto|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|vFCPSTRet|pRedBCEfet|vBCEfet|"
     "pICMSEfet|vICMSEfet",
     "orig|CST|vBCSTRet|vICMSSTRet"},
    {"N09", "N09",
     "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|"
     "vBCFCPST|pFCPST|vFCPST|vICMSDeson|motDesICMS",
     "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vICMSDeson|"
     "motDesICMS"},
    {"N10", "N10",
     "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|"
     "vBCFCPST|pFCPST|vFCPST|vICMSDeson|motDesICMS",
     "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vICMSDeson|"
     "motDesICMS"},
    {"N10a", "N10a",
     "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|"
     "vFCPST|pBCOp|UFST",
     "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pBCOp|UFST"},
    {"N10b", "N10b",
     "orig|CST|vBCSTRet|pST|vICMSSubstituto|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|vFCPSTRet|vBCSTDest|vICMSSTDest|"
     "pRedBCEfet|vBCEfet|pICMSEfet|vICMSEfet",
     "orig|CST|vBCSTRet|vICMSSTRet|vBCSTDest|vICMSSTDest"},
    {"N10c", "N10c", "orig|CSOSN|pCredSN|vCredICMSSN"},
    {"N10d", "N10d", "orig|CSOSN"},
    {"N10e", "N10e",
     "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|pCredSN|vCredICMSSN",
     "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN"},
    {"N10f", "N10f", "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST",
     "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N10g", "N10g",
     "orig|CSOSN|vBCSTRet|pST|vICMSSubstituto|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|vFCPSTRet|pRedBCEfet|vBCEfet|"
     "pICMSEfet|vICMSEfet",
     "orig|CSOSN|vBCSTRet|vICMSSTRet"},
    {"N10h", "N10h",
     "orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|"
     "vFCPST|pCredSN|vCredICMSSN",
     "orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|"
     "vCredICMSSN"},
    {"NA01", "NA",
     "vBCUFDest|vBCFCPUFDest|pFCPUFDest|pICMSUFDest|pICMSInter|pICMSInterPart|vFCPUFDest|vICMSUFDest|"
     "vICMSUFRemet",
     "vBCUFDest|pFCPUFDest|pICMSUFDest|pICMSInter|pICMSInterPart|vFCPUFDest|vICMSUFDest|vICMSUFRemet"},
    {"O01", "O", "CNPJProd|cSelo|qSelo|cEnq", "clEnq|CNPJProd|cSelo|qSelo|cEnq"},
    {"O07", "O07", "CST|vIPI"},
    {"O07", "O10", "vBC|pIPI"},
    {"O07", "O11", "qUnid|vUnid"},
    {"O08", "O08", "CST"},
    {"P01", "P", "vBC|vDespAdu|vII|vIOF"},
    {"Q01", "Q", ""},
    {"Q02", "Q02", "CST|vBC|pPIS|vPIS"},
    {"Q03", "Q03", "CST|qBCProd|vAliqProd|vPIS"},
    {"Q04", "Q04", "CST"},
    {"Q05", "Q05", "CST|vPIS"},
    {"Q05", "Q07", "vBC|pPIS"},
    {"Q05", "Q10", "qBCProd|vAliqProd"},
    {"R01", "R", "vPIS"},
    {"R01", "R02", "vBC|pPIS"},
    {"R01", "R04", "qBCProd|vAliqProd"},
    {"S01", "S", ""},
    {"S02", "S02", "CST|vBC|pCOFINS|vCOFINS"},
    {"S03", "S03", "CST|qBCProd|vAliqProd|vCOFINS"},
    {"S04", "S04", "CST"},
    {"S05", "S05", "CST|vCOFINS"},
    {"S05", "S07", "vBC|pCOFINS"},
    {"S05", "S09", "qBCProd|vAliqProd"},
    {"T01", "T", "vCOFINS"},
    {"T01", "T02", "vBC|pCOFINS"},
    {"T01", "T04", "qBCProd|vAliqProd"},
    {"U01", "U",
     "vBC|vAliq|vISSQN|cMunFG|cListServ|vDeducao|vOutro|vDescIncond|vDescCond|vISSRet|indISS|cServico|cMun|"
     "cPais|nProcesso|indIncentivo"},
    {"U50", "UA", "pDevol", "pDevol|vIPIDevol"},
    {"U60", "UA3", "vIPIDevol", Ausente310},
    {"W01", "W", ""},
    {"W02", "W02",
     "vBC|vICMS|vICMSDeson|vFCP|vBCST|vST|vFCPST|vFCPSTRet|vProd|vFrete|vSeg|vDesc|vII|vIPI|vIPIDevol|vPIS|"
     "vCOFINS|vOutro|vNF|vTotTrib",
     "vBC|vICMS|vICMSDeson|vBCST|vST|vProd|vFrete|vSeg|vDesc|vII|vIPI|vPIS|vCOFINS|vOutro|vNF|vTotTrib"},
    {"W04c", "W04c", "vFCPUFDest"},
    {"W04e", "W04e", "vICMSUFDest"},
    {"W04g", "W04g", "vICMSUFRemet"},
    {"W17", "W17",
     "vServ|vBC|vISS|vPIS|vCOFINS|dCompet|vDeducao|vOutro|vDescIncond|vDescCond|vISSRet|cRegTrib"},
    {"W23", "W23", "vRetPIS|vRetCOFINS|vRetCSLL|vBCIRRF|vIRRF|vBCRetPrev|vRetPrev"},
    {"X01", "X", "modFrete"},
    {"X03", "X03", "xNome|IE|xEnder|xMun|UF"},
    {"X03", "X04", "CNPJ"},
    {"X03", "X05", "CPF"},
    {"X11", "X11", "vServ|vBCRet|pICMSRet|vICMSRet|CFOP|cMunFG"},
    {"X18", "X18", "placa|UF|RNTC"},
    {"X22", "X22", "placa|UF|RNTC"},
    {"X25a", "X25a", "vagao", Ausente310},
    {"X25b", "X25b", "balsa", Ausente310},
    {"X26", "X26", "qVol|esp|marca|nVol|pesoL|pesoB"},
    {"X33", "X33", "nLacre"},
    {"Y01", "Y", ""},
    {"Y02", "Y02", "nFat|vOrig|vDesc|vLiq"},
    {"Y07", "Y07", "nDup|dVenc|vDup"},
    {"YA01", "YA", "", "tPag|vPag|CNPJ|tBand|cAut"},
    {"YA01a", "YA01", "indPag|tPag|xPag|vPag", Ausente310},
    {"YA04", "YA04", "tpIntegra|CNPJ|tBand|cAut", Ausente310},
    {"YA09", "YA09", "vTroco", Ausente310},
    {"Z01", "Z", "infAdFisco|infCpl"},
    {"Z04", "Z04", "xCampo|xTexto"},
    {"Z07", "Z07", "xCampo|xTexto"},
    {"Z10", "Z10", "nProc|indProc"},
    {"ZA01", "ZA", "UFSaidaPais|xLocExporta|xLocDespacho"},
    {"ZB01", "ZB", "xNEmp|xPed|xCont"},
    // The sugar-cane supply record carries the purchase record's name.
    {"ZC01", "ZB", "Safra|Ref|QTotMes|QTotAnt|QTotGer|VFor|VTotDed|VLiqFor"},
    {"ZC04", "ZC04", "dia|qtde"},
    {"ZC10", "ZC10", "xDed|vDed"},
    {"#081", "ZD01", "CNPJ|xContato|email|fone", Ausente310},
    {"#081", "ZD07", "idCSRT|hashCSRT", Ausente310},
};

// The records of layouts 1.10 and 2.00, opened by the same group codes.
struct TRegistroTXT200 {
    // Plays the same role as TRegistroTXT::Grupo: the code whose wGrupo call copies this row.
    const char* Grupo;
    // Record name, restored to its final letter's case in the same way by gtAjustarRegistros.
    const char* Registro;
    // Field names separated by "|"; empty means a record with no field places.
    const char* Campos; // layout 2.00
    // Layout 1.10: nullptr when the record has the same fields, Ausente110 when it came with 2.00.
    const char* Campos110 = nullptr;
};

// A separate constant for the older table, also matched by pointer in MontarLayoutTXT.
constexpr const char* Ausente110 = "-";

// Uses the same group codes as the 4.00 table, so one writer's calls fill either layout, though
// record names differ. Group B12a here opens both B13 (refNFe) and, from 2.00 on, B20i (refCTe).
// In 1.10, F and G carry the CNPJ in their own row, and F02 and F02a are left out.
constexpr TRegistroTXT200 Registros200[] = {
    {"B01", "B",
     "cUF|cNF|NatOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|hSaiEnt|tpNF|cMunFG|tpImp|tpEmis|CDV|tpAmb|finNFe|"
     "procEmi|verProc|dhCont|xJust",
     "cUF|cNF|NatOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|tpNF|cMunFG|tpImp|tpEmis|CDV|tpAmb|finNFe|procEmi|"
     "verProc"},
    {"B12a", "B13", "refNFe"},
    {"B14", "B14", "cUF|AAMM|CNPJ|mod|serie|nNF"},
    {"B20a", "B20a", "cUF|AAMM|IE|mod|serie|nNF", Ausente110},
    {"B20a", "B20d", "CNPJ", Ausente110},
    {"B20a", "B20e", "CPF", Ausente110},
    {"B12a", "B20i", "refCTe", Ausente110},
    {"B20j", "B20j", "mod|nECF|nCOO", Ausente110},
    {"C01", "C", "xNome|xFant|IE|IEST|IM|CNAE|CRT", "xNome|xFant|IE|IEST|IM|CNAE"},
    {"C01", "C02", "CNPJ"},
    {"C01", "C02a", "CPF"},
    {"C05", "C05", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
    {"D01", "D", "CNPJ|xOrgao|matr|xAgente|fone|UF|nDAR|dEmi|vDAR|repEmi|dPag"},
    {"E01", "E", "xNome|IE|ISUF|email"},
    {"E01", "E02", "CNPJ"},
    {"E01", "E03", "CPF"},
    {"E05", "E05", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
    {"F01", "F", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF", "CNPJ|xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {"F01", "F02", "CNPJ", Ausente110},
    {"F01", "F02a", "CPF", Ausente110},
    {"G01", "G", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF", "CNPJ|xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {"G01", "G02", "CNPJ", Ausente110},
    {"G01", "G02a", "CPF", Ausente110},
    {"H01", "H", "nItem|infAdProd"},
    {"I01", "I",
     "cProd|cEAN|xProd|NCM|EXTIPI|CFOP|uCom|qCom|vUnCom|vProd|cEANTrib|uTrib|qTrib|vUnTrib|vFrete|vSeg|vDesc|"
     "vOutro|indTot|xPed|nItemPed",
     "cProd|cEAN|xProd|NCM|EXTIPI|genero|CFOP|uCom|qCom|vUnCom|vProd|cEANTrib|uTrib|qTrib|vUnTrib|vFrete|"
     "vSeg|vDesc|vOutro"},
    {"I18", "I18", "nDI|dDI|xLocDesemb|UFDesemb|dDesemb|cExportador"},
    {"I25", "I25", "nAdicao|nSeqAdic|cFabricante|vDescDI"},
    {"J01", "J",
     "tpOp|chassi|cCor|xCor|pot|cilin|pesoL|pesoB|nSerie|tpComb|nMotor|CMT|dist|anoMod|anoFab|tpPint|tpVeic|"
     "espVeic|VIN|condVeic|cMod|cCorDENATRAN|lota|tpRest",
     "tpOp|chassi|cCor|xCor|pot|CM3|pesoL|pesoB|nSerie|tpComb|nMotor|CMKG|dist|RENAVAM|anoMod|anoFab|tpPint|"
     "tpVeic|espVeic|VIN|condVeic|cMod"},
    {"K01", "K", "nLote|qLote|dFab|dVal|vPMC"},
    {"L01", "L", "tpArma|nSerie|nCano|descr"},
    {"L01", "L01", "cProdANP|CODIF|qTemp|UFCons", "cProdANP|CODIF|qTemp"},
    {"L105", "L105", "qBCProd|vAliqProd|vCIDE"},
    {"L109", "L109", "vBCICMS|vICMS|vBCICMSST|vICMSST"},
    {"L114", "L114", "vBCICMSSTDest|vICMSSTDest"},
    {"L117", "L117", "vBCICMSSTCons|vICMSSTCons|UFCons"},
    {"M01", "M", "vTotTrib"},
    {"N01", "N", ""},
    {"N02", "N02", "orig|CST|modBC|vBC|pICMS|vICMS"},
    {"N03", "N03", "orig|CST|modBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N04", "N04", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS"},
    {"N05", "N05", "orig|CST|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N06", "N06", "orig|CST|vICMS|motDesICMS", "orig|CST"},
    {"N07", "N07", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS"},
    {"N08", "N08", "orig|CST|vBCSTRet|vICMSSTRet", "orig|CST|vBCST|vICMSST"},
    {"N09", "N09", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N10", "N10", "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {"N10a", "N10a",
     "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pBCOp|UFST",
     Ausente110},
    {"N10b", "N10b", "orig|CST|vBCSTRet|vICMSSTRet|vBCSTDest|vICMSSTDest", Ausente110},
    {"N10c", "N10c", "orig|CSOSN|pCredSN|vCredICMSSN", Ausente110},
    {"N10d", "N10d", "orig|CSOSN", Ausente110},
    {"N10e", "N10e", "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN",
     Ausente110},
    {"N10f", "N10f", "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST", Ausente110},
    {"N10g", "N10g", "orig|CSOSN|vBCSTRet|vICMSSTRet", Ausente110},
    {"N10h", "N10h",
     "orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|"
     "vCredICMSSN",
     Ausente110},
    {"O01", "O", "clEnq|CNPJProd|cSelo|qSelo|cEnq"},
    {"O07", "O07", "CST|vIPI"},
    {"O07", "O10", "vBC|pIPI"},
    {"O07", "O11", "qUnid|vUnid"},
    {"O08", "O08", "CST"},
    {"P01", "P", "vBC|vDespAdu|vII|vIOF"},
    {"Q01", "Q", ""},
    {"Q02", "Q02", "CST|vBC|pPIS|vPIS"},
    {"Q03", "Q03", "CST|qBCProd|vAliqProd|vPIS"},
    {"Q04", "Q04", "CST"},
    {"Q05", "Q05", "CST|vPIS"},
    {"Q05", "Q07", "vBC|pPIS"},
    {"Q05", "Q10", "qBCProd|vAliqProd"},
    {"R01", "R", "vPIS"},
    {"R01", "R02", "vBC|pPIS"},
    {"R01", "R04", "qBCProd|vAliqProd"},
    {"S01", "S", ""},
    {"S02", "S02", "CST|vBC|pCOFINS|vCOFINS"},
    {"S03", "S03", "CST|qBCProd|vAliqProd|vCOFINS"},
    {"S04", "S04", "CST"},
    {"S05", "S05", "CST|vCOFINS"},
    {"S05", "S07", "vBC|pCOFINS"},
    {"S05", "S09", "qBCProd|vAliqProd"},
    {"T01", "T", "vCOFINS"},
    {"T01", "T02", "vBC|pCOFINS"},
    {"T01", "T04", "qBCProd|vAliqProd"},
    {"U01", "U", "vBC|vAliq|vISSQN|cMunFG|cListServ|cSitTrib", "vBC|vAliq|vISSQN|cMunFG|cListServ"},
    {"W01", "W", ""},
    {"W02", "W02", "vBC|vICMS|vBCST|vST|vProd|vFrete|vSeg|vDesc|vII|vIPI|vPIS|vCOFINS|vOutro|vNF|vTotTrib"},
    {"W17", "W17", "vServ|vBC|vISS|vPIS|vCOFINS"},
    {"W23", "W23", "vRetPIS|vRetCOFINS|vRetCSLL|vBCIRRF|vIRRF|vBCRetPrev|vRetPrev"},
    {"X01", "X", "modFrete"},
    {"X03", "X03", "xNome|IE|xEnder|xMun|UF"},
    {"X03", "X04", "CNPJ"},
    {"X03", "X05", "CPF"},
    {"X11", "X11", "vServ|vBCRet|pICMSRet|vICMSRet|CFOP|cMunFG"},
    {"X18", "X18", "placa|UF|RNTC"},
    {"X22", "X22", "placa|UF|RNTC"},
    {"X26", "X26", "qVol|esp|marca|nVol|pesoL|pesoB"},
    {"X33", "X33", "nLacre"},
    {"Y01", "Y", ""},
    {"Y02", "Y02", "nFat|vOrig|vDesc|vLiq"},
    {"Y07", "Y07", "nDup|dVenc|vDup"},
    {"Z01", "Z", "infAdFisco|infCpl"},
    {"Z04", "Z04", "xCampo|xTexto"},
    {"Z07", "Z07", "xCampo|xTexto", Ausente110},
    {"Z10", "Z10", "nProc|indProc"},
    {"ZA01", "ZA", "UFEmbarq|xLocEmbarq"},
    {"ZB01", "ZB", "xNEmp|xPed|xCont"},
};

// Rows are aligned so that the record names end on one column.
constexpr int ColunaRegistro = 11;

// Example: grupo "C05", registro "C05" and campos "xLgr|nro" give "<C05>" (5 characters) and a
// name of 3. That makes 11 - 5 - 3 = 3 blanks and the row "<C05>   C05|xLgr|nro", each field
// followed by the 0xA8 mark.
QString Linha(const char* grupo, const char* registro, const char* campos) {
    const QString marca = QLatin1Char('<') + QLatin1String(grupo) + QLatin1Char('>');
    const QString nome = QLatin1String(registro);
    // qMax keeps the blank count from going negative should marker and name together pass the
    // column; "<YA01a>" with "YA01" fills it exactly and gets none.
    QString linha =
        marca + QString(qMax<qsizetype>(0, ColunaRegistro - marca.size() - nome.size()), QLatin1Char(' ')) +
        nome;
    const QString lista = QLatin1String(campos);
    // Example: "<N01>" and "N" give "<N01>     N|", which becomes "N|" in the TXT form.
    if (lista.isEmpty()) return linha + QLatin1Char('|');
    // Each name gets the 0xA8 mark after it, which gtCampo and gtAjustarRegistros search for.
    for (const QString& campo : lista.split(QLatin1Char('|')))
        linha += QLatin1Char('|') + campo + QChar(0xA8);
    return linha;
}

} // namespace

// Only the exact texts "4.00", "3.10", "2.00" and "1.10" are known; any other text gives an empty
// layout, so LinhasLayoutTXT returns no rows and TXT mode stays off.
QString MontarLayoutTXT(const QString& versao) {
    const bool v400 = versao == QLatin1String("4.00"), v310 = versao == QLatin1String("3.10");
    const bool v200 = versao == QLatin1String("2.00"), v110 = versao == QLatin1String("1.10");
    if (!v400 && !v310 && !v200 && !v110) return {};
    // Each row ends in "\n\r"; LinhasLayoutTXT splits on '\n' and trims, which removes the '\r'
    // left at the start of the next piece.
    const QString fimDeLinha = QStringLiteral("\n\r");
    // Up to 2.00 the header row is opened with the identification, as the version row is.
    QString layout = (v400 || v310 ? QStringLiteral("<B>       NOTA FISCAL|1")
                                   : QStringLiteral("<B01>       NOTA FISCAL|1")) +
                     fimDeLinha;
    // The version row has no field places, so gtAjustarRegistros always keeps it. Its "^id^"
    // becomes "^ID^" after upper-casing, the token gtAjustarRegistros replaces with its id
    // argument.
    layout += QStringLiteral("<B01>     A|") + versao + QStringLiteral("|^id^") + fimDeLinha;
    if (v400 || v310) {
        for (const TRegistroTXT& r : Registros) {
            // For 3.10 the 3.10 list is used when the entry has one, otherwise the 4.00 list. For
            // example F gets only the address fields, and F02b is left out.
            const char* campos = v310 && r.Campos310 ? r.Campos310 : r.Campos;
            if (campos != Ausente310) layout += Linha(r.Grupo, r.Registro, campos) + fimDeLinha;
        }
    } else {
        // The 1.10 and 2.00 layouts share the second table and its header rows.
        for (const TRegistroTXT200& r : Registros200) {
            // For 1.10 the 1.10 list is used when the entry has one, otherwise the 2.00 list.
            // Entries marked Ausente110, such as the B20 and N10a to N10h records, are left out.
            const char* campos = v110 && r.Campos110 ? r.Campos110 : r.Campos;
            if (campos != Ausente110) layout += Linha(r.Grupo, r.Registro, campos) + fimDeLinha;
        }
    }
    // Markers, record names, field names and the id token all become upper case, so the mixed case
    // in the tables ("Orig", "ModBC") makes no difference. gtCampo upper-cases tags and matches
    // without regard to case.
    return layout.toUpper();
}

// Returns the rows trimmed at both ends, with the padding inside each row kept, and with blank
// pieces dropped.
QStringList LinhasLayoutTXT(const QString& versao) {
    QStringList linhas;
    for (const QString& linha : MontarLayoutTXT(versao).split(QLatin1Char('\n')))
        if (!linha.trimmed().isEmpty()) linhas.append(linha.trimmed());
    return linhas;
}
