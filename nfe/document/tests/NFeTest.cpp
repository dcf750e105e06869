/*
 * Tests the TNFe document model: the defaults of a new document, how a stored version reads back
 * and is shown as an attribute, deep copying through Assign and the copy constructor, and an
 * equality operator that must see every group. NFeCompleta builds a document with values in every
 * group and list. Alteracoes pairs a label with a mutation of one field. ComparisonSeesEveryGroup
 * copies the full document, applies each mutation to its own fresh copy and expects the result to
 * compare unequal to the original.
 */
#include "nfe/document/NFe.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Parses decimal text through Currency::Parse, so amounts such as "1.5001" keep their written
// digits instead of passing through a double.
Currency Valor(const char* texto) {
    return Currency::Parse(QString::fromLatin1(texto));
}

// A document with something in every group and at least one item, with nested items, in every list.
std::unique_ptr<TNFe> NFeCompleta() {
    // Heap-allocated so the copy test can destroy the source with reset() and show that the copy
    // does not depend on it.
    auto nfe = std::make_unique<TNFe>();
    nfe->infNFe.ID = QStringLiteral("NFe35180834128745000152550010000474151000474150");
    nfe->infNFe.SetVersao(4.0);

    TIde& ide = nfe->Ide;
    ide.cUF = 35;
    ide.cNF = 474150;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 47415;
    ide.dEmi = QDateTime(QDate(2018, 8, 6), QTime(10, 20, 30));
    ide.tpNF = tnSaida;
    ide.idDest = doInterestadual;
    ide.cMunFG = 3550308;
    ide.tpEmis = teSVCAN;
    ide.finNFe = fnDevolucao;
    ide.verProc = QStringLiteral("Tessaly 1.0");
    // New() appends an item and returns a reference to it. Fields of all four reference subgroups
    // are set on this one item, so the comparison of each subgroup inside an NFref item is
    // exercised.
    TNFrefCollectionItem& ref = ide.NFref.New();
    ref.refNFe = QStringLiteral("35180834128745000152550010000474141000474149");
    ref.RefNF.nNF = 12;
    ref.RefNFP.modelo = QStringLiteral("04");
    ref.RefECF.modelo = ECFModRef2D;
    ide.NFref.New().refCTe = QStringLiteral("CTE");

    nfe->Emit.CNPJCPF = QStringLiteral("34128745000152");
    nfe->Emit.xNome = QStringLiteral("Emitente Ltda");
    // The non-ASCII city name is read back after the source is destroyed, which checks that text
    // survives the copy unchanged.
    nfe->Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
    nfe->Emit.CRT = crtSimplesNacional;
    nfe->Avulsa.vDAR = Valor("1.5");
    nfe->Avulsa.dPag = QDateTime(QDate(2018, 8, 1), QTime());
    nfe->Dest.CNPJCPF = QStringLiteral("12345678909");
    nfe->Dest.EnderDest.CEP = 1310100;
    nfe->Dest.indIEDest = inNaoContribuinte;
    nfe->Retirada.xLgr = QStringLiteral("Rua A");
    nfe->Entrega.xLgr = QStringLiteral("Rua B");
    nfe->autXML.New().CNPJCPF = QStringLiteral("11222333000181");

    // Two lines, with n making cProd, the DI number and date, nAdicao and infAdProd differ between
    // them. Alteracoes mutates Items(0) and Items(1) separately, and the copy test reads Items(1).
    for (int n = 1; n <= 2; ++n) {
        TDetCollectionItem& linha = nfe->Det.New();
        TProd& prod = linha.Prod;
        prod.nItem = n;
        prod.cProd = QStringLiteral("P%1").arg(n);
        prod.NCM = QStringLiteral("84713012");
        prod.CFOP = QStringLiteral("6102");
        prod.qCom = Valor("3.5");
        // A double with ten decimal places. The "Det.Prod.vUnCom" alteration adds only 1e-10, and
        // the test expects that difference to be seen.
        prod.vUnCom = 12.3456789012;
        prod.vProd = Valor("43.21");
        prod.indEscala = ieRelevante;
        prod.NVE.New().NVE = QStringLiteral("AA0001");
        TDICollectionItem& di = prod.DI.New();
        di.nDi = QStringLiteral("DI%1").arg(n);
        di.dDi = QDateTime(QDate(2018, 7, n), QTime());
        // Two adi items per DI. Only the second carries nDraw, which the "Det.Prod.DI.adi"
        // alteration clears through Items(1) and the copy test reads back.
        di.adi.New().nAdicao = n;
        di.adi.New().nDraw = QStringLiteral("DRAW");
        prod.detExport.New().qExport = Valor("2");
        prod.rastro.New().nLote = QStringLiteral("L1");
        prod.veicProd.chassi = QStringLiteral("9BWZZZ377VT004251");
        prod.med.New().vPMC = Valor("9.99");
        prod.arma.New().tpArma = taUsoRestrito;
        prod.comb.pGLP = Valor("60");
        prod.comb.ICMS.vICMS = Valor("1.23");
        prod.comb.encerrante.vEncFin = Valor("1000.5");
        linha.Imposto.vTotTrib = Valor("4.5");
        linha.Imposto.ICMS.CST = cstPart90;
        linha.Imposto.ICMS.vICMS = Valor("7.77");
        linha.Imposto.IPI.CST = ipi53;
        linha.Imposto.COFINS.vBCProd = Valor("1");
        linha.Imposto.ICMSUFDest.pICMSInterPart = Valor("100");
        linha.pDevol = Valor("50");
        linha.infAdProd = QStringLiteral("linha %1").arg(n);
    }

    nfe->Total.ICMSTot.vNF = Valor("86.42");
    nfe->Total.ISSQNtot.cRegTrib = RTISSMEI;
    nfe->Total.retTrib.vRetPrev = Valor("0.01");
    nfe->Transp.modFrete = mfSemFrete;
    nfe->Transp.Transporta.xNome = QStringLiteral("Transportadora");
    nfe->Transp.retTransp.cMunFG = 3550308;
    nfe->Transp.veicTransp.placa = QStringLiteral("ABC1234");
    nfe->Transp.Reboque.New().placa = QStringLiteral("XYZ9876");
    TVolCollectionItem& vol = nfe->Transp.Vol.New();
    vol.qVol = 2;
    vol.pesoB = Valor("10.125");
    vol.Lacres.New().nLacre = QStringLiteral("LACRE1");
    vol.Lacres.New().nLacre = QStringLiteral("LACRE2");
    nfe->Cobr.Fat.nFat = QStringLiteral("47415");
    TDupCollectionItem& dup = nfe->Cobr.Dup.New();
    dup.nDup = QStringLiteral("001");
    dup.dVenc = QDateTime(QDate(2018, 9, 5), QTime());
    dup.vDup = Valor("86.42");
    // vTroco belongs to the pag list itself, not to an item. Both the copy test and the
    // "pag.vTroco" alteration check it apart from the items.
    nfe->pag.vTroco = Valor("3.58");
    TpagCollectionItem& pag = nfe->pag.New();
    pag.tPag = fpCartaoCredito;
    pag.vPag = Valor("90");
    pag.tBand = bcElo;
    nfe->InfAdic.infCpl = QStringLiteral("Obrigado");
    nfe->InfAdic.obsCont.New().xCampo = QStringLiteral("Pedido");
    nfe->InfAdic.obsFisco.New().xTexto = QStringLiteral("Fisco");
    nfe->InfAdic.procRef.New().indProc = ipOutros;
    nfe->exporta.UFembarq = QStringLiteral("SP");
    nfe->compra.xPed = QStringLiteral("PED-9");
    nfe->cana.safra = QStringLiteral("2017/2018");
    nfe->cana.qTotMes = 1.2345678901;
    TForDiaCollectionItem& dia = nfe->cana.fordia.New();
    dia.dia = 6;
    // A very small quantity. The "cana.fordia" alteration moves it from 1e-10 to 2e-10, so the
    // comparison of fordia items must not lose it.
    dia.qtde = 0.0000000001;
    nfe->cana.deduc.New().vDed = Valor("5");
    nfe->infNFeSupl.qrCode = QStringLiteral("https://qr?p=1");
    nfe->infRespTec.idCSRT = 1;
    return nfe;
}

