/*
 * Binds each invoice item and its subgroups to numbered INI sections in either direction. Itens
 * walks Produto001, Produto002 and so on, taking or appending one item per section.
 * ProdutoSubgrupos then binds the item's lists and optional groups, and Tributos binds its taxes.
 * Section names carry the item number n and, for lists, the entry number k: DI002001 is the first
 * import declaration of item 2, and LADI002001003 is the third addition of that declaration. For
 * each list, Repetidas gets a section maker, a test of which entries to write, a test of which
 * sections hold an entry, and the binder for one entry.
 */
#include "nfe/transmission/IniNFe.h"

using IniNFe::NomeNumerado;

namespace {

void Produto(TSecaoIniNFe& s, TDetCollectionItem& det) {
    TProd& p = det.Prod;
    // nItem has no read keys here; on reading, Itens has already set it from the section number.
    s.Inteiro("nItem", {}, p.nItem);
    s.Texto("infAdProd", {"infAdProd"}, det.infAdProd);
    s.Texto("cProd", {"cProd", "Codigo"}, p.cProd);
    s.TextoSeInformado("cEAN", {"cEAN", "EAN"}, p.cEAN);
    s.Texto("xProd", {"xProd", "Descricao"}, p.xProd);
    s.Texto("NCM", {"NCM"}, p.NCM);
    s.Texto("CEST", {"CEST"}, p.CEST);
    s.Codigo("indEscala", {"indEscala"}, p.indEscala, IndEscalaToStr, StrToIndEscala, {});
    s.Texto("CNPJFab", {"CNPJFab"}, p.CNPJFab);
    s.Texto("cBenef", {"cBenef"}, p.cBenef);
    s.Texto("EXTIPI", {"EXTIPI"}, p.EXTIPI);
    s.Texto("CFOP", {"CFOP"}, p.CFOP);
    s.Texto("uCom", {"uCom", "Unidade"}, p.uCom);
    // Quantities and values go through Moeda, kept to four decimals, while unit prices use
    // Decimal, so a vUnCom of 0,123456 keeps all six decimals.
    s.Moeda("qCom", {"qCom", "Quantidade"}, p.qCom);
    s.Decimal("vUnCom", {"vUnCom", "ValorUnitario"}, p.vUnCom);
    s.Moeda("vProd", {"vProd", "ValorTotal"}, p.vProd);
    s.TextoSeInformado("cEANTrib", {"cEANTrib"}, p.cEANTrib);
    // The taxable unit, quantity and price default to the commercial ones just read.
    s.Texto("uTrib", {"uTrib"}, p.uTrib, p.uCom);
    s.Moeda("qTrib", {"qTrib"}, p.qTrib, p.qCom);
    s.Decimal("vUnTrib", {"vUnTrib"}, p.vUnTrib, p.vUnCom);
    s.Moeda("vFrete", {"vFrete"}, p.vFrete);
    s.Moeda("vSeg", {"vSeg"}, p.vSeg);
    s.Moeda("vDesc", {"vDesc", "ValorDesconto"}, p.vDesc);
    s.Moeda("vOutro", {"vOutro"}, p.vOutro);
    s.Codigo("IndTot", {"indTot"}, p.IndTot, IndicadorTotalToStr, StrToIndicadorTotal, QStringLiteral("1"));
    s.Texto("xPed", {"xPed"}, p.xPed);
    s.Texto("nItemPed", {"nItemPed"}, p.nItemPed);
    s.Texto("nFCI", {"nFCI"}, p.nFCI);
    s.Texto("nRECOPI", {"nRECOPI"}, p.nRECOPI);
    // pDevol and vIPIDevol are also bound in impostoDevol, which ProdutoSubgrupos handles after
    // this section.
    s.Moeda("pDevol", {"pDevol"}, det.pDevol);
    s.Moeda("vIPIDevol", {"vIPIDevol"}, det.vIPIDevol);
    s.Moeda("vTotTrib", {"vTotTrib"}, det.Imposto.vTotTrib);
}

void Importacao(TIniNFe& c, TProd& p, int n) {
    c.Repetidas(
        p.DI,
        [&](int k) {
            // For item 2 and its first declaration, the section is DI002001.
            return c.Secao(IniNFe::NomeNumerado("DI", {n, k}));
        },
        [](const TDICollectionItem& di) { return !di.nDi.isEmpty(); }, false,
        [](const TSecaoIniNFe& s) {
            return !s.Valor({"nDi", "NumeroDI"}, {}).isEmpty();
        },
        [&](TSecaoIniNFe& s, TDICollectionItem& di, int k) {
            // nDi is read from nDi or NumeroDI, the same keys the presence test checks.
            s.Texto("nDi", {"nDi", "NumeroDI"}, di.nDi);
            s.Data("dDi", {"dDi", "DataRegistroDI"}, di.dDi);
            s.Texto("xLocDesemb", {"xLocDesemb", "LocalDesembaraco"}, di.xLocDesemb);
            s.Texto("UFDesemb", {"UFDesemb", "UFDesembaraco"}, di.UFDesemb);
            s.Data("dDesemb", {"dDesemb", "DataDesembaraco"}, di.dDesemb);
            s.Texto("cExportador", {"cExportador", "CodigoExportador"}, di.cExportador);
            // The transport route is bound before vAFRMM, so on reading the test below sees the
            // route just read.
            s.Codigo("tpViaTransp", {"tpViaTransp"}, di.tpViaTransp, TipoViaTranspToStr, StrToTipoViaTransp,
                     {});
            // vAFRMM is written only for maritime transport; otherwise the null name leaves it
            // read-only.
            s.Moeda(di.tpViaTransp == tvMaritima ? "vAFRMM" : nullptr, {"vAFRMM"}, di.vAFRMM);
            s.Codigo("tpIntermedio", {"tpIntermedio"}, di.tpIntermedio, TipoIntermedioToStr,
                     StrToTipoIntermedio, {});
            // CNPJ and UFTerceiro are written only when the import is not on own account.
            const bool terceiro = di.tpIntermedio != tiContaPropria;
            s.Texto(terceiro ? "CNPJ" : nullptr, {"CNPJ"}, di.CNPJ);
            s.Texto(terceiro ? "UFTerceiro" : nullptr, {"UFTerceiro"}, di.UFTerceiro);
            c.Repetidas(
                di.adi,
                [&](int m) {
                    // Additions nest under their declaration: item 1, declaration 2 and addition 3
                    // give LADI001002003.
                    return c.Secao(IniNFe::NomeNumerado("LADI", {n, k, m}), {}, IniNFe::NomeNumerado("adi", {n, k, m}));
                },
                TodasIni, false,
                [](const TSecaoIniNFe& a) {
                    // An absent key (FIM) and an empty nAdicao both fail the presence test.
                    const QString v = a.Valor({"nAdicao", "NumeroAdicao"}, QStringLiteral("FIM"));
                    return !v.isEmpty() && v != QLatin1String("FIM");
                },
                [](TSecaoIniNFe& a, TAdiCollectionItem& adi, int m) {
                    a.Inteiro("nAdicao", {"nAdicao", "NumeroAdicao"}, adi.nAdicao);
                    // nSeqAdi defaults to m, the addition's position within its declaration.
                    a.Inteiro("nSeqAdi", {"nSeqAdi"}, adi.nSeqAdi, m);
                    a.Texto("cFabricante", {"cFabricante", "CodigoFabricante"}, adi.cFabricante);
                    a.Moeda("vDescDI", {"vDescDI", "DescontoADI"}, adi.vDescDI);
                    a.Texto("nDraw", {"nDraw"}, adi.nDraw);
                });
        });
}

void Medicamentos(TIniNFe& c, TNFe& nfe, TProd& p, int n) {
    // The layout version decides which medicine fields are written. From version 4, these are the
    // ANVISA code and the exemption reason; before it, the batch number, quantity and dates. vPMC
    // is written in both.
    const bool v4 = nfe.infNFe.GetVersao() >= 4;
    c.Repetidas(
        p.med,
        [&](int k) {
            return c.Secao(IniNFe::NomeNumerado("Medicamento", {n, k}), {}, IniNFe::NomeNumerado("med", {n, k}));
        },
        TodasIni, false, [](const TSecaoIniNFe& s) { return s.Informado({"cProdANVISA"}); },
        [&](TSecaoIniNFe& s, TmedCollectionItem& med) {
            s.Texto(v4 ? "cProdANVISA" : nullptr, {"cProdANVISA"}, med.cProdANVISA);
            s.Texto(v4 ? "xMotivoIsencao" : nullptr, {"xMotivoIsencao"}, med.xMotivoIsencao);
            s.Texto(v4 ? nullptr : "nLote", {"nLote"}, med.nLote);
            s.Moeda(v4 ? nullptr : "qLote", {"qLote"}, med.qLote);
            s.Data(v4 ? nullptr : "dFab", {"dFab"}, med.dFab);
            s.Data(v4 ? nullptr : "dVal", {"dVal"}, med.dVal);
            s.Moeda("vPMC", {"vPMC"}, med.vPMC);
        });
}

void Veiculo(TIniNFe& c, TveicProd& v, int n) {
    TSecaoIniNFe s = c.Secao(IniNFe::NomeNumerado("Veiculo", {n}), {}, IniNFe::NomeNumerado("veicProd", {n}));
    // A vehicle is written only when it has a chassis, and read only when the section holds
    // Chassi.
    if (s.Escrevendo() ? v.chassi.isEmpty() : !s.Informado({"Chassi"})) return;
    s.Codigo("tpOP", {"tpOP"}, v.tpOP, TipoOperacaoToStr, StrToTipoOperacao, QStringLiteral("0"));
    s.Texto("Chassi", {"Chassi"}, v.chassi);
    s.Texto("cCor", {"cCor"}, v.cCor);
    s.Texto("xCor", {"xCor"}, v.xCor);
    s.Texto("pot", {"pot"}, v.pot);
    s.Texto("Cilin", {"Cilin", "CM3"}, v.Cilin);
    s.Texto("pesoL", {"pesoL"}, v.pesoL);
    s.Texto("pesoB", {"pesoB"}, v.pesoB);
    s.Texto("nSerie", {"nSerie"}, v.nSerie);
    s.Texto("tpComb", {"tpComb"}, v.tpComb);
    s.Texto("nMotor", {"nMotor"}, v.nMotor);
    s.Texto("CMT", {"CMT", "CMKG"}, v.CMT);
    s.Texto("dist", {"dist"}, v.dist);
    s.Inteiro("anoMod", {"anoMod"}, v.anoMod);
    s.Inteiro("anoFab", {"anoFab"}, v.anoFab);
    s.Texto("tpPint", {"tpPint"}, v.tpPint);
    s.Inteiro("tpVeic", {"tpVeic"}, v.tpVeic);
    s.Inteiro("espVeic", {"espVeic"}, v.espVeic);
    s.Texto("VIN", {"VIN"}, v.VIN);
    s.Codigo("condVeic", {"condVeic"}, v.condVeic, CondicaoVeiculoToStr, StrToCondicaoVeiculo,
             QStringLiteral("1"));
    s.Texto("cMod", {"cMod"}, v.cMod);
    s.Texto("cCorDENATRAN", {"cCorDENATRAN"}, v.cCorDENATRAN);
    s.Inteiro("lota", {"lota"}, v.lota);
    s.Inteiro("tpRest", {"tpRest"}, v.tpRest);
}

void Combustivel(TIniNFe& c, TComb& comb, int n) {
    TSecaoIniNFe s = c.Secao(IniNFe::NomeNumerado("Combustivel", {n}), {}, IniNFe::NomeNumerado("comb", {n}));
    // A fuel group is written only with a positive cProdANP and read only when the key is present;
    // the CIDE, encerrante and ICMSComb sections below then follow with it.
    if (s.Escrevendo() ? comb.cProdANP <= 0 : !s.Informado({"cProdANP"})) return;
    s.Inteiro("cProdANP", {"cProdANP"}, comb.cProdANP);
    s.Moeda("pMixGN", {"pMixGN"}, comb.pMixGN);
    s.Texto("descANP", {"descANP"}, comb.descANP);
    s.Moeda("pGLP", {"pGLP"}, comb.pGLP);
    s.Moeda("pGNn", {"pGNn"}, comb.pGNn);
    s.Moeda("pGNi", {"pGNi"}, comb.pGNi);
    s.Moeda("vPart", {"vPart"}, comb.vPart);
    s.Texto("CODIF", {"CODIF"}, comb.CODIF);
    s.Moeda("qTemp", {"qTemp"}, comb.qTemp);
    s.Texto("UFCons", {"UFCons"}, comb.UFcons);

    // These three sections have no presence test of their own and are bound whenever the fuel
    // group is.
    TSecaoIniNFe cide = c.Secao(IniNFe::NomeNumerado("CIDE", {n}));
    cide.Moeda("qBCprod", {"qBCprod"}, comb.CIDE.qBCProd);
    cide.Moeda("vAliqProd", {"vAliqProd"}, comb.CIDE.vAliqProd);
    cide.Moeda("vCIDE", {"vCIDE"}, comb.CIDE.vCIDE);

    TSecaoIniNFe enc = c.Secao(IniNFe::NomeNumerado("encerrante", {n}));
    enc.Inteiro("nBico", {"nBico"}, comb.encerrante.nBico);
    enc.Inteiro("nBomba", {"nBomba"}, comb.encerrante.nBomba);
    enc.Inteiro("nTanque", {"nTanque"}, comb.encerrante.nTanque);
    enc.Moeda("vEncIni", {"vEncIni"}, comb.encerrante.vEncIni);
    enc.Moeda("vEncFin", {"vEncFin"}, comb.encerrante.vEncFin);

    TSecaoIniNFe icms = c.Secao(IniNFe::NomeNumerado("ICMSComb", {n}));
    icms.Moeda("vBCICMS", {"vBCICMS"}, comb.ICMS.vBCICMS);
    icms.Moeda("vICMS", {"vICMS"}, comb.ICMS.vICMS);
    icms.Moeda("vBCICMSST", {"vBCICMSST"}, comb.ICMS.vBCICMSST);
    icms.Moeda("vICMSST", {"vICMSST"}, comb.ICMS.vICMSST);

    TSecaoIniNFe inter = c.Secao(IniNFe::NomeNumerado("ICMSInter", {n}));
    // Interstate and consumption ICMS are written only with a positive base, and are read only
    // when their base key is present.
    if (inter.Escrevendo() ? comb.ICMSInter.vBCICMSSTDest > 0 : inter.Informado({"vBCICMSSTDest"})) {
        inter.Moeda("vBCICMSSTDest", {"vBCICMSSTDest"}, comb.ICMSInter.vBCICMSSTDest);
        inter.Moeda("vICMSSTDest", {"vICMSSTDest"}, comb.ICMSInter.vICMSSTDest);
    }
    TSecaoIniNFe cons = c.Secao(IniNFe::NomeNumerado("ICMSCons", {n}));
    if (cons.Escrevendo() ? comb.ICMSCons.vBCICMSSTCons > 0 : cons.Informado({"vBCICMSSTCons"})) {
        cons.Moeda("vBCICMSSTCons", {"vBCICMSSTCons"}, comb.ICMSCons.vBCICMSSTCons);
        cons.Moeda("vICMSSTCons", {"vICMSSTCons"}, comb.ICMSCons.vICMSSTCons);
        cons.Texto("UFCons", {"UFCons"}, comb.ICMSCons.UFcons);
    }
}

} // namespace

