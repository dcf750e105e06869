/*
 * Tests how the ICMS group of an item is written, for each CST and CSOSN form, layout version and
 * regime, and how TNFeW frames the imposto group. Escrever runs GerarGrupoICMS into a fresh
 * TGerador. Estrutura reduces the XML to the inner group name and its elements. IcmsCompleto fills
 * every amount, so each group shows all it can hold. The tests compare structures by form and
 * version, check TXT group ids, exact XML in edge cases, alert texts, the suffix and forcing
 * helpers, the frame each kind of line gets, and schema validation of every form inside a
 * document.
 */
#include "NFeWTeste.h"

#include "nfe/document/NFeWICMS.h"

#include "testsupport/ImpressaoQt.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

Currency C(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// Fills TContextoICMS positionally: version, regime, a flag that is true from 3.10 up, and the
// forcing flag. For example, 3.00 gives false and 3.10 gives true.
TContextoICMS Contexto(double versao, TdfCRT crt = crtRegimeNormal, bool forcar = false) {
    return {versao, crt, versao >= 3.10, forcar};
}

// Each call uses a new generator, so alerts and output never carry over between calls. When
// alertas is null, only the XML is returned.
QString Escrever(const TICMS& icms, const TContextoICMS& contexto, QStringList* alertas = nullptr) {
    TGerador g;
    GerarGrupoICMS(g, icms, contexto);
    if (alertas) *alertas = g.ListaDeAlertas();
    return g.ArquivoFormatoXML();
}

// "ICMS00: orig CST modBC ...": the inner group's name and the elements it holds, in order.
QString Estrutura(const QString& xml) {
    QStringList tags;
    static const QRegularExpression abertura("<([A-Za-z0-9]+)/?>");
    for (auto m = abertura.globalMatch(xml); m.hasNext();)
        tags.append(m.next().captured(1));
    // Anything that does not start with an ICMS wrapper around an inner group is returned as raw
    // XML, so a failure shows what was written.
    if (tags.size() < 2 || tags[0] != "ICMS") return xml;
    // With only the two group tags, the result is "ICMS00:" with no trailing space.
    return tags[1] + ":" + QStringList(tags.mid(2)).join(' ').prepend(tags.size() > 2 ? " " : "");
}

// Every amount and rate positive and every text set, so that each group shows all it can hold.
TICMS IcmsCompleto() {
    TICMS i;
    i.modBC = dbiValorOperacao;
    i.modBCST = dbisMargemValorAgregado;
    i.motDesICMS = mdiOutros;
    i.UFST = "SP";
    // Every amount and rate is set to 1.5, so each positive-only field is written wherever its
    // group allows it.
    for (Currency* v :
         {&i.pRedBC,     &i.vBC,         &i.pICMS,       &i.vICMS,       &i.pMVAST,         &i.pRedBCST,
          &i.vBCST,      &i.pICMSST,     &i.vICMSST,     &i.pBCOp,       &i.vBCSTRet,       &i.vICMSSTRet,
          &i.pCredSN,    &i.vCredICMSSN, &i.vBCSTDest,   &i.vICMSSTDest, &i.vICMSDeson,     &i.vICMSOp,
          &i.pDif,       &i.vICMSDif,    &i.vBCFCP,      &i.pFCP,        &i.vFCP,           &i.vBCFCPST,
          &i.pFCPST,     &i.vFCPST,      &i.vBCFCPSTRet, &i.pFCPSTRet,   &i.vFCPSTRet,      &i.pST,
          &i.pRedBCEfet, &i.vBCEfet,     &i.pICMSEfet,   &i.vICMSEfet,   &i.vICMSSubstituto})
        *v = C("1.5");
    return i;
}

// Shared element runs: ST is the substitution block, Retido the retained values, and FCPRetEfet
// the retained FCP followed by the effective values.
const char* const ST = "modBCST pMVAST pRedBCST vBCST pICMSST vICMSST";
const char* const Retido = "vBCSTRet pST vICMSSubstituto vICMSSTRet";
const char* const FCPRetEfet = "vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet";

QString Juntar(std::initializer_list<const char*> partes) {
    QStringList l;
    for (const char* p : partes)
        l.append(QString::fromUtf8(p));
    return l.join(' ');
}

} // namespace

