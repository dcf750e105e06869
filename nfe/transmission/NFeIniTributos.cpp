/*
 * Maps the taxes of one invoice item, number n, onto numbered INI sections in both directions,
 * using the same section accessors for writing and reading. On writing (FEscrita set), ICMS, the
 * destination ICMS, PIS and COFINS sections are always produced, and the other groups only when
 * their own values show the tax applies. On reading, a group is taken only when the key that marks
 * it is present. PIS and COFINS pick their fields from the CST through Contribuicao, and the two
 * substitution groups share the presence test LerSubstituicao.
 */
#include "nfe/transmission/IniNFe.h"

namespace {

// Section name from the prefix and the item number n, so each item's ICMS, PIS and other taxes
// stay apart.
QString Nome(const char* prefixo, int n) {
    return IniNFe::NomeNumerado(QLatin1String(prefixo), {n});
}

// Holds the fields of both regimes, CST and CSOSN alike, so one section carries either kind; each
// field's section key is written whatever the CST.
void ICMS(TSecaoIniNFe& s, TICMS& i) {
    s.Codigo("orig", {"orig", "Origem"}, i.orig, OrigemMercadoriaToStr, StrToOrigemMercadoria,
             QStringLiteral("0"));
    s.Codigo("CST", {"CST"}, i.CST, CSTICMSToStr, StrToCSTICMS, QStringLiteral("00"));
    s.Codigo("CSOSN", {"CSOSN"}, i.CSOSN, CSOSNIcmsToStr, StrToCSOSNIcms, {});
    s.Codigo("modBC", {"modBC", "Modalidade"}, i.modBC, DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms,
             QStringLiteral("0"));
    s.Moeda("pRedBC", {"pRedBC", "PercentualReducao"}, i.pRedBC);
    s.Moeda("vBC", {"vBC", "ValorBase"}, i.vBC);
    s.Moeda("pICMS", {"pICMS", "Aliquota"}, i.pICMS);
    s.Moeda("vICMS", {"vICMS", "Valor"}, i.vICMS);
    s.Moeda("vBCFCP", {"vBCFCP", "ValorBaseFCP"}, i.vBCFCP);
    s.Moeda("pFCP", {"pFCP", "PercentualFCP"}, i.pFCP);
    s.Moeda("vFCP", {"vFCP", "ValorFCP"}, i.vFCP);
    s.Codigo("modBCST", {"modBCST", "ModalidadeST"}, i.modBCST, DeterminacaoBaseIcmsSTToStr,
             StrToDeterminacaoBaseIcmsST, QStringLiteral("0"));
    s.Moeda("pMVAST", {"pMVAST", "PercentualMargemST"}, i.pMVAST);
    s.Moeda("pRedBCST", {"pRedBCST", "PercentualReducaoST"}, i.pRedBCST);
    s.Moeda("vBCST", {"vBCST", "ValorBaseST"}, i.vBCST);
    s.Moeda("pICMSST", {"pICMSST", "AliquotaST"}, i.pICMSST);
    s.Moeda("vICMSST", {"vICMSST", "ValorST"}, i.vICMSST);
    s.Moeda("vBCFCPST", {"vBCFCPST", "ValorBaseFCPST"}, i.vBCFCPST);
    s.Moeda("pFCPST", {"pFCPST", "PercentualFCPST"}, i.pFCPST);
    s.Moeda("vFCPST", {"vFCPST", "ValorFCPST"}, i.vFCPST);
    s.Texto("UFST", {"UFST"}, i.UFST);
    s.Moeda("pBCOp", {"pBCOp"}, i.pBCOp);
    s.Moeda("vBCSTRet", {"vBCSTRet"}, i.vBCSTRet);
    s.Moeda("pST", {"pST"}, i.pST);
    s.Moeda("vICMSSTRet", {"vICMSSTRet"}, i.vICMSSTRet);
    s.Moeda("vBCFCPSTRet", {"vBCFCPSTRet", "ValorBaseFCPSTRes"}, i.vBCFCPSTRet);
    s.Moeda("pFCPSTRet", {"pFCPSTRet", "PercentualFCPSTRet"}, i.pFCPSTRet);
    s.Moeda("vFCPSTRet", {"vFCPSTRet", "ValorFCPSTRet"}, i.vFCPSTRet);
    s.Codigo("motDesICMS", {"motDesICMS"}, i.motDesICMS, MotivoDesoneracaoICMSToStr,
             StrToMotivoDesoneracaoICMS, QStringLiteral("0"));
    s.Moeda("pCredSN", {"pCredSN"}, i.pCredSN);
    s.Moeda("vCredICMSSN", {"vCredICMSSN"}, i.vCredICMSSN);
    s.Moeda("vBCSTDest", {"vBCSTDest"}, i.vBCSTDest);
    s.Moeda("vICMSSTDest", {"vICMSSTDest"}, i.vICMSSTDest);
    s.Moeda("vICMSDeson", {"vICMSDeson"}, i.vICMSDeson);
    s.Moeda("vICMSOp", {"vICMSOp"}, i.vICMSOp);
    s.Moeda("pDif", {"pDif"}, i.pDif);
    s.Moeda("vICMSDif", {"vICMSDif"}, i.vICMSDif);
    s.Moeda("pRedBCEfet", {"pRedBCEfet"}, i.pRedBCEfet);
    s.Moeda("vBCEfet", {"vBCEfet"}, i.vBCEfet);
    s.Moeda("pICMSEfet", {"pICMSEfet"}, i.pICMSEfet);
    s.Moeda("vICMSEfet", {"vICMSEfet"}, i.vICMSEfet);
    s.Moeda("vICMSSubstituto", {"vICMSSubstituto"}, i.vICMSSubstituto);
}

// Interstate sale to a final consumer; Tributos reads the group only when vBCUFDest is given.
void ICMSUFDest(TSecaoIniNFe& s, TICMSUFDest& u) {
    s.Moeda("vBCUFDest", {"vBCUFDest"}, u.vBCUFDest);
    s.Moeda("vBCFCPUFDest", {"vBCFCPUFDest"}, u.vBCFCPUFDest);
    s.Moeda("pICMSUFDest", {"pICMSUFDest"}, u.pICMSUFDest);
    s.Moeda("pICMSInter", {"pICMSInter"}, u.pICMSInter);
    s.Moeda("pICMSInterPart", {"pICMSInterPart"}, u.pICMSInterPart);
    s.Moeda("vICMSUFDest", {"vICMSUFDest"}, u.vICMSUFDest);
    s.Moeda("vICMSUFRemet", {"vICMSUFRemet"}, u.vICMSUFRemet);
    s.Moeda("pFCPUFDest", {"pFCPUFDest"}, u.pFCPUFDest);
    s.Moeda("vFCPUFDest", {"vFCPUFDest"}, u.vFCPUFDest);
}

// The values after the CST; reading takes them only when the CST is one of its table's codes.
void IPI(TSecaoIniNFe& s, TIPI& i) {
    if (!s.Codigo("CST", {"CST"}, i.CST, CSTIPIToStr, StrToCSTIPI, {})) return;
    s.Texto("cEnq", {"cEnq", "CodigoEnquadramento"}, i.cEnq);
    s.Texto("clEnq", {"clEnq", "ClasseEnquadramento"}, i.clEnq);
    s.Texto("CNPJProd", {"CNPJProd", "CNPJProdutor"}, i.CNPJProd);
    s.Texto("cSelo", {"cSelo", "CodigoSeloIPI"}, i.cSelo);
    s.Inteiro("qSelo", {"qSelo", "QuantidadeSelos"}, i.qSelo);
    s.Moeda("vBC", {"vBC", "ValorBase"}, i.vBC);
    s.Moeda("qUnid", {"qUnid", "Quantidade"}, i.qUnid);
    s.Moeda("vUnid", {"vUnid", "ValorUnidade"}, i.vUnid);
    s.Moeda("pIPI", {"pIPI", "Aliquota"}, i.pIPI);
    s.Moeda("vIPI", {"vIPI", "Valor"}, i.vIPI);
}

// Import duty values; Tributos writes the group only when the base is positive.
void II(TSecaoIniNFe& s, TII& i) {
    s.Moeda("vBc", {"vBC", "ValorBase"}, i.vBc);
    s.Moeda("vDespAdu", {"vDespAdu", "ValorDespAduaneiras"}, i.vDespAdu);
    s.Moeda("vII", {"vII", "ValorII"}, i.vII);
    s.Moeda("vIOF", {"vIOF", "ValorIOF"}, i.vIOF);
}

// PIS and COFINS share their codes: 01 and 02 carry a rate on the value, 03 one on the quantity, 04 to 09
// nothing, and every code from 49 on (the "other operations" group of the layout) both kinds.
struct TChavesContribuicao {
    const char* aliquota; // pPIS or pCOFINS
    const char* valor;    // vPIS or vCOFINS
};

// Both PIS and COFINS come through here with their own rate and value key names in chaves, the
// remaining keys being shared.
void Contribuicao(TSecaoIniNFe& s, const TChavesContribuicao& chaves, const QString& cst, Currency& vBC,
                  Currency& aliquota, Currency& qBCProd, Currency& vAliqProd, Currency& valor) {
    // toInt of the CST text: "01" gives 1, "49" gives 49, and a text that is no number gives 0,
    // which falls in neither group.
    const int codigo = cst.toInt();
    const bool porValor = codigo == 1 || codigo == 2 || codigo >= 49;
    const bool porQuantidade = codigo == 3 || codigo >= 49;
    // A nullptr name leaves the key out when writing: CST 04 writes no field here, CST 03 writes
    // qBCProd, vAliqProd and the value, and CST 99 writes all five.
    s.Moeda(porValor ? "vBC" : nullptr, {"vBC", "ValorBase"}, vBC);
    s.Moeda(porValor ? chaves.aliquota : nullptr, {chaves.aliquota, "Aliquota"}, aliquota);
    s.Moeda(porQuantidade ? "qBCProd" : nullptr, {"qBCProd", "Quantidade"}, qBCProd);
    s.Moeda(porQuantidade ? "vAliqProd" : nullptr, {"vAliqProd", "ValorAliquota"}, vAliqProd);
    // The tax value goes with either kind of base and is left out only when neither applies.
    s.Moeda(porValor || porQuantidade ? chaves.valor : nullptr, {chaves.valor, "Valor"}, valor);
}

// The pair test of the substitution sections: read when one of ValorBase and Quantidade (or vBC and
// qBCProd) is present, unless the present ones are all empty.
bool LerSubstituicao(const TSecaoIniNFe& s) {
    // Each absent key stands in as half of FIM: ValorBase=100 with no Quantidade gives "100IM" and
    // reads the group; both keys absent give FIM and the layout names are tried instead; both
    // present and empty give "" and nothing is read.
    QString par = s.Valor({"ValorBase"}, QStringLiteral("F")) + s.Valor({"Quantidade"}, QStringLiteral("IM"));
    if (par == QLatin1String("FIM"))
        par = s.Valor({"vBC"}, QStringLiteral("F")) + s.Valor({"qBCProd"}, QStringLiteral("IM"));
    return !par.isEmpty() && par != QLatin1String("FIM");
}

} // namespace

