/*
 * Checks the invoice rules run by ValidarRegrasdeNegocios: one table of cases, each a change to a
 * passing invoice and the rejection codes it must give, in order. Every case starts a new engine
 * with the fixture's configuration, fills a one-item invoice with PreencherNota, applies `antes`,
 * builds the XML and key, applies `depois` and runs the rules. The error text's codes are pulled
 * out by Codigos, which also checks the header and the final CRLF. Further tests cover the item
 * number on item rules, how the list joins the invoices' messages, and how issue and manufacture
 * dates are read across time zones.
 */
#include "NotasFiscaisTeste.h"

#include <QRegularExpression>
#include <ctime>

namespace {

using TMudanca = std::function<void(TNFe&, TConfiguracoesNFe&)>;

// One rule case: the model to fill, the changes around GerarXML, and the codes expected; `depois`
// is left empty by most cases, and the loop calls it only when set.
struct TCaso {
    const char* nome;
    int modelo;
    TMudanca antes;            // before the key is built
    QStringList codigos;       // the failing rules, in order
    TMudanca depois = nullptr; // after the key is built
};

// The invoice's first item; every case fills exactly one, so index 0 exists.
TDetCollectionItem& Item(TNFe& n) {
    return n.Det[0];
}

// A complete contingency entry: type, justification and an entry time one minute before issue, so
// only the rule a case aims at fails.
void Contingencia(TNFe& n, TdfTipoEmissao tipo) {
    n.Ide.tpEmis = tipo;
    n.Ide.xJust = QStringLiteral("SISTEMA DA SEFAZ FORA DO AR");
    n.Ide.dhCont = n.Ide.dEmi.addSecs(-60);
}

// A passing GLP fuel line (ANP code, GLP percentage 100, vPart 1, tax unit KG) that the fuel cases
// then spoil in one field.
void GLP(TNFe& n) {
    TComb& c = Item(n).Prod.comb;
    c.cProdANP = 210203001;
    c.descANP = QStringLiteral("GLP");
    c.pGLP = Currency(100);
    c.vPart = Currency(1);
    Item(n).Prod.uTrib = QStringLiteral("KG");
}

// A sale to a contributor of another state, its item with an interstate CFOP.
void Interestadual(TNFe& n) {
    // The destination type, state, contributor flag and CFOP are set together so that they agree
    // with each other.
    n.Ide.idDest = doInterestadual;
    n.Dest.EnderDest.UF = QStringLiteral("RJ");
    n.Dest.indIEDest = inContribuinte;
    Item(n).Prod.CFOP = QStringLiteral("6102");
}

// A sale to a final consumer of another state who is no contributor, its item with this CFOP.
void NaoContribuinteDeOutroEstado(TNFe& n, const char* cfop = "6102") {
    // Starts from the interstate sale and overrides only the addressee's status and the CFOP.
    Interestadual(n);
    n.Dest.indIEDest = inNaoContribuinte;
    Item(n).Prod.CFOP = QString::fromLatin1(cfop);
}

// The issuer in the Simples Nacional, its item with this CSOSN.
void SimplesNacional(TNFe& n, TdfCSOSNIcms csosn) {
    n.Emit.CRT = crtSimplesNacional;
    Item(n).Imposto.ICMS.CSOSN = csosn;
}

// Its item exempt (CST 40): no ICMS stated.
void Isento(TNFe& n) {
    // The totals are cleared as well, so the base and ICMS total rules do not fail besides the
    // exemption.
    TICMS& icms = Item(n).Imposto.ICMS;
    icms.CST = cst40;
    icms.vBC = icms.pICMS = icms.vICMS = Currency();
    n.Total.ICMSTot.vBC = n.Total.ICMSTot.vICMS = Currency();
}

// A complementary invoice referring to one model-1 invoice of the given CNPJ and state code; the
// cases vary only those two.
void Complementar(TNFe& n, const QString& cnpj, int cUF) {
    n.Ide.finNFe = fnComplementar;
    TNFrefCollectionItem& r = n.Ide.NFref.New();
    r.RefNF.CNPJ = cnpj;
    r.RefNF.cUF = cUF;
    r.RefNF.nNF = 1;
    r.RefNF.modelo = 1;
    r.RefNF.AAMM = QStringLiteral("2601");
}

void Fatura(TNFe& n, int orig, int desc, int liq) {
    n.Cobr.Fat.nFat = QStringLiteral("1");
    n.Cobr.Fat.vOrig = Currency(orig);
    n.Cobr.Fat.vDesc = Currency(desc);
    n.Cobr.Fat.vLiq = Currency(liq);
}

// The due date is the issue's date plus `dias`, at midnight; the reference lets a case change the
// parcel further.
TDupCollectionItem& Parcela(TNFe& n, const QString& numero, int dias, int valor) {
    TDupCollectionItem& d = n.Cobr.Dup.New();
    d.nDup = numero;
    d.dVenc = QDateTime(n.Ide.dEmi.date().addDays(dias), QTime());
    d.vDup = Currency(valor);
    return d;
}

// The codes of the failing lines, and whether the item lines end with their item number.
QStringList Codigos(const QString& erros, int nNF) {
    // The message must end with CRLF, so splitting leaves an empty last element; for
    // "Header\r\n777-...\r\n" the split is the header, the 777 line and "", giving ["777"].
    QStringList linhas = erros.split(QStringLiteral("\r\n"));
    // A wrong shape returns a marker string instead of codes, so the failing case shows what went
    // wrong.
    if (linhas.isEmpty() || linhas.takeLast() != QString()) return {QStringLiteral("sem CRLF no fim")};
    if (linhas.isEmpty() ||
        linhas.takeFirst() != QStringLiteral("Erro(s) nas Regras de negócios da nota: %1").arg(nNF))
        return {QStringLiteral("cabeçalho errado")};
    QStringList codigos;
    // The code is taken as the first three characters of each remaining line.
    for (const QString& l : linhas)
        codigos << l.left(3);
    return codigos;
}

} // namespace