// The expected element order differs by group. ICMS10 and ICMS90 write vBC before pRedBC, while
// ICMS20, ICMS51 and ICMS70 write pRedBC first. CST 41 and 50 share the ICMS40 group. CSTs with no
// group of their own write a bare inner ICMS with only orig and CST.
TEST(NFeWICMS, CadaFormaCSTEscreveSeuGrupoEOsSeusCampos) {
    const QString g10 =
        Juntar({"modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP", ST, "vBCFCPST pFCPST vFCPST", "pBCOp UFST"});
    const QString g90 =
        Juntar({"modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP", ST, "vBCFCPST pFCPST vFCPST"});
    const QString gST = Juntar({Retido, "vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest vICMSSTDest",
                                "pRedBCEfet vBCEfet pICMSEfet vICMSEfet"});
    const struct {
        double versao;
        TdfCSTIcms cst;
        QString esperado;
    } casos[] = {
        {4.00, cst00, "ICMS00: orig CST modBC vBC pICMS vICMS pFCP vFCP"},
        {4.00, cst10, "ICMS10: orig CST " + g10},
        {4.00, cstPart10, "ICMSPart: orig CST " + g10},
        {4.00, cst20, "ICMS20: orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP vICMSDeson motDesICMS"},
        {4.00, cst30, "ICMS30: orig CST " + Juntar({ST, "vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS"})},
        {4.00, cst40, "ICMS40: orig CST vICMSDeson motDesICMS"},
        {4.00, cst41, "ICMS40: orig CST vICMSDeson motDesICMS"},
        {4.00, cst50, "ICMS40: orig CST vICMSDeson motDesICMS"},
        {4.00, cst51, "ICMS51: orig CST modBC pRedBC vBC pICMS vICMSOp pDif vICMSDif vICMS vBCFCP pFCP vFCP"},
        {4.00, cst60, "ICMS60: orig CST " + Juntar({Retido, FCPRetEfet})},
        {4.00, cst70,
         "ICMS70: orig CST " + Juntar({"modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP", ST,
                                       "vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS"})},
        {4.00, cst80, "ICMS80: orig CST"},
        {4.00, cst81, "ICMS81: orig CST"},
        {4.00, cst90, "ICMS90: orig CST " + g90 + " vICMSDeson motDesICMS pBCOp UFST"},
        {4.00, cstPart90, "ICMSPart: orig CST " + g90 + " pBCOp UFST"},
        {4.00, cstRep41, "ICMSST: orig CST " + gST},
        {4.00, cstRep60, "ICMSST: orig CST " + gST},
        {4.00, cst45, "ICMS: orig CST"},
        {4.00, cstVazio, "ICMS: orig CST"},
        {4.00, cstICMSOutraUF, "ICMS: orig CST"},
        {4.00, cstICMSSN, "ICMS: orig CST"},
        // Older layouts: no FCP, no retained or effective values, relief from 3.10 (3.00 in ICMS70).
        {3.10, cst00, "ICMS00: orig CST modBC vBC pICMS vICMS"},
        {3.10, cst60, "ICMS60: orig CST vBCSTRet vICMSSTRet"},
        {3.10, cstRep60,
         "ICMS60: orig CST vBCSTRet vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest vICMSSTDest "
         "pRedBCEfet "
         "vBCEfet pICMSEfet vICMSEfet"},
        {3.10, cst40, "ICMS40: orig CST vICMSDeson motDesICMS"},
        {3.00, cst40, "ICMS40: orig CST vICMS motDesICMS"},
        {3.00, cst20, "ICMS20: orig CST modBC pRedBC vBC pICMS vICMS"},
        {3.00, cst70,
         "ICMS70: orig CST modBC pRedBC vBC pICMS vICMS " + QString(ST) + " vICMSDeson motDesICMS"},
        {2.00, cst90, "ICMS90: orig CST modBC vBC pRedBC pICMS vICMS " + QString(ST) + " pBCOp UFST"},
        {1.10, cst60, "ICMS60: orig CST vBCST vICMSST"},
    };
    for (const auto& c : casos) {
        TICMS icms = IcmsCompleto();
        icms.CST = c.cst;
        // The test expects a CST form's output to be unaffected by the CSOSN value.
        icms.CSOSN = csosn900; // another form's code is not read
        EXPECT_EQ(Estrutura(Escrever(icms, Contexto(c.versao))), c.esperado)
            << c.versao << " " << CSTICMSToStr(c.cst).toStdString();
    }
}