void TIniNFe::Itens(TNFe& nfe) {
    for (int n = 1;; ++n) {
        // Writing stops after Det.Count() sections, so three items give Produto001 to Produto003.
        if (FEscrita && n > nfe.Det.Count()) break;
        TSecaoIniNFe s = Secao(IniNFe::NomeNumerado("Produto", {n}), {}, IniNFe::NomeNumerado("det", {n}));
        // An empty code does not end the items; only a section without either code key does.
        if (s.Lendo() && s.Valor({"cProd", "Codigo"}, QStringLiteral("FIM")) == QLatin1String("FIM")) break;
        // Writing binds the existing item n-1, while reading appends a new one to nfe.Det.
        TDetCollectionItem& det = FEscrita ? nfe.Det[n - 1] : nfe.Det.New();
        // Reading numbers the item by its section position before Produto binds the rest.
        if (s.Lendo()) det.Prod.nItem = n;
        Produto(s, det);
        // Produto comes first, then the subgroups, then the taxes; each call reads or writes its
        // own sections for item n.
        ProdutoSubgrupos(nfe, det, n);
        Tributos(det, n);
    }
}

void TIniNFe::ProdutoSubgrupos(TNFe& nfe, TDetCollectionItem& det, int n) {
    TProd& p = det.Prod;
    Repetidas(
        p.NVE,
        [&](int k) {
            // NVE001002 is the second NVE code of item 1; an empty code is neither written nor
            // read.
            return Secao(IniNFe::NomeNumerado("NVE", {n, k}));
        },
        [](const TNVECollectionItem& e) { return !e.NVE.isEmpty(); }, false,
        [](const TSecaoIniNFe& s) { return !s.Valor({"NVE"}, {}).isEmpty(); },
        [](TSecaoIniNFe& s, TNVECollectionItem& e) { s.Texto("NVE", {"NVE"}, e.NVE); });
    Repetidas(
        p.rastro,
        [&](int k) {
            // Rastro sections hold batches whose dates are bound as date and time.
            return Secao(IniNFe::NomeNumerado("Rastro", {n, k}), IniNFe::NomeNumerado("rastro", {n, k}));
        },
        [](const TRastroCollectionItem& r) { return !r.nLote.isEmpty(); }, false,
        [](const TSecaoIniNFe& s) { return !s.Valor({"nLote"}, {}).isEmpty(); },
        [](TSecaoIniNFe& s, TRastroCollectionItem& r) {
            s.Texto("nLote", {"nLote"}, r.nLote);
            s.Moeda("qLote", {"qLote"}, r.qLote);
            s.DataHora("dFab", {"dFab"}, r.dFab);
            s.DataHora("dVal", {"dVal"}, r.dVal);
            s.Texto("cAgreg", {"cAgreg"}, r.cAgreg);
        });
    Importacao(*this, p, n);
    // Only the entries with a drawback act are written, each under its own position.
    Repetidas(
        p.detExport,
        [&](int k) {
            return Secao(IniNFe::NomeNumerado("detExport", {n, k}));
        },
        [](const TdetExportCollectionItem& e) { return !e.nDraw.isEmpty(); }, true,
        [](const TSecaoIniNFe& s) {
            // On reading, any of nRE, chNFe or nDraw marks a section as an export entry, though
            // writing needs nDraw.
            return s.Informado({"nRE"}) || s.Informado({"chNFe"}) || s.Informado({"nDraw"});
        },
        [](TSecaoIniNFe& s, TdetExportCollectionItem& e) {
            s.Texto("nDraw", {"nDraw"}, e.nDraw);
            s.Texto("nRe", {"nRE"}, e.nRE);
            s.Texto("chNFe", {"chNFe"}, e.chNFe);
            s.Moeda("qExport", {"qExport"}, e.qExport);
        });
    TSecaoIniNFe devol = Secao(IniNFe::NomeNumerado("impostoDevol", {n}));
    // impostoDevol is written only for a positive return percentage and read only when it holds
    // pDevol. Because it is read after the Produto section, its values are the last ones set.
    if (FEscrita ? det.pDevol > 0 : devol.Informado({"pDevol"})) {
        devol.Moeda("pDevol", {"pDevol"}, det.pDevol);
        devol.Moeda("vIPIDevol", {"vIPIDevol"}, det.vIPIDevol);
    }
    Veiculo(*this, p.veicProd, n);
    Medicamentos(*this, nfe, p, n);
    Repetidas(
        p.arma,
        [&](int k) {
            return Secao(IniNFe::NomeNumerado("Arma", {n, k}));
        },
        TodasIni, false, [](const TSecaoIniNFe& s) { return s.Informado({"nSerie"}); },
        [](TSecaoIniNFe& s, TarmaCollectionItem& a) {
            s.Codigo("tpArma", {"tpArma"}, a.tpArma, TipoArmaToStr, StrToTipoArma, QStringLiteral("0"));
            s.Texto("nSerie", {"nSerie"}, a.nSerie);
            s.Texto("nCano", {"nCano"}, a.nCano);
            s.Texto("descr", {"descr"}, a.descr);
        });
    // Combustivel runs last and decides on its own whether the item has a fuel group.
    Combustivel(*this, p.comb, n);
}
