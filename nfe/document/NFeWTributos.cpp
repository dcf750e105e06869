/*
 * Writes the tax groups of item i of FNFe.Det: IPI, II, PIS, COFINS, their substitution forms,
 * ISSQN, ICMSUFDest and impostoDevol. PIS and COFINS share GerarContribuicao, which is driven by a
 * constant TLeiauteContribuicao table holding the tags, ids and texts of each family. The two
 * substitution forms share GerarContribuicaoST in the same way. FormaPorCST turns the CST into the
 * inner group, and CampoAliquota fixes the number format of every rate from FUsar_tcDe4. Each
 * writer decides on its own whether its group appears, and GerarIPI stores a default cEnq back
 * into the document.
 */
#include "nfe/document/NFeW.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Texto.h"

// PIS and COFINS share one procedure; only their names, ids and texts differ.
struct TLeiauteContribuicao {
    // The members are filled by position in LeiautePIS and LeiauteCOFINS, so adding or moving a
    // member means changing both initializers in the same place.
    const char* Grupo;
    const char* IdGrupo;
    // Aliq, Qtde, NT and Outr name the four inner groups; each is followed by its id.
    const char* Aliq;
    const char* IdAliq;
    const char* Qtde;
    const char* IdQtde;
    const char* NT;
    const char* IdNT;
    const char* Outr;
    const char* IdOutr;
    // The ids of the fields inside the inner groups; the field tags come from the code or from
    // TagAliquota and TagValor.
    const char* IdCST;
    const char* IdVBC;
    const char* TagAliquota;
    const char* IdAliquota;
    const char* DescAliquota;
    const char* IdQBCProd;
    const char* IdVAliqProd;
    const char* TagValor;
    const char* IdValor;
    const char* DescValor;
    // The alert text used when an Outr group has both the rate form and the quantity form filled
    // in.
    const char* AlertaConjunto;
    const char* DescOutr;
};

// The substitution forms PISST and COFINSST.
struct TLeiauteContribuicaoST {
    // The substitution form has no CST and no inner group; Grupo is both the group tag and the
    // element that holds the fields.
    const char* Grupo;
    const char* IdGrupo;
    const char* IdVBC;
    const char* TagAliquota;
    const char* IdAliquota;
    const char* DescAliquota;
    const char* IdQBCProd;
    const char* IdVAliqProd;
    const char* TagValor;
    const char* IdValor;
    const char* DescValor;
    const char* AlertaConjunto;
    // The description used in the alert raised when both forms are filled in.
    const char* DescGrupo;
};