// Under Simples Nacional the form follows the CSOSN. 103, 300 and 400 share ICMSSN102, 203 shares
// ICMSSN202, and an empty CSOSN writes a bare ICMSSN. From 3.10 down, the FCP and
// retained-effective elements drop out.
TEST(NFeWICMS, CadaFormaCSOSNEscreveSeuGrupoEOsSeusCampos) {
    const struct {
        double versao;
        TdfCSOSNIcms csosn;
        QString esperado;
    } casos[] = {
        {4.00, csosn101, "ICMSSN101: orig CSOSN pCredSN vCredICMSSN"},
        {4.00, csosn102, "ICMSSN102: orig CSOSN"},
        {4.00, csosn103, "ICMSSN102: orig CSOSN"},
        {4.00, csosn300, "ICMSSN102: orig CSOSN"},
        {4.00, csosn400, "ICMSSN102: orig CSOSN"},
        {4.00, csosn201,
         "ICMSSN201: orig CSOSN " + Juntar({ST, "vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN"})},
        {4.00, csosn202, "ICMSSN202: orig CSOSN " + Juntar({ST, "vBCFCPST pFCPST vFCPST"})},
        {4.00, csosn203, "ICMSSN202: orig CSOSN " + Juntar({ST, "vBCFCPST pFCPST vFCPST"})},
        {4.00, csosn500, "ICMSSN500: orig CSOSN " + Juntar({Retido, FCPRetEfet})},
        {4.00, csosn900,
         "ICMSSN900: orig CSOSN " +
             Juntar({"modBC vBC pRedBC pICMS vICMS", ST, "vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN"})},
        {4.00, csosnVazio, "ICMSSN: orig CSOSN"},
        {3.10, csosn500, "ICMSSN500: orig CSOSN vBCSTRet vICMSSTRet"},
        {3.10, csosn202, "ICMSSN202: orig CSOSN " + QString(ST)},
    };
    for (const auto& c : casos) {
        TICMS icms = IcmsCompleto();
        icms.CSOSN = c.csosn;
        // A CST is set as well, to show that the CSOSN form ignores it.
        icms.CST = cst00;
        EXPECT_EQ(Estrutura(Escrever(icms, Contexto(c.versao, crtSimplesNacional))), c.esperado)
            << c.versao << " " << CSOSNIcmsToStr(c.csosn).toStdString();
    }
}

// The group id goes to the TXT layout: each form opens its own records.
TEST(NFeWICMS, IdDoGrupo) {
    const struct {
        TdfCRT crt;
        TdfCSTIcms cst;
        TdfCSOSNIcms csosn;
        double versao;
        const char* id;
    } casos[] = {
        {crtRegimeNormal, cst00, csosnVazio, 4.00, "N02"},
        {crtRegimeNormal, cst50, csosnVazio, 4.00, "N06"},
        {crtRegimeNormal, cst90, csosnVazio, 4.00, "N12"},
        {crtRegimeNormal, cstPart90, csosnVazio, 4.00, "N10A"},
        {crtRegimeNormal, cstRep60, csosnVazio, 3.10, "N10B"},
        {crtRegimeNormal, cstVazio, csosnVazio, 4.00, "N"},
        {crtSimplesExcessoReceita, cst81, csosn101, 4.00, "N11"},
        {crtSimplesNacional, cst00, csosn203, 4.00, "N10F"},
        {crtSimplesNacional, cst00, csosnVazio, 4.00, "N"},
    };
    for (const auto& c : casos) {
        TGerador g;
        for (const char* id : {"N", "N01", "N02", "N06", "N10A", "N10B", "N10F", "N11", "N12"})
            g.LayoutArquivoTXT().append(QStringLiteral("<%1>|").arg(id));
        TICMS icms;
        icms.CST = c.cst;
        icms.CSOSN = c.csosn;
        GerarGrupoICMS(g, icms, Contexto(c.versao, c.crt));
        EXPECT_EQ(g.ArquivoFormatoTXT(), QStringLiteral("<N01>|\r<%1>|\r").arg(c.id)) << c.id;
    }
}

