/*
 * Checks how the NF-e writer serializes each tax group of an item other than ICMS, and which
 * alerts it raises, across models 55 and 65 and layout versions 2.00 to 4.00. Each table row
 * builds a minimal note with one item, and its fill function sets item fields and writer options
 * after the writer exists. The test then writes the XML and collects every element of the row's
 * tag from the item's imposto, or from det for impostoDevol. It compares their concatenation and
 * the filtered alert list with the row. A second test checks that writing puts the default
 * enquadramento back into the note itself.
 */
#include "NFeWTeste.h"

using namespace NFeWTeste;

namespace {

// One table row: the model and layout version of the minimal note, a fill function, the element to
// collect, the expected XML and the expected alerts.
struct CasoTributo {
    const char* nome;
    int modelo;
    double versao;
    // Receives the writer's own options object as well as the item, so a row can switch writer
    // behaviour such as list validation or the IPI tag for untaxed items.
    void (*preencher)(TDetCollectionItem&, TNFeWOpcoes&);
    const char* tag;      // looked for inside imposto (impostoDevol: inside det)
    const char* esperado; // every element of that name, joined; empty when there is none
    // Exact list, in order, of the alerts kept by the loop's filter; an empty list means no such
    // alert may appear.
    QStringList alertas;
};

// Prefix of every alert about the first item's tax groups. Most alerts carry the group tag right
// after it (for example "<IPI>"), but the PISST row expects the text to follow with only a space.
const QString Caminho = QStringLiteral("TAG:<det nItem=\"1\"><imposto>");

class NFeWTributos : public Escrita {};

TEST_F(NFeWTributos, PorGrupoECST) {
    const CasoTributo casos[] = {
        // IPI
        {"NFC-e nunca tem IPI",
         65,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Even with a base and rate set, model 65 must produce no IPI element at all.
             i.Imposto.IPI.vBC = Currency(100);
             i.Imposto.IPI.pIPI = Currency(10);
         },
         "IPI",
         "",
         {}},
        {"IPI 00 sem enquadramento nem valores",
         55,
         4.00,
         [](TDetCollectionItem&, TNFeWOpcoes&) {},
         "IPI",
         "",
         {}},
        {"IPI 53 não tributado",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) { i.Imposto.IPI.CST = ipi53; },
         "IPI",
         "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>",
         {}},
        {"IPI 53 sem a opção",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes& o) {
             // Same CST 53 as the row above, which by default writes IPINT with cEnq 999; turning
             // this option off removes the whole IPI group.
             i.Imposto.IPI.CST = ipi53;
             o.GerarTagIPIparaNaoTributado = false;
         },
         "IPI",
         "",
         {}},
        {"IPI por alíquota, classe só antes de 4.00",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             TIPI& ipi = i.Imposto.IPI;
             // clEnq is set, but the 4.00 output has no clEnq element; only the 3.00 row below
             // shows it.
             ipi.clEnq = "00001";
             ipi.cEnq = "101";
             ipi.CST = ipi50;
             ipi.vBC = Currency(100);
             ipi.pIPI = Currency(10);
             ipi.vIPI = Currency(10);
         },
         "IPI",
         "<IPI><cEnq>101</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</"
         "vIPI></IPITrib>"
         "</IPI>",
         {}},
        {"IPI com alíquota e unidade",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             TIPI& ipi = i.Imposto.IPI;
             ipi.CST = ipi50;
             ipi.vBC = Currency(100);
             ipi.pIPI = Currency(10);
             // Both the percentage pair and the unit quantity are set. The output keeps the unit
             // form, with qUnid and a vUnid of 0.0000 because it is unset, drops vBC and pIPI, and
             // raises the O07 alert.
             ipi.qUnid = Currency(2);
             ipi.vIPI = Currency(3);
         },
         "IPI",
         "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>0.0000</vUnid><vIPI>3.00</"
         "vIPI>"
         "</IPITrib></IPI>",
         {Caminho +
          "<IPI> ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em "
          "conjunto com as TAG <qUnid> e <vUnid>."}},
        {"IPI em 3.00 com classe e alíquota de duas casas",
         55,
         3.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             TIPI& ipi = i.Imposto.IPI;
             // Under 3.00 clEnq is written, pIPI has two decimals (5.00 instead of 10.0000 style),
             // and the unset vBC and vIPI appear as 0.00.
             ipi.clEnq = "00001";
             ipi.CST = ipi99;
             ipi.pIPI = Currency(5);
         },
         "IPI",
         "<IPI><clEnq>00001</clEnq><cEnq>999</cEnq><IPITrib><CST>99</CST><vBC>0.00</vBC><pIPI>5.00</pIPI>"
         "<vIPI>0.00</vIPI></IPITrib></IPI>",
         {}},
        // II
        {"II zerado de uma importação",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) { i.Prod.CFOP = "3102"; },
         "II",
         "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>",
         {}},
        {"II zerado de uma venda", 55, 4.00, [](TDetCollectionItem&, TNFeWOpcoes&) {}, "II", "", {}},
        // PIS and COFINS
        {"PIS 07 na NFC-e",
         65,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) { i.Imposto.PIS.CST = pis07; },
         "PIS",
         "<PIS><PISNT><CST>07</CST></PISNT></PIS>",
         {}},
        {"PIS 01 zerado na NFC-e", 65, 4.00, [](TDetCollectionItem&, TNFeWOpcoes&) {}, "PIS", "", {}},
        {"PIS 01 zerado na NF-e",
         55,
         4.00,
         [](TDetCollectionItem&, TNFeWOpcoes&) {},
         "PIS",
         "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>",
         {}},
        {"PIS por quantidade",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Quantity form: 1.5 is written as 1.5000, and the rate keeps all four decimals
             // (0.1234), while the value has two (0.19).
             TPIS& p = i.Imposto.PIS;
             p.CST = pis03;
             p.qBCProd = Currency::FromDouble(1.5);
             p.vAliqProd = Currency::FromDouble(0.1234);
             p.vPIS = Currency::FromDouble(0.19);
         },
         "PIS",
         "<PIS><PISQtde><CST>03</CST><qBCProd>1.5000</qBCProd><vAliqProd>0.1234</vAliqProd><vPIS>0.19</vPIS>"
         "</PISQtde></PIS>",
         {}},
        {"PIS outras só com valor",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // With CST 99 and only a value, PISOutr still carries the percentage form, with vBC
             // and pPIS written as zero.
             i.Imposto.PIS.CST = pis99;
             i.Imposto.PIS.vPIS = Currency(1);
         },
         "PIS",
         "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>1.00</vPIS></PISOutr></PIS>",
         {}},
        {"COFINS outras com as duas formas",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Both forms set under CST 49: the quantity form wins, vBC is dropped and the S05
             // alert is raised.
             TCOFINS& c = i.Imposto.COFINS;
             c.CST = cof49;
             c.vBC = Currency(10);
             c.qBCProd = Currency(2);
             c.vAliqProd = Currency(1);
             c.vCOFINS = Currency(2);
         },
         "COFINS",
         "<COFINS><COFINSOutr><CST>49</CST><qBCProd>2.0000</qBCProd><vAliqProd>1.0000</vAliqProd>"
         "<vCOFINS>2.00</vCOFINS></COFINSOutr></COFINS>",
         {Caminho +
          "<COFINS> ID:S05/COFINSOutr(Grupo COFINS outras operações) - As TAG <vBC> e <pCOFINS> não podem "
          "ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
        {"COFINS 02 em 3.00",
         55,
         3.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Under 3.00 the COFINS rate has two decimals, so 7.6 becomes 7.60.
             TCOFINS& c = i.Imposto.COFINS;
             c.CST = cof02;
             c.vBC = Currency(10);
             c.pCOFINS = Currency::FromDouble(7.6);
             c.vCOFINS = Currency::FromDouble(0.76);
         },
         "COFINS",
         "<COFINS><COFINSAliq><CST>02</CST><vBC>10.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS>"
         "</COFINSAliq></COFINS>",
         {}},
        // PISST and COFINSST
        {"PISST com as duas formas",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // With both forms set, two separate PISST elements are written, one per form, and the
             // loop joins them. Note that the struct fields are vBc and pPis, while the XML tags
             // are vBC and pPIS.
             TPISST& p = i.Imposto.PISST;
             p.vBc = Currency(10);
             p.pPis = Currency(1);
             p.qBCProd = Currency(2);
             p.vAliqProd = Currency(1);
             p.vPIS = Currency(2);
         },
         "PISST",
         "<PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>2.00</vPIS></PISST><PISST><qBCProd>2.0000</qBCProd>"
         "<vAliqProd>1.0000</vAliqProd><vPIS>2.00</vPIS></PISST>",
         {Caminho +
          " ID:R01/PISST(Grupo de PIS Substituição Tributária) - As TAG <vBC> e <pPIS> não podem ser "
          "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
        {"PISST só com valor",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) { i.Imposto.PISST.vPIS = Currency(2); },
         "PISST",
         "",
         {}},
        {"COFINSST por alíquota",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Percentage form only, so a single COFINSST element and no alert.
             i.Imposto.COFINSST.vBC = Currency(10);
             i.Imposto.COFINSST.pCOFINS = Currency(3);
             i.Imposto.COFINSST.vCOFINS = Currency::FromDouble(0.3);
         },
         "COFINSST",
         "<COFINSST><vBC>10.00</vBC><pCOFINS>3.0000</pCOFINS><vCOFINS>0.30</vCOFINS></COFINSST>",
         {}},
        // ISSQN
        {"ISSQN só com o serviço em 4.00",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes& o) {
             // cMunFG is left at zero. It is written as 0000000, padded to seven digits, and
             // raises the U05 alert. iiIsencao comes out as 3 and iiNao as 2.
             i.Imposto.ISSQN.cListServ = "14.01";
             i.Imposto.ISSQN.indISS = iiIsencao;
             i.Imposto.ISSQN.indIncentivo = iiNao;
             o.ValidarListaServicos = true;
         },
         "ISSQN",
         "<ISSQN><vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN><cMunFG>0000000</cMunFG>"
         "<cListServ>14.01</cListServ><indISS>3</indISS><indIncentivo>2</indIncentivo></ISSQN>",
         {Caminho + "<ISSQN> ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido."}},
        {"ISSQN fora da lista",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes& o) {
             // Every ISSQN field is filled. With list validation on, cListServ 14.99 raises the
             // U06 alert, and the unset indISS and indIncentivo are written as 1.
             TISSQN& s = i.Imposto.ISSQN;
             s.vBC = Currency(100);
             s.vAliq = Currency(5);
             s.vISSQN = Currency(5);
             s.cMunFG = 3550308;
             s.cListServ = "14.99";
             s.vDeducao = Currency(1);
             s.cServico = "S1";
             s.cMun = 3550308;
             s.cPais = 1058;
             s.nProcesso = "P1";
             o.ValidarListaServicos = true;
         },
         "ISSQN",
         "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
         "<cListServ>14.99</cListServ><vDeducao>1.00</vDeducao><indISS>1</indISS><cServico>S1</cServico>"
         "<cMun>3550308</cMun><cPais>1058</cPais><nProcesso>P1</nProcesso><indIncentivo>1</indIncentivo></"
         "ISSQN>",
         {Caminho + "<ISSQN> ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."}},
        {"ISSQN em 3.00",
         55,
         3.00,
         [](TDetCollectionItem& i, TNFeWOpcoes& o) {
             // Under 3.00, cListServ is written as given, the amounts have two decimals and no
             // alert is raised, even with validation on.
             i.Imposto.ISSQN.cMunFG = 3550308;
             // Before 3.10 only the situation makes a service line.
             i.Imposto.ISSQN.cListServ = "1401";
             i.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
             o.ValidarListaServicos = true;
         },
         "ISSQN",
         "<ISSQN><vBC>0.00</vBC><vAliq>0.00</vAliq><vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG>"
         "<cListServ>1401</cListServ></ISSQN>",
         {}},
        {"ISSQN em 2.00 com situação",
         55,
         2.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Under 2.00 the situation is written as cSitTrib N, after cListServ.
             i.Imposto.ISSQN.cMunFG = 3550308;
             i.Imposto.ISSQN.cListServ = "101";
             i.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
         },
         "ISSQN",
         "<ISSQN><vBC>0.00</vBC><vAliq>0.00</vAliq><vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG>"
         "<cListServ>101</cListServ><cSitTrib>N</cSitTrib></ISSQN>",
         {}},
        // ICMSUFDest and impostoDevol
        {"partilha em 4.00",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Under 4.00 the group includes vBCFCPUFDest. pICMSInter keeps two decimals while the
             // other percentages have four.
             TICMSUFDest& u = i.Imposto.ICMSUFDest;
             u.vBCUFDest = Currency(100);
             u.pICMSUFDest = Currency(18);
             u.pICMSInter = Currency(12);
             u.pICMSInterPart = Currency(100);
             u.vICMSUFDest = Currency(6);
         },
         "ICMSUFDest",
         "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>0.00</vBCFCPUFDest><pFCPUFDest>0.0000</"
         "pFCPUFDest>"
         "<pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</"
         "pICMSInterPart>"
         "<vFCPUFDest>0.00</vFCPUFDest><vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></"
         "ICMSUFDest>",
         {}},
        {"partilha em 3.10",
         55,
         3.10,
         [](TDetCollectionItem& i, TNFeWOpcoes&) {
             // Under 3.10 there is no vBCFCPUFDest, but every other field is still written, with
             // zeros where unset.
             i.Imposto.ICMSUFDest.pICMSInter = Currency(7);
             i.Imposto.ICMSUFDest.pICMSInterPart = Currency(60);
         },
         "ICMSUFDest",
         "<ICMSUFDest><vBCUFDest>0.00</vBCUFDest><pFCPUFDest>0.0000</pFCPUFDest><pICMSUFDest>0.0000</"
         "pICMSUFDest>"
         "<pICMSInter>7.00</pICMSInter><pICMSInterPart>60.0000</pICMSInterPart><vFCPUFDest>0.00</vFCPUFDest>"
         "<vICMSUFDest>0.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
         {}},
        {"devolução total",
         55,
         4.00,
         [](TDetCollectionItem& i, TNFeWOpcoes&) { i.pDevol = Currency(100); },
         "impostoDevol",
         "<impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>0.00</vIPIDevol></IPI></impostoDevol>",
         {}},
    };
    // Each row gets a fresh note, item and writer, so options and alerts from one row cannot reach
    // the next.
    for (const CasoTributo& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = NotaMinima(c.modelo, c.versao);
        TDetCollectionItem& item = NovoItem(nfe);
        TNFeW w(nfe);
        // The item is filled after the writer is built, and the expectations rely on the writer
        // seeing those changes when GerarXml runs.
        c.preencher(item, w.Opcoes());
        // Keeps accents in the output so it can match the accented texts in the table.
        w.Gerador().Opcoes().RetirarAcentos = false;
        w.GerarXml();
        // The first det holds the single item; impostoDevol is a sibling of imposto inside det,
        // hence the choice of search scope below.
        const QString det = Elemento(w.Gerador().ArquivoFormatoXML(), "det");
        const QString tag = QString::fromLatin1(c.tag);
        const QString onde = tag == QLatin1String("impostoDevol") ? det : Elemento(det, "imposto");
        // Elementos returns every element of that name, so the PISST row compares two groups, and
        // rows with none compare against an empty string. On failure the whole det is printed.
        EXPECT_EQ(Elementos(onde, tag).join(QString()), QString::fromUtf8(c.esperado)) << det.toStdString();
        // Only the alerts of the item's tax groups other than ICMS are looked at here.
        QStringList alertas;
        for (const QString& a : w.Gerador().ListaDeAlertas())
            if (a.startsWith(Caminho) && !a.startsWith(Caminho + "<ICMS>")) alertas << a;
        // The comparison is order-sensitive, because QStringList equality compares element by
        // element.
        EXPECT_EQ(alertas, c.alertas);
    }
}

// cEnq is never set on the item, yet after Escrever the note's own item reads "999". So the writer
// stores the default in the document, not only in the XML.
TEST_F(NFeWTributos, EnquadramentoPadraoGuardadoNoDocumento) {
    TNFe nfe = NotaMinima();
    NovoItem(nfe).Imposto.IPI.CST = ipi53;
    Escrever(nfe);
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.cEnq, "999");
}

} // namespace