TEST_F(ListaNotas, CadaRegraFalhaComSeuCodigoNaOrdem) {
    using C = TConfiguracoesNFe;
    // A CNPJ different from every one the filled invoice carries, captured by reference by the
    // cases that need a stranger's CNPJ.
    const QString outroCNPJ = QStringLiteral("11222333000180");
    // Used as the referenced invoice's CNPJ in the complementary case that must fail for not being
    // the issuer's.
    const QString cnpjValido = QStringLiteral("75335849000115");
    // The expected codes are the full ordered list, so a change that trips more than one rule
    // names each of them (setting version 3.00 also gives 768; another issuer CNPJ breaks the key
    // first, giving 253).
    const std::vector<TCaso> casos = {
        {"limpa 55", 55, [](TNFe&, C&) {}, {}},
        {"limpa 65", 65, [](TNFe&, C&) {}, {}},
        // Every invoice.
        {"701", 55, [](TNFe& n, C&) { n.infNFe.SetVersao(3.00); }, {"701", "768"}},
        {"502", 55, [](TNFe&, C&) {}, {"502"}, [](TNFe& n, C&) { n.Ide.nNF += 1; }},
        {"897", 55, [](TNFe& n, C&) { n.Ide.cNF = 12345678; }, {"897"}},
        {"226", 55, [](TNFe&, C& c) { c.WebServices().SetUF(QStringLiteral("RJ")); }, {"226"}},
        {"703", 55, [](TNFe& n, C&) { n.Ide.dEmi = ListaNotas::Agora().addSecs(6 * 60); }, {"703"}},
        {"703 limite", 55, [](TNFe& n, C&) { n.Ide.dEmi = ListaNotas::Agora().addSecs(4 * 60); }, {}},
        {"228", 55, [](TNFe& n, C&) { n.Ide.dEmi = ListaNotas::Agora().addSecs(300 - 1).addDays(-30); }, {"228"}},
        {"228 limite", 55, [](TNFe& n, C&) { n.Ide.dEmi = ListaNotas::Agora().addSecs(300).addDays(-30); }, {}},
        {"253", 55, [](TNFe&, C&) {}, {"253"},
         [](TNFe& n, C&) {
             // Runs after the key is built: the key's last character is flipped between '0' and
             // '1' (an ID ending in '7' ends in '0'), so it no longer matches the invoice.
             QString& id = n.infNFe.ID;
             id[id.size() - 1] = id.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
         }},
        {"270", 55, [](TNFe& n, C&) { n.Ide.cMunFG = 3550309; }, {"270"}},
        {"271", 55, [](TNFe& n, C&) { n.Ide.cMunFG = 3304557; }, {"271"}},
        {"570", 55, [](TNFe& n, C&) { n.Ide.tpEmis = teSVCAN; }, {"570"}},
        {"571", 55, [](TNFe&, C& c) { c.Geral().FormaEmissao = teSCAN; }, {"571"}},
        {"713", 55, [](TNFe&, C& c) { c.Geral().FormaEmissao = teSVCAN; }, {"713"}},
        {"252", 55, [](TNFe& n, C&) { n.Ide.tpAmb = taProducao; }, {"252"}},
        {"370", 55,
         [](TNFe& n, C&) {
             // A contingency entry on an invoice issued by the tax authority itself gives 370
             // alone.
             n.Ide.procEmi = peAvulsaFisco;
             Contingencia(n, teContingencia);
         },
         {"370"}},
        {"556", 55, [](TNFe& n, C&) { n.Ide.xJust = QStringLiteral("JUSTIFICATIVA QUALQUER"); }, {"556"}},
        {"557", 55, [](TNFe& n, C&) { n.Ide.tpEmis = teContingencia; }, {"557"}},
        {"558", 55,
         [](TNFe& n, C&) {
             Contingencia(n, teContingencia);
             // An entry time ten minutes after the fixed clock lies in the future.
             n.Ide.dhCont = ListaNotas::Agora().addSecs(10 * 60);
         },
         {"558"}},
        {"569", 55,
         [](TNFe& n, C&) {
             Contingencia(n, teContingencia);
             // An entry 31 days before the fixed clock is too old.
             n.Ide.dhCont = ListaNotas::Agora().addDays(-31);
         },
         {"569"}},
        {"207", 55, [&](TNFe& n, C&) { n.Emit.CNPJCPF = outroCNPJ; }, {"253", "207"}},
        {"272", 55, [](TNFe& n, C&) { n.Emit.EnderEmit.cMun = 3550309; }, {"272"}},
        {"273", 55, [](TNFe& n, C&) { n.Emit.EnderEmit.cMun = 3304557; }, {"226", "273"}},
        {"229", 55, [](TNFe& n, C&) { n.Emit.IE.clear(); }, {"229", "209"}},
        {"209", 55, [](TNFe& n, C&) { n.Emit.IE = QStringLiteral("110042490115"); }, {"209"}},
        {"208", 55, [](TNFe& n, C&) { n.Dest.CNPJCPF = QStringLiteral("75335849000116"); }, {"208"}},
        {"513", 55,
         [](TNFe& n, C&) {
             // A pickup place abroad must carry the foreign municipality code; 123 is refused.
             n.Retirada.UF = QStringLiteral("EX");
             n.Retirada.cMun = 123;
         },
         {"513"}},
        {"513 exterior", 55,
         [](TNFe& n, C&) {
             // With 9999999 and "EXTERIOR" the same foreign pickup passes.
             n.Retirada.UF = QStringLiteral("EX");
             n.Retirada.cMun = 9999999;
             n.Retirada.xMun = QStringLiteral("EXTERIOR");
         },
         {}},
        {"276", 55,
         [](TNFe& n, C&) {
             n.Retirada.UF = QStringLiteral("SP");
             n.Retirada.xMun = QStringLiteral("SAO PAULO");
             // As with the place of issue, 3550309 gives 276 here and 3304557 gives 277.
             n.Retirada.cMun = 3550309;
         },
         {"276"}},
        {"277", 55,
         [](TNFe& n, C&) {
             n.Retirada.UF = QStringLiteral("SP");
             n.Retirada.cMun = 3304557;
         },
         {"277"}},
        {"515", 55,
         [](TNFe& n, C&) {
             // A delivery place abroad with municipality 123, as the pickup case above.
             n.Entrega.UF = QStringLiteral("EX");
             n.Entrega.cMun = 123;
         },
         {"515"}},
        {"278", 55,
         [](TNFe& n, C&) {
             n.Entrega.UF = QStringLiteral("SP");
             n.Entrega.xMun = QStringLiteral("SAO PAULO");
             // Delivery codes mirror the pickup's: 3550309 gives 278 and 3304557 gives 279.
             n.Entrega.cMun = 3550309;
         },
         {"278"}},
        {"279", 55,
         [](TNFe& n, C&) {
             n.Entrega.UF = QStringLiteral("SP");
             n.Entrega.cMun = 3304557;
         },
         {"279"}},
        {"542", 55, [&](TNFe& n, C&) { n.Transp.Transporta.CNPJCPF = outroCNPJ; }, {"542"}},
        {"543", 55, [](TNFe& n, C&) { n.Transp.Transporta.CNPJCPF = QStringLiteral("12345678901"); }, {"543"}},
        {"542/543 com 12 dígitos", 55,
         [](TNFe& n, C&) { n.Transp.Transporta.CNPJCPF = QStringLiteral("123456789012"); },
         {}},
        {"559", 55, [](TNFe& n, C&) { n.Transp.Transporta.IE = QStringLiteral("110042490114"); }, {"559", "544"}},
        {"544", 55,
         [](TNFe& n, C&) {
             n.Transp.Transporta.IE = QStringLiteral("123");
             // With the carrier's state given, only the check digit rule fails; without it (the
             // 559 case) 559 comes as well.
             n.Transp.Transporta.UF = QStringLiteral("SP");
         },
         {"544"}},
        // Consumer invoice.
        {"704", 65, [](TNFe& n, C&) { n.Ide.dEmi = ListaNotas::Agora().addSecs(-6 * 60); }, {"704"}},
        {"704 em contingência", 65,
         [](TNFe& n, C&) {
             n.Ide.dEmi = ListaNotas::Agora().addSecs(-6 * 60);
             // Under contingency the same six-minute-old consumer invoice passes.
             Contingencia(n, teContingencia);
         },
         {}},
        {"705", 65, [](TNFe& n, C&) { n.Ide.dSaiEnt = n.Ide.dEmi; }, {"705"}},
        {"706", 65, [](TNFe& n, C&) { n.Ide.tpNF = tnEntrada; }, {"706"}},
        {"707", 65, [](TNFe& n, C&) { n.Ide.idDest = doInterestadual; }, {"707"}},
        {"709", 65, [](TNFe& n, C&) { n.Ide.tpImp = tiRetrato; }, {"709"}},
        {"712", 65, [](TNFe& n, C&) { Contingencia(n, teOffLine); }, {"712"}},
        {"782", 65,
         [](TNFe& n, C& c) {
             c.Geral().FormaEmissao = teSCAN;
             // The invoice's emission type matches the configuration, so only the consumer
             // invoice's own refusal appears.
             n.Ide.tpEmis = teSCAN;
         },
         {"782"}},
        {"783", 65,
         [](TNFe& n, C& c) {
             c.Geral().FormaEmissao = teSVCAN;
             // As above, for SVC-AN.
             n.Ide.tpEmis = teSVCAN;
         },
         {"783"}},
        {"715", 65, [](TNFe& n, C&) { n.Ide.finNFe = fnAjuste; }, {"715"}},
        {"716", 65, [](TNFe& n, C&) { n.Ide.indFinal = cfNao; }, {"716"}},
        {"717", 65, [](TNFe& n, C&) { n.Ide.indPres = pcNao; }, {"717"}},
        {"708", 65, [](TNFe& n, C&) { n.Ide.NFref.New().refNFe = QStringLiteral("1"); }, {"708"}},
        {"718", 65, [](TNFe& n, C&) { n.Emit.IEST = QStringLiteral("123"); }, {"718"}},
        {"787", 65, [](TNFe& n, C&) { n.Ide.indPres = pcEntregaDomicilio; }, {"787", "786"}},
        // Home delivery from the one listed state that refuses it (the address and the carrier given,
        // so only the rules tied to the issuer's state fail with it).
        {"785", 65,
         [](TNFe& n, C&) {
             n.Ide.indPres = pcEntregaDomicilio;
             n.Emit.EnderEmit.UF = QStringLiteral("XX");
             n.Entrega.xLgr = QStringLiteral("RUA DA ENTREGA");
             n.Transp.Transporta.CNPJCPF = QStringLiteral("55667788000186");
             // The delivery address and carrier are filled so 787 and 786, which home delivery
             // alone raises, do not appear.
             n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES");
         },
         {"271", "273", "209", "785"}},
        {"789", 65, [](TNFe& n, C&) { n.Dest.indIEDest = inContribuinte; }, {"789"}},
        {"729", 65, [](TNFe& n, C&) { n.Dest.IE = QStringLiteral("123"); }, {"729"}},
        {"730", 65, [](TNFe& n, C&) { n.Dest.ISUF = QStringLiteral("123"); }, {"730"}},
        {"753", 65, [](TNFe& n, C&) { n.Transp.modFrete = mfContaEmitente; }, {"753"}},
        {"754", 65, [](TNFe& n, C&) { n.Transp.Transporta.xNome = QStringLiteral("X"); }, {"754"}},
        {"755", 65, [](TNFe& n, C&) { n.Transp.retTransp.CFOP = QStringLiteral("5353"); }, {"755"}},
        {"756", 65, [](TNFe& n, C&) { n.Transp.veicTransp.placa = QStringLiteral("ABC1234"); }, {"756"}},
        {"757", 65, [](TNFe& n, C&) { n.Transp.Reboque.New(); }, {"757"}},
        {"758", 65, [](TNFe& n, C&) { n.Transp.vagao = QStringLiteral("1"); }, {"758"}},
        {"759", 65, [](TNFe& n, C&) { n.Transp.balsa = QStringLiteral("1"); }, {"759"}},
        {"760", 65, [](TNFe& n, C&) { n.Cobr.Fat.nFat = QStringLiteral("1"); }, {"760"}},
        {"769 NFC-e", 65, [](TNFe& n, C&) { n.pag.Clear(); }, {"769", "865"}},
        {"762", 65, [](TNFe& n, C&) { n.compra.xPed = QStringLiteral("1"); }, {"762"}},
        {"763", 65, [](TNFe& n, C&) { n.cana.safra = QStringLiteral("2026"); }, {"763"}},
        // NF-e.
        {"504", 55, [](TNFe& n, C&) { n.Ide.dSaiEnt = ListaNotas::Agora().addDays(31); }, {"504"}},
        {"505", 55, [](TNFe& n, C&) { n.Ide.dSaiEnt = ListaNotas::Agora().addDays(-31); }, {"505", "506"}},
        {"506", 55, [](TNFe& n, C&) { n.Ide.dSaiEnt = n.Ide.dEmi.addSecs(-60); }, {"506"}},
        {"710", 55, [](TNFe& n, C&) { n.Ide.tpImp = tiNFCe; }, {"710"}},
        {"711", 55, [](TNFe& n, C&) { Contingencia(n, teOffLine); }, {"711"}},
        {"254", 55, [](TNFe& n, C&) { n.Ide.finNFe = fnComplementar; }, {"254"}},
        {"255", 55,
         [](TNFe& n, C&) {
             Complementar(n, QString::fromLatin1(TPkiTeste::CNPJ), 35);
             // The reference to the issuer's own invoice in state 35 is valid; adding an
             // access-key reference as well gives 255.
             n.Ide.NFref.New().refNFe = QStringLiteral("1");
         },
         {"255"}},
        {"269", 55, [&](TNFe& n, C&) { Complementar(n, cnpjValido, 35); }, {"269"}},
        {"678", 55, [](TNFe& n, C&) { Complementar(n, QString::fromLatin1(TPkiTeste::CNPJ), 33); }, {"678"}},
        {"321", 55, [](TNFe& n, C&) { n.Ide.finNFe = fnDevolucao; }, {"321", "871"}},
        {"794", 55, [](TNFe& n, C&) { n.Ide.indPres = pcEntregaDomicilio; }, {"794"}},
        {"237", 55, [](TNFe& n, C&) { n.Dest.CNPJCPF = QStringLiteral("12345678901"); }, {"237"}},
        {"721", 55,
         [](TNFe& n, C&) {
             Interestadual(n);
             // An interstate sale to an addressee with no CNPJ or CPF.
             n.Dest.CNPJCPF.clear();
         },
         {"721"}},
        {"723", 55,
         [](TNFe& n, C&) {
             n.Dest.idEstrangeiro = QStringLiteral("ABC");
             n.Dest.indIEDest = inContribuinte;
             // A foreign addressee marked as an ICMS contributor.
             n.Ide.indFinal = cfNao;
         },
         {"723"}},
        {"696", 55, [](TNFe& n, C&) { n.Ide.indFinal = cfNao; }, {"696"}},
        {"696 de contribuinte", 55,
         [](TNFe& n, C&) {
             n.Dest.indIEDest = inContribuinte;
             // A contributor may take a non-final-consumer invoice; the filled invoice's
             // non-contributor cannot (the 696 case).
             n.Ide.indFinal = cfNao;
         },
         {}},
        {"733", 55,
         [](TNFe& n, C&) {
             Interestadual(n);
             // An interstate sale under an internal CFOP gives 733; an internal sale under 6102
             // gives 732.
             Item(n).Prod.CFOP = QStringLiteral("5102");
         },
         {"733"}},
        {"732", 55, [](TNFe& n, C&) { Item(n).Prod.CFOP = QStringLiteral("6102"); }, {"732"}},
        {"694", 55, [](TNFe& n, C&) { NaoContribuinteDeOutroEstado(n); }, {"694"}},
        {"694 com o ICMS da UF de destino", 55,
         [](TNFe& n, C&) {
             NaoContribuinteDeOutroEstado(n);
             // The destination state's group, with a share of 100, settles 694.
             Item(n).Imposto.ICMSUFDest.pICMSInterPart = Currency(100);
         },
         {}},
        // The destination state's group is not asked of the Simples Nacional, of an entry, of an exempt item,
        // nor under a return's CFOP or a sale registered on a fiscal printer.
        {"694 do Simples Nacional", 55,
         [](TNFe& n, C&) {
             NaoContribuinteDeOutroEstado(n);
             SimplesNacional(n, csosn102);
         },
         {}},
        {"694 de entrada", 55,
         [](TNFe& n, C&) {
             NaoContribuinteDeOutroEstado(n, "2102");
             n.Ide.tpNF = tnEntrada;
         },
         {}},
        {"694 de item isento", 55,
         [](TNFe& n, C&) {
             NaoContribuinteDeOutroEstado(n);
             Isento(n);
         },
         {}},
        {"694 de devolução", 55, [](TNFe& n, C&) { NaoContribuinteDeOutroEstado(n, "6202"); }, {}},
        {"694 de cupom fiscal", 55, [](TNFe& n, C&) { NaoContribuinteDeOutroEstado(n, "6929"); }, {}},
        // An exempt addressee of a state that takes none, unless each item is exempt or under substitution.
        {"805", 55,
         [](TNFe& n, C&) {
             // The filled addressee is in SP; an exempt one there, on a non-final sale, gives 805.
             n.Dest.indIEDest = inIsento;
             n.Ide.indFinal = cfNao;
         },
         {"805"}},
        {"805 do Rio de Janeiro", 55,
         [](TNFe& n, C&) {
             // The same exempt addressee in RJ passes.
             Interestadual(n);
             n.Dest.indIEDest = inIsento;
         },
         {}},
        {"805 de item isento", 55,
         [](TNFe& n, C&) {
             n.Dest.indIEDest = inIsento;
             n.Ide.indFinal = cfNao;
             // An exempt item lifts 805 for an SP addressee.
             Isento(n);
         },
         {}},
        {"600", 55, [](TNFe& n, C&) { SimplesNacional(n, csosn101); }, {"600"}},
        {"600 com o CSOSN do não contribuinte", 55, [](TNFe& n, C&) { SimplesNacional(n, csosn102); }, {}},
        {"600 de contribuinte", 55,
         [](TNFe& n, C&) {
             SimplesNacional(n, csosn900);
             // CSOSN 900 to a contributor passes where CSOSN 101 alone gives 600.
             n.Dest.indIEDest = inContribuinte;
         },
         {}},
        {"724", 55, [](TNFe& n, C&) { n.Dest.xNome.clear(); }, {"724"}},
        {"726", 55, [](TNFe& n, C&) { n.Dest.EnderDest.xLgr.clear(); }, {"726"}},
        {"509", 55,
         [](TNFe& n, C&) {
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             n.Dest.EnderDest.cMun = 123;
             // A foreign addressee with municipality 123 on an in-person sale.
             n.Ide.indPres = pcPresencial;
         },
         {"509"}},
        {"727", 55,
         [](TNFe& n, C&) {
             n.Ide.idDest = doExterior;
             // An export destination type and CFOP while the addressee stays in Brazil.
             Item(n).Prod.CFOP = QStringLiteral("7102");
         },
         {"727"}},
        {"771", 55,
         [](TNFe& n, C&) {
             Interestadual(n);
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             // An interstate sale to an addressee abroad.
             n.Dest.EnderDest.cMun = 9999999;
         },
         {"771"}},
        {"773", 55, [](TNFe& n, C&) { n.Dest.EnderDest.UF = QStringLiteral("RJ"); }, {"773"}},
        {"790", 55,
         [](TNFe& n, C&) {
             n.Ide.idDest = doExterior;
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             n.Dest.EnderDest.cMun = 9999999;
             n.Dest.indIEDest = inContribuinte;
             // An export to an addressee marked as a contributor.
             Item(n).Prod.CFOP = QStringLiteral("7102");
         },
         {"790"}},
        {"768", 55, [](TNFe& n, C&) { n.infNFe.SetVersao(3.10); }, {"768"}},
        {"769 NF-e", 55, [](TNFe& n, C&) { n.pag.Clear(); }, {"769"}},
        {"864", 55, [](TNFe& n, C&) { n.Ide.indPres = pcPresencialForaEstabelecimento; }, {"864"}},
        {"868", 55,
         [](TNFe& n, C&) {
             Interestadual(n);
             // A vehicle plate on an interstate NF-e.
             n.Transp.veicTransp.placa = QStringLiteral("ABC1234");
         },
         {"868"}},
        {"895", 55, [](TNFe& n, C&) { Fatura(n, 10, 20, -10); }, {"895"}},
        {"896", 55, [](TNFe& n, C&) { Fatura(n, 10, 0, 5); }, {"896"}},
        {"857", 55,
         [](TNFe& n, C&) {
             Fatura(n, 15, 0, 15);
             // A parcel with an empty number.
             Parcela(n, {}, 1, 15);
         },
         {"857"}},
        {"894", 55,
         [](TNFe& n, C&) {
             Fatura(n, 15, 0, 15);
             // A due date one day before issue gives 894 and, with it, 867.
             Parcela(n, QStringLiteral("001"), -1, 15);
         },
         {"894", "867"}},
        {"867", 55,
         [](TNFe& n, C&) {
             Fatura(n, 15, 0, 15);
             Parcela(n, QStringLiteral("001"), 30, 5);
             // The second due date is earlier than the first, and that alone gives 867.
             Parcela(n, QStringLiteral("002"), 10, 10);
         },
         {"867"}},
        {"872", 55,
         [](TNFe& n, C&) {
             Fatura(n, 20, 0, 20);
             // Parcels summing 10 against a net of 20 give 872.
             Parcela(n, QStringLiteral("001"), 30, 10);
         },
         {"872"}},
        {"872 soma acima", 55,
         [](TNFe& n, C&) {
             Fatura(n, 10, 0, 10);
             // Parcels summing above the net, 20 against 10, pass.
             Parcela(n, QStringLiteral("001"), 30, 20);
         },
         {}},
        // Authorised readers.
        {"325", 55, [](TNFe& n, C&) { n.autXML.New().CNPJCPF = QStringLiteral("12345678901"); }, {"325"}},
        {"323", 55, [&](TNFe& n, C&) { n.autXML.New().CNPJCPF = outroCNPJ; }, {"323"}},
        // Items.
        {"777", 55, [](TNFe& n, C&) { Item(n).Prod.NCM = QStringLiteral("1008"); }, {"777"}},
        {"725", 65, [](TNFe& n, C&) { Item(n).Prod.CFOP = QStringLiteral("5949"); }, {"725"}},
        {"774", 65, [](TNFe& n, C&) { Item(n).Prod.IndTot = itNaoSomaTotalNFe; },
         {"774", "531", "532", "564", "610"}},
        {"736", 65, [](TNFe& n, C&) { Item(n).Prod.veicProd.chassi = QStringLiteral("9BW"); }, {"736"}},
        {"737", 65, [](TNFe& n, C&) { Item(n).Prod.med.New(); }, {"737"}},
        {"738", 65, [](TNFe& n, C&) { Item(n).Prod.arma.New(); }, {"738"}},
        {"348", 65, [](TNFe& n, C&) { Item(n).Prod.nRECOPI = QStringLiteral("1"); }, {"348"}},
        {"766", 65, [](TNFe& n, C&) { Item(n).Imposto.ICMS.CST = cst50; }, {"766"}},
        {"740", 65, [](TNFe& n, C&) { Item(n).Imposto.ICMS.CST = cst51; }, {"740"}},
        {"741", 65, [](TNFe& n, C&) { Item(n).Imposto.ICMS.CST = cstPart10; }, {"741"}},
        {"742", 65, [](TNFe& n, C&) { Item(n).Imposto.IPI.cEnq = QStringLiteral("999"); }, {"742"}},
        {"743", 65, [](TNFe& n, C&) { Item(n).Prod.CFOP = QStringLiteral("3102"); }, {"725", "743"}},
        {"746", 65, [](TNFe& n, C&) { Item(n).Imposto.PISST.vPIS = Currency(1); }, {"746"}},
        {"749", 65, [](TNFe& n, C&) { Item(n).Imposto.COFINSST.vCOFINS = Currency(1); }, {"749"}},
        {"856", 55,
         [](TNFe& n, C&) {
             GLP(n);
             // The GLP line with its vPart cleared.
             Item(n).Prod.comb.vPart = Currency();
         },
         {"856"}},
        {"528", 55,
         [](TNFe& n, C&) {
             Item(n).Imposto.ICMS.vICMS = Currency::FromRaw(27200);
             // Raw 27200 against the raw 27000 PreencherNota sets fails; 27100, 100 away, passes
             // as the next case shows.
             n.Total.ICMSTot.vICMS = Currency::FromRaw(27200);
         },
         {"528"}},
        {"528 tolerância", 55,
         [](TNFe& n, C&) {
             Item(n).Imposto.ICMS.vICMS = Currency::FromRaw(27100);
             n.Total.ICMSTot.vICMS = Currency::FromRaw(27100);
         },
         {}},
        {"625", 55, [](TNFe& n, C&) { Item(n).Imposto.ICMS.motDesICMS = mdiSuframa; }, {"625"}},
        {"530", 55, [](TNFe& n, C&) { Item(n).Imposto.ISSQN.cListServ = QStringLiteral("01.01"); }, {"530"}},
        {"287", 55,
         [](TNFe& n, C&) {
             n.Emit.IM = QStringLiteral("123");
             // The ISS place of the item differs from the place of issue.
             Item(n).Imposto.ISSQN.cMunFG = 3550309;
         },
         {"287"}},
        {"611", 55, [](TNFe& n, C&) { Item(n).Prod.cEAN = QStringLiteral("7897846902087"); }, {"611", "882"}},
        {"882", 55, [](TNFe& n, C&) { Item(n).Prod.cEAN = QStringLiteral("2000000000008"); }, {"882"}},
        {"885", 55, [](TNFe& n, C&) { Item(n).Prod.cEANTrib = QStringLiteral("SEM GTIN"); }, {"885"}},
        {"612", 55, [](TNFe& n, C&) { Item(n).Prod.cEANTrib = QStringLiteral("7897846902087"); },
         {"612", "884"}},
        {"884", 55, [](TNFe& n, C&) { Item(n).Prod.cEANTrib = QStringLiteral("2000000000008"); }, {"884"}},
        {"886", 55, [](TNFe& n, C&) { Item(n).Prod.cEAN = QStringLiteral("SEM GTIN"); }, {"886"}},
        {"889", 55, [](TNFe&, C&) {}, {"889"},
         [](TNFe& n, C&) {
             Item(n).Prod.cEAN.clear();
             Item(n).Prod.cEANTrib.clear();
         }},
        {"879", 55, [](TNFe& n, C&) { Item(n).Prod.indEscala = ieNaoRelevante; }, {"879"}},
        {"489", 55, [&](TNFe& n, C&) { Item(n).Prod.CNPJFab = outroCNPJ; }, {"489"}},
        {"854", 55,
         [](TNFe& n, C&) {
             GLP(n);
             // A GLP line taxed by the unit instead of the kilogram.
             Item(n).Prod.uTrib = QStringLiteral("UN");
         },
         {"854"}},
        {"877", 55,
         [](TNFe& n, C&) {
             TRastroCollectionItem& r = Item(n).Prod.rastro.New();
             // Made one day after issue.
             r.dFab = n.Ide.dEmi.addDays(1);
             r.dVal = n.Ide.dEmi.addDays(2);
         },
         {"877"}},
        {"870", 55,
         [](TNFe& n, C&) {
             TRastroCollectionItem& r = Item(n).Prod.rastro.New();
             // Its validity ends before its manufacture.
             r.dFab = n.Ide.dEmi.addDays(-2);
             r.dVal = n.Ide.dEmi.addDays(-3);
         },
         {"870"}},
        {"873 por medicamento", 55,
         [](TNFe& n, C&) {
             Item(n).Prod.med.New().cProdANVISA = QStringLiteral("1234567890123");
             // Two medicine groups with different ANVISA codes; the code appears once for each.
             Item(n).Prod.med.New().cProdANVISA = QStringLiteral("1234567890124");
         },
         {"873", "873"}},
        {"461", 55, [](TNFe& n, C&) { Item(n).Prod.comb.pGLP = Currency(10); }, {"461"}},
        {"855", 55,
         [](TNFe& n, C&) {
             GLP(n);
             // Within the GLP line, a percentage of 50 gives 855; a percentage of 10 without the
             // GLP line gives 461.
             Item(n).Prod.comb.pGLP = Currency(50);
         },
         {"855"}},
        // After the items.
        {"772", 55,
         [](TNFe& n, C&) {
             Interestadual(n);
             // An interstate destination type with the addressee back in the issuer's state.
             n.Dest.EnderDest.UF = QStringLiteral("SP");
         },
         {"772"}},
        {"772 com UF de consumo", 55,
         [](TNFe& n, C&) {
             Interestadual(n);
             n.Dest.EnderDest.UF = QStringLiteral("SP");
             // A consumption state of RJ on the fuel line makes the interstate type fit again.
             Item(n).Prod.comb.UFcons = QStringLiteral("RJ");
         },
         {}},
        {"531", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vBC += Currency(1); }, {"531"}},
        {"532", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vICMS += Currency(1); }, {"532"}},
        {"795", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vICMSDeson += Currency(1); }, {"795"}},
        {"533", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vBCST += Currency(1); }, {"533"}},
        {"534", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vST += Currency(1); }, {"534"}},
        {"564", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vProd += Currency(1); }, {"564"}},
        {"535", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vFrete += Currency(1); }, {"535"}},
        {"536", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vSeg += Currency(1); }, {"536"}},
        {"537", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vDesc += Currency(1); }, {"537"}},
        {"601", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vII += Currency(1); }, {"601"}},
        {"538", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vIPI += Currency(1); }, {"538"}},
        {"602", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vPIS += Currency(1); }, {"602"}},
        {"603", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vCOFINS += Currency(1); }, {"603"}},
        {"604", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vOutro += Currency(1); }, {"604"}},
        {"861", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vFCP += Currency(1); }, {"861"}},
        {"862", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vFCPST += Currency(1); }, {"862"}},
        {"859", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vFCPSTRet += Currency(1); }, {"859"}},
        {"863", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vIPIDevol += Currency(1); }, {"863"}},
        {"610", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vNF += Currency(1); }, {"610"}},
        {"610 com desoneração", 55,
         [](TNFe& n, C&) {
             Item(n).Imposto.ICMS.vICMSDeson = Currency(1);
             // An exemption stated on the item and in the total alike keeps the invoice total
             // passing.
             n.Total.ICMSTot.vICMSDeson = Currency(1);
         },
         {}},
        {"685", 55, [](TNFe& n, C&) { n.Total.ICMSTot.vTotTrib += Currency(1); }, {"685"}},
        // Payments.
        {"767", 65,
         [](TNFe& n, C&) {
             n.infNFe.SetVersao(3.10);
             // Version 3.10 with one more unit paid than the total.
             n.pag[0].vPag += Currency(1);
         },
         {"767"}},
        {"899", 65, [](TNFe& n, C&) { n.pag[0].tPag = fpSemPagamento; }, {"899"}},
        {"865", 65, [](TNFe& n, C&) { n.pag[0].vPag -= Currency(1); }, {"865"}},
        {"441", 55, [](TNFe& n, C&) { n.pag[0].tPag = fpOutro; }, {"441"}},
        {"441 com descrição", 65,
         [](TNFe& n, C&) {
             n.pag[0].tPag = fpOutro;
             // An "other" payment passes with a description.
             n.pag[0].xPag = QStringLiteral("VALE DA LOJA");
         },
         {}},
        {"441 em branco", 65,
         [](TNFe& n, C&) {
             n.pag[0].tPag = fpOutro;
             // A description of spaces counts as none.
             n.pag[0].xPag = QStringLiteral("  ");
         },
         {"441"}},
        {"866", 55, [](TNFe& n, C&) { n.pag[0].vPag += Currency(1); }, {"866"}},
        {"869", 55, [](TNFe& n, C&) { n.pag.vTroco = Currency(1); }, {"869"}},
        {"871 por pagamento", 55,
         [](TNFe& n, C&) {
             n.Ide.finNFe = fnDevolucao;
             n.Ide.NFref.New().refNFe = QStringLiteral("1");
             // A return with a reference and an added zero payment; 871 comes once for each
             // payment.
             n.pag.New().vPag = Currency();
         },
         {"871", "871"}},
        {"ajuste sem pagamento", 55,
         [](TNFe& n, C&) {
             n.Ide.finNFe = fnAjuste;
             // An adjustment invoice may be paid above its total.
             n.pag[0].vPag += Currency(5);
         },
         {}},
    };
    for (const TCaso& c : casos) {
        // A new engine per case, copying the fixture's configuration, so one case's changes to the
        // configuration do not reach the next.
        TVzNFe motor;
        motor.Configuracoes().Assign(nfe.Configuracoes());
        NotaFiscal& n = motor.NotasFiscais().Add();
        PreencherNota(n.NFe(), c.modelo, 1);
        c.antes(n.NFe(), motor.Configuracoes());
        // The key is built after `antes`, so that case's changes are part of it; `depois` runs
        // afterwards and so can leave the key out of step on purpose.
        n.GerarXML();
        if (c.depois) c.depois(n.NFe(), motor.Configuracoes());
        const bool ok = n.ValidarRegrasdeNegocios();
        EXPECT_EQ(ok, c.codigos.isEmpty()) << c.nome;
        if (c.codigos.isEmpty()) {
            // A passing invoice leaves its error text empty.
            EXPECT_EQ(n.ErroRegrasdeNegocios(), QString()) << c.nome;
            continue;
        }
        // The engine's message is printed on failure to show every line, not only the codes.
        EXPECT_EQ(Codigos(n.ErroRegrasdeNegocios(), n.NFe().Ide.nNF), c.codigos)
            << c.nome << "\n"
            << n.ErroRegrasdeNegocios().toStdString();
    }
}