TEST(NFeWICMS, CasosDeBorda) {
    // Builds a TICMS from its defaults, sets the CST, and applies one adjustment.
    const auto icms = [](TdfCSTIcms cst, auto ajustar) {
        TICMS i;
        i.CST = cst;
        ajustar(i);
        return i;
    };
    const struct {
        const char* caso;
        TICMS icms;
        TContextoICMS contexto;
        const char* xml;
    } casos[] = {
        {"FCP de ICMS00 sem taxa", icms(cst00, [](TICMS& i) { i.vFCP = C("1.23"); }), Contexto(4.00),
         "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
         "<vICMS>0.00</vICMS><pFCP>0.0000</pFCP><vFCP>1.23</vFCP></ICMS00></ICMS>"},
        {"ICMS00 sem FCP", icms(cst00, [](TICMS&) {}), Contexto(4.00),
         "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
         "<vICMS>0.00</vICMS></ICMS00></ICMS>"},
        {"ICMS10 em 3.10: sem FCP, taxas com quatro casas",
         icms(cst10,
              [](TICMS& i) {
                  i.pICMS = C("18");
                  i.vFCP = C("2");
                  i.pFCP = C("2");
                  i.vBCFCPST = C("2");
              }),
         Contexto(3.10),
         "<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>18.0000</pICMS>"
         "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST>"
         "<vICMSST>0.00</vICMSST></ICMS10></ICMS>"},
        {"taxas com duas casas em 3.00", icms(cst20, [](TICMS& i) { i.pRedBC = C("12.3456"); }),
         Contexto(3.00),
         "<ICMS><ICMS20><orig>0</orig><CST>20</CST><modBC>0</modBC><pRedBC>12.35</pRedBC><vBC>0.00</vBC>"
         "<pICMS>0.00</pICMS><vICMS>0.00</vICMS></ICMS20></ICMS>"},
        {"ICMS90 só com vFCP", icms(cst90, [](TICMS& i) { i.vFCP = C("2"); }), Contexto(4.00),
         "<ICMS><ICMS90><orig>0</orig><CST>90</CST><vFCP>2.00</vFCP></ICMS90></ICMS>"},
        {"ICMS10 com partilha",
         icms(cst10,
              [](TICMS& i) {
                  i.UFST = "SP";
                  i.pRedBC = C("10");
              }),
         Contexto(4.00),
         "<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC><pRedBC>10.00</pRedBC>"
         "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST>"
         "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><pBCOp>0.0000</pBCOp><UFST>SP</UFST></ICMS10></"
         "ICMS>"},
        {"pBCOp negativo traz a partilha", icms(cst90, [](TICMS& i) { i.pBCOp = C("-1"); }), Contexto(4.00),
         "<ICMS><ICMS90><orig>0</orig><CST>90</CST><pBCOp>-1.0000</pBCOp><UFST/></ICMS90></ICMS>"},
        {"vICMSDeson negativo fica de fora", icms(cst40, [](TICMS& i) { i.vICMSDeson = C("-1"); }),
         Contexto(4.00), "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>"},
        {"ICMS60 sem retidos", icms(cst60, [](TICMS&) {}), Contexto(4.00),
         "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>"},
        {"ICMS60 sem retidos, forçado", icms(cst60, [](TICMS&) {}), Contexto(4.00, crtRegimeNormal, true),
         "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
         "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>"},
        {"ICMSST sem valores", icms(cstRep41, [](TICMS&) {}), Contexto(4.00),
         "<ICMS><ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
         "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST></ICMS>"},
        {"ICMS51 sem modBC", icms(cst51, [](TICMS& i) { i.modBC = dbiNenhum; }), Contexto(4.00),
         "<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</"
         "pICMS>"
         "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></"
         "ICMS>"},
    };
    // Compares the exact XML, so formatting, order and self-closing tags all count.
    for (const auto& c : casos)
        EXPECT_EQ(Escrever(c.icms, c.contexto), c.xml) << c.caso;
}

