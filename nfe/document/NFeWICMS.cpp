/*
 * Writes the ICMS group of one item and frames the item's taxes. TEscritaICMS opens ICMS, takes
 * the CSOSN branch for a Simples Nacional issuer and the CST branch otherwise, and names the inner
 * group from the code. It then writes that code's fixed elements, followed by optional blocks
 * (FCP, ST, retained ST, effective values, relief, sharing) whose presence depends on positive
 * values, the layout version or the rejection-938 option. Each element's id, description, kind and
 * TICMS member come from the Elementos table through one Campo call per tag, and a TAjuste can
 * override them for a single group. GerarICMS builds the context per item, and GerarImposto
 * chooses between the goods and service tax groups.
 */
#include "nfe/document/NFeWICMS.h"

#include "nfe/document/ConversaoEnum.h"
#include "nfe/document/NFeW.h"

namespace {

// Texts come from the enum converters, money is written with two decimals, and rates with two or
// four.
enum TTipoElementoICMS { teTexto, teDinheiro, teTaxa };

struct TElementoICMS {
    const char* Tag;
    const char* Id;
    TTipoElementoICMS Tipo;
    Currency TICMS::*Valor; // nullptr for the coded texts
    const char* Descricao;
};

// Looked up by tag, so ids need not be unique (vBCFCPSTRet and vICMSDeson share N27a). The calls
// made by each group, not the order of this table, decide the writing order.
constexpr TElementoICMS Elementos[] = {
    {"orig", "N11", teTexto, nullptr, "Origem da mercadoria"},
    {"CST", "N12", teTexto, nullptr, "Código da situação tributária"},
    {"CSOSN", "N12a", teTexto, nullptr, "Código de Situação da Operação – Simples Nacional"},
    {"modBC", "N13", teTexto, nullptr, "Modalidade de determinação da BC do ICMS"},
    {"pRedBC", "N14", teTaxa, &TICMS::pRedBC, "Percentual da Redução de BC"},
    {"vBC", "N15", teDinheiro, &TICMS::vBC, "Valor da BC do ICMS"},
    {"pICMS", "N16", teTaxa, &TICMS::pICMS, "Alíquota do imposto"},
    {"vICMSOp", "N16a", teDinheiro, &TICMS::vICMSOp, "Valor do ICMS"},
    {"pDif", "N16b", teTaxa, &TICMS::pDif, "Alíquota do imposto"},
    {"vICMSDif", "N16c", teDinheiro, &TICMS::vICMSDif, "Valor do ICMS"},
    {"vICMS", "N17", teDinheiro, &TICMS::vICMS, "Valor do ICMS"},
    {"vBCFCP", "N17a", teDinheiro, &TICMS::vBCFCP, "Valor da Base de Cálculo do FCP"},
    {"pFCP", "N17b", teTaxa, &TICMS::pFCP, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"vFCP", "N17c", teDinheiro, &TICMS::vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"modBCST", "N18", teTexto, nullptr, "Modalidade de determinação da BC do ICMS ST"},
    {"pMVAST", "N19", teTaxa, &TICMS::pMVAST, "Percentual da margem de valor Adicionado do ICMS ST"},
    {"pRedBCST", "N20", teTaxa, &TICMS::pRedBCST, "Percentual da Redução de BC do ICMS ST"},
    {"vBCST", "N21", teDinheiro, &TICMS::vBCST, "Valor da BC do ICMS ST"},
    {"pICMSST", "N22", teTaxa, &TICMS::pICMSST, "Alíquota do imposto do ICMS ST"},
    {"vICMSST", "N23", teDinheiro, &TICMS::vICMSST, "Valor do ICMS Substituição Tributaria"},
    {"vBCFCPST", "N23a", teDinheiro, &TICMS::vBCFCPST,
     "Valor da Base de Cálculo do FCP por Substituição Tributária"},
    {"pFCPST", "N23b", teTaxa, &TICMS::pFCPST, "Percentual do FCP retido por Substituição Tributária"},
    {"vFCPST", "N23d", teDinheiro, &TICMS::vFCPST, "Valor do FCP retido por Substituição Tributária"},
    {"UFST", "N24", teTexto, nullptr, "UF para qual é devido o ICMS ST"},
    {"pBCOp", "N25", teTaxa, &TICMS::pBCOp, "Percentual da BC operação própria"},
    {"vBCSTRet", "N26", teDinheiro, &TICMS::vBCSTRet, "Valor da BC do ICMS ST Retido"},
    {"pST", "N26a", teTaxa, &TICMS::pST, "Alíquota suportada pelo Consumidor Final"},
    {"vICMSSubstituto", "N26b", teDinheiro, &TICMS::vICMSSubstituto, "Valor do ICMS Substituto"},
    {"vICMSSTRet", "N27", teDinheiro, &TICMS::vICMSSTRet, "Valor do ICMS Substituição Tributaria Retido"},
    {"vBCFCPSTRet", "N27a", teDinheiro, &TICMS::vBCFCPSTRet,
     "Valor da Base de Cálculo do FCP por Substituição Tributária"},
    {"pFCPSTRet", "N27b", teTaxa, &TICMS::pFCPSTRet,
     "Percentual do FCP retido anteriormente por Substituição Tributária"},
    {"vFCPSTRet", "N27d", teDinheiro, &TICMS::vFCPSTRet, "Valor do FCP retido por Substituição Tributária"},
    {"vICMSDeson", "N27a", teDinheiro, &TICMS::vICMSDeson, "Valor do ICMS Desoneração"},
    {"motDesICMS", "N28", teTexto, nullptr, "Motivo da desoneração do ICMS"},
    {"pCredSN", "N29", teTaxa, &TICMS::pCredSN,
     "Alíquota aplicável de cálculo do crédito (Simples Nacional)."},
    {"vCredICMSSN", "N30", teDinheiro, &TICMS::vCredICMSSN,
     "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"},
    {"vBCSTDest", "N31", teDinheiro, &TICMS::vBCSTDest, "BC do ICMS ST da UF de destino"},
    {"vICMSSTDest", "N32", teDinheiro, &TICMS::vICMSSTDest,
     "Valor do ICMS Substituição Tributaria da UF de Destino"},
    {"pRedBCEfet", "N34", teTaxa, &TICMS::pRedBCEfet, "Percentual de redução da base de cálculo efetiva"},
    {"vBCEfet", "N35", teDinheiro, &TICMS::vBCEfet, "Valor da base de cálculo efetiva"},
    {"pICMSEfet", "N36", teTaxa, &TICMS::pICMSEfet, "Alíquota do ICMS efetiva"},
    {"vICMSEfet", "N37", teDinheiro, &TICMS::vICMSEfet, "Valor do ICMS efetivo"},
};

// Text sizes of the coded elements.
struct TTamanhoTexto {
    const char* Tag;
    int Min, Max;
};
// Each teTexto tag of Elementos needs an entry here, because Campo takes its bounds from it.
constexpr TTamanhoTexto TamanhosTexto[] = {{"orig", 1, 1},      {"CST", 2, 2},     {"CSOSN", 3, 3},
                                           {"modBC", 1, 1},     {"modBCST", 1, 1}, {"UFST", 2, 2},
                                           {"motDesICMS", 1, 2}};

// Several codes share a group: 41 and 50 are written as ICMS40, Part10 and Part90 as ICMSPart, and
// Rep41 and Rep60 as ICMSST.
constexpr TItemEnum<TdfCSTIcms> SufixosCST[] = {
    {cst00, "00"},    {cst10, "10"},    {cst20, "20"}, {cst30, "30"},       {cst40, "40"},
    {cst41, "40"},    {cst50, "40"},    {cst51, "51"}, {cst60, "60"},       {cst70, "70"},
    {cst80, "80"},    {cst81, "81"},    {cst90, "90"}, {cstPart10, "Part"}, {cstPart90, "Part"},
    {cstRep41, "ST"}, {cstRep60, "ST"},
};

// A linear search; every tag given to Campo must be in Elementos, since a miss reaches
// Q_UNREACHABLE.
const TElementoICMS& Elemento(QLatin1StringView tag) {
    for (const TElementoICMS& e : Elementos)
        if (tag == QLatin1StringView(e.Tag)) return e;
    Q_UNREACHABLE();
}

// How a group writes an element differently from the element table.
struct TAjuste {
    // A null or zero field keeps the table's value, and Max applies to text elements only.
    const char* Id = nullptr;
    const char* Descricao = nullptr;
    // A rate written with two decimals (maximum 5) whatever the layout.
    bool TaxaDe2 = false;
    int Max = 0;
};

class TEscritaICMS {
public:
    TEscritaICMS(TGerador& gerador, const TICMS& icms, const TContextoICMS& contexto)
        : G(gerador), I(icms), C(contexto), V400(contexto.Versao >= 4.00) {}