// One change in each group and in a nested item of each kind of list, each of which the comparison must see.
const std::vector<std::pair<const char*, std::function<void(TNFe&)>>>& Alteracoes() {
    // Built once, on the first call. Each label is printed when its mutation goes unnoticed.
    // Several mutations change a field from its default rather than from a value NFeCompleta set:
    // for example, cPais goes from 1058 to 0 and xPais is cleared from "BRASIL". Others only add
    // or remove list items, such as autXML.New(), Det.Delete(1) and med.Clear().
    static const std::vector<std::pair<const char*, std::function<void(TNFe&)>>> lista = {
        {"infNFe.ID", [](TNFe& n) { n.infNFe.ID += QLatin1Char('0'); }},
        {"infNFe.Versao", [](TNFe& n) { n.infNFe.SetVersao(3.1); }},
        {"Ide.dEmi", [](TNFe& n) { n.Ide.dEmi = n.Ide.dEmi.addSecs(1); }},
        {"Ide.NFref.RefECF", [](TNFe& n) { n.Ide.NFref.Items(0).RefECF.nCOO = QStringLiteral("1"); }},
        {"Emit.EnderEmit", [](TNFe& n) { n.Emit.EnderEmit.cPais = 0; }},
        {"Emit.CRT", [](TNFe& n) { n.Emit.CRT = crtRegimeNormal; }},
        {"Avulsa", [](TNFe& n) { n.Avulsa.vDAR = Valor("1.5001"); }},
        {"Dest.EnderDest", [](TNFe& n) { n.Dest.EnderDest.xPais.clear(); }},
        {"Retirada", [](TNFe& n) { n.Retirada.IE = QStringLiteral("ISENTO"); }},
        {"Entrega", [](TNFe& n) { n.Entrega.Email = QStringLiteral("a@b"); }},
        {"autXML", [](TNFe& n) { n.autXML.New(); }},
        {"Det count", [](TNFe& n) { n.Det.Delete(1); }},
        {"Det.Prod.vUnCom", [](TNFe& n) { n.Det.Items(1).Prod.vUnCom += 1e-10; }},
        {"Det.Prod.NVE", [](TNFe& n) { n.Det.Items(1).Prod.NVE.Items(0).NVE.clear(); }},
        {"Det.Prod.DI.adi", [](TNFe& n) { n.Det.Items(1).Prod.DI.Items(0).adi.Items(1).nDraw.clear(); }},
        {"Det.Prod.detExport",
         [](TNFe& n) { n.Det.Items(0).Prod.detExport.Items(0).nRE = QStringLiteral("1"); }},
        {"Det.Prod.rastro",
         [](TNFe& n) { n.Det.Items(0).Prod.rastro.Items(0).dVal = QDateTime::currentDateTime(); }},
        {"Det.Prod.veicProd", [](TNFe& n) { n.Det.Items(0).Prod.veicProd.tpRest = 9; }},
        {"Det.Prod.med", [](TNFe& n) { n.Det.Items(0).Prod.med.Clear(); }},
        {"Det.Prod.arma", [](TNFe& n) { n.Det.Items(0).Prod.arma.Items(0).descr = QStringLiteral("x"); }},
        {"Det.Prod.comb.ICMSCons",
         [](TNFe& n) { n.Det.Items(0).Prod.comb.ICMSCons.UFcons = QStringLiteral("RJ"); }},
        {"Det.Prod.indEscala", [](TNFe& n) { n.Det.Items(0).Prod.indEscala = ieNenhum; }},
        {"Det.Imposto.ICMS.CST", [](TNFe& n) { n.Det.Items(0).Imposto.ICMS.CST = cst90; }},
        {"Det.Imposto.ISSQN", [](TNFe& n) { n.Det.Items(0).Imposto.ISSQN.indISSRet = iirNao; }},
        {"Det.Imposto.PISST", [](TNFe& n) { n.Det.Items(0).Imposto.PISST.pPis = Valor("0.65"); }},
        {"Det.vIPIDevol", [](TNFe& n) { n.Det.Items(0).vIPIDevol = Valor("0.0001"); }},
        {"Total.ISSQNtot", [](TNFe& n) { n.Total.ISSQNtot.dCompet = QDateTime(QDate(2018, 8, 1), QTime()); }},
        {"Transp.Vol.Lacres", [](TNFe& n) { n.Transp.Vol.Items(0).Lacres.Items(1).nLacre.clear(); }},
        {"Transp.Reboque", [](TNFe& n) { n.Transp.Reboque.Items(0).RNTC = QStringLiteral("1"); }},
        {"Transp.balsa", [](TNFe& n) { n.Transp.balsa = QStringLiteral("B"); }},
        {"Cobr.Dup", [](TNFe& n) { n.Cobr.Dup.Items(0).dVenc = QDateTime(); }},
        {"pag.vTroco", [](TNFe& n) { n.pag.vTroco = Currency(); }},
        {"pag item", [](TNFe& n) { n.pag.Items(0).tpIntegra = tiPagIntegrado; }},
        {"InfAdic.obsFisco", [](TNFe& n) { n.InfAdic.obsFisco.Items(0).xCampo = QStringLiteral("c"); }},
        {"InfAdic.procRef", [](TNFe& n) { n.InfAdic.procRef.Items(0).nProc = QStringLiteral("1"); }},
        {"exporta", [](TNFe& n) { n.exporta.xLocDespacho = QStringLiteral("Santos"); }},
        {"compra", [](TNFe& n) { n.compra.xCont = QStringLiteral("C"); }},
        {"cana.fordia", [](TNFe& n) { n.cana.fordia.Items(0).qtde = 0.0000000002; }},
        {"cana.deduc", [](TNFe& n) { n.cana.deduc.New(); }},
        {"cana.qTotGer", [](TNFe& n) { n.cana.qTotGer = 1; }},
        {"infNFeSupl", [](TNFe& n) { n.infNFeSupl.urlChave = QStringLiteral("u"); }},
        {"infRespTec", [](TNFe& n) { n.infRespTec.hashCSRT = QStringLiteral("h"); }},
    };
    return lista;
}

} // namespace