// With only vBCFCPST set, CSOSN 201 writes it alone, between vICMSST and pCredSN. CSOSN 202
// follows it with pFCPST and vFCPST written as zeros.
TEST(NFeWICMS, FCPSTDoSimplesComOcorrenciaDoGrupo) {
    TICMS icms;
    icms.vBCFCPST = C("10");
    icms.CSOSN = csosn201;
    EXPECT_TRUE(Escrever(icms, Contexto(4.00, crtSimplesNacional))
                    .contains("<vICMSST>0.00</vICMSST><vBCFCPST>10.00</vBCFCPST><pCredSN>"));
    icms.CSOSN = csosn202;
    EXPECT_TRUE(Escrever(icms, Contexto(4.00, crtSimplesNacional))
                    .endsWith("<vBCFCPST>10.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>0.00</vFCPST>"
                              "</ICMSSN202></ICMS>"));
}

// An alert reads "TAG:<outer><inner> ID:<id>/<name>(<description>) - <message>". Each Escrever
// call replaces the list, so each expectation covers one call only.
TEST(NFeWICMS, AlertasLevamIdEDescricao) {
    TICMS icms;
    icms.CST = cstRep60;
    icms.UFST = "SPX";
    icms.vBCSTRet = C("1.2345");
    QStringList alertas;
    // ICMSST writes no UFST, so the three-letter UF raises no alert here. Only the four decimals
    // of vBCSTRet do.
    Escrever(icms, Contexto(4.00), &alertas);
    EXPECT_EQ(alertas,
              QStringList{"TAG:<ICMS><ICMSST> ID:N26/vBCSTRet(BC do ICMS ST retido) - Numero máximo de "
                          "casas decimais permitidas 2."});
    // ICMS10 does not write vBCSTRet, so only the UFST length is reported.
    icms.CST = cst10;
    Escrever(icms, Contexto(4.00), &alertas);
    EXPECT_EQ(alertas,
              QStringList{"TAG:<ICMS><ICMS10> ID:N24/UFST(UF para qual é devido o ICMS ST) - Tamanho "
                          "maior que o máximo permitido [SPX]."});
    // An empty CST still writes the inner group with a self-closing CST, and it raises a "no
    // value" alert.
    icms.CST = cstVazio;
    EXPECT_EQ(Escrever(icms, Contexto(4.00), &alertas), "<ICMS><ICMS><orig>0</orig><CST/></ICMS></ICMS>");
    EXPECT_EQ(alertas,
              QStringList{"TAG:<ICMS><ICMS> ID:N12/CST(Código da situação tributária) - Nenhum valor "
                          "informado."});
}

TEST(NFeWICMS, SufixoEForcado) {
    // At 3.10, the repasse form of 60 uses the ICMS60 group; from 4.00 it uses ICMSST. CST
    // ICMSOutraUF has no suffix, which gives the bare inner ICMS.
    EXPECT_EQ(SufixoGrupoCST(cstRep60, 3.10), "60");
    EXPECT_EQ(SufixoGrupoCST(cstRep60, 4.00), "ST");
    EXPECT_EQ(SufixoGrupoCST(cstICMSOutraUF, 4.00), "");
    // Each option is checked against both environments: production and homologation.
    const struct {
        TForcarGeracaoTag opcao;
        bool producao, homologacao;
    } casos[] = {{fgtNunca, false, false},
                 {fgtSomenteProducao, true, false},
                 {fgtSomenteHomologacao, false, true},
                 {fgtSempre, true, true}};
    for (const auto& c : casos) {
        EXPECT_EQ(DeveForcarTagRejeicao938(c.opcao, taProducao), c.producao) << c.opcao;
        EXPECT_EQ(DeveForcarTagRejeicao938(c.opcao, taHomologacao), c.homologacao) << c.opcao;
    }
}