    void Escrever() {
        G.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
        // The issuer's CRT, not the codes filled in, decides between the CSOSN and CST groups.
        if (C.CRT == crtSimplesNacional)
            EscreverCSOSN();
        else
            EscreverCST();
        G.wGrupo(QStringLiteral("/ICMS"));
    }

private:
    void EscreverCST() {
        // For cst41 the group is ICMS40, following SufixosCST.
        const QString nome = QStringLiteral("ICMS") + SufixoGrupoCST(I.CST, C.Versao);
        G.wGrupo(nome, QLatin1Char('N') + IdGrupoCST(I.CST));
        Campo("orig", 1);
        Campo("CST", 1);
        switch (I.CST) {
        case cst00:
            Campos({"modBC", "vBC", "pICMS", "vICMS"}, 1);
            // FCP in group 00 needs layout 4.00 and a positive pFCP or vFCP; its base vBCFCP is
            // not written here.
            if (V400 && (Positivo(I.pFCP) || Positivo(I.vFCP))) Campos({"pFCP", "vFCP"}, 1);
            break;
        case cst10:
        case cstPart10:
            Campos({"modBC", "vBC"}, 1);
            // pRedBC appears in the 10 and Part10 groups only under the sharing condition, and
            // always with two decimals.
            if (CondicaoPartilha(cstPart10)) Campo("pRedBC", 0, {.TaxaDe2 = true});
            Campos({"pICMS", "vICMS"}, 1);
            BlocoFCP(1);
            BlocoST();
            BlocoFCPST(1);
            BlocoPartilha(cstPart10);
            break;
        case cst20:
            Campos({"modBC", "pRedBC", "vBC", "pICMS", "vICMS"}, 1);
            BlocoFCP(1);
            BlocoDesoneracao(3.10);
            break;
        case cst30:
            BlocoST();
            BlocoFCPST(1);
            BlocoDesoneracao(3.10);
            break;
        case cst40:
        case cst41:
        case cst50:
            // Before 3.10, vICMS is optional and motDesICMS (maximum 1) follows a positive vICMS.
            // From 3.10, both relief fields are required, under ids N13a and N13b, when vICMSDeson
            // is positive; otherwise the group holds only orig and CST.
            if (C.Versao < 3.10) {
                Campo("vICMS", 0);
                if (Positivo(I.vICMS)) Campo("motDesICMS", 0, {.Max = 1});
            } else if (Positivo(I.vICMSDeson)) {
                Campo("vICMSDeson", 1, {.Id = "N13a"});
                Campo("motDesICMS", 1, {.Id = "N13b"});
            }
            break;
        case cst51:
            // modBC is left out when it holds no determination.
            if (I.modBC != dbiNenhum) Campo("modBC", 1);
            Campos({"pRedBC", "vBC", "pICMS", "vICMSOp", "pDif", "vICMSDif", "vICMS"}, 1);
            BlocoFCP(1);
            break;
        case cst60:
            // Below 2.00 the 60 group holds only the ST base and value.
            if (C.Versao < 2.00) {
                Campos({"vBCST", "vICMSST"}, 1);
                break;
            }
            // From 4.00 the retained FCP and the effective values may follow the retained ST.
            BlocoRetidoST();
            if (V400) {
                BlocoFCPSTRet(1);
                BlocoEfetivo();
            }
            break;
        case cst70:
            Campos({"modBC", "pRedBC", "vBC", "pICMS", "vICMS"}, 1);
            BlocoFCP(1);
            BlocoST();
            BlocoFCPST(1);
            // Group 70 allows relief from 3.00 on, while groups 20, 30 and 90 allow it from 3.10.
            BlocoDesoneracao(3.00);
            break;
        case cst90:
        case cstPart90:
            // The own-operation fields appear only with a positive vBC or vICMS, and the ST block
            // only with a positive vBCST or vICMSST, its pMVAST written with two decimals.
            if (Positivo(I.vBC) || Positivo(I.vICMS)) {
                Campos({"modBC", "vBC"}, 1);
                Campo("pRedBC", 0);
                Campos({"pICMS", "vICMS"}, 1);
            }
            BlocoFCP(0);
            if (Positivo(I.vBCST) || Positivo(I.vICMSST)) BlocoST(true);
            BlocoFCPST(0);
            // Relief belongs to 90 only. Sharing is always written for Part90, and for 90 only
            // when UFST or pBCOp is set.
            if (I.CST == cst90) BlocoDesoneracao(3.10);
            BlocoPartilha(cstPart90);
            break;
        case cstRep41:
        case cstRep60:
            // The repassed ST codes write the ICMSST group's own field list.
            GrupoICMSST();
            break;
        default: // 80, 81 and the plain ICMS group hold nothing further
            break;
        }
        G.wGrupo(QLatin1Char('/') + nome);
    }

