/*
 * Maps the closing groups of an invoice onto INI sections in both directions: totals, ISSQN and
 * withheld totals, transport, volumes with seals, billing and duplicates, payments, additional
 * information, export and purchase, sugar cane, protocol and technical responsible. Each helper
 * calls a section's typed accessors (Moeda, Texto, Codigo and others) once per field, so the same
 * code writes the invoice when the section is writing and fills it when reading. The first
 * argument is the key written and the list gives the keys accepted on reading, older names
 * included. Lists go through Repetidas, which opens one numbered section per item and tests each
 * with a predicate on its keys. TIniNFe::Fechamento drives the helpers in a fixed order.
 */
#include "nfe/transmission/IniNFe.h"

namespace {

// Each ICMSTot value is written under its layout name and read from that name or an older
// descriptive one; vICMSDeson, the three interstate-destination values and vTotTrib accept only
// their layout name.
void Total(TSecaoIniNFe& s, TICMSTot& t) {
    s.Moeda("vBC", {"vBC", "BaseICMS"}, t.vBC);
    s.Moeda("vICMS", {"vICMS", "ValorICMS"}, t.vICMS);
    s.Moeda("vICMSDeson", {"vICMSDeson"}, t.vICMSDeson);
    s.Moeda("vFCP", {"vFCP", "ValorFCP"}, t.vFCP);
    s.Moeda("vICMSUFDest", {"vICMSUFDest"}, t.vICMSUFDest);
    s.Moeda("vICMSUFRemet", {"vICMSUFRemet"}, t.vICMSUFRemet);
    s.Moeda("vFCPUFDest", {"vFCPUFDest"}, t.vFCPUFDest);
    s.Moeda("vBCST", {"vBCST", "BaseICMSSubstituicao"}, t.vBCST);
    s.Moeda("vST", {"vST", "ValorICMSSubstituicao"}, t.vST);
    s.Moeda("vFCPST", {"vFCPST", "ValorFCPST"}, t.vFCPST);
    s.Moeda("vFCPSTRet", {"vFCPSTRet", "ValorFCPSTRet"}, t.vFCPSTRet);
    s.Moeda("vProd", {"vProd", "ValorProduto"}, t.vProd);
    s.Moeda("vFrete", {"vFrete", "ValorFrete"}, t.vFrete);
    s.Moeda("vSeg", {"vSeg", "ValorSeguro"}, t.vSeg);
    s.Moeda("vDesc", {"vDesc", "ValorDesconto"}, t.vDesc);
    s.Moeda("vII", {"vII", "ValorII"}, t.vII);
    s.Moeda("vIPI", {"vIPI", "ValorIPI"}, t.vIPI);
    s.Moeda("vIPIDevol", {"vIPIDevol", "ValorIPIDevol"}, t.vIPIDevol);
    s.Moeda("vPIS", {"vPIS", "ValorPIS"}, t.vPIS);
    s.Moeda("vCOFINS", {"vCOFINS", "ValorCOFINS"}, t.vCOFINS);
    s.Moeda("vOutro", {"vOutro", "ValorOutrasDespesas"}, t.vOutro);
    s.Moeda("vNF", {"vNF", "ValorNota"}, t.vNF);
    s.Moeda("vTotTrib", {"vTotTrib"}, t.vTotTrib);
}

// The services totals; the first five also take an older key of Total, which wins when present.
void ISSQNtot(TSecaoIniNFe& s, const TSecaoIniNFe& total, TISSQNtot& t) {
    // Reads or writes the field under its own key, then on reading lets the older key in Total
    // overwrite it: Total with ValorServicos=10 and ISSQNtot with vServ=8 ends with vServ 10.
    // Total is const, so a copy of it gives a section Moeda can be called on, and the nullptr name
    // keeps the copy from writing.
    const auto antigo = [&](const char* chave, const char* chaveTotal, Currency& campo) {
        s.Moeda(chave, {chave}, campo);
        if (s.Lendo() && total.Valor({chaveTotal})) {
            TSecaoIniNFe leitura = total;
            leitura.Moeda(nullptr, {chaveTotal}, campo);
        }
    };
    antigo("vServ", "ValorServicos", t.vServ);
    antigo("vBC", "ValorBaseISS", t.vBC);
    antigo("vISS", "ValorISSQN", t.vISS);
    antigo("vPIS", "ValorPISISS", t.vPIS);
    antigo("vCOFINS", "ValorCONFINSISS", t.vCOFINS);
    s.DataHora("dCompet", {"dCompet"}, t.dCompet);
    s.Moeda("vDeducao", {"vDeducao"}, t.vDeducao);
    s.Moeda("vOutro", {"vOutro"}, t.vOutro);
    s.Moeda("vDescIncond", {"vDescIncond"}, t.vDescIncond);
    s.Moeda("vDescCond", {"vDescCond"}, t.vDescCond);
    s.Moeda("vISSRet", {"vISSRet"}, t.vISSRet);
    s.Codigo("cRegTrib", {"cRegTrib"}, t.cRegTrib, RegTribISSQNToStr, StrToRegTribISSQN, QStringLiteral("1"));
}

// Withheld totals, each under a single key for both writing and reading.
void RetTrib(TSecaoIniNFe& s, TretTrib& r) {
    s.Moeda("vRetPIS", {"vRetPIS"}, r.vRetPIS);
    s.Moeda("vRetCOFINS", {"vRetCOFINS"}, r.vRetCOFINS);
    s.Moeda("vRetCSLL", {"vRetCSLL"}, r.vRetCSLL);
    s.Moeda("vBCIRRF", {"vBCIRRF"}, r.vBCIRRF);
    s.Moeda("vIRRF", {"vIRRF"}, r.vIRRF);
    s.Moeda("vBCRetPrev", {"vBCRetPrev"}, r.vBCRetPrev);
    s.Moeda("vRetPrev", {"vRetPrev"}, r.vRetPrev);
}

// Carrier, ICMS retained on transport, vehicle, wagon and ferry all share one section, so the
// retention fields can take the short older names (ValorServico, ValorBase, Aliquota, Valor) that
// only make sense inside it.
void Transportador(TSecaoIniNFe& s, TTransp& t) {
    s.Codigo("modFrete", {"modFrete", "FretePorConta"}, t.modFrete, ModalidadeFreteToStr,
             StrToModalidadeFrete, QStringLiteral("0"));
    s.Texto("CNPJCPF", {"CNPJCPF"}, t.Transporta.CNPJCPF);
    s.Texto("xNome", {"xNome", "NomeRazao"}, t.Transporta.xNome);
    s.Texto("IE", {"IE"}, t.Transporta.IE);
    s.Texto("xEnder", {"xEnder", "Endereco"}, t.Transporta.xEnder);
    s.Texto("xMun", {"xMun", "Cidade"}, t.Transporta.xMun);
    s.Texto("UF", {"UF"}, t.Transporta.UF);
    s.Moeda("vServ", {"vServ", "ValorServico"}, t.retTransp.vServ);
    s.Moeda("vBCRet", {"vBCRet", "ValorBase"}, t.retTransp.vBCRet);
    s.Moeda("pICMSRet", {"pICMSRet", "Aliquota"}, t.retTransp.pICMSRet);
    s.Moeda("vICMSRet", {"vICMSRet", "Valor"}, t.retTransp.vICMSRet);
    s.Texto("CFOP", {"CFOP"}, t.retTransp.CFOP);
    s.Inteiro("cMunFG", {"cMunFG", "CidadeCod"}, t.retTransp.cMunFG);
    s.Texto("Placa", {"Placa"}, t.veicTransp.placa);
    s.Texto("UFPlaca", {"UFPlaca"}, t.veicTransp.UF);
    s.Texto("RNTC", {"RNTC"}, t.veicTransp.RNTC);
    s.Texto("vagao", {"vagao"}, t.vagao);
    s.Texto("balsa", {"balsa"}, t.balsa);
}

// Volumes and their seals nest: seal m of volume k has its own section named from both numbers, so
// a seal belongs to its volume by k and not by where it stands in the file.
void Volumes(TIniNFe& c, TVolCollection& vols) {
    c.Repetidas(
        vols, [&](int k) { return c.Secao(IniNFe::NomeNumerado("Volume", {k}), {}, IniNFe::NomeNumerado("vol", {k})); }, TodasIni, false,
        [](const TSecaoIniNFe& s) {
            // A volume section holds an item when any of its six fields, under either name, has
            // text; a section holding only empty keys holds no item.
            const auto cheio = [&s](TChavesIni chaves) { return !s.Valor(chaves, {}).isEmpty(); };
            return cheio({"qVol", "Quantidade"}) || cheio({"esp", "Especie"}) || cheio({"Marca"}) ||
                   cheio({"nVol", "Numeracao"}) || cheio({"pesoL", "PesoLiquido"}) ||
                   cheio({"pesoB", "PesoBruto"});
        },
        [&](TSecaoIniNFe& s, TVolCollectionItem& v, int k) {
            s.Inteiro("qVol", {"qVol", "Quantidade"}, v.qVol);
            s.Texto("esp", {"esp", "Especie"}, v.esp);
            s.Texto("marca", {"Marca"}, v.marca);
            s.Texto("nVol", {"nVol", "Numeracao"}, v.nVol);
            s.Moeda("pesoL", {"pesoL", "PesoLiquido"}, v.pesoL);
            s.Moeda("pesoB", {"pesoB", "PesoBruto"}, v.pesoB);
            c.Repetidas(
                v.Lacres,
                [&](int m) {
                    // The name is built from k and m both, so numbering restarts for each volume:
                    // the second volume's first seal uses (2, 1). A seal counts only when nLacre
                    // is given.
                    return c.Secao(IniNFe::NomeNumerado("Lacre", {k, m}), IniNFe::NomeNumerado("lacres", {k, m}), IniNFe::NomeNumerado("Lacre", {k, m}));
                },
                TodasIni, false, [](const TSecaoIniNFe& l) { return l.Informado({"nLacre"}); },
                [](TSecaoIniNFe& l, TLacresCollectionItem& lacre) {
                    l.Texto("nLacre", {"nLacre"}, lacre.nLacre);
                });
        });
}

void Pagamentos(TIniNFe& c, TpagCollection& pag) {
    // A payment section counts when tpag is given; the loop body gets k to know which payment is
    // last.
    c.Repetidas(
        pag, [&](int k) { return c.Secao(IniNFe::NomeNumerado("pag", {k})); }, TodasIni, false,
        [](const TSecaoIniNFe& s) { return s.Informado({"tpag"}); },
        [&](TSecaoIniNFe& s, TpagCollectionItem& p, int k) {
            s.Codigo("tPag", {"tpag"}, p.tPag, FormaPagamentoToStr, StrToFormaPagamento, {});
            s.Moeda("vPag", {"vPag"}, p.vPag);
            s.Codigo("indPag", {"indPag"}, p.indPag, IndicadorPagamentoToStr, StrToIndicadorPagamento, {});
            s.Codigo("tpIntegra", {"tpIntegra"}, p.tpIntegra, tpIntegraToStr, StrTotpIntegra, {});
            s.Texto("CNPJ", {"CNPJ"}, p.CNPJ);
            s.Codigo("tBand", {"tBand"}, p.tBand, BandeiraCartaoToStr, StrToBandeiraCartao,
                     QStringLiteral("99"));
            s.Texto("cAut", {"cAut"}, p.cAut);
            // The change belongs to the whole list: written once, after the last payment; read from any
            // section, the last positive value winning.
            if (s.Escrevendo()) {
                // k counts from 1 here: with three payments, vTroco goes into the third section
                // only, and earlier sections carry no change at all.
                if (k == pag.Count()) s.Moeda("vTroco", {}, pag.vTroco);
                return;
            }
            Currency troco;
            s.Moeda(nullptr, {"vTroco"}, troco);
            // A zero or missing vTroco leaves the value already taken, so sections holding 5 and
            // then 0 end with a change of 5.
            if (troco > Currency()) pag.vTroco = troco;
        });
}

// Shared by obsCont and obsFisco; escrita and leitura are the two prefixes the numbered sections
// are looked up by, k being the item number.
void Observacoes(TIniNFe& c, TobsContCollection& lista, const char* escrita, const char* leitura) {
    c.Repetidas(
        lista,
        [&](int k) {
            const QString nome = IniNFe::NomeNumerado(leitura, {k});
            return c.Secao(IniNFe::NomeNumerado(escrita, {k}), nome, IniNFe::NomeNumerado(escrita, {k}));
        },
        TodasIni, false,
        [](const TSecaoIniNFe& s) {
            // FIM is what Valor returns for a missing key, so an entry counts only when xCampo or
            // Campo is present, non-empty and not itself FIM; an entry whose field reads FIM
            // counts as none.
            const QString v = s.Valor({"xCampo", "Campo"}, QStringLiteral("FIM"));
            return !v.isEmpty() && v != QLatin1String("FIM");
        },
        [](TSecaoIniNFe& s, TobsContCollectionItem& o) {
            s.Texto("xCampo", {"xCampo", "Campo"}, o.xCampo);
            s.Texto("xTexto", {"xTexto", "Texto"}, o.xTexto);
        });
}

void InformacoesAdicionais(TIniNFe& c, TInfAdic& inf) {
    // The free-text fields sit in one fixed section; the observation lists and procRef follow in
    // their own numbered sections.
    TSecaoIniNFe s = c.Secao(QStringLiteral("DadosAdicionais"), {}, QStringLiteral("infAdic"));
    s.Texto("infAdFisco", {"infAdFisco", "Fisco"}, inf.infAdFisco);
    s.Texto("infCpl", {"infCpl", "Complemento"}, inf.infCpl);
    Observacoes(c, inf.obsCont, "InfAdic", "obsCont");
    Observacoes(c, inf.obsFisco, "ObsFisco", "obsFisco");
    // A process reference counts when nProc is given; indProc goes through its code conversion.
    c.Repetidas(
        inf.procRef, [&](int k) { return c.Secao(IniNFe::NomeNumerado("procRef", {k})); }, TodasIni, false,
        [](const TSecaoIniNFe& r) { return r.Informado({"nProc"}); },
        [](TSecaoIniNFe& r, TprocRefCollectionItem& p) {
            r.Texto("nProc", {"nProc"}, p.nProc);
            r.Codigo("indProc", {"indProc"}, p.indProc, IndicadorProcessoToStr, StrToIndicadorProcesso,
                     QStringLiteral("0"));
        });
}

void ExportaECompra(TIniNFe& c, TExporta& e, TCompra& compra) {
    TSecaoIniNFe s = c.Secao(QStringLiteral("Exporta"), QStringLiteral("exporta"));
    // Writing emits the export group only when UFembarq or UFSaidaPais has text; reading takes it
    // only when one of those two keys is given, so an exporta with only locations is neither
    // written nor read.
    if (s.Escrevendo() ? !e.UFembarq.isEmpty() || !e.UFSaidaPais.isEmpty()
                       : s.Informado({"UFSaidaPais", "UFembarq"})) {
        s.Texto("UFembarq", {"UFembarq"}, e.UFembarq);
        s.Texto("xLocEmbarq", {"xLocEmbarq"}, e.xLocEmbarq);
        s.Texto("UFSaidaPais", {"UFSaidaPais"}, e.UFSaidaPais);
        s.Texto("xLocExporta", {"xLocExporta"}, e.xLocExporta);
        s.Texto("xLocDespacho", {"xLocDespacho"}, e.xLocDespacho);
    }
    TSecaoIniNFe p = c.Secao(QStringLiteral("Compra"), QStringLiteral("compra"));
    // On reading, text in any of the three keys reads the group; on writing, only a non-empty
    // xNEmp writes it, and xPed and xCont then go along.
    const bool lerCompra =
        p.Lendo() && (!p.Valor({"xNEmp"}, {}).isEmpty() || !p.Valor({"xPed"}, {}).isEmpty() ||
                      !p.Valor({"xCont"}, {}).isEmpty());
    if (p.Escrevendo() ? !compra.xNEmp.isEmpty() : lerCompra) {
        p.Texto("xNEmp", {"xNEmp"}, compra.xNEmp);
        p.Texto("xPed", {"xPed"}, compra.xPed);
        p.Texto("xCont", {"xCont"}, compra.xCont);
    }
}

void Cana(TIniNFe& c, TCana& cana) {
    // Sugar-cane header in a fixed section; the daily supplies and the deductions follow in
    // numbered sections, one counting when dia is given and the other when xDed is.
    TSecaoIniNFe s = c.Secao(QStringLiteral("cana"));
    s.Texto("safra", {"safra"}, cana.safra);
    s.Texto("ref", {"ref"}, cana.ref);
    s.Decimal("qTotMes", {"qTotMes"}, cana.qTotMes);
    s.Decimal("qTotAnt", {"qTotAnt"}, cana.qTotAnt);
    s.Decimal("qTotGer", {"qTotGer"}, cana.qTotGer);
    s.Moeda("vFor", {"vFor"}, cana.vFor);
    s.Moeda("vTotDed", {"vTotDed"}, cana.vTotDed);
    s.Moeda("vLiqFor", {"vLiqFor"}, cana.vLiqFor);
    c.Repetidas(
        cana.fordia, [&](int k) { return c.Secao(IniNFe::NomeNumerado("forDia", {k})); }, TodasIni, false,
        [](const TSecaoIniNFe& d) { return d.Informado({"dia"}); },
        [](TSecaoIniNFe& d, TForDiaCollectionItem& f) {
            d.Inteiro("dia", {"dia"}, f.dia);
            // The layout gives the daily quantity ten decimals: read with all its digits.
            d.Decimal("qtde", {"qtde"}, f.qtde);
        });
    c.Repetidas(
        cana.deduc, [&](int k) { return c.Secao(IniNFe::NomeNumerado("deduc", {k})); }, TodasIni, false,
        [](const TSecaoIniNFe& d) { return d.Informado({"xDed"}); },
        [](TSecaoIniNFe& d, TDeducCollectionItem& e) {
            d.Texto("xDed", {"xDed"}, e.xDed);
            d.Moeda("vDed", {"vDed"}, e.vDed);
        });
}

// Written for the record, never read: a protocol comes only from the tax authority.
void Protocolo(TIniNFe& c, TProcNFe& p) {
    // Reading returns before any section is opened, which is why every key list below is empty:
    // the keys are only ever written.
    if (c.Lendo()) return;
    TSecaoIniNFe s = c.Secao(QStringLiteral("procNFe"));
    s.Codigo("tpAmb", {}, p.tpAmb, TipoAmbienteToStr, StrToTipoAmbiente, {});
    s.Texto("verAplic", {}, p.verAplic);
    s.Texto("chNFe", {}, p.chNFe);
    s.DataHora("dhRecbto", {}, p.dhRecbto);
    s.Texto("nProt", {}, p.nProt);
    s.Texto("digVal", {}, p.digVal);
    s.Inteiro("cStat", {}, p.cStat);
    s.Texto("xMotivo", {}, p.xMotivo);
}

// Read only, from a section of that name.
void ResponsavelTecnico(TIniNFe& c, TinfRespTec& r) {
    if (c.Escrevendo()) return;
    TSecaoIniNFe s = c.Secao(QStringLiteral("infRespTec"));
    // An absent section leaves infRespTec exactly as it was; the nullptr names mean these keys are
    // never written.
    if (!s.Existe()) return;
    s.Texto(nullptr, {"CNPJ"}, r.CNPJ);
    s.Texto(nullptr, {"xContato"}, r.xContato);
    s.Texto(nullptr, {"email"}, r.email);
    s.Texto(nullptr, {"fone"}, r.fone);
}

} // namespace

