/*
 * Checks that TNFeW writes a document the NFe schema accepts when one line holds every kind of
 * product subgroup. NotaComTodosOsSubgrupos starts from NotaMinima and adds an imported line with
 * its taxes, then vehicle, medicine, weapon, fuel and service lines. The test writes the document
 * with a signature group, checks that each expected group opens in the XML, and expects
 * ErrosDoEsquema to return no errors.
 */
#include "NFeWTeste.h"

using namespace NFeWTeste;

namespace {

// Uses the shared Escrita fixture as it stands.
class NFeWEsquema : public Escrita {};

// The current year's last two digits, zero-padded: a remainder of 7 gives "07". The DI and RE
// numbers below are prefixed with it.
QString Ano() {
    return QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
}

// One line of each kind of product sub-group, with its taxes, in a document the schema accepts.
TNFe NotaComTodosOsSubgrupos() {
    TNFe nfe = NotaMinima();
    nfe.Ide.idDest = doInterestadual;
    nfe.Ide.indFinal = cfConsumidorFinal;
    nfe.Dest.EnderDest.UF = QStringLiteral("RJ");
    nfe.Dest.EnderDest.cMun = 3304557;
    nfe.Dest.EnderDest.xMun = QStringLiteral("RIO DE JANEIRO");
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem& pag = nfe.pag.New();
    pag.tPag = fpDinheiro;
    // A single cash payment, so the payment group is present in the written document.
    pag.vPag = Currency(100);

    // Import with NVE, CEST, batch, IPI by rate, II, PIS and COFINS by quantity, their ST forms, the
    // destination-state share and a returned share.
    TDetCollectionItem& importado = NovoItem(nfe);
    TProd& p = importado.Prod;
    p.CFOP = QStringLiteral("6102");
    p.NVE.New().NVE = QStringLiteral("AB1234");
    p.CEST = QStringLiteral("17.036.00");
    p.indEscala = ieRelevante;
    p.CNPJFab = QStringLiteral("34128745000152");
    p.cBenef = QStringLiteral("SP123456");
    p.EXTIPI = QStringLiteral("01");
    p.vFrete = Currency(1);
    p.xPed = QStringLiteral("PED1");
    p.nItemPed = QStringLiteral("1");
    p.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    TDICollectionItem& di = p.DI.New();
    di.nDi = Ano() + QStringLiteral("1234567890");
    di.dDi = QDateTime(QDate(2019, 4, 1), QTime());
    di.xLocDesemb = QStringLiteral("SANTOS");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = QDateTime(QDate(2019, 4, 2), QTime());
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = QStringLiteral("75335849000115");
    di.UFTerceiro = QStringLiteral("PE");
    di.cExportador = QStringLiteral("EXP");
    TAdiCollectionItem& adi = di.adi.New();
    adi.nAdicao = 1;
    adi.nSeqAdi = 1;
    adi.cFabricante = QStringLiteral("FAB");
    adi.vDescDI = Currency(1);
    TdetExportCollectionItem& exp = p.detExport.New();
    exp.nRE = Ano() + QStringLiteral("1234567001");
    exp.chNFe = QStringLiteral("35180834128745000152550010000476051695511860");
    exp.qExport = Currency(1);
    TRastroCollectionItem& lote = p.rastro.New();
    lote.nLote = QStringLiteral("L1");
    lote.qLote = Currency(2);
    lote.dFab = QDateTime(QDate(2019, 1, 1), QTime());
    lote.dVal = QDateTime(QDate(2021, 1, 1), QTime());
    lote.cAgreg = QStringLiteral("AG1");
    p.nRECOPI.clear();
    TImposto& t = importado.Imposto;
    t.vTotTrib = Currency(3);
    t.IPI.cEnq = QStringLiteral("999");
    t.IPI.CST = ipi50;
    t.IPI.vBC = Currency(15);
    t.IPI.pIPI = Currency(10);
    // The tax amounts are consistent with their bases and rates. For example, vIPI 1.5 is 10% of
    // 15, PIS 0.2 is 2 × 0.1, and COFINS 0.45 is 3% of 15.
    t.IPI.vIPI = Currency::FromDouble(1.5);
    t.II.vBc = Currency(15);
    t.II.vII = Currency(1);
    t.PIS.CST = pis03;
    t.PIS.qBCProd = Currency(2);
    t.PIS.vAliqProd = Currency::FromDouble(0.1);
    t.PIS.vPIS = Currency::FromDouble(0.2);
    t.COFINS.CST = cof49;
    t.COFINS.vBC = Currency(15);
    t.COFINS.pCOFINS = Currency(3);
    t.COFINS.vCOFINS = Currency::FromDouble(0.45);
    t.PISST.qBCProd = Currency(2);
    t.PISST.vAliqProd = Currency::FromDouble(0.1);
    t.PISST.vPIS = Currency::FromDouble(0.2);
    t.COFINSST.vBC = Currency(15);
    t.COFINSST.pCOFINS = Currency(3);
    t.COFINSST.vCOFINS = Currency::FromDouble(0.45);
    t.ICMSUFDest.vBCUFDest = Currency(15);
    t.ICMSUFDest.pICMSUFDest = Currency(20);
    t.ICMSUFDest.pICMSInter = Currency(12);
    t.ICMSUFDest.pICMSInterPart = Currency(100);
    // 1.2 equals (20 − 12)% of the base 15: the destination rate minus the interstate rate, with a
    // 100% share to the destination.
    t.ICMSUFDest.vICMSUFDest = Currency::FromDouble(1.2);
    importado.pDevol = Currency(50);
    // 0.75 is half the line's vIPI of 1.5, matching pDevol of 50%.
    importado.vIPIDevol = Currency::FromDouble(0.75);
    importado.infAdProd = QStringLiteral("LINHA IMPORTADA");

    TDetCollectionItem& veiculo = NovoItem(nfe);
    TveicProd& v = veiculo.Prod.veicProd;
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    v.cCor = QStringLiteral("0001");
    v.xCor = QStringLiteral("PRETO");
    v.pot = QStringLiteral("100");
    v.Cilin = QStringLiteral("1600");
    v.pesoL = QStringLiteral("1000");
    v.pesoB = QStringLiteral("1100");
    v.nSerie = QStringLiteral("123");
    v.tpComb = QStringLiteral("16");
    v.nMotor = QStringLiteral("M1");
    v.CMT = QStringLiteral("1500");
    v.dist = QStringLiteral("2500");
    v.anoMod = 2019;
    v.anoFab = 2018;
    v.tpPint = QStringLiteral("S");
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.cMod = QStringLiteral("123456");
    v.cCorDENATRAN = QStringLiteral("02");
    v.lota = 5;
    // IPI CST 53 on this line is what produces the IPINT group the test looks for.
    veiculo.Imposto.IPI.CST = ipi53;

    TDetCollectionItem& remedio = NovoItem(nfe);
    TmedCollectionItem& m = remedio.Prod.med.New();
    m.cProdANVISA = QStringLiteral("1234567890123");
    m.vPMC = Currency(20);

    TDetCollectionItem& arma = NovoItem(nfe);
    TarmaCollectionItem& a = arma.Prod.arma.New();
    a.nSerie = QStringLiteral("S1");
    a.nCano = QStringLiteral("C1");
    a.descr = QStringLiteral("PISTOLA");

    TDetCollectionItem& gas = NovoItem(nfe);
    TComb& c = gas.Prod.comb;
    c.cProdANP = 210203001;
    c.descANP = QStringLiteral("GLP");
    c.pGLP = Currency(60);
    c.pGNn = Currency(30);
    c.pGNi = Currency(10);
    c.vPart = Currency(5);
    c.CODIF = QStringLiteral("123");
    c.qTemp = Currency(2);
    c.UFcons = QStringLiteral("SP");
    c.CIDE.qBCProd = Currency(2);
    c.CIDE.vAliqProd = Currency::FromDouble(0.1);
    c.CIDE.vCIDE = Currency::FromDouble(0.2);
    c.encerrante.nBico = 1;
    c.encerrante.nBomba = 2;
    c.encerrante.nTanque = 3;
    c.encerrante.vEncIni = Currency(100);
    // vEncFin is 2 above vEncIni, so the meter moved by two units.
    c.encerrante.vEncFin = Currency(102);

    // A service line.
    TDetCollectionItem& servico = NovoItem(nfe);
    servico.Prod.NCM = QStringLiteral("00");
    servico.Prod.CFOP = QStringLiteral("5933");
    TISSQN& iss = servico.Imposto.ISSQN;
    iss.vBC = Currency(15);
    iss.vAliq = Currency(5);
    iss.vISSQN = Currency::FromDouble(0.75);
    iss.cMunFG = 3550308;
    iss.cListServ = QStringLiteral("14.01");
    iss.vDeducao = Currency(1);
    iss.vOutro = Currency(1);
    iss.vDescIncond = Currency(1);
    iss.vDescCond = Currency(1);
    iss.vISSRet = Currency(1);
    iss.cServico = QStringLiteral("S1");
    iss.cMun = 3550308;
    iss.cPais = 1058;
    iss.nProcesso = QStringLiteral("P1");
    return nfe;
}

TEST_F(NFeWEsquema, ItensComTodosOsSubgruposValidamNoEsquema) {
    ASSERT_TRUE(QFile::exists(EsquemaNFe)) << EsquemaNFe.toStdString();
    TNFe nfe = NotaComTodosOsSubgrupos();
    TNFeW w(nfe);
    // The schema asks for the signature group; these values only have to be base64.
    w.Opcoes().GerarTagAssinatura = taSempre;
    w.NFe().signature.DigestValue = QStringLiteral("ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=");
    w.NFe().signature.SignatureValue = QStringLiteral("YXNzaW5hdHVyYQ==");
    w.NFe().signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    // Each name is looked for as an opening tag "<name>". A group written empty as "<name/>" would
    // not count as present.
    for (const char* grupo :
         {"NVE",        "DI",    "adi",      "detExport",  "exportInd",  "rastro",      "veicProd", "med",
          "arma",       "comb",  "CIDE",     "encerrante", "IPITrib",    "IPINT",       "II",       "PISQtde",
          "COFINSOutr", "PISST", "COFINSST", "ISSQN",      "ICMSUFDest", "impostoDevol"})
        EXPECT_TRUE(xml.contains(QStringLiteral("<%1>").arg(QLatin1String(grupo)))) << grupo;
    // On failure, the whole XML is printed next to the list of schema errors.
    EXPECT_EQ(ErrosDoEsquema(xml), QStringList()) << xml.toStdString();
}

} // namespace