    void EscreverCSOSN() {
        const QString nome = QStringLiteral("ICMSSN") + SufixoGrupoCSOSN(I.CSOSN);
        G.wGrupo(nome, QLatin1Char('N') + IdGrupoCSOSN(I.CSOSN));
        Campo("orig", 1);
        Campo("CSOSN", 1);
        switch (I.CSOSN) {
        case csosn101:
            Campos({"pCredSN", "vCredICMSSN"}, 1);
            break;
        case csosn201:
            BlocoST();
            // The FCP-ST triple is optional for 201 but required for 202 and 203, from 4.00 once
            // any of it is positive.
            BlocoFCPST(0);
            Campos({"pCredSN", "vCredICMSSN"}, 1);
            break;
        case csosn202:
        case csosn203:
            BlocoST();
            BlocoFCPST(1);
            break;
        case csosn500:
            // In the 500 group, pST takes the id N26.1.
            BlocoRetidoST("N26.1");
            if (V400) {
                BlocoFCPSTRet(1);
                BlocoEfetivo();
            }
            break;
        case csosn900:
            if (Positivo(I.vBC) || Positivo(I.vICMS)) {
                Campos({"modBC", "vBC"}, 1);
                Campo("pRedBC", 0);
                Campos({"pICMS", "vICMS"}, 1);
            }
            if (Positivo(I.vBCST) || Positivo(I.vICMSST)) BlocoST();
            BlocoFCPST(1);
            // The credit pair appears only with a positive pCredSN.
            if (Positivo(I.pCredSN)) Campos({"pCredSN", "vCredICMSSN"}, 1);
            break;
        default: // 102, 103, 300, 400 and the plain ICMSSN group hold nothing further
            break;
        }
        G.wGrupo(QLatin1Char('/') + nome);
    }