TEST_F(ListaNotas, RegrasDeItemTrazemONumeroDoItemEAListaJuntaAsNotas) {
    NotaFiscal& a = NovaNota(55, 3);
    // Items 1 and 3 get a short NCM, item 2 keeps its own, so the message shows the item numbers.
    a.NFe().Det[0].Prod.NCM = QStringLiteral("10");
    a.NFe().Det[2].Prod.NCM = QStringLiteral("10");
    a.GerarXML();
    NotaFiscal& b = NovaNota(55, 1);
    b.NFe().Ide.nNF = 99;
    // The second invoice lacks an issuer IE and has its own number, to tell its block apart.
    b.NFe().Emit.IE.clear();
    b.GerarXML();
    QString erros;
    // Validating the list runs each invoice's rules and fails if any invoice fails.
    EXPECT_FALSE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(a.ErroRegrasdeNegocios(),
              QStringLiteral("Erro(s) nas Regras de negócios da nota: 4321\r\n"
                             "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]\r\n"
                             "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 3]\r\n"));
    // The list's text is each failing invoice's message followed by one more CRLF, so the blocks
    // are split by a blank line.
    EXPECT_EQ(erros, a.ErroRegrasdeNegocios() + QStringLiteral("\r\n") +
                         QStringLiteral("Erro(s) nas Regras de negócios da nota: 99\r\n"
                                        "229-Rejeição: IE do emitente não informada\r\n"
                                        "209-Rejeição: IE do emitente inválida \r\n\r\n"));
    nfe.NotasFiscais().Clear();
    // An empty list passes, and the returned text is emptied rather than left with the earlier
    // messages.
    EXPECT_TRUE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.isEmpty());
}