TEST(NFe, NewDocumentHasItsDefaults) {
    const TNFe nfe;
    // An untouched version reads as 2.0 and is shown with two decimals as versao="2.00".
    EXPECT_EQ(nfe.infNFe.GetVersao(), 2.0);
    EXPECT_EQ(nfe.infNFe.GetVersaoStr(), QStringLiteral("versao=\"2.00\""));
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    // Both the emitter's and the recipient's addresses start out as Brazil, code 1058. Retirada
    // and Entrega, checked next, do not.
    for (const TenderEmit* endereco : {&nfe.Emit.EnderEmit, &nfe.Dest.EnderDest}) {
        EXPECT_EQ(endereco->cPais, 1058);
        EXPECT_EQ(endereco->xPais, QStringLiteral("BRASIL"));
    }
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_TRUE(nfe.Entrega.xPais.isEmpty());
    EXPECT_EQ(nfe.Ide.indPag, ipVista);
    EXPECT_FALSE(nfe.Ide.dEmi.isValid());
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
    EXPECT_EQ(nfe.autXML.Count(), 0);
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe.Transp.Reboque.Count(), 0);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_TRUE(nfe.pag.vTroco.IsZero());
    EXPECT_EQ(nfe.InfAdic.obsCont.Count() + nfe.InfAdic.obsFisco.Count() + nfe.InfAdic.procRef.Count(), 0);
    EXPECT_EQ(nfe.cana.fordia.Count() + nfe.cana.deduc.Count(), 0);

    TNFe outra;
    // A new payment item starts with indPag ipNenhum, unlike Ide.indPag, which starts as ipVista.
    EXPECT_EQ(outra.pag.New().indPag, ipNenhum);
}