    void GrupoICMSST() {
        Campo("vBCSTRet", 1, {.Descricao = "BC do ICMS ST retido"});
        // pST and vICMSSubstituto appear from 4.00 and are required only when the rejection-938
        // option is in force.
        if (V400) Campos({"pST", "vICMSSubstituto"}, Forcado());
        Campo("vICMSSTRet", 1);
        if (Positivo(I.vBCFCPSTRet) || Positivo(I.pFCPSTRet) || Positivo(I.vFCPSTRet)) {
            // The retained FCP here is optional and uses the plain FCP descriptions, with id N27c
            // for its value.
            Campo("vBCFCPSTRet", 0, {.Descricao = "Valor da Base de Cálculo do FCP"});
            Campo("pFCPSTRet", 0,
                  {.Descricao = "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"});
            Campo("vFCPSTRet", 0,
                  {.Id = "N27c", .Descricao = "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"});
        }
        // The destination ST pair is always written in this group, with occurrence 1.
        Campos({"vBCSTDest", "vICMSSTDest"}, 1);
        BlocoEfetivo();
    }

    // The base mode and the ST values are written with occurrence 1, while the MVA and the
    // reduction are optional.
    void BlocoST(bool pMVASTDe2 = false) {
        Campo("modBCST", 1);
        Campo("pMVAST", 0, {.TaxaDe2 = pMVASTDe2});
        Campo("pRedBCST", 0);
        Campos({"vBCST", "pICMSST", "vICMSST"}, 1);
    }
    // From 4.00, a positive value anywhere in the triple sends all three elements with the given
    // occurrence count.
    void BlocoFCP(int ocorrencias) {
        if (V400 && (Positivo(I.vBCFCP) || Positivo(I.pFCP) || Positivo(I.vFCP)))
            Campos({"vBCFCP", "pFCP", "vFCP"}, ocorrencias);
    }
    void BlocoFCPST(int ocorrencias) {
        if (V400 && (Positivo(I.vBCFCPST) || Positivo(I.pFCPST) || Positivo(I.vFCPST)))
            Campos({"vBCFCPST", "pFCPST", "vFCPST"}, ocorrencias);
    }
    // No version check is made here; both callers call it only from 4.00.
    void BlocoFCPSTRet(int ocorrencias) {
        if (Positivo(I.vBCFCPSTRet) || Positivo(I.pFCPSTRet) || Positivo(I.vFCPSTRet))
            Campos({"vBCFCPSTRet", "pFCPSTRet", "vFCPSTRet"}, ocorrencias);
    }
    void BlocoEfetivo() {
        if (Positivo(I.pRedBCEfet) || Positivo(I.vBCEfet) || Positivo(I.pICMSEfet) || Positivo(I.vICMSEfet))
            Campos({"pRedBCEfet", "vBCEfet", "pICMSEfet", "vICMSEfet"}, 1);
    }
    // Example: a vICMSDeson of 10.00 in group 70 at 3.00 writes relief, while in group 20 at 3.00
    // it does not.
    void BlocoDesoneracao(double versaoMinima) {
        if (Positivo(I.vICMSDeson) && C.Versao >= versaoMinima) Campos({"vICMSDeson", "motDesICMS"}, 1);
    }
    bool CondicaoPartilha(TdfCSTIcms valorPartilha) const {
        // pBCOp counts when it is non-zero, not only when it is positive, and a CST equal to the
        // group's own sharing code always qualifies.
        return !I.UFST.isEmpty() || I.pBCOp != Currency() || I.CST == valorPartilha;
    }
    void BlocoPartilha(TdfCSTIcms valorPartilha) {
        if (CondicaoPartilha(valorPartilha)) Campos({"pBCOp", "UFST"}, 1);
    }
    void BlocoRetidoST(const char* idPST = nullptr) {
        // Written when any retained value is positive or the rejection-938 option forces the tags;
        // forcing also gives vICMSSubstituto occurrence 1.
        if (!(Positivo(I.vBCSTRet) || Positivo(I.pST) || Positivo(I.vICMSSubstituto) ||
              Positivo(I.vICMSSTRet) || C.ForcarTagRejeicao938))
            return;
        Campo("vBCSTRet", 1);
        if (V400) {
            Campo("pST", 1, {.Id = idPST});
            Campo("vICMSSubstituto", Forcado());
        }
        Campo("vICMSSTRet", 1);
    }

