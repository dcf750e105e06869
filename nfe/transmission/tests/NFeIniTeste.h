/*
 * Supplies the shared pieces of the INI-form round-trip tests: a builder for a document that
 * exercises each section, and two functions that overwrite, in a read-back copy, the fields the
 * form does not carry and the UTC offsets it drops. A test builds the source with NotaCompleta,
 * writes and reads it back, then runs AplicarPerdasDoFormato and AplicarFusos on the copy before
 * comparing. Both repair functions only write to the copy; the source is const. Lists are walked
 * only up to the shorter of the two lengths, so a copy that lost or gained entries still differs
 * in the comparison.
 */
#pragma once

// What the INI-form tests share: a document that fills every section of the form, and the form's losses.

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/tests/NFeWTeste.h"
#include "nfe/transmission/NFeIni.h"

namespace NFeIniTeste {

// What the INI form does not carry, by design of the form; the copy read back from the text is given
// the source's values for these before the two are compared.
inline void AplicarPerdasDoFormato(const TNFe& origem, TNFe& copia) {
    // The key and its check digit are not read: the XML writer builds them from the identification again.
    copia.infNFe.ID = origem.infNFe.ID;
    copia.Ide.cDV = origem.Ide.cDV;
    // The state and place of the event are read from the issuer's address.
    copia.Ide.cUF = origem.Ide.cUF;
    copia.Ide.cMunFG = origem.Ide.cMunFG;
    // The contingency time is written as its date alone.
    copia.Ide.dhCont = origem.Ide.dhCont;
    // The recipient's municipal registration is written but not read.
    copia.Dest.IM = origem.Dest.IM;
    // The pick-up and delivery places are written with their address only.
    for (auto [de, para] :
         {std::pair{&origem.Retirada, &copia.Retirada}, {&origem.Entrega, &copia.Entrega}}) {
        // Only these fields are copied; CNPJCPF and the street, number, complement, district,
        // municipality and state are left as read, so they are still compared.
        para->xNome = de->xNome;
        para->CEP = de->CEP;
        para->cPais = de->cPais;
        para->xPais = de->xPais;
        para->fone = de->fone;
        para->Email = de->Email;
        para->IE = de->IE;
    }
    // Authorised readers and the technical responsible are read, never written; the protocol is written,
    // never read; the consumer-invoice supplement and the signature are not in the form at all.
    copia.autXML = origem.autXML;
    copia.infRespTec = origem.infRespTec;
    copia.procNFe.Assign(origem.procNFe);
    copia.infNFeSupl = origem.infNFeSupl;
    copia.signature.Assign(origem.signature);
    // Export details are written only when they carry a drawback act.
    for (int i = 0; i < origem.Det.Count() && i < copia.Det.Count(); ++i) {
        const TProd& de = origem.Det[i].Prod;
        TProd& para = copia.Det[i].Prod;
        bool todosComDrawback = true;
        for (int k = 0; k < de.detExport.Count(); ++k)
            todosComDrawback = todosComDrawback && !de.detExport[k].nDraw.isEmpty();
        // If any export detail lacks a drawback act, the copy takes the source's whole list; if
        // all have one, or the list is empty, the read-back list stays and is compared.
        // NotaCompleta's single export detail has nDraw "20191234567", so its list is kept.
        if (!todosComDrawback) para.detExport = de.detExport;
    }
}

// The wall-clock time of every date-time is carried, not its offset from UTC: a copy's date-time is
// taken in the source's offset before comparing.
inline void MesmoFuso(const QDateTime& origem, QDateTime& copia) {
    // date() and time() are taken in each value's own time spec, so this compares wall-clock
    // readings. Example: a source of 2019-05-07 08:00 UTC and a copy read as 08:00 in another spec
    // match, and the copy becomes the UTC value. A different reading, or an invalid value on
    // either side, leaves the copy unchanged so the mismatch or null is still compared.
    if (origem.isValid() && copia.isValid() && origem.date() == copia.date() && origem.time() == copia.time())
        copia = origem;
}

// Covers the issue, exit, competence, separate-issue, instalment, import and batch dates; dhCont
// is absent because AplicarPerdasDoFormato replaces it outright.
inline void AplicarFusos(const TNFe& origem, TNFe& copia) {
    MesmoFuso(origem.Ide.dEmi, copia.Ide.dEmi);
    MesmoFuso(origem.Ide.dSaiEnt, copia.Ide.dSaiEnt);
    MesmoFuso(origem.Ide.hSaiEnt, copia.Ide.hSaiEnt);
    MesmoFuso(origem.Total.ISSQNtot.dCompet, copia.Total.ISSQNtot.dCompet);
    MesmoFuso(origem.Avulsa.dEmi, copia.Avulsa.dEmi);
    MesmoFuso(origem.Avulsa.dPag, copia.Avulsa.dPag);
    for (int i = 0; i < origem.Cobr.Dup.Count() && i < copia.Cobr.Dup.Count(); ++i)
        MesmoFuso(origem.Cobr.Dup[i].dVenc, copia.Cobr.Dup[i].dVenc);
    for (int i = 0; i < origem.Det.Count() && i < copia.Det.Count(); ++i) {
        const TProd& de = origem.Det[i].Prod;
        TProd& para = copia.Det[i].Prod;
        for (int k = 0; k < de.DI.Count() && k < para.DI.Count(); ++k) {
            MesmoFuso(de.DI[k].dDi, para.DI[k].dDi);
            MesmoFuso(de.DI[k].dDesemb, para.DI[k].dDesemb);
        }
        for (int k = 0; k < de.rastro.Count() && k < para.rastro.Count(); ++k) {
            MesmoFuso(de.rastro[k].dFab, para.rastro[k].dFab);
            MesmoFuso(de.rastro[k].dVal, para.rastro[k].dVal);
        }
    }
}

// A document of layout 4.00 that fills every section the writer writes: references of the five shapes,
// separate issue, places, an item with every product sub-group and tax group, a service item, and every
// closing group with two entries where a list is.
inline TNFe NotaCompleta() {
    using namespace NFeWTeste;
    // Starts from NFeWTeste's minimal document and adds the optional groups on top of it.
    TNFe nfe = NotaMinima();
    TIde& ide = nfe.Ide;
    // Dates are set in UTC so the source has one fixed offset for AplicarFusos to restore on the
    // copy.
    ide.dSaiEnt = QDateTime(QDate(2019, 5, 7), QTime(8, 0), Qt::UTC);
    ide.dhCont = QDateTime(QDate(2019, 5, 6), QTime(), Qt::UTC);
    ide.xJust = QStringLiteral("FALHA NA COMUNICACAO COM A SEFAZ");
    ide.idDest = doInterestadual;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.tpAmb = taHomologacao;
    // Built after the identification fields it reads are set; the read-back copy gets this ID back
    // from AplicarPerdasDoFormato.
    nfe.infNFe.ID = QStringLiteral("NFe") + MontarChaveAcesso(ide.cUF, ide.dEmi, nfe.Emit.CNPJCPF, ide.serie,
                                                              ide.nNF, 1, ide.cNF, ide.modelo);
    // Each New() appends one reference, giving five entries in order: an NF-e key, a paper note, a
    // producer note, a CT-e key and an ECF coupon.
    ide.NFref.New().refNFe = QStringLiteral("35180834128745000152550010000476051695511860");
    TRefNF& nf = ide.NFref.New().RefNF;
    nf = {35, QStringLiteral("1904"), QStringLiteral("34128745000152"), 1, 2, 300};
    TRefNFP& nfp = ide.NFref.New().RefNFP;
    nfp = {35,
           QStringLiteral("1904"),
           QStringLiteral("52998224725"),
           QStringLiteral("ISENTO"),
           QStringLiteral("04"),
           0,
           12};
    ide.NFref.New().refCTe = QStringLiteral("35190434128745000152570010000000011000000014");
    TRefECF& ecf = ide.NFref.New().RefECF;
    ecf = {ECFModRef2D, QStringLiteral("001"), QStringLiteral("123456")};

    nfe.Emit.xFant = QStringLiteral("EMITENTE");
    nfe.Emit.EnderEmit.xCpl = QStringLiteral("SALA 2");
    nfe.Emit.EnderEmit.fone = QStringLiteral("1133334444");
    nfe.Emit.IM = QStringLiteral("12345");
    nfe.Emit.CNAE = QStringLiteral("4711302");
    // Both dates in this group are restored to UTC by AplicarFusos.
    nfe.Avulsa = {QStringLiteral("34128745000152"),
                  QStringLiteral("SEFAZ"),
                  QStringLiteral("123"),
                  QStringLiteral("AGENTE"),
                  QStringLiteral("1133334444"),
                  QStringLiteral("SP"),
                  QStringLiteral("DAR1"),
                  QDateTime(QDate(2019, 5, 2), QTime(), Qt::UTC),
                  Currency(12),
                  QStringLiteral("REP"),
                  QDateTime(QDate(2019, 5, 3), QTime(), Qt::UTC)};
    nfe.Dest.Email = QStringLiteral("cliente@exemplo.com.br");
    nfe.Dest.EnderDest.xCpl = QStringLiteral("FUNDOS");
    nfe.Dest.ISUF = QStringLiteral("123456789");
    // Both places get the same values; these are the fields that survive the form, the rest are
    // copied back by AplicarPerdasDoFormato.
    for (TRetirada* local : {&nfe.Retirada, &nfe.Entrega}) {
        local->CNPJCPF = QStringLiteral("75335849000115");
        local->xLgr = QStringLiteral("RUA DO PORTO");
        local->nro = QStringLiteral("5");
        local->xCpl = QStringLiteral("GALPAO");
        local->xBairro = QStringLiteral("CAIS");
        local->cMun = 3548500;
        local->xMun = QStringLiteral("SANTOS");
        local->UF = QStringLiteral("SP");
    }

    TDetCollectionItem& item = NovoItem(nfe);
    // The text holds a CR-LF break, a trailing space and a literal backslash sequence, characters
    // the INI text must escape and read back unchanged.
    item.infAdProd = QStringLiteral("LINHA 1\r\nLINHA 2 \\x41");
    item.pDevol = Currency(10);
    item.vIPIDevol = Currency(1);
    TProd& p = item.Prod;
    p.CEST = QStringLiteral("1703600");
    p.indEscala = ieRelevante;
    p.CNPJFab = QStringLiteral("34128745000152");
    p.cBenef = QStringLiteral("SP123456");
    p.EXTIPI = QStringLiteral("01");
    p.vUnCom = 7.5;
    // Ten decimal places test that the form keeps the full precision of unit values.
    p.vUnTrib = 0.1234567891;
    p.vFrete = Currency::FromRaw(12345);
    p.vSeg = Currency(1);
    p.vDesc = Currency::FromRaw(5);
    p.vOutro = Currency(2);
    p.xPed = QStringLiteral("PED1");
    p.nItemPed = QStringLiteral("1");
    p.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    p.nRECOPI = QStringLiteral("20190506123456789012");
    p.NVE.New().NVE = QStringLiteral("AB1234");
    // The batch's fabrication and expiry dates are among those AplicarFusos aligns.
    TRastroCollectionItem& lote = p.rastro.New();
    lote = {QStringLiteral("L1"), Currency(2), QDateTime(QDate(2019, 1, 2), QTime(), Qt::UTC),
            QDateTime(QDate(2020, 1, 2), QTime(), Qt::UTC), QStringLiteral("AGREG")};
    TDICollectionItem& di = p.DI.New();
    di.nDi = QStringLiteral("191234567890");
    di.dDi = QDateTime(QDate(2019, 4, 1), QTime(), Qt::UTC);
    di.xLocDesemb = QStringLiteral("SANTOS");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = QDateTime(QDate(2019, 4, 2), QTime(), Qt::UTC);
    di.vAFRMM = Currency(3);
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = QStringLiteral("75335849000115");
    di.UFTerceiro = QStringLiteral("PE");
    di.cExportador = QStringLiteral("EXP");
    di.adi.New() = {1, 1, QStringLiteral("FAB"), Currency(1), QStringLiteral("20191234567")};
    // The second addition leaves its last two values empty, so the reader must cope with an entry
    // that omits optional fields.
    di.adi.New() = {1, 2, QStringLiteral("FAB2"), Currency(), QString()};
    // The drawback act is set, so AplicarPerdasDoFormato keeps the read-back export list and this
    // group is really compared.
    p.detExport.New() = {QStringLiteral("20191234567"), QStringLiteral("191234567001"),
                         QStringLiteral("35180834128745000152550010000476051695511860"), Currency(1)};
    // The vehicle, medicine, weapon and fuel sub-groups are all filled on the same item.
    TveicProd& v = p.veicProd;
    v.tpOP = toFaturamentoDireto;
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    v.cCor = QStringLiteral("1");
    v.xCor = QStringLiteral("BRANCO");
    v.pot = QStringLiteral("100");
    v.Cilin = QStringLiteral("1600");
    v.anoMod = 2019;
    v.anoFab = 2018;
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.condVeic = cvInacabado;
    v.lota = 5;
    v.tpRest = 9;
    TmedCollectionItem& med = p.med.New();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.xMotivoIsencao = QStringLiteral("ISENTO");
    med.vPMC = Currency(30);
    p.arma.New() = {taUsoRestrito, QStringLiteral("S1"), QStringLiteral("C1"), QStringLiteral("PISTOLA")};
    TComb& comb = p.comb;
    comb.cProdANP = 320102001;
    comb.descANP = QStringLiteral("GASOLINA C COMUM");
    comb.pGLP = Currency(1);
    comb.CODIF = QStringLiteral("123");
    comb.qTemp = Currency(2);
    comb.UFcons = QStringLiteral("SP");
    comb.CIDE = {Currency(1), Currency(2), Currency(3)};
    comb.encerrante = {1, 2, 3, Currency(100), Currency(110)};
    comb.ICMS = {Currency(1), Currency(2), Currency(3), Currency(4)};
    comb.ICMSInter = {Currency(5), Currency(6)};
    comb.ICMSCons = {Currency(7), Currency(8), QStringLiteral("RJ")};
    TImposto& imp = item.Imposto;
    imp.vTotTrib = Currency(3);
    // CST 10 carries both own and substitution values, so the ICMS base, rate and ST fields are
    // set together.
    imp.ICMS.CST = cst10;
    imp.ICMS.orig = oeEstrangeiraImportacaoDireta;
    imp.ICMS.vBC = Currency(15);
    imp.ICMS.pICMS = Currency(18);
    // The raw values agree with four decimal places: a base of 15 at 18% is 2.70, written as raw
    // 27000.
    imp.ICMS.vICMS = Currency::FromRaw(27000);
    imp.ICMS.pMVAST = Currency::FromRaw(405);
    imp.ICMS.vBCST = Currency(20);
    imp.ICMS.UFST = QStringLiteral("RJ");
    imp.ICMSUFDest = {Currency(15),  Currency(15), Currency(2), Currency(18), Currency(12),
                      Currency(100), Currency(1),  Currency(0), Currency(0)};
    imp.IPI = {QStringLiteral(""),
               QStringLiteral("34128745000152"),
               QStringLiteral("SELO"),
               2,
               QStringLiteral("999"),
               ipi50,
               Currency(15),
               Currency(),
               Currency(),
               Currency(10),
               Currency::FromRaw(15000)};
    imp.II = {Currency(15), Currency(1), Currency(2), Currency(3)};
    imp.PIS.CST = pis50;
    imp.PIS.vBC = Currency(15);
    imp.PIS.pPIS = Currency::FromRaw(16500);
    // Same scale: 15 at 1.65% (raw 16500) is 0.2475, raw 2475.
    imp.PIS.vPIS = Currency::FromRaw(2475);
    imp.PISST = {Currency(15), Currency(1), Currency(), Currency(), Currency::FromRaw(1500)};
    imp.COFINS.CST = cof03;
    imp.COFINS.qBCProd = Currency(2);
    imp.COFINS.vAliqProd = Currency(1);
    imp.COFINS.vCOFINS = Currency(2);
    imp.COFINSST = {Currency(15), Currency(3), Currency(), Currency(), Currency::FromRaw(4500)};

    // A second item with a CSOSN instead of a CST, another IPI code and an ISSQN group, so the
    // service path of the writer is exercised.
    TDetCollectionItem& servico = NovoItem(nfe);
    servico.Imposto.ICMS.CST = cstVazio;
    servico.Imposto.ICMS.CSOSN = csosn102;
    servico.Imposto.IPI.CST = ipi53;
    servico.Imposto.IPI.cEnq = QStringLiteral("301");
    // Given by quantity and rate: 2 units at 0.1234 make 0.2468, raw 2468.
    servico.Imposto.PISST = {Currency(), Currency(), Currency(2), Currency::FromRaw(1234),
                             Currency::FromRaw(2468)};
    servico.Imposto.PIS.CST = pis04;
    servico.Imposto.COFINS.CST = cof99;
    servico.Imposto.COFINS.vBC = Currency(15);
    servico.Imposto.COFINS.pCOFINS = Currency(3);
    servico.Imposto.COFINS.vCOFINS = Currency::FromRaw(4500);
    TISSQN& iss = servico.Imposto.ISSQN;
    iss.vBC = Currency(15);
    iss.vAliq = Currency(5);
    // 15 at 5% gives 0.75, raw 7500, matching the ISSQN total below.
    iss.vISSQN = Currency::FromRaw(7500);
    iss.cMunFG = 3550308;
    iss.cListServ = QStringLiteral("14.01");
    iss.indISS = iiIsencao;
    iss.cPais = 1058;
    iss.indIncentivo = iiNao;

    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = Currency(15);
    t.vICMS = Currency::FromRaw(27000);
    t.vProd = Currency(30);
    // Raw 321234 is 32.1234 at the four-decimal scale used throughout.
    t.vNF = Currency::FromRaw(321234);
    TISSQNtot& st = nfe.Total.ISSQNtot;
    st.vServ = Currency(15);
    st.vBC = Currency(15);
    st.vISS = Currency::FromRaw(7500);
    // Restored to UTC by AplicarFusos along with the other date-times.
    st.dCompet = QDateTime(QDate(2019, 5, 6), QTime(), Qt::UTC);
    st.cRegTrib = RTISSSociedadeProfissionais;
    nfe.Total.retTrib.vRetPIS = Currency(1);
    nfe.Total.retTrib.vRetPrev = Currency(2);

    TTransp& tr = nfe.Transp;
    tr.modFrete = mfContaDestinatario;
    tr.Transporta = {QStringLiteral("75335849000115"), QStringLiteral("TRANSPORTES SA"),
                     QStringLiteral("ISENTO"),         QStringLiteral("RUA A, 1"),
                     QStringLiteral("SAO PAULO"),      QStringLiteral("SP")};
    tr.retTransp = {Currency(100), Currency(100),          Currency(12),
                    Currency(12),  QStringLiteral("5353"), 3550308};
    tr.veicTransp = {QStringLiteral("ABC1234"), QStringLiteral("SP"), QStringLiteral("RNTC1")};
    // The trailer's last value is left empty to test an omitted optional field inside a list.
    tr.Reboque.New() = {QStringLiteral("DEF5678"), QStringLiteral("RJ"), QString()};
    TVolCollectionItem& vol = tr.Vol.New();
    vol.qVol = 2;
    vol.esp = QStringLiteral("CAIXA");
    vol.marca = QStringLiteral("MARCA");
    vol.nVol = QStringLiteral("1-2");
    vol.pesoL = Currency::FromRaw(12345);
    vol.pesoB = Currency(2);
    vol.Lacres.New().nLacre = QStringLiteral("LACRE1");
    vol.Lacres.New().nLacre = QStringLiteral("LACRE2");
    // A second volume with only the brand set checks that a sparse list entry survives.
    tr.Vol.New().marca = QStringLiteral("SO MARCA");

    nfe.Cobr.Fat = {QStringLiteral("4321"), Currency(30), Currency(), Currency(30)};
    // Two instalments; both due dates are aligned by AplicarFusos, pairing entries by index.
    nfe.Cobr.Dup.New() = {QStringLiteral("001"), QDateTime(QDate(2019, 6, 6), QTime(), Qt::UTC),
                          Currency(15)};
    nfe.Cobr.Dup.New() = {QStringLiteral("002"), QDateTime(QDate(2019, 7, 6), QTime(), Qt::UTC),
                          Currency(15)};
    // Two payments, one in cash and one by integrated card with its card details, plus change,
    // fill the payment list.
    TpagCollectionItem& dinheiro = nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = Currency(20);
    dinheiro.indPag = ipVista;
    TpagCollectionItem& cartao = nfe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = Currency(20);
    cartao.tpIntegra = tiPagIntegrado;
    cartao.CNPJ = QStringLiteral("34128745000152");
    cartao.tBand = bcMasterCard;
    cartao.cAut = QStringLiteral("AUT1");
    nfe.pag.vTroco = Currency(10);

    TInfAdic& inf = nfe.InfAdic;
    inf.infAdFisco = QStringLiteral("FISCO");
    // Semicolon, newline, equals sign, brackets and an accented letter are all characters with
    // meaning in INI text, so this checks the form's quoting.
    inf.infCpl = QStringLiteral("Pedido 12;\nEntrega = manhã; [urgente]");
    inf.obsCont.New() = {QStringLiteral("CAMPO"), QStringLiteral("TEXTO")};
    inf.obsFisco.New() = {QStringLiteral("FISCO1"), QStringLiteral("TEXTO FISCO")};
    inf.procRef.New() = {QStringLiteral("PROC1"), ipJusticaFederal};
    nfe.exporta = {QStringLiteral("SP"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
                   QStringLiteral("PORTO"), QStringLiteral("DESPACHO")};
    nfe.compra = {QStringLiteral("EMPENHO"), QStringLiteral("PEDIDO"), QStringLiteral("CONTRATO")};
    TCana& cana = nfe.cana;
    cana.safra = QStringLiteral("2018/2019");
    cana.ref = QStringLiteral("05/2019");
    // Ten-decimal quantities test precision in the daily supply list and totals.
    cana.fordia.New() = {1, 10.1234567891};
    cana.qTotMes = 10.1234567891;
    cana.qTotAnt = 5;
    cana.qTotGer = 15.1234567891;
    cana.deduc.New() = {QStringLiteral("FRETE"), Currency(1)};
    cana.vFor = Currency(100);
    cana.vTotDed = Currency(1);
    cana.vLiqFor = Currency(99);
    // The protocol is written but never read, so AplicarPerdasDoFormato copies it onto the copy;
    // setting it here still exercises the writer.
    nfe.procNFe.nProt = QStringLiteral("135190000000001");
    nfe.procNFe.cStat = 100;
    return nfe;
}

} // namespace NFeIniTeste