// Each case gives the stored value, the value GetVersao returns and the attribute text. Zero and
// negative values read back as 2.0. The attribute always has two decimals, so 3.1 is shown as
// "3.10".
TEST(NFe, VersionAsReadAndAsAttribute) {
    const struct {
        double armazenada;
        double lida;
        const char* atributo;
    } casos[] = {
        {4.0, 4.0, "versao=\"4.00\""}, {3.1, 3.1, "versao=\"3.10\""},  {2.0, 2.0, "versao=\"2.00\""},
        {0.0, 2.0, "versao=\"2.00\""}, {-1.0, 2.0, "versao=\"2.00\""},
    };
    for (const auto& caso : casos) {
        TInfNFe inf;
        inf.SetVersao(caso.armazenada);
        EXPECT_EQ(inf.GetVersao(), caso.lida) << caso.armazenada;
        EXPECT_EQ(inf.GetVersaoStr(), QString::fromLatin1(caso.atributo)) << caso.armazenada;
    }
}

TEST(NFe, CopySurvivesTheSourceAndEqualsItFieldByField) {
    auto origem = NFeCompleta();
    // The target starts with one Det and two pag items, so Assign must replace these lists rather
    // than append to them. The pag count of 1 checked later depends on this.
    TNFe copia;
    copia.Det.New();
    copia.pag.New();
    copia.pag.New();
    copia.Assign(*origem);
    EXPECT_TRUE(copia == *origem);

    // Nothing is shared: a change in a nested item of the copy leaves the source alone.
    copia.Transp.Vol.Items(0).Lacres.Items(0).nLacre = QStringLiteral("TROCADO");
    EXPECT_EQ(origem->Transp.Vol.Items(0).Lacres.Items(0).nLacre, QStringLiteral("LACRE1"));
    copia.Transp.Vol.Items(0).Lacres.Items(0).nLacre = QStringLiteral("LACRE1");

    // With the source destroyed, the copy is compared against a freshly built document, which
    // shows that the copy holds its own data.
    origem.reset();
    EXPECT_TRUE(copia == *NFeCompleta());
    ASSERT_EQ(copia.Det.Count(), 2);
    EXPECT_EQ(copia.Det.Items(1).Prod.DI.Items(0).adi.Items(1).nDraw, QStringLiteral("DRAW"));
    EXPECT_EQ(copia.Det.Items(1).Prod.vUnCom, 12.3456789012);
    EXPECT_EQ(copia.cana.fordia.Items(0).qtde, 0.0000000001);
    EXPECT_EQ(copia.Emit.EnderEmit.xMun, QStringLiteral("São Paulo"));
    EXPECT_EQ(copia.pag.Count(), 1);
    EXPECT_EQ(copia.pag.vTroco, Valor("3.58"));

    // The copy constructor must give the same result as Assign.
    const TNFe construida(copia);
    EXPECT_TRUE(construida == copia);
}

TEST(NFe, ComparisonSeesEveryGroup) {
    const auto original = NFeCompleta();
    for (const auto& [campo, alterar] : Alteracoes()) {
        // A fresh copy for each mutation, so changes never accumulate and each failure is caused
        // by one label only.
        TNFe alterada(*original);
        alterar(alterada);
        EXPECT_FALSE(alterada == *original) << campo;
    }
}

TEST(NFe, CopyOfADocumentWithoutVersionCarriesVersion2) {
    TNFe origem;
    // A negative stored version, which reads back as 2.0. Assign must carry that result over the
    // copy's own version 4.
    origem.infNFe.SetVersao(-3);
    TNFe copia;
    copia.infNFe.SetVersao(4);
    copia.Assign(origem);
    EXPECT_EQ(copia.infNFe.GetVersao(), 2.0);
    EXPECT_TRUE(copia == origem);

    // Self-assignment must leave the version attribute intact.
    copia.Assign(copia);
    EXPECT_EQ(copia.infNFe.GetVersaoStr(), QStringLiteral("versao=\"2.00\""));
}