    // The occurrence count for the forced elements: 1 when forcing, else 0.
    int Forcado() const { return C.ForcarTagRejeicao938 ? 1 : 0; }

    // Only text tags reach this method, and any tag not matched falls through to UFST.
    QString Texto(QLatin1StringView tag) const {
        if (tag == QLatin1StringView("orig")) return OrigemMercadoriaToStr(I.orig);
        if (tag == QLatin1StringView("CST")) return CSTICMSToStr(I.CST);
        if (tag == QLatin1StringView("CSOSN")) return CSOSNIcmsToStr(I.CSOSN);
        if (tag == QLatin1StringView("modBC")) return DeterminacaoBaseIcmsToStr(I.modBC);
        if (tag == QLatin1StringView("modBCST")) return DeterminacaoBaseIcmsSTToStr(I.modBCST);
        if (tag == QLatin1StringView("motDesICMS")) return MotivoDesoneracaoICMSToStr(I.motDesICMS);
        return I.UFST;
    }

    void Campos(std::initializer_list<const char*> tags, int ocorrencias) {
        for (const char* tag : tags)
            Campo(tag, ocorrencias);
    }

    void Campo(const char* tag, int ocorrencias, const TAjuste& ajuste = {}) {
        const TElementoICMS& e = Elemento(QLatin1StringView(tag));
        // An override's id or description wins over the table's.
        const QString id = QString::fromUtf8(ajuste.Id ? ajuste.Id : e.Id);
        const QString descricao = QString::fromUtf8(ajuste.Descricao ? ajuste.Descricao : e.Descricao);
        const QString nome = QLatin1StringView(tag);
        switch (e.Tipo) {
        case teTexto: {
            const TTamanhoTexto* t = nullptr;
            for (const TTamanhoTexto& tt : TamanhosTexto)
                if (nome == QLatin1StringView(tt.Tag)) t = &tt;
            // Lengths come from TamanhosTexto, and a nonzero ajuste.Max replaces the maximum;
            // motDesICMS before 3.10 uses 1 instead of 2.
            G.wCampo(tcStr, id, nome, t->Min, ajuste.Max ? ajuste.Max : t->Max, ocorrencias,
                     Texto(QLatin1StringView(tag)), descricao);
            break;
        }
        case teDinheiro:
            // Money is written with two decimals, in 1 to 15 characters.
            G.wCampo(tcDe2, id, nome, 1, 15, ocorrencias, QVariant::fromValue(I.*e.Valor), descricao);
            break;
        case teTaxa: {
            // Rates take four decimals (up to 7 characters) from 3.10 on unless the group asks for
            // two. For example, pMVAST of group 90 at 4.00 is written as tcDe2 with maximum 5.
            const bool de4 = C.Usar_tcDe4 && !ajuste.TaxaDe2;
            G.wCampo(de4 ? tcDe4 : tcDe2, id, nome, 1, de4 ? 7 : 5, ocorrencias,
                     QVariant::fromValue(I.*e.Valor), descricao);
            break;
        }
        }
    }