void TIniNFe::Tributos(TDetCollectionItem& det, int n) {
    TImposto& imp = det.Imposto;

    TSecaoIniNFe icms = Secao(Nome("ICMS", n));
    // Writing always produces the ICMS section; reading needs CST or CSOSN, since an item has one
    // or the other.
    if (FEscrita || icms.Informado({"CST"}) || icms.Informado({"CSOSN"})) ICMS(icms, imp.ICMS);

    TSecaoIniNFe ufDest = Secao(Nome("ICMSUFDEST", n), Nome("ICMSUFDest", n));
    // The destination group is written for every item and read only when its base key is given.
    if (FEscrita || ufDest.Informado({"vBCUFDest"})) ICMSUFDest(ufDest, imp.ICMSUFDest);

    // Any code of legal framing writes the group, not only the general 999: a non-taxed IPI carries no value
    // but its CST and framing, and would otherwise be lost.
    TSecaoIniNFe ipi = Secao(Nome("IPI", n));
    const TIPI& i = imp.IPI;
    // On reading, a given CST alone is enough; IPI then decides from the CST whether the values
    // follow.
    if (FEscrita ? Positivo(i.vBC) || Positivo(i.qUnid) || Positivo(i.vIPI) || !i.cEnq.isEmpty()
                 : ipi.Informado({"CST"}))
        IPI(ipi, imp.IPI);

    TSecaoIniNFe ii = Secao(Nome("II", n));
    // The base is what marks the group, positive on writing and present under either name on
    // reading.
    if (FEscrita ? Positivo(imp.II.vBc) : ii.Informado({"vBC", "ValorBase"})) II(ii, imp.II);

    TSecaoIniNFe pis = Secao(Nome("PIS", n));
    if (FEscrita || pis.Informado({"CST"})) {
        // The CST is handled first and turned back into its two-digit text, which Contribuicao
        // parses to choose the fields; a CST the table does not know stops the group after the
        // code.
        if (pis.Codigo("CST", {"CST"}, imp.PIS.CST, CSTPISToStr, StrToCSTPIS, {}))
            Contribuicao(pis, {"pPIS", "vPIS"}, CSTPISToStr(imp.PIS.CST), imp.PIS.vBC, imp.PIS.pPIS,
                         imp.PIS.qBCProd, imp.PIS.vAliqProd, imp.PIS.vPIS);
    }

    TSecaoIniNFe pisST = Secao(Nome("PISST", n));
    TPISST& pst = imp.PISST;
    // A substitution by quantity has no value base: its quantity base writes the group as well.
    if (FEscrita ? Positivo(pst.vBc) || Positivo(pst.qBCProd) : LerSubstituicao(pisST)) {
        pisST.Moeda("vBc", {"vBC", "ValorBase"}, pst.vBc);
        pisST.Moeda("pPis", {"pPis", "AliquotaPerc"}, pst.pPis);
        pisST.Moeda("qBCProd", {"qBCProd", "Quantidade"}, pst.qBCProd);
        pisST.Moeda("vAliqProd", {"vAliqProd", "AliquotaValor"}, pst.vAliqProd);
        pisST.Moeda("vPIS", {"vPIS", "ValorPISST"}, pst.vPIS);
    }

    TSecaoIniNFe cofins = Secao(Nome("COFINS", n));
    if (FEscrita || cofins.Informado({"CST"})) {
        if (cofins.Codigo("CST", {"CST"}, imp.COFINS.CST, CSTCOFINSToStr, StrToCSTCOFINS, {}))
            Contribuicao(cofins, {"pCOFINS", "vCOFINS"}, CSTCOFINSToStr(imp.COFINS.CST), imp.COFINS.vBC,
                         imp.COFINS.pCOFINS, imp.COFINS.qBCProd, imp.COFINS.vAliqProd, imp.COFINS.vCOFINS);
    }

    TSecaoIniNFe cofinsST = Secao(Nome("COFINSST", n));
    TCOFINSST& cst = imp.COFINSST;
    if (FEscrita ? Positivo(cst.vBC) || Positivo(cst.qBCProd) : LerSubstituicao(cofinsST)) {
        cofinsST.Moeda("vBC", {"vBC", "ValorBase"}, cst.vBC);
        cofinsST.Moeda("pCOFINS", {"pCOFINS", "AliquotaPerc"}, cst.pCOFINS);
        cofinsST.Moeda("qBCProd", {"qBCProd", "Quantidade"}, cst.qBCProd);
        cofinsST.Moeda("vAliqProd", {"vAliqProd", "AliquotaValor"}, cst.vAliqProd);
        cofinsST.Moeda("vCOFINS", {"vCOFINS", "ValorCOFINSST"}, cst.vCOFINS);
    }

    TSecaoIniNFe issqn = Secao(Nome("ISSQN", n));
    TISSQN& iss = imp.ISSQN;
    bool lerISSQN = false;
    // The base is parsed before anything else because only a positive one reads the group: a zero
    // base, or text that does not parse, leaves the ISSQN fields as they were, and the bad text is
    // still reported through Invalido.
    if (issqn.Lendo() && issqn.Informado({"vBC", "ValorBase"})) {
        bool valido = false;
        const QString base = issqn.Valor({"vBC", "ValorBase"}, {});
        const std::optional<Currency> valor = IniNFe::TextoParaMoeda(base, valido);
        if (!valido) issqn.Invalido(QStringLiteral("vBC"), base);
        lerISSQN = valor.value_or(Currency()) > Currency();
    }
    if (FEscrita ? Positivo(iss.vBC) : lerISSQN) {
        issqn.Moeda("vBC", {"vBC", "ValorBase"}, iss.vBC);
        issqn.Moeda("vAliq", {"vAliq", "Aliquota"}, iss.vAliq);
        issqn.Moeda("vISSQN", {"vISSQN", "ValorISSQN"}, iss.vISSQN);
        issqn.InteiroObrigatorio("cMunFG", {"cMunFG", "MunicipioFatoGerador"}, iss.cMunFG);
        issqn.Texto("cListServ", {"cListServ", "CodigoServico"}, iss.cListServ);
        issqn.Codigo("cSitTrib", {"cSitTrib"}, iss.cSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib, {});
        issqn.Moeda("vDeducao", {"vDeducao", "ValorDeducao"}, iss.vDeducao);
        issqn.Moeda("vOutro", {"vOutro", "ValorOutro"}, iss.vOutro);
        issqn.Moeda("vDescIncond", {"vDescIncond", "ValorDescontoIncondicional"}, iss.vDescIncond);
        issqn.Moeda("vDescCond", {"vDescCond", "vDescontoCondicional"}, iss.vDescCond);
        issqn.Moeda("vISSRet", {"vISSRet", "ValorISSRetido"}, iss.vISSRet);
        issqn.Codigo("indISS", {"indISS"}, iss.indISS, indISSToStr, StrToindISS, {});
        issqn.Texto("cServico", {"cServico"}, iss.cServico);
        issqn.Inteiro("cMun", {"cMun"}, iss.cMun);
        // 1058 is the fallback here, the same country code the invoice constructor sets beside
        // BRASIL.
        issqn.Inteiro("cPais", {"cPais"}, iss.cPais, 1058);
        issqn.Texto("nProcesso", {"nProcesso"}, iss.nProcesso);
        issqn.Codigo("indIncentivo", {"indIncentivo"}, iss.indIncentivo, indIncentivoToStr, StrToindIncentivo,
                     {});
    }
}