// Three hours behind UTC, a date read without its offset (INI text, XML) is a reading of the issuer's
// clock and is compared with the current local time as such, never as if it were UTC; a date with its
// offset is the same instant wherever it was written.
TEST_F(ListaNotas, DatasSemFusoSaoDoRelogioDoEmitente) {
    const QByteArray tzAntes = qgetenv("TZ");
    // A POSIX time zone three hours behind UTC for this process; tzset makes the C library read
    // it.
    qputenv("TZ", "<-03>3");
    tzset();
    const auto semFuso = [](int segundos) {
        const QDateTime d = Agora().addSecs(segundos);
        // The same wall-clock reading marked as UTC: 09:59 from the fixed clock stays 09:59 UTC,
        // which as a true instant would be 06:59 local, three hours old.
        return QDateTime(d.date(), d.time(), Qt::UTC);
    };
    const auto comFuso = [](int segundos, int fuso) {
        // The same instant as the fixed clock plus `segundos`, expressed at the given offset in
        // hours.
        return Agora().addSecs(segundos).toOffsetFromUtc(fuso * 3600);
    };
    const struct {
        const char* nome;
        int modelo;
        QDateTime emissao;
        QStringList codigos;
    } casos[] = {
        {"NFC-e emitida agora, sem fuso", 65, semFuso(-60), {}},
        {"NFC-e de seis minutos atrás, sem fuso", 65, semFuso(-6 * 60), {QStringLiteral("704")}},
        {"NF-e seis minutos adiante, sem fuso", 55, semFuso(6 * 60), {QStringLiteral("703")}},
        {"NF-e de 30 dias atrás, sem fuso", 55, semFuso(300 - 1).addDays(-30), {QStringLiteral("228")}},
        {"NFC-e emitida agora, com o fuso -02:00", 65, comFuso(-60, -2), {}},
        {"NF-e seis minutos adiante, com o fuso -02:00", 55, comFuso(6 * 60, -2), {QStringLiteral("703")}},
    };
    for (const auto& c : casos) {
        TVzNFe motor;
        motor.Configuracoes().Assign(nfe.Configuracoes());
        NotaFiscal& n = motor.NotasFiscais().Add();
        PreencherNota(n.NFe(), c.modelo, 1);
        n.NFe().Ide.dEmi = c.emissao;
        n.GerarXML();
        // The date as a reader gives it, whatever the writer made of it for the XML.
        n.NFe().Ide.dEmi = c.emissao;
        const QStringList codigos =
            n.ValidarRegrasdeNegocios() ? QStringList() : Codigos(n.ErroRegrasdeNegocios(), n.NFe().Ide.nNF);
        EXPECT_EQ(codigos, c.codigos) << c.nome << "\n" << n.ErroRegrasdeNegocios().toStdString();
    }
    // The earlier TZ is put back, or removed if there was none, so later tests see the process's
    // own zone.
    if (tzAntes.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", tzAntes);
    tzset();
}

// A manufacture date is a day, compared with the day of the issue at the issue's own offset: an invoice
// issued at 22:00 (-03:00) is already the next day in UTC, and still refuses the next day's manufacture.
TEST_F(ListaNotas, FabricacaoComparadaComODiaLocalDaEmissao) {
    const auto emissao = [](int dia, int hora) {
        // An issue time at 30 minutes past the hour, on a March day, at -03:00.
        return QDateTime(QDate(2026, 3, dia), QTime(hora, 30), Qt::OffsetFromUTC, -3 * 3600);
    };
    // A manufacture date as a bare day, at midnight UTC.
    const auto dia = [](int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0), Qt::UTC); };
    const struct {
        const char* nome;
        QDateTime emissao, fabricacao;
        QStringList codigos;
    } casos[] = {
        {"emitida às 22:30, fabricada no dia seguinte", emissao(9, 22), dia(10), {QStringLiteral("877")}},
        {"emitida às 22:30, fabricada no mesmo dia", emissao(9, 22), dia(9), {}},
        {"emitida às 00:30, fabricada no mesmo dia", emissao(9, 0), dia(9), {}},
        {"emitida às 00:30, fabricada no dia seguinte", emissao(9, 0), dia(10), {QStringLiteral("877")}},
    };
    for (const auto& c : casos) {
        TVzNFe motor;
        motor.Configuracoes().Assign(nfe.Configuracoes());
        NotaFiscal& n = motor.NotasFiscais().Add();
        PreencherNota(n.NFe(), 55, 1);
        n.NFe().Ide.dEmi = c.emissao;
        TRastroCollectionItem& r = Item(n.NFe()).Prod.rastro.New();
        r.dFab = c.fabricacao;
        // Validity a year on, so the validity rule stays quiet.
        r.dVal = c.fabricacao.addDays(365);
        n.GerarXML();
        // The dates as a reader gives them, whatever the writer made of them for the XML.
        n.NFe().Ide.dEmi = c.emissao;
        // The manufacture date is set again after GerarXML, like the issue date, so the rules see
        // the values the case chose.
        r.dFab = c.fabricacao;
        const QStringList codigos =
            n.ValidarRegrasdeNegocios() ? QStringList() : Codigos(n.ErroRegrasdeNegocios(), n.NFe().Ide.nNF);
        EXPECT_EQ(codigos, c.codigos) << c.nome << "\n" << n.ErroRegrasdeNegocios().toStdString();
    }
}