namespace {

// The imposto group of the only item of a small document.
QString Imposto(TNFe& nfe) {
    TNFeW w(nfe);
    w.GerarXml();
    return NFeWTeste::Elemento(w.Gerador().ArquivoFormatoXML(), "imposto");
}

// The groups the frame chooses (ISSQN decides for itself whether it writes anything).
QStringList GruposDoImposto(const QString& imposto) {
    QStringList grupos;
    for (const char* g : {"ICMS", "IPI", "II", "PIS", "COFINS", "ICMSUFDest"})
        if (!NFeWTeste::Elemento(imposto, g).isEmpty()) grupos << g;
    return grupos;
}

} // namespace

TEST(NFeWICMS, QuadroDoImpostoPorTipoDeLinha) {
    TNFe nfe = NFeWTeste::NotaMinima();
    TDetCollectionItem& det = nfe.Det.New();
    // Resets the product to its defaults, so nothing in it marks the line as a service.
    det.Prod = {};
    det.Prod.nItem = 1;
    det.Prod.xProd = "ITEM";
    TImposto& imp = det.Imposto;
    imp.IPI.CST = ipi50;
    imp.IPI.vIPI = C("1");
    imp.II.vII = C("1");
    imp.ICMSUFDest.pICMSUFDest = C("18");
    // pICMSUFDest alone does not bring ICMSUFDest, and vTotTrib at zero is left out, so the frame
    // opens directly with ICMS.
    EXPECT_EQ(GruposDoImposto(Imposto(nfe)), (QStringList{"ICMS", "IPI", "II", "PIS", "COFINS"}));
    EXPECT_TRUE(Imposto(nfe).startsWith("<imposto><ICMS>"));

    imp.vTotTrib = C("3.5");
    // A 100% share together with vTotTrib brings both: vTotTrib is written first, and ICMSUFDest
    // last.
    imp.ICMSUFDest.pICMSInterPart = C("100");
    const QString comDestino = Imposto(nfe);
    EXPECT_TRUE(comDestino.startsWith("<imposto><vTotTrib>3.50</vTotTrib><ICMS>"))
        << comDestino.toStdString();
    EXPECT_EQ(GruposDoImposto(comDestino), (QStringList{"ICMS", "IPI", "II", "PIS", "COFINS", "ICMSUFDest"}));

    // A service line: no ICMS and no II, whether marked by its situation or by its service code.
    imp.ICMSUFDest.pICMSInterPart = C("0");
    imp.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
    EXPECT_EQ(GruposDoImposto(Imposto(nfe)), (QStringList{"IPI", "PIS", "COFINS"}));
    imp.ISSQN.cSitTrib = ISSQNcSitTribVazio;
    imp.ISSQN.cListServ = "14.01";
    EXPECT_EQ(GruposDoImposto(Imposto(nfe)), (QStringList{"IPI", "PIS", "COFINS"}));
    // In the 3.00 layout, the same service line gets ICMS and II again.
    nfe.infNFe.SetVersao(3.00);
    EXPECT_EQ(GruposDoImposto(Imposto(nfe)), (QStringList{"ICMS", "IPI", "II", "PIS", "COFINS"}));
}