    TGerador& G;
    const TICMS& I;
    const TContextoICMS& C;
    const bool V400;
};

} // namespace

QString SufixoGrupoCST(TdfCSTIcms cst, double versao) {
    // Before 4.00 a repassed 60 is written as ICMS60, and from 4.00 as ICMSST.
    if (cst == cstRep60 && versao < 4.00) return QStringLiteral("60");
    return EnumListaToStr(cst, SufixosCST);
}

bool DeveForcarTagRejeicao938(TForcarGeracaoTag opcao, TdfTipoAmbiente tpAmb) {
    // fgtSempre forces the tags in both environments, and the other two only in their own
    // environment, so fgtSomenteProducao in homologation forces nothing.
    return opcao == fgtSempre || (opcao == fgtSomenteProducao && tpAmb == taProducao) ||
           (opcao == fgtSomenteHomologacao && tpAmb == taHomologacao);
}

void GerarGrupoICMS(TGerador& gerador, const TICMS& icms, const TContextoICMS& contexto) {
    // A writer lives only for one item's group.
    TEscritaICMS(gerador, icms, contexto).Escrever();
}

void TNFeW::GerarImposto(int i) {
    const TImposto& imposto = FNFe.Det.Items(i).Imposto;
    const double versao = FNFe.infNFe.GetVersao();
    FGerador.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    FGerador.wCampo(tcDe2, QStringLiteral("M02"), QStringLiteral("vTotTrib"), 1, 15, 0,
                    QVariant::fromValue(imposto.vTotTrib),
                    QStringLiteral("Valor Aproximado Total de Tributos"));
    // An item counts as a service when its ISSQN situation is set, or, above 3.00, when a service
    // list code is given; at exactly 3.00 the code alone does not count.
    const bool servico =
        imposto.ISSQN.cSitTrib != ISSQNcSitTribVazio || (versao > 3.00 && !imposto.ISSQN.cListServ.isEmpty());
    if (servico) {
        // A service writes IPI only from 3.00, and writes ISSQN in place of ICMS and II.
        if (versao >= 3.00) GerarIPI(i);
        GerarISSQN(i);
    } else {
        GerarICMS(i);
        GerarIPI(i);
        GerarII(i);
    }
    GerarPIS(i);
    GerarPISST(i);
    GerarCOFINS(i);
    GerarCOFINSST(i);
    // The destination-state sharing group is written only for a positive pICMSInterPart.
    if (imposto.ICMSUFDest.pICMSInterPart > Currency()) GerarICMSUFDest(i);
    FGerador.wGrupo(QStringLiteral("/imposto"));
}

void TNFeW::GerarICMS(int i) {
    TContextoICMS contexto;
    contexto.Versao = FNFe.infNFe.GetVersao();
    contexto.CRT = FNFe.Emit.CRT;
    contexto.Usar_tcDe4 = FUsar_tcDe4;
    // Forcing depends on the option and on the document's environment, and is resolved once per
    // item.
    contexto.ForcarTagRejeicao938 =
        DeveForcarTagRejeicao938(FOpcoes.ForcarGerarTagRejeicao938, FNFe.Ide.tpAmb);
    GerarGrupoICMS(FGerador, FNFe.Det.Items(i).Imposto.ICMS, contexto);
}