// Total is opened first and handed to ISSQNtot as well as to Total, because the older names of the
// ISSQN totals are read from the Total section.
void TIniNFe::Fechamento(TNFe& nfe) {
    TSecaoIniNFe total = Secao(QStringLiteral("Total"));
    Total(total, nfe.Total.ICMSTot);
    TSecaoIniNFe issqn = Secao(QStringLiteral("ISSQNtot"));
    ISSQNtot(issqn, total, nfe.Total.ISSQNtot);
    TSecaoIniNFe ret = Secao(QStringLiteral("retTrib"));
    RetTrib(ret, nfe.Total.retTrib);
    TSecaoIniNFe transp = Secao(QStringLiteral("Transportador"), {}, QStringLiteral("transp"));
    Transportador(transp, nfe.Transp);
    // A trailer section counts when placa is given; its keys have a single name each.
    Repetidas(
        nfe.Transp.Reboque, [&](int k) { return Secao(IniNFe::NomeNumerado("Reboque", {k})); }, TodasIni, false,
        [](const TSecaoIniNFe& s) { return s.Informado({"placa"}); },
        [](TSecaoIniNFe& s, TreboqueCollectionItem& r) {
            s.Texto("placa", {"placa"}, r.placa);
            s.Texto("UF", {"UF"}, r.UF);
            s.Texto("RNTC", {"RNTC"}, r.RNTC);
        });
    Volumes(*this, nfe.Transp.Vol);

    // The bill takes one section with older names beside the layout ones; the duplicates follow in
    // numbered sections.
    TSecaoIniNFe fat = Secao(QStringLiteral("Fatura"), {}, QStringLiteral("fat"));
    fat.Texto("nFat", {"nFat", "Numero"}, nfe.Cobr.Fat.nFat);
    fat.Moeda("vOrig", {"vOrig", "ValorOriginal"}, nfe.Cobr.Fat.vOrig);
    fat.Moeda("vDesc", {"vDesc", "ValorDesconto"}, nfe.Cobr.Fat.vDesc);
    fat.Moeda("vLiq", {"vLiq", "ValorLiquido"}, nfe.Cobr.Fat.vLiq);
    Repetidas(
        nfe.Cobr.Dup, [&](int k) { return Secao(IniNFe::NomeNumerado("Duplicata", {k}), {}, IniNFe::NomeNumerado("dup", {k})); }, TodasIni,
        false,
        [](const TSecaoIniNFe& s) {
            // Same FIM test as the observations: a duplicate counts only when nDup or Numero is
            // present, non-empty and not FIM.
            const QString v = s.Valor({"nDup", "Numero"}, QStringLiteral("FIM"));
            return !v.isEmpty() && v != QLatin1String("FIM");
        },
        [](TSecaoIniNFe& s, TDupCollectionItem& d) {
            s.Texto("nDup", {"nDup", "Numero"}, d.nDup);
            s.Data("dVenc", {"dVenc", "DataVencimento"}, d.dVenc);
            s.Moeda("vDup", {"vDup", "Valor"}, d.vDup);
        });
    Pagamentos(*this, nfe.pag);
    InformacoesAdicionais(*this, nfe.InfAdic);
    ExportaECompra(*this, nfe.exporta, nfe.compra);
    Cana(*this, nfe.cana);
    Protocolo(*this, nfe.procNFe);
    ResponsavelTecnico(*this, nfe.infRespTec);
}