namespace {

// Descriptions shared by the PIS, COFINS, ST and IPI fields.
const char* const DescBC = "Valor da BC do ICMS";
const char* const DescCST = "Código da situação tributária";
const char* const DescQBCProd = "BC da CIDE";
const char* const DescVAliqProd = "Valor da alíquota (em reais)";

// Read in member order: for example "PISAliq" is Aliq, "Q02" is IdAliq and "Q07" is IdVBC.
const TLeiauteContribuicao LeiautePIS = {
    "PIS",
    "Q01",
    "PISAliq",
    "Q02",
    "PISQtde",
    "Q03",
    "PISNT",
    "Q04",
    "PISOutr",
    "Q05",
    "Q06",
    "Q07",
    "pPIS",
    "Q08",
    "Alíquota do PIS (em percentual)",
    "Q10",
    "Q11",
    "vPIS",
    "Q09",
    "Valor do PIS",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo PIS outras operações"};

// The ids do not follow the PIS pattern (qBCProd is S09 and the value is S11, while PIS uses Q10
// and Q09), so each id has to be checked against the table rather than derived.
const TLeiauteContribuicao LeiauteCOFINS = {
    "COFINS",
    "S01",
    "COFINSAliq",
    "S02",
    "COFINSQtde",
    "S03",
    "COFINSNT",
    "S04",
    "COFINSOutr",
    "S05",
    "S06",
    "S07",
    "pCOFINS",
    "S08",
    "Alíquota da COFINS (em percentual)",
    "S09",
    "S10",
    "vCOFINS",
    "S11",
    "Valor do COFINS",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo COFINS outras operações"};

// Read in TLeiauteContribuicaoST member order; "R02" is the vBC id.
const TLeiauteContribuicaoST LeiautePISST = {
    "PISST",
    "R01",
    "R02",
    "pPIS",
    "R03",
    "Alíquota do PIS (em percentual)",
    "R04",
    "R05",
    "vPIS",
    "R06",
    "Valor do PIS",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo de PIS Substituição Tributária"};

const TLeiauteContribuicaoST LeiauteCOFINSST = {
    "COFINSST",
    "T01",
    "T02",
    "pCOFINS",
    "T03",
    "Alíquota da COFINS (em percentual)",
    "T04",
    "T05",
    "vCOFINS",
    "T06",
    "Valor do COFINS",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo de COFINS Substituição Tributária"};

// The inner group a PIS or COFINS CST calls for; the two families share their code numbers.
enum class TFormaContribuicao { Aliquota, Quantidade, NaoTributada, Outras };

// "01" and "02" give the rate group, "03" the quantity group, "04" to "09" the non-taxed group,
// and "49" or "99" give Outras; any value of 2 or less, including 0, counts as the rate form.
TFormaContribuicao FormaPorCST(const QString& cst) {
    const int codigo = Texto::TextoParaInteiro(cst);
    if (codigo <= 2) return TFormaContribuicao::Aliquota;
    if (codigo == 3) return TFormaContribuicao::Quantidade;
    if (codigo <= 9) return TFormaContribuicao::NaoTributada;
    return TFormaContribuicao::Outras;
}

} // namespace

// With FUsar_tcDe4 the rate has four decimals and length 1 to 7; otherwise it has two decimals and
// length 1 to 5. Both use occurrence 1.
void TNFeW::CampoAliquota(const char* id, const char* tag, const Currency& valor, const char* descricao) {
    if (FUsar_tcDe4)
        Campo(tcDe4, id, tag, 1, 7, 1, Moeda(valor), descricao);
    else
        Campo(tcDe2, id, tag, 1, 5, 1, Moeda(valor), descricao);
}

void TNFeW::GerarIPI(int i) {
    // IPI is written only for model 55.
    if (FNFe.Ide.modelo != 55) return;
    TIPI& ipi = FNFe.Det[i].Imposto.IPI;
    // CSTs 00, 49, 50 and 99 use IPITrib; every other CST uses IPINT, and only when the option
    // asks for it.
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
    if (!tributado && !FOpcoes.GerarTagIPIparaNaoTributado) return;
    // A CST 00 with no cEnq and every value zero writes no IPI group.
    if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC.IsZero() && ipi.qUnid.IsZero() &&
        ipi.vUnid.IsZero() && ipi.pIPI.IsZero() && ipi.vIPI.IsZero())
        return;
    FGerador.wGrupo(QStringLiteral("IPI"), QStringLiteral("O01"));
    if (FNFe.infNFe.GetVersao() < 4.00)
        Campo(tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq,
              "Classe de enquadramento do IPI para Cigarros e Bebidas");
    Campo(tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
          "CNPJ do produtor da mercadoria, quando diferente do emitente");
    Campo(tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
    Campo(tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    // The general code of legal framing; the document keeps what the text carries.
    if (ipi.cEnq.isEmpty()) ipi.cEnq = QStringLiteral("999");
    // Because the default is stored in FNFe, a later call for the same item sees a non-empty cEnq,
    // and the all-zero check above no longer skips the group.
    Campo(tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
    if (!tributado) {
        FGerador.wGrupo(QStringLiteral("IPINT"), QStringLiteral("O08"));
        Campo(tcStr, "O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST), DescCST);
        FGerador.wGrupo(QStringLiteral("/IPINT"));
    } else {
        // The rate form and the unit form are each judged on the sum of their two values.
        const bool porAliquota = Positivo(ipi.vBC + ipi.pIPI);
        const bool porUnidade = Positivo(ipi.qUnid + ipi.vUnid);
        if (porAliquota && porUnidade)
            Alerta("O07", "IPITrib", "IPI Tributável",
                   QStringLiteral(
                       "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e "
                       "<vUnid>"));
        FGerador.wGrupo(QStringLiteral("IPITrib"), QStringLiteral("O07"));
        Campo(tcStr, "O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST), DescCST);
        // When both forms are filled in, the alert is raised and the unit fields are the ones
        // written.
        if (!porUnidade) {
            Campo(tcDe2, "O10", "vBC", 1, 15, 1, Moeda(ipi.vBC), DescBC);
            CampoAliquota("O13", "pIPI", ipi.pIPI, "Alíquota do IPI");
        } else {
            Campo(
                tcDe4, "O11", "qUnid", 1, 16, 1, Moeda(ipi.qUnid),
                "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por "
                "unidade)");
            Campo(tcDe4, "O12", "vUnid", 1, 15, 1, Moeda(ipi.vUnid), "Valor por Unidade Tributável");
        }
        Campo(tcDe2, "O14", "vIPI", 1, 15, 1, Moeda(ipi.vIPI),
              "Valor do Imposto sobre Produtos Industrializados");
        FGerador.wGrupo(QStringLiteral("/IPITrib"));
    }
    FGerador.wGrupo(QStringLiteral("/IPI"));
}

void TNFeW::GerarII(int i) {
    const TDetCollectionItem& item = FNFe.Det[i];
    const TII& ii = item.Imposto.II;
    // An import line always declares its import tax, even at zero.
    if (!Positivo(ii.vBc) && !Positivo(ii.vDespAdu) && !Positivo(ii.vII) && !Positivo(ii.vIOF) &&
        !item.Prod.CFOP.startsWith(QLatin1Char('3')))
        return;
    FGerador.wGrupo(QStringLiteral("II"), QStringLiteral("P01"));
    // All four values have occurrence 1, so a CFOP beginning with 3 writes them even when they are
    // zero.
    Campo(tcDe2, "P02", "vBC", 1, 15, 1, Moeda(ii.vBc), DescBC);
    Campo(tcDe2, "P03", "vDespAdu", 1, 15, 1, Moeda(ii.vDespAdu), "Valor das despesas aduaneiras");
    Campo(tcDe2, "P04", "vII", 1, 15, 1, Moeda(ii.vII), "Valor do Imposto de Importação");
    Campo(tcDe2, "P05", "vIOF", 1, 15, 1, Moeda(ii.vIOF), "Valor do Imposto sobre operações Financeiras");
    FGerador.wGrupo(QStringLiteral("/II"));
}

void TNFeW::GerarContribuicao(const TLeiauteContribuicao& l, const TValoresContribuicao& v) {
    // The CST decides both the inner group and whether value fields follow it.
    const TFormaContribuicao forma = FormaPorCST(v.CST);
    // An NFC-e leaves out a taxed contribution with nothing to declare.
    const bool semValores = v.vBC.IsZero() && v.Aliquota.IsZero() && v.Valor.IsZero() && v.qBCProd.IsZero() &&
                            v.vAliqProd.IsZero();
    // For example, model 65 with CST "01" and all five values zero writes nothing, while CST "07",
    // "49" or "99" is still written.
    const bool cstSemValores = forma == TFormaContribuicao::NaoTributada || v.CST == QLatin1String("49") ||
                               v.CST == QLatin1String("99");
    if (FNFe.Ide.modelo != 55 && semValores && !cstSemValores) return;

    // The rate group is the default, and the switch replaces it for the other three forms.
    const char* grupo = l.Aliq;
    const char* idGrupo = l.IdAliq;
    bool porQuantidade = false;
    switch (forma) {
    case TFormaContribuicao::Aliquota:
        break;
    case TFormaContribuicao::Quantidade:
        grupo = l.Qtde;
        idGrupo = l.IdQtde;
        porQuantidade = true;
        break;
    case TFormaContribuicao::NaoTributada:
        grupo = l.NT;
        idGrupo = l.IdNT;
        break;
    case TFormaContribuicao::Outras:
        grupo = l.Outr;
        idGrupo = l.IdOutr;
        // Outras picks the quantity fields when their sum passes Positivo, and otherwise picks vBC
        // and the rate.
        porQuantidade = Positivo(v.vAliqProd + v.qBCProd);
        break;
    }
    FGerador.wGrupo(QLatin1String(l.Grupo), QLatin1String(l.IdGrupo));
    // The alert is raised between the opening of the outer group and the opening of the inner
    // group, and only for Outras with both forms filled in.
    if (forma == TFormaContribuicao::Outras && porQuantidade && Positivo(v.Aliquota + v.vBC))
        Alerta(l.IdOutr, l.Outr, l.DescOutr, QString::fromUtf8(l.AlertaConjunto));
    FGerador.wGrupo(QLatin1String(grupo), QLatin1String(idGrupo));
    Campo(tcStr, l.IdCST, "CST", 2, 2, 1, v.CST, DescCST);
    // The non-taxed group carries only the CST.
    if (forma != TFormaContribuicao::NaoTributada) {
        if (porQuantidade) {
            Campo(tcDe4, l.IdQBCProd, "qBCProd", 1, 16, 1, Moeda(v.qBCProd), DescQBCProd);
            Campo(tcDe4, l.IdVAliqProd, "vAliqProd", 1, 15, 1, Moeda(v.vAliqProd), DescVAliqProd);
        } else {
            Campo(tcDe2, l.IdVBC, "vBC", 1, 15, 1, Moeda(v.vBC), DescBC);
            CampoAliquota(l.IdAliquota, l.TagAliquota, v.Aliquota, l.DescAliquota);
        }
        // The contribution value follows either form.
        Campo(tcDe2, l.IdValor, l.TagValor, 1, 15, 1, Moeda(v.Valor), l.DescValor);
    }
    // The inner group is closed before the outer one.
    FGerador.wGrupo(QLatin1Char('/') + QLatin1String(grupo));
    FGerador.wGrupo(QLatin1Char('/') + QLatin1String(l.Grupo));
}

void TNFeW::GerarPIS(int i) {
    const TPIS& p = FNFe.Det[i].Imposto.PIS;
    GerarContribuicao(LeiautePIS, {CSTPISToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarCOFINS(int i) {
    const TCOFINS& c = FNFe.Det[i].Imposto.COFINS;
    GerarContribuicao(LeiauteCOFINS,
                      {CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

void TNFeW::GerarContribuicaoST(const TLeiauteContribuicaoST& l, const TValoresContribuicao& v) {
    // Each form is judged on the sum of its two values.
    const bool porAliquota = Positivo(v.Aliquota + v.vBC);
    const bool porQuantidade = Positivo(v.vAliqProd + v.qBCProd);
    // The method returns only when none of the five values passes Positivo.
    if (!Positivo(v.vBC) && !Positivo(v.Aliquota) && !Positivo(v.qBCProd) && !Positivo(v.vAliqProd) &&
        !Positivo(v.Valor))
        return;
    if (porAliquota && porQuantidade)
        Alerta(l.IdGrupo, l.Grupo, l.DescGrupo, QString::fromUtf8(l.AlertaConjunto));
    // Both forms filled in give two groups, the rate one first.
    if (porAliquota) {
        FGerador.wGrupo(QLatin1String(l.Grupo), QLatin1String(l.IdGrupo));
        Campo(tcDe2, l.IdVBC, "vBC", 1, 15, 1, Moeda(v.vBC), DescBC);
        CampoAliquota(l.IdAliquota, l.TagAliquota, v.Aliquota, l.DescAliquota);
        Campo(tcDe2, l.IdValor, l.TagValor, 1, 15, 1, Moeda(v.Valor), l.DescValor);
        FGerador.wGrupo(QLatin1Char('/') + QLatin1String(l.Grupo));
    }
    // The quantity group is a second element with the same tag, and it repeats the value field.
    if (porQuantidade) {
        FGerador.wGrupo(QLatin1String(l.Grupo), QLatin1String(l.IdGrupo));
        Campo(tcDe4, l.IdQBCProd, "qBCProd", 1, 16, 1, Moeda(v.qBCProd), DescQBCProd);
        Campo(tcDe4, l.IdVAliqProd, "vAliqProd", 1, 15, 1, Moeda(v.vAliqProd), DescVAliqProd);
        Campo(tcDe2, l.IdValor, l.TagValor, 1, 15, 1, Moeda(v.Valor), l.DescValor);
        FGerador.wGrupo(QLatin1Char('/') + QLatin1String(l.Grupo));
    }
}

void TNFeW::GerarPISST(int i) {
    const TPISST& p = FNFe.Det[i].Imposto.PISST;
    // The CST is left empty because GerarContribuicaoST never reads it.
    GerarContribuicaoST(LeiautePISST, {{}, p.vBc, p.pPis, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarCOFINSST(int i) {
    const TCOFINSST& c = FNFe.Det[i].Imposto.COFINSST;
    GerarContribuicaoST(LeiauteCOFINSST, {{}, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

void TNFeW::GerarISSQN(int i) {
    const TISSQN& iss = FNFe.Det[i].Imposto.ISSQN;
    // ISSQN is written when a value passes Positivo, cMunFG is above zero, or cListServ has text.
    if (!Positivo(iss.vBC) && !Positivo(iss.vAliq) && !Positivo(iss.vISSQN) && iss.cMunFG <= 0 &&
        iss.cListServ.isEmpty())
        return;
    const double versao = FNFe.infNFe.GetVersao();
    FGerador.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
    Campo(tcDe2, "U02", "vBC", 1, 15, 1, Moeda(iss.vBC), "Valor da Base de Cálculo do ISSQN");
    CampoAliquota("U03", "vAliq", iss.vAliq, "Alíquota");
    Campo(tcDe2, "U04", "vISSQN", 1, 15, 1, Moeda(iss.vISSQN),
          "Valor do Imposto sobre Serviço de Qualquer Natureza");
    const char* const descMunFG = "Código do Município FG";
    Campo(tcInt, "U05", "cMunFG", 7, 7, 1, iss.cMunFG, descMunFG);
    if (!ValidarCodigoMunicipio(iss.cMunFG)) Alerta("U05", "cMunFG", descMunFG, ConteudoInvalido);
    const char* const descLista = "Lista Prestação de Serviços";
    const bool desde310 = versao >= 3.10;
    // From 3.10 the code has exactly 5 characters, as in "14.01"; before that it has 3 or 4
    // characters.
    Campo(tcStr, "U06", "cListServ", desde310 ? 5 : 3, desde310 ? 5 : 4, 1, iss.cListServ, descLista);
    // From 3.10 the code is written as "14.01"; the list holds it as 1401.
    const QString servico = desde310 ? iss.cListServ.mid(0, 2) + iss.cListServ.mid(3, 2) : iss.cListServ;
    // An empty cListServ is never checked against the list.
    if (FOpcoes.ValidarListaServicos && !iss.cListServ.isEmpty() &&
        !CodigoListaServicosValido(Texto::TextoParaInteiro(servico)))
        Alerta("U06", "cListServ", descLista, ConteudoInvalido);
    // cSitTrib is written only for versions from 2.00 up to, but not including, 3.00.
    if (versao >= 2.00 && versao < 3.00)
        Campo(tcStr, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(iss.cSitTrib),
              "Código de Tributação do ISSQN");
    // The 3.10 fields follow cListServ, and among them indISS and indIncentivo have occurrence 1.
    if (desde310) {
        Campo(tcDe2, "U07", "vDeducao", 1, 15, 0, Moeda(iss.vDeducao), "Valor da Dedução");
        Campo(tcDe2, "U08", "vOutro", 1, 15, 0, Moeda(iss.vOutro), "Valor Outras Deduções");
        Campo(tcDe2, "U09", "vDescIncond", 1, 15, 0, Moeda(iss.vDescIncond), "Valor Desconto Incondicionado");
        Campo(tcDe2, "U10", "vDescCond", 1, 15, 0, Moeda(iss.vDescCond), "Valor Desconto Condicionado");
        Campo(tcDe2, "U12", "vISSRet", 1, 15, 0, Moeda(iss.vISSRet), "Valor Retenção ISS");
        Campo(tcStr, "U13", "indISS", 1, 1, 1, indISSToStr(iss.indISS), "Indicador da Exigibilidade do ISS");
        Campo(tcStr, "U14", "cServico", 1, 20, 0, iss.cServico, "Código do Serviço");
        Campo(tcInt, "U15", "cMun", 1, 7, 0, iss.cMun, "Código do Município");
        Campo(tcInt, "U16", "cPais", 1, 4, 0, iss.cPais, "Código do País");
        Campo(tcStr, "U17", "nProcesso", 1, 30, 0, iss.nProcesso, "Número do Processo");
        Campo(tcStr, "U18", "indIncentivo", 1, 1, 1, indIncentivoToStr(iss.indIncentivo),
              "Indicador de Incentivo Fiscal");
    }
    FGerador.wGrupo(QStringLiteral("/ISSQN"));
}

void TNFeW::GerarICMSUFDest(int i) {
    const TICMSUFDest& u = FNFe.Det[i].Imposto.ICMSUFDest;
    const char* const descBC = "Valor da BC do ICMS na UF do destinatário";
    FGerador.wGrupo(QStringLiteral("ICMSUFDest"), QStringLiteral("NA01"));
    Campo(tcDe2, "NA03", "vBCUFDest", 1, 15, 1, Moeda(u.vBCUFDest), descBC);
    // vBCFCPUFDest exists only from 4.00 and reuses the vBCUFDest description.
    if (FNFe.infNFe.GetVersao() >= 4.00)
        Campo(tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, Moeda(u.vBCFCPUFDest), descBC);
    CampoAliquota("NA05", "pFCPUFDest", u.pFCPUFDest,
                  "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    CampoAliquota("NA07", "pICMSUFDest", u.pICMSUFDest, "Alíquota interna da UF do destinatário");
    // pICMSInter is always written with two decimals, while the other three rates follow
    // CampoAliquota.
    Campo(tcDe2, "NA09", "pICMSInter", 1, 5, 1, Moeda(u.pICMSInter),
          "Alíquota interestadual das UF envolvidas");
    CampoAliquota("NA11", "pICMSInterPart", u.pICMSInterPart,
                  "Percentual provisório de partilha entre os Estados");
    Campo(tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, Moeda(u.vFCPUFDest),
          "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    Campo(tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, Moeda(u.vICMSUFDest),
          "Valor do ICMS de partilha para a UF do destinatário");
    Campo(tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, Moeda(u.vICMSUFRemet),
          "Valor do ICMS de partilha para a UF do remetente");
    FGerador.wGrupo(QStringLiteral("/ICMSUFDest"));
}

// The group always writes pDevol and an inner IPI group holding vIPIDevol, both at occurrence 1.
void TNFeW::GerarImpostoDevol(int i) {
    const TDetCollectionItem& item = FNFe.Det[i];
    FGerador.wGrupo(QStringLiteral("impostoDevol"), QStringLiteral("U50"));
    Campo(tcDe2, "U51", "pDevol", 1, 5, 1, Moeda(item.pDevol), "Percentual da Mercadoria Devolvida");
    FGerador.wGrupo(QStringLiteral("IPI"), QStringLiteral("U60"));
    Campo(tcDe2, "U61", "vIPIDevol", 1, 15, 1, Moeda(item.vIPIDevol), "Valor do IPI Devolvido");
    FGerador.wGrupo(QStringLiteral("/IPI"));
    FGerador.wGrupo(QStringLiteral("/impostoDevol"));
}
