/*
 * Tests for the item part of the NF-e writer. Each test builds a minimal note, fills one line's
 * prod fields through a callback, runs the writer and compares the exact text of one element and
 * the exact list of alerts with what is expected. The table-driven tests loop over cases in one
 * fixture, so every call to EscreverItem replaces the note and the alerts left by the previous
 * case. Layouts 1.10, 3.10 and 4.00 and models 55 and 65 are covered.
 */
#include "NFeWTeste.h"

#include "platform/core/Validador.h"

using namespace NFeWTeste;

namespace {

// Fixture that keeps the note it last wrote and that writer's alerts, so a test can also check
// what the writer changed in the model itself, such as cEAN.
class NFeWItens : public Escrita {
protected:
    // The document with one line prepared by `preencher`, written; the alerts in `alertas`.
    QString EscreverItem(void (*preencher)(TDetCollectionItem&), double versao = 4.00, int modelo = 55) {
        // Assigning a fresh note here is what lets a case loop reuse the fixture: nothing from the
        // previous case's item survives.
        FNFe = NotaMinima(modelo, versao);
        preencher(NovoItem(FNFe));
        // The writer is given the fixture's note, so any value it rewrites while generating shows
        // up later in FNFe.Det[0].
        TNFeW w(FNFe);
        w.Gerador().Opcoes().RetirarAcentos = false;
        w.GerarXml();
        // The alerts are taken before the writer goes out of scope; tests compare them as a whole
        // list, in order, so an extra alert fails a case.
        alertas = w.Gerador().ListaDeAlertas();
        // Only the prod element of the generated XML is returned; other groups are not looked at
        // by callers of this method.
        return Elemento(w.Gerador().ArquivoFormatoXML(), "prod");
    }
    TNFe FNFe;
    // Replaced on every EscreverItem call; empty when the writer raised nothing.
    QStringList alertas;
};

// Import and export numbers begin with a year near the current one.
QString Ano() {
    // Two digits of the current year, zero-padded: 2024 gives "24", and a year ending in 05 gives
    // "05" rather than "5".
    return QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
}

// Prefix every alert for the first item's prod carries; subgroup alerts append the subgroup's own
// tag after it, as in "<DI>" or "<comb>".
const QString Caminho = QStringLiteral("TAG:<det nItem=\"1\"><prod>");

TEST_F(NFeWItens, ProdutoSimplesComQuantidadesEValoresUnitarios) {
    const QString prod = EscreverItem([](TDetCollectionItem& i) {
        i.Prod.qCom = Currency::FromDouble(2.5);
        i.Prod.qTrib = Currency::FromDouble(2.5);
        // A whole unit price is still written with ten decimal places, as the expected
        // "10.0000000000" shows.
        i.Prod.vUnCom = 10;
        // Ten significant decimals survive unrounded into vUnTrib.
        i.Prod.vUnTrib = 1.2345678901;
        i.Prod.vDesc = Currency::FromDouble(0.5);
        i.Prod.cBenef = "SP123456";
        i.Prod.xPed = "PED-1";
        // Written as "001": the expected text keeps only the digits of the order item number.
        i.Prod.nItemPed = "00-1";
    });
    EXPECT_EQ(
        prod,
        "<prod><cProd>1208</cProd><cEAN>7897846902086</cEAN><xProd>QUINOA 100G</xProd><NCM>10085090</NCM>"
        "<cBenef>SP123456</cBenef><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.5000</qCom>"
        "<vUnCom>10.0000000000</vUnCom><vProd>15.00</vProd><cEANTrib>7897846902086</cEANTrib>"
        "<uTrib>UN</uTrib><qTrib>2.5000</qTrib><vUnTrib>1.2345678901</vUnTrib><vDesc>0.50</vDesc>"
        "<indTot>1</indTot><xPed>PED-1</xPed><nItemPed>001</nItemPed></prod>");
    // None of these filled fields is expected to raise an alert.
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join('\n').toStdString();
}

// One bar-code case: layout version, input cEAN, the expected cEAN element and whether a GTIN
// alert is expected.
struct CasoGTIN {
    const char* nome;
    double versao;
    const char* cEAN;
    const char* escrito;
    bool alerta;
};

TEST_F(NFeWItens, CodigoDeBarras) {
    // Blank input in 4.00, even spaces only, becomes "SEM GTIN"; in 3.10 an empty code stays an
    // empty element. A wrong check digit is still written as given, but raises an alert.
    const CasoGTIN casos[] = {
        {"vazio em 4.00", 4.00, "  ", "<cEAN>SEM GTIN</cEAN>", false},
        {"vazio em 3.10", 3.10, "", "<cEAN/>", false},
        {"SEM GTIN", 4.00, "SEM GTIN", "<cEAN>SEM GTIN</cEAN>", false},
        {"dígito errado", 4.00, "7897846902087", "<cEAN>7897846902087</cEAN>", true},
    };
    for (const CasoGTIN& c : casos) {
        SCOPED_TRACE(c.nome);
        // EscreverItem takes a plain function pointer, so the lambda cannot capture the case; the
        // current code reaches it through this static, set before each call.
        static const char* codigo;
        codigo = c.cEAN;
        const QString prod =
            EscreverItem([](TDetCollectionItem& i) { i.Prod.cEAN = QString::fromLatin1(codigo); }, c.versao);
        EXPECT_EQ(Elemento(prod, "cEAN"), QString::fromLatin1(c.escrito));
        // Only a blank 4.00 input is rewritten in the model itself; cEANTrib keeps the bar code
        // NotaMinima's item already had.
        if (c.versao >= 4.00 && QString::fromLatin1(c.cEAN).trimmed().isEmpty()) {
            EXPECT_EQ(FNFe.Det[0].Prod.cEAN, "SEM GTIN");
            EXPECT_EQ(FNFe.Det[0].Prod.cEANTrib, "7897846902086");
        }
        // The expected alert reuses the validator's own message for this code, so the test does
        // not depend on its wording; it is then ended with a period.
        const QString mensagem =
            Validador::Validar(Validador::TTipoDocumento::GTIN, QString::fromLatin1(c.cEAN));
        // The bad check digit is expected to give exactly one alert.
        EXPECT_EQ(alertas, c.alerta ? QStringList{Caminho + " ID:I03/cEAN(Código de Barra do Item) - " +
                                                  mensagem + "."}
                                    : QStringList{});
    }
}

// CEST is written without its dots ("17.036.00" becomes "1703600") and is followed by indEscala
// and CNPJFab, all before cBenef.
TEST_F(NFeWItens, CESTTrazEscalaEFabricante) {
    QString prod = EscreverItem([](TDetCollectionItem& i) {
        i.Prod.CEST = "17.036.00";
        i.Prod.indEscala = ieNaoRelevante;
        i.Prod.CNPJFab = "34128745000152";
        i.Prod.cBenef = "SP123456";
    });
    EXPECT_TRUE(prod.contains("<NCM>10085090</NCM><CEST>1703600</CEST><indEscala>N</indEscala>"
                              "<CNPJFab>34128745000152</CNPJFab><cBenef>SP123456</cBenef><CFOP>"))
        << prod.toStdString();
    // Without CEST, indEscala and CNPJFab are left out even though they are set; only cBenef
    // remains between NCM and CFOP.
    prod = EscreverItem([](TDetCollectionItem& i) {
        i.Prod.indEscala = ieNaoRelevante;
        i.Prod.CNPJFab = "34128745000152";
        i.Prod.cBenef = "SP123456";
    });
    EXPECT_TRUE(prod.contains("<NCM>10085090</NCM><cBenef>SP123456</cBenef><CFOP>")) << prod.toStdString();
    // Before 4.00 CEST stands alone and there is no benefit code.
    prod = EscreverItem(
        [](TDetCollectionItem& i) {
            i.Prod.CEST = "1703600";
            i.Prod.indEscala = ieRelevante;
            i.Prod.cBenef = "SP123456";
        },
        3.10);
    // In 3.10 indEscala is set to relevant and cBenef is filled, yet CFOP is expected right after
    // CEST.
    EXPECT_TRUE(prod.contains("<NCM>10085090</NCM><CEST>1703600</CEST><CFOP>")) << prod.toStdString();
}

// Nine NVE codes, only the first of them malformed.
TEST_F(NFeWItens, NVEVerificadaELimitada) {
    EscreverItem([](TDetCollectionItem& i) {
        for (int n = 0; n < 9; ++n)
            i.Prod.NVE.New().NVE = n == 0 ? "A1B234" : "AB1234";
    });
    // One content alert for the malformed code and one count alert against the maximum of eight,
    // in that order.
    EXPECT_EQ(alertas,
              (QStringList{Caminho + " ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e Estatística) - "
                                     "Conteúdo inválido.",
                           Caminho + " ID:I05a/NVE(Numero do item) - Número de ocorrências maior que o "
                                     "máximo permitido - Máximo 8."}));
    // The count alert does not drop entries from the model: all nine remain.
    EXPECT_EQ(FNFe.Det[0].Prod.NVE.Count(), 9);
}

// 991 items, one more than the maximum of 990 in the alert.
TEST_F(NFeWItens, MaisDe990ItensTodosEscritosComUmAlerta) {
    TNFe nfe = NotaMinima();
    for (int n = 0; n < 991; ++n)
        NovoItem(nfe);
    TNFeW w(nfe);
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    // Every item is still written, up to nItem 991.
    EXPECT_EQ(Elementos(xml, "det").size(), 991);
    EXPECT_TRUE(xml.contains("<det nItem=\"991\"><prod>"));
    // The count is reported once for the whole list, not once per item beyond 990.
    EXPECT_EQ(w.Gerador().ListaDeAlertas().filter("H02").size(), 1);
    EXPECT_TRUE(
        w.Gerador().ListaDeAlertas().contains("TAG: ID:H02/nItem(Numero do item) - Número de ocorrências "
                                              "maior que o máximo permitido - Máximo 990."))
        << w.Gerador().ListaDeAlertas().filter("H02").join('\n').toStdString();
}

// Model 65 in the homologation environment.
TEST_F(NFeWItens, DescricaoDoPrimeiroItemDaNFCeEmHomologacao) {
    TNFe nfe = NotaMinima(65);
    nfe.Ide.tpAmb = taHomologacao;
    NovoItem(nfe);
    NovoItem(nfe);
    const QStringList produtos = Elementos(Escrever(nfe), "xProd");
    ASSERT_EQ(produtos.size(), 2);
    // Only the first item's description is replaced by the fixed homologation text; the second
    // keeps its own.
    EXPECT_EQ(produtos[0],
              "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>");
    EXPECT_EQ(produtos[1], "<xProd>QUINOA 100G</xProd>");
}

// One subgroup case: the version, the callback filling the item, the element inside prod that is
// read, its expected text and the expected alerts.
struct CasoSubgrupo {
    const char* nome;
    double versao;
    void (*preencher)(TDetCollectionItem&);
    const char* tag;      // the element looked at inside prod
    // May hold %1 or %2, replaced by year-based numbers that a constant string cannot contain.
    const char* esperado; // its text; empty when it must be absent
    QStringList alertas;
};

// Each case writes one item and checks one subgroup of prod against exact text and exact alerts.
TEST_F(NFeWItens, Subgrupos) {
    const CasoSubgrupo casos[] = {
        {"importação marítima com AFRMM zero",
         4.00,
         [](TDetCollectionItem& i) {
             TDICollectionItem& di = i.Prod.DI.New();
             // Import numbers begin with the current year's two digits, so the expected text uses
             // %1 for this value.
             di.nDi = Ano() + "1234567890";
             di.dDi = QDateTime(QDate(2018, 8, 1), QTime());
             di.xLocDesemb = "SANTOS";
             di.UFDesemb = "SP";
             di.dDesemb = QDateTime(QDate(2018, 8, 2), QTime());
             // Sea transport: vAFRMM is expected as 0.00 even though it is never set.
             di.tpViaTransp = tvMaritima;
             di.tpIntermedio = tiContaPropria;
             di.cExportador = "EXP1";
             TAdiCollectionItem& a = di.adi.New();
             a.nAdicao = 1;
             a.nSeqAdi = 1;
             a.cFabricante = "FAB";
         },
         "DI",
         "<DI><nDI>%1</nDI><dDI>2018-08-01</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>"
         "<dDesemb>2018-08-02</dDesemb><tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM><tpIntermedio>1</"
         "tpIntermedio>"
         "<cExportador>EXP1</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB</"
         "cFabricante>"
         "</adi></DI>",
         {}},
        {"importação aérea sem AFRMM, UF errada",
         4.00,
         [](TDetCollectionItem& i) {
             TDICollectionItem& di = i.Prod.DI.New();
             di.nDi = Ano() + "1234567890";
             di.dDi = QDateTime(QDate(2018, 8, 1), QTime());
             di.xLocDesemb = "GUARULHOS";
             // An invalid state code is still written as given, with a UFDesemb alert.
             di.UFDesemb = "XX";
             di.dDesemb = QDateTime(QDate(2018, 8, 2), QTime());
             // By air, vAFRMM is left out entirely, and tpIntermedio is written as 1 though this
             // case never sets it.
             di.tpViaTransp = tvAerea;
             di.cExportador = "EXP1";
         },
         "DI",
         "<DI><nDI>%1</nDI><dDI>2018-08-01</dDI><xLocDesemb>GUARULHOS</xLocDesemb><UFDesemb>XX</UFDesemb>"
         "<dDesemb>2018-08-02</dDesemb><tpViaTransp>4</tpViaTransp><tpIntermedio>1</tpIntermedio>"
         "<cExportador>EXP1</cExportador></DI>",
         {Caminho +
          "<DI> ID:I22/UFDesemb(Sigla da UF onde ocorreu o Desembaraço Aduaneiro) - Conteúdo inválido."}},
        {"exportação indireta",
         4.00,
         [](TDetCollectionItem& i) {
             TdetExportCollectionItem& d = i.Prod.detExport.New();
             // Written inside exportInd, because the note key and the quantity are filled; %2
             // stands for this year-based number.
             d.nRE = Ano() + "1234567001";
             d.chNFe = "35180834128745000152550010000476051695511860";
             d.qExport = Currency::FromDouble(1.5);
         },
         "detExport",
         "<detExport><exportInd><nRE>%2</nRE><chNFe>35180834128745000152550010000476051695511860</chNFe>"
         "<qExport>1.5000</qExport></exportInd></detExport>",
         {}},
        {"lote em 4.00",
         4.00,
         [](TDetCollectionItem& i) {
             TRastroCollectionItem& r = i.Prod.rastro.New();
             r.nLote = "L1";
             // The lot quantity is written with three decimals, so 10.125 appears unchanged.
             r.qLote = Currency::FromDouble(10.125);
             r.dFab = QDateTime(QDate(2018, 1, 2), QTime());
             r.dVal = QDateTime(QDate(2020, 1, 2), QTime());
         },
         "rastro",
         "<rastro><nLote>L1</nLote><qLote>10.125</qLote><dFab>2018-01-02</dFab><dVal>2020-01-02</dVal></"
         "rastro>",
         {}},
        {"lote antes de 4.00",
         3.10,
         [](TDetCollectionItem& i) { i.Prod.rastro.New().nLote = "L1"; },
         "rastro",
         "",
         {}},
        {"veículo com série vazia",
         4.00,
         [](TDetCollectionItem& i) {
             // Unset text fields are still written as empty elements, and tpOp, condVeic and
             // tpRest appear with values this case never sets.
             TveicProd& v = i.Prod.veicProd;
             v.chassi = "9BWZZZ377VT004251";
             v.cCor = "0001";
             v.xCor = "PRETO";
             v.pot = "100";
             v.Cilin = "1600";
             v.tpComb = "16";
             v.CMT = "1";
             v.anoMod = 2019;
             v.anoFab = 2018;
             v.tpVeic = 6;
             v.espVeic = 1;
             v.lota = 5;
         },
         "veicProd",
         "<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>0001</cCor><xCor>PRETO</"
         "xCor><pot>100</pot>"
         "<cilin>1600</cilin><pesoL/><pesoB/><nSerie/><tpComb>16</tpComb><nMotor/><CMT>1</CMT><dist/>"
         "<anoMod>2019</anoMod><anoFab>2018</anoFab><tpPint/><tpVeic>6</tpVeic><espVeic>1</espVeic><VIN/>"
         "<condVeic>1</condVeic><cMod/><cCorDENATRAN/><lota>5</lota><tpRest>0</tpRest></veicProd>",
         {}},
        {"medicamento com código ANVISA de seis caracteres",
         4.00,
         [](TDetCollectionItem& i) {
             // A six-character ANVISA code is written but raises an alert; the double period at
             // the end of that message is part of the expected text.
             i.Prod.med.New().cProdANVISA = "123456";
             i.Prod.med[0].vPMC = Currency(20);
         },
         "med",
         "<med><cProdANVISA>123456</cProdANVISA><vPMC>20.00</vPMC></med>",
         {Caminho + "<med> ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido.."}},
        {"medicamento isento e um segundo",
         4.00,
         [](TDetCollectionItem& i) {
             // An exempt product carries the reason, and vPMC is written as 0.00 though unset.
             i.Prod.med.New().cProdANVISA = "ISENTO";
             i.Prod.med[0].xMotivoIsencao = "RESOLUCAO";
             // Only the first med is written; the second gives a count alert for a maximum of one.
             i.Prod.med.New().cProdANVISA = "1234567890123";
         },
         "med",
         "<med><cProdANVISA>ISENTO</cProdANVISA><xMotivoIsencao>RESOLUCAO</xMotivoIsencao><vPMC>0.00</vPMC></"
         "med>",
         {Caminho +
          " ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 1."}},
        {"medicamento antes de 4.00",
         3.10,
         [](TDetCollectionItem& i) {
             // Before 4.00 med holds lot, dates and the maximum price, with the lot quantity at
             // three decimals.
             TmedCollectionItem& m = i.Prod.med.New();
             m.nLote = "L9";
             m.qLote = Currency(3);
             m.dFab = QDateTime(QDate(2014, 1, 2), QTime());
             m.dVal = QDateTime(QDate(2016, 1, 2), QTime());
             m.vPMC = Currency(20);
         },
         "med",
         "<med><nLote>L9</nLote><qLote>3.000</qLote><dFab>2014-01-02</dFab><dVal>2016-01-02</"
         "dVal><vPMC>20.00</vPMC>"
         "</med>",
         {}},
        {"arma",
         4.00,
         [](TDetCollectionItem& i) {
             TarmaCollectionItem& a = i.Prod.arma.New();
             // Restricted use is written as tpArma 1.
             a.tpArma = taUsoRestrito;
             a.nSerie = "S1";
             a.nCano = "C1";
             a.descr = "PISTOLA";
         },
         "arma",
         "<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>PISTOLA</descr></arma>",
         {}},
        {"GLP inteiro de petróleo",
         4.00,
         [](TDetCollectionItem& i) {
             TComb& c = i.Prod.comb;
             // With the GLP share at 100 and no other share, pGLP is expected with two decimals
             // and the natural gas shares as 0.0000.
             c.cProdANP = 210203001;
             c.descANP = "GLP";
             c.pGLP = Currency(100);
             c.UFcons = "SP";
         },
         "comb",
         "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>0.0000</pGNn>"
         "<pGNi>0.0000</pGNi><UFCons>SP</UFCons></comb>",
         {}},
        {"GLP em parte, com CIDE e encerrante",
         4.00,
         [](TDetCollectionItem& i) {
             TComb& c = i.Prod.comb;
             c.cProdANP = 210203001;
             c.descANP = "GLP";
             // With a mixed GLP and pGNn split, all three shares are expected with four decimals,
             // and unset CIDE fields and encerrante readings are still written.
             c.pGLP = Currency(60);
             c.pGNn = Currency(40);
             c.vPart = Currency(5);
             c.CODIF = "123";
             c.qTemp = Currency::FromDouble(12.5);
             c.UFcons = "SP";
             c.CIDE.vCIDE = Currency(1);
             c.encerrante.nBico = 1;
             c.encerrante.nTanque = 2;
             c.encerrante.vEncIni = Currency(100);
             c.encerrante.vEncFin = Currency(112);
         },
         "comb",
         "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>60.0000</pGLP><pGNn>40.0000</pGNn>"
         "<pGNi>0.0000</pGNi><vPart>5.00</vPart><CODIF>123</CODIF><qTemp>12.5000</qTemp><UFCons>SP</UFCons>"
         "<CIDE><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCIDE>1.00</vCIDE></CIDE><encerrante>"
         "<nBico>1</nBico><nTanque>2</nTanque><vEncIni>100.000</vEncIni><vEncFin>112.000</vEncFin></"
         "encerrante>"
         "</comb>",
         {}},
        {"combustível sem código ANP",
         4.00,
         [](TDetCollectionItem& i) {
             // Without a product code comb is left out entirely, even though other fields are set.
             i.Prod.comb.descANP = "GASOLINA";
             i.Prod.comb.UFcons = "SP";
         },
         "comb",
         "",
         {}},
        {"combustível com UF de consumo errada",
         4.00,
         [](TDetCollectionItem& i) {
             // With code 320102001 no GLP shares are written; the invalid consumption state is
             // written as given but raises an alert.
             i.Prod.comb.cProdANP = 320102001;
             i.Prod.comb.descANP = "GASOLINA";
             i.Prod.comb.UFcons = "ZZ";
         },
         "comb",
         "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA</descANP><UFCons>ZZ</UFCons></comb>",
         {Caminho + "<comb> ID:L120/UFCons(Sigla da UF de consumo) - Conteúdo inválido."}},
    };
    for (const CasoSubgrupo& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString prod = EscreverItem(c.preencher, c.versao);
        // The placeholders are resolved when the test runs, because the numbers depend on the
        // current year.
        const QString esperado = QString::fromUtf8(c.esperado)
                                     .replace(QStringLiteral("%1"), Ano() + "1234567890")
                                     .replace(QStringLiteral("%2"), Ano() + "1234567001");
        EXPECT_EQ(Elemento(prod, QString::fromLatin1(c.tag)), esperado);
        EXPECT_EQ(alertas, c.alertas);
    }
}

// Layout 1.10 writes the fuel's ICMS and consumption-state groups inside comb.
TEST_F(NFeWItens, CombustivelDasPrimeirasVersoesComICMS) {
    const QString prod = EscreverItem(
        [](TDetCollectionItem& i) {
            TComb& c = i.Prod.comb;
            c.cProdANP = 320102001;
            c.ICMS.vBCICMS = Currency(100);
            c.ICMS.vICMS = Currency(18);
            c.ICMSCons.UFcons = "RJ";
        },
        1.10);
    // Unset ST values are still written as 0.00 in both ICMS groups.
    EXPECT_EQ(Elemento(prod, "comb"),
              "<comb><cProdANP>320102001</cProdANP><ICMSComb><vBCICMS>100.00</vBCICMS><vICMS>18.00</vICMS>"
              "<vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb><ICMSCons><vBCICMSSTCons>0.00"
              "</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>");
}

} // namespace