TEST(NFeWICMS, RegimeEOpcaoDoEscritor) {
    TNFe nfe = NFeWTeste::NotaMinima();
    TICMS& icms = nfe.Det.New().Imposto.ICMS;
    icms.CST = cst00;
    icms.vBC = C("10");
    // CST, vBC and CSOSN are all set. Only the regime decides which form is written: the CSOSN
    // under Simples Nacional, and the CST under excess revenue.
    icms.CSOSN = csosn102;
    nfe.Emit.CRT = crtSimplesNacional;
    EXPECT_EQ(NFeWTeste::Elemento(Imposto(nfe), "ICMS"),
              "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>");
    nfe.Emit.CRT = crtSimplesExcessoReceita;
    EXPECT_TRUE(NFeWTeste::Elemento(Imposto(nfe), "ICMS").startsWith("<ICMS><ICMS00>"));

    icms.CST = cst60;
    nfe.Emit.CRT = crtRegimeNormal;
    // The homologation environment is combined with each forcing option on the same writer.
    // GerarXml is called again after the option changes.
    nfe.Ide.tpAmb = taHomologacao;
    TNFeW w(nfe);
    w.Opcoes().ForcarGerarTagRejeicao938 = fgtSomenteProducao;
    w.GerarXml();
    // The production-only option does not apply in homologation, so ICMS60 has no retained values.
    EXPECT_EQ(NFeWTeste::Elemento(w.Gerador().ArquivoFormatoXML(), "ICMS60"),
              "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>");
    w.Opcoes().ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;
    w.GerarXml();
    // The homologation option forces the retained elements in, written as zeros.
    EXPECT_EQ(NFeWTeste::Elemento(w.Gerador().ArquivoFormatoXML(), "ICMS60"),
              "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
              "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60>");
}

// Every form the 4.00 schema knows, with every value it can hold, validates inside a document.
TEST(NFeWICMS, FormasValidasNoEsquema) {
    using namespace NFeWTeste;
    ASSERT_TRUE(QFile::exists(EsquemaNFe)) << EsquemaNFe.toStdString();
    // Builds a one-item document for the given regime and forms, fills the ICMS with IcmsCompleto,
    // and returns the schema errors of the written XML.
    const auto validar = [](TdfCRT crt, TdfCSTIcms cst, TdfCSOSNIcms csosn) {
        TNFe nfe = NotaMinima();
        nfe.Emit.CRT = crt;
        TDetCollectionItem& det = nfe.Det.New();
        det.Prod.nItem = 1;
        det.Prod.cProd = "1";
        det.Prod.xProd = "ITEM";
        det.Prod.NCM = "09012100";
        det.Prod.CFOP = "5102";
        det.Prod.uCom = det.Prod.uTrib = "UN";
        TICMS& icms = det.Imposto.ICMS;
        icms = IcmsCompleto();
        icms.CST = cst;
        icms.CSOSN = csosn;
        // Outside ICMSPart the partition fields would only be written by the group's own quirk.
        if (cst != cstPart10 && cst != cstPart90) {
            icms.UFST.clear();
            icms.pBCOp = Currency();
        } else {
            // ICMSPart has no own FCP: a partition line carries none.
            icms.vBCFCP = icms.pFCP = icms.vFCP = Currency();
        }
        det.Imposto.PIS.CST = pis07;
        det.Imposto.COFINS.CST = cof07;
        nfe.pag.New().tPag = fpSemPagamento;
        TNFeW w(nfe);
        w.NFe().signature.DigestValue = "AAAA";
        w.NFe().signature.SignatureValue = "AAAA";
        w.NFe().signature.X509Certificate = "AAAA";
        w.GerarXml();
        return ErrosDoEsquema(w.Gerador().ArquivoFormatoXML());
    };
    // Every CST is validated under the normal regime with an empty CSOSN. Every CSOSN is validated
    // under Simples Nacional with CST 00.
    for (TdfCSTIcms cst : {cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst90,
                           cstPart10, cstPart90, cstRep41, cstRep60})
        EXPECT_EQ(validar(crtRegimeNormal, cst, csosnVazio), QStringList())
            << CSTICMSToStr(cst).toStdString();
    for (TdfCSOSNIcms csosn :
         {csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900})
        EXPECT_EQ(validar(crtSimplesNacional, cst00, csosn), QStringList())
            << CSOSNIcmsToStr(csosn).toStdString();
}
