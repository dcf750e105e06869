/*
 * Writes the totals, transport, billing, payment, additional-information, export, purchase,
 * sugar-cane and technical-contact sections of the NF-e XML from FNFe through FGerador. Each Gerar
 * method opens a group with wGrupo(tag, id), writes its fields through Campo or wCampo with id,
 * tag, minimum and maximum length, occurrence, value and description, and closes the group with
 * "/tag". Most optional groups return before opening when all their source texts are blank and
 * their values fail Positivo, so no empty element is written. The layout version from
 * FNFe.infNFe.GetVersao() chooses tags and occurrences. Count limits and bad content are reported
 * through AlertarOcorrencias and wAlerta, and writing goes on after each.
 */
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFeW.h"
#include "platform/core/Texto.h"

#include <algorithm>
#include <span>

namespace {

// Stops at the first value for which Positivo holds; an empty list gives false.
bool AlgumPositivo(std::initializer_list<Currency> valores) {
    for (Currency v : valores)
        if (Positivo(v)) return true;
    return false;
}

// Whitespace counts as empty, so "  " is not filled in and does not open an optional group.
bool Preenchido(const QString& texto) {
    return !texto.trimmed().isEmpty();
}

// An attribute value inside double quotes: the characters that would break the element are escaped.
QString Atributo(const QString& nome, const QString& valor) {
    // The result follows the tag name and a space in a group's opening text, so dia 5 becomes
    // forDia dia="5".
    return nome + QStringLiteral("=\"") + valor.toHtmlEscaped() + QLatin1Char('"');
}

// One money field of the totals: layout id, tag, occurrence rule, value and description.
struct TCampoValor {
    // Passed through QLatin1String, like Tag, so layout ids and tags must stay plain Latin-1
    // literals.
    const char* Id;
    const char* Tag;
    // Passed unchanged as the occurrence of the field; -1 leaves the field out.
    int Ocorrencias;
    Currency Valor;
    // Decoded as UTF-8, unlike Id and Tag, because the descriptions carry accented text.
    const char* Descricao;
};

// Every entry is written as a tcDe2 value of length 1 to 15, in array order, so the order of a
// table is the order of the elements in the XML.
void GerarValores(TGerador& g, std::span<const TCampoValor> campos) {
    for (const TCampoValor& c : campos)
        g.wCampo(tcDe2, QLatin1String(c.Id), QLatin1String(c.Tag), 1, 15, c.Ocorrencias,
                 QVariant::fromValue(c.Valor), QString::fromUtf8(c.Descricao));
}

} // namespace

// ICMSTot is always written inside total; ISSQNtot and retTrib may return without writing
// anything.
void TNFeW::GerarTotal() {
    FGerador.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    GerarICMSTot();
    GerarISSQNtot();
    GerarRetTrib();
    FGerador.wGrupo(QStringLiteral("/total"));
}

void TNFeW::GerarICMSTot() {
    const TICMSTot& t = FNFe.Total.ICMSTot;
    // Read once so that every desde call in the table compares against the same version.
    const double versao = FNFe.infNFe.GetVersao();
    // The occurrence of a field that only exists from a layout on; -1 leaves it out.
    const auto desde = [versao](double minima, int ocorrencias) {
        // With versao 3.10, desde(4.00, 1) gives -1 and vFCP is left out, while desde(3.10, 0)
        // gives 0 and vFCPUFDest is kept.
        return versao >= minima ? ocorrencias : -1;
    };
    // The layout order of the fields, so a new field goes at its position in the layout, not at
    // the end.
    const TCampoValor campos[] = {
        {"W03", "vBC", 1, t.vBC, "Valor da BC do ICMS"},
        {"W04", "vICMS", 1, t.vICMS, "Valor do ICMS"},
        {"W04a", "vICMSDeson", desde(3.10, 1), t.vICMSDeson, "Valor do ICMS Desoneração"},
        {"W04c", "vFCPUFDest", desde(3.10, 0), t.vFCPUFDest, "Valor do ICMS"},
        {"W04e", "vICMSUFDest", desde(3.10, 0), t.vICMSUFDest, "Valor do ICMS"},
        {"W04g", "vICMSUFRemet", desde(3.10, 0), t.vICMSUFRemet, "Valor do ICMS"},
        {"W04h", "vFCP", desde(4.00, 1), t.vFCP,
         "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
        {"W05", "vBCST", 1, t.vBCST, "Valor da BC do ICMS ST"},
        {"W06", "vST", 1, t.vST, "Valor TOTAL Icms substituição Tributária"},
        {"W06a", "vFCPST", desde(4.00, 1), t.vFCPST, "Valor do FCP retido por Substituição Tributária"},
        {"W06b", "vFCPSTRet", desde(4.00, 1), t.vFCPSTRet, "Valor do FCP retido por Substituição Tributária"},
        {"W07", "vProd", 1, t.vProd, "Valor Total Bruto dos Produtos ou Serviços"},
        {"W08", "vFrete", 1, t.vFrete, "Valor Total do Frete"},
        {"W09", "vSeg", 1, t.vSeg, "Valor Total do Seguro"},
        {"W10", "vDesc", 1, t.vDesc, "Valor do desconto"},
        {"W11", "vII", 1, t.vII, "Valor do Imposto de Importação"},
        {"W12", "vIPI", 1, t.vIPI, "Valor do Imposto sobre Produtos Industrializados"},
        {"W12a", "vIPIDevol", desde(4.00, 1), t.vIPIDevol, "Valor do IPI Devolvido"},
        {"W13", "vPIS", 1, t.vPIS, "Valor do PIS"},
        {"W14", "vCOFINS", 1, t.vCOFINS, "Valor do COFINS"},
        {"W15", "vOutro", 1, t.vOutro, "Outras Despesas Acessórias"},
        {"W16", "vNF", 1, t.vNF, "Valor Total do DF-e"},
        {"W16a", "vTotTrib", 0, t.vTotTrib, "Valor Aproximado Total de Tributos"},
    };
    FGerador.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    GerarValores(FGerador, campos);
    FGerador.wGrupo(QStringLiteral("/ICMSTot"));
}

void TNFeW::GerarISSQNtot() {
    const TISSQNtot& t = FNFe.Total.ISSQNtot;
    // The group is skipped when none of the five service values passes Positivo, even if
    // deductions, dCompet or cRegTrib are set.
    if (!AlgumPositivo({t.vServ, t.vBC, t.vISS, t.vPIS, t.vCOFINS})) return;
    const bool v310 = FNFe.infNFe.GetVersao() >= 3.10;
    // The deduction fields only exist from 3.10; earlier versions pass -1 and leave them out.
    const int desde310 = v310 ? 0 : -1;
    const TCampoValor valores[] = {
        {"W18", "vServ", 0, t.vServ,
         "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"},
        {"W19", "vBC", 0, t.vBC, "Valor da BC do ICMS"},
        {"W20", "vISS", 0, t.vISS, "Valor do Imposto sobre Serviço"},
        {"W21", "vPIS", 0, t.vPIS, "Valor do PIS"},
        {"W22", "vCOFINS", 0, t.vCOFINS, "Valor do COFINS"},
    };
    const TCampoValor deducoes[] = {
        {"W22b", "vDeducao", desde310, t.vDeducao, "Valor da Dedução"},
        {"W22c", "vOutro", desde310, t.vOutro, "Valor Outras Deduções"},
        {"W22d", "vDescIncond", desde310, t.vDescIncond, "Valor Desconto Incondicionado"},
        {"W22e", "vDescCond", desde310, t.vDescCond, "Valor Desconto Condicionado"},
        {"W22f", "vISSRet", desde310, t.vISSRet, "Valor Retenção ISS"},
    };
    FGerador.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
    GerarValores(FGerador, valores);
    // dCompet lies between vCOFINS and vDeducao, which is why the money fields are split into two
    // tables; it has occurrence 1 from 3.10 and is left out before.
    Campo(tcDat, "W22a", "dCompet", 10, 10, v310 ? 1 : -1, t.dCompet, "Data da Prestação do Serviço");
    GerarValores(FGerador, deducoes);
    // cRegTrib is written only from 3.10 and only when a regime other than RTISSNenhum is set.
    Campo(tcStr, "W22g", "cRegTrib", 1, 1, v310 && t.cRegTrib != RTISSNenhum ? 0 : -1,
          RegTribISSQNToStr(t.cRegTrib), "Código do Regime Especial de Tributação");
    FGerador.wGrupo(QStringLiteral("/ISSQNtot"));
}

void TNFeW::GerarRetTrib() {
    const TretTrib& r = FNFe.Total.retTrib;
    // The table is built first so the emptiness check and the writing use the same list of values.
    const TCampoValor campos[] = {
        {"W24", "vRetPIS", 0, r.vRetPIS, "Valor Retido do PIS"},
        {"W25", "vRetCOFINS", 0, r.vRetCOFINS, "Valor Retido do COFINS"},
        {"W26", "vRetCSLL", 0, r.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"},
        {"W27", "vBCIRRF", 0, r.vBCIRRF, "Base de Cálculo do IRRF"},
        {"W28", "vIRRF", 0, r.vIRRF, "Valor do Imposto de Renda Retido na Fonte"},
        {"W29", "vBCRetPrev", 0, r.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social"},
        {"W30", "vRetPrev", 0, r.vRetPrev, "Valor da Retenção da Previdência Social"},
    };
    // retTrib is left out when no retained value passes Positivo.
    if (std::none_of(std::begin(campos), std::end(campos),
                     [](const TCampoValor& c) { return Positivo(c.Valor); }))
        return;
    FGerador.wGrupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
    GerarValores(FGerador, campos);
    FGerador.wGrupo(QStringLiteral("/retTrib"));
}

void TNFeW::GerarTransp() {
    const TTransp& t = FNFe.Transp;
    FGerador.wGrupo(QStringLiteral("transp"), QStringLiteral("X01"));
    // modFrete is the only field of transp written with occurrence 1 whatever the data holds.
    Campo(tcStr, "X02", "modFrete", 1, 1, 1, ModalidadeFreteToStr(t.modFrete), "Modalidade do Frete");
    GerarTransporta();
    GerarRetTransp();
    GerarVeicTransp();
    GerarReboque();
    Campo(tcStr, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
    Campo(tcStr, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
    GerarVol();
    FGerador.wGrupo(QStringLiteral("/transp"));
}

void TNFeW::GerarTransporta() {
    const TTransporta& t = FNFe.Transp.Transporta;
    // transporta is opened only when one of its six text fields holds more than whitespace.
    if (!(Preenchido(t.CNPJCPF) || Preenchido(t.xNome) || Preenchido(t.IE) || Preenchido(t.xEnder) ||
          Preenchido(t.xMun) || Preenchido(t.UF)))
        return;
    const QString isento = QStringLiteral("ISENTO");
    // The comparison is made after trimming and is case-sensitive, so "ISENTO " matches but
    // "isento" does not.
    const bool ieIsento = t.IE.trimmed() == isento;
    FGerador.wGrupo(QStringLiteral("transporta"), QStringLiteral("X03"));
    if (Preenchido(t.CNPJCPF))
        FGerador.wCampoCNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), t.CNPJCPF);
    Campo(tcStr, "X06", "xNome", 1, 60, 0, t.xNome, "Razão Social ou Nome");
    // The ISENTO text is written as it stands; any other IE goes through Texto::SomenteNumeros
    // first.
    Campo(tcStr, "X07", "IE", 2, 14, 0, ieIsento ? t.IE : Texto::SomenteNumeros(t.IE), "Inscrição Estadual");
    // The check needs the option turned on and a non-empty IE that is not ISENTO, and it validates
    // the unconverted IE against the carrier UF.
    if (FOpcoes.ValidarInscricoes && !t.IE.isEmpty() && !ieIsento && !ValidarIE(t.IE, t.UF))
        FGerador.wAlerta(QStringLiteral("X07"), QStringLiteral("IE"), QStringLiteral("Inscrição Estadual"),
                         ConteudoInvalido);
    Campo(tcStr, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
    Campo(tcStr, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do Município");
    // A blank UF is neither written nor checked, so it raises no alert.
    if (Preenchido(t.UF)) {
        Campo(tcStr, "X10", "UF", 1, 2, 0, t.UF, "Sigla da UF");
        if (!ValidarSiglaUF(t.UF))
            FGerador.wAlerta(QStringLiteral("X10"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"),
                             ConteudoInvalido);
    }
    FGerador.wGrupo(QStringLiteral("/transporta"));
}

void TNFeW::GerarRetTransp() {
    const TretTransp& r = FNFe.Transp.retTransp;
    // The group opens on any value passing Positivo, a filled CFOP or a cMunFG above zero; once it
    // is open, all six fields have occurrence 1.
    if (!(AlgumPositivo({r.vServ, r.vBCRet, r.pICMSRet, r.vICMSRet}) || Preenchido(r.CFOP) || r.cMunFG > 0))
        return;
    FGerador.wGrupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
    Campo(tcDe2, "X12", "vServ", 1, 15, 1, Moeda(r.vServ),
          "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / "
          "Valor do Serviço");
    Campo(tcDe2, "X13", "vBCRet", 1, 15, 1, Moeda(r.vBCRet), "BC da Retenção do ICMS");
    Campo(tcDe2, "X14", "pICMSRet", 1, 5, 1, Moeda(r.pICMSRet), "Alíquota da Retenção");
    Campo(tcDe2, "X15", "vICMSRet", 1, 15, 1, Moeda(r.vICMSRet), "Valor do ICMS Retido");
    Campo(tcEsp, "X16", "CFOP", 4, 4, 1, Texto::SomenteNumeros(r.CFOP), "CFOP");
    // The code is written as decimal text with a fixed length of 7, and it is checked separately
    // from that length rule.
    Campo(tcStr, "X17", "cMunFG", 7, 7, 1, QString::number(r.cMunFG), "Código do Município FG");
    if (!ValidarCodigoMunicipio(r.cMunFG))
        FGerador.wAlerta(QStringLiteral("X17"), QStringLiteral("cMunFG"),
                         QStringLiteral("Código do Município FG"), ConteudoInvalido);
    FGerador.wGrupo(QStringLiteral("/retTransp"));
}

namespace {

// Vehicle and trailer share their fields; ids holds the three field ids.
void GerarVeiculo(TGerador& g, const TveicTransp& v, const QString (&ids)[3], const QString& ufInvalida) {
    // ids gives the ids of placa, UF and RNTC in that order; ufInvalida is the alert text used for
    // a bad UF.
    g.wCampo(tcStr, ids[0], QStringLiteral("placa"), 6, 7, 1, v.placa, QStringLiteral("Placa do Veículo"));
    g.wCampo(tcStr, ids[1], QStringLiteral("UF"), 2, 2, 1, v.UF, QStringLiteral("Sigla da UF"));
    if (!ValidarSiglaUF(v.UF))
        g.wAlerta(ids[1], QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ufInvalida);
    g.wCampo(tcStr, ids[2], QStringLiteral("RNTC"), 1, 20, 0, v.RNTC,
             QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
}

} // namespace

void TNFeW::GerarVeicTransp() {
    const TveicTransp& v = FNFe.Transp.veicTransp;
    // veicTransp is opened only if placa, UF or RNTC has text.
    if (!(Preenchido(v.placa) || Preenchido(v.UF) || Preenchido(v.RNTC))) return;
    FGerador.wGrupo(QStringLiteral("veicTransp"), QStringLiteral("X18"));
    GerarVeiculo(FGerador, v, {QStringLiteral("X19"), QStringLiteral("X20"), QStringLiteral("X21")},
                 ConteudoInvalido);
    FGerador.wGrupo(QStringLiteral("/veicTransp"));
}

void TNFeW::GerarReboque() {
    const TreboqueCollection& reboques = FNFe.Transp.Reboque;
    // The count is checked once before the loop, and the loop still writes every trailer when
    // there are more than 5.
    AlertarOcorrencias(reboques.Count(), 5, QStringLiteral("X22"), QStringLiteral("reboque"),
                       QStringLiteral("Reboque"));
    for (int i = 0; i < reboques.Count(); ++i) {
        FGerador.wGrupo(QStringLiteral("reboque"), QStringLiteral("X22"));
        GerarVeiculo(FGerador, reboques[i],
                     {QStringLiteral("X23"), QStringLiteral("X24"), QStringLiteral("X25")}, ConteudoInvalido);
        FGerador.wGrupo(QStringLiteral("/reboque"));
    }
}

void TNFeW::GerarVol() {
    const TVolCollection& volumes = FNFe.Transp.Vol;
    // Each volume is a separate vol group, and its seals are nested inside it before the group
    // closes.
    for (int i = 0; i < volumes.Count(); ++i) {
        const TVolCollectionItem& v = volumes[i];
        FGerador.wGrupo(QStringLiteral("vol"), QStringLiteral("X26"));
        Campo(tcInt, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados");
        Campo(tcStr, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
        Campo(tcStr, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
        Campo(tcStr, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados");
        Campo(tcDe3, "X31", "pesoL", 1, 15, 0, Moeda(v.pesoL), "Peso Líquido (em kg)");
        Campo(tcDe3, "X32", "pesoB", 1, 15, 0, Moeda(v.pesoB), "Peso Bruto (em kg)");
        GerarLacres(i);
        FGerador.wGrupo(QStringLiteral("/vol"));
    }
}

void TNFeW::GerarLacres(int i) {
    // The collection is read again by index from FNFe, so i must be a valid index into Transp.Vol.
    const TLacresCollection& lacres = FNFe.Transp.Vol[i].Lacres;
    for (int j = 0; j < lacres.Count(); ++j) {
        FGerador.wGrupo(QStringLiteral("lacres"), QStringLiteral("X33"));
        Campo(tcStr, "X34", "nLacre", 1, 60, 1, lacres[j].nLacre, "Número dos Lacres");
        FGerador.wGrupo(QStringLiteral("/lacres"));
    }
}

void TNFeW::GerarCobr() {
    const TCobr& c = FNFe.Cobr;
    // A fatura exists when nFat has text or any of its three values passes Positivo.
    const bool fatura = Preenchido(c.Fat.nFat) || AlgumPositivo({c.Fat.vOrig, c.Fat.vDesc, c.Fat.vLiq});
    // cobr is written when there is a fatura, a duplicata, or both; fat is skipped when there is
    // no fatura data.
    if (!fatura && c.Dup.Count() == 0) return;
    FGerador.wGrupo(QStringLiteral("cobr"), QStringLiteral("Y01"));
    if (fatura) GerarFat();
    GerarDup();
    FGerador.wGrupo(QStringLiteral("/cobr"));
}

void TNFeW::GerarFat() {
    const TFat& f = FNFe.Cobr.Fat;
    // The fat fields have occurrence 1 only when the option is set and the layout is 4.00 or
    // later; otherwise they have occurrence 0.
    const int ocorrencias = FOpcoes.CamposFatObrigatorios && FNFe.infNFe.GetVersao() >= 4.00 ? 1 : 0;
    FGerador.wGrupo(QStringLiteral("fat"), QStringLiteral("Y02"));
    Campo(tcStr, "Y03", "nFat", 1, 60, ocorrencias, f.nFat, "Número da fatura");
    Campo(tcDe2, "Y04", "vOrig", 1, 15, ocorrencias, Moeda(f.vOrig), "Valor Original da Fatura");
    Campo(tcDe2, "Y05", "vDesc", 1, 15, ocorrencias, Moeda(f.vDesc), "Valor do desconto");
    Campo(tcDe2, "Y06", "vLiq", 1, 15, ocorrencias, Moeda(f.vLiq), "Valor Líquido da Fatura");
    FGerador.wGrupo(QStringLiteral("/fat"));
}

void TNFeW::GerarDup() {
    const TDupCollection& dups = FNFe.Cobr.Dup;
    // From 4.00, nDup and dVenc change from occurrence 0 to 1; vDup always has occurrence 1.
    const int ocorrencias = FNFe.infNFe.GetVersao() >= 4.00 ? 1 : 0;
    AlertarOcorrencias(dups.Count(), 120, QStringLiteral("Y07"), QStringLiteral("dup"),
                       QStringLiteral("Numero do item"));
    for (int i = 0; i < dups.Count(); ++i) {
        const TDupCollectionItem& d = dups[i];
        FGerador.wGrupo(QStringLiteral("dup"), QStringLiteral("Y07"));
        Campo(tcStr, "Y08", "nDup", 1, 60, ocorrencias, d.nDup, "Número da duplicata");
        Campo(tcDat, "Y09", "dVenc", 10, 10, ocorrencias, d.dVenc, "Data de vencimento");
        Campo(tcDe2, "Y10", "vDup", 1, 15, 1, Moeda(d.vDup), "Valor da duplicata");
        FGerador.wGrupo(QStringLiteral("/dup"));
    }
}

void TNFeW::GerarPag() {
    const TpagCollection& pag = FNFe.pag;
    const bool v400 = FNFe.infNFe.GetVersao() >= 4.00;
    // From 4.00 one pag holds a detPag per payment; before, each payment is a pag of its own.
    const QString item = v400 ? QStringLiteral("detPag") : QStringLiteral("pag");
    if (v400) FGerador.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
    for (int i = 0; i < pag.Count(); ++i) {
        const TpagCollectionItem& p = pag[i];
        FGerador.wGrupo(item, v400 ? QStringLiteral("YA01a") : QStringLiteral("YA01"));
        if (v400)
            Campo(tcStr, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoToStr(p.indPag),
                  "Indicador da forma de pagamento");
        Campo(tcStr, "YA02", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
        if (v400) Campo(tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição do Meio de Pagamento");
        Campo(tcDe2, "YA03", "vPag", 1, 15, 1, Moeda(p.vPag), "Valor do Pagamento");
        // The card group is written only for credit or debit payments that have a CNPJ or a
        // tpIntegra other than tiNaoInformado; CNPJ, tBand and cAut also require the CNPJ.
        if ((p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito) &&
            (!p.CNPJ.isEmpty() || p.tpIntegra != tiNaoInformado)) {
            FGerador.wGrupo(QStringLiteral("card"), QStringLiteral("YA04"));
            Campo(tcStr, "YA04a", "tpIntegra", 1, 1, 1, tpIntegraToStr(p.tpIntegra),
                  "Tipo de Integração para pagamento");
            if (!p.CNPJ.isEmpty()) {
                Campo(tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
                Campo(tcStr, "YA06", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand),
                      "Bandeira da Operadora de Cartão");
                Campo(tcStr, "YA07", "cAut", 1, 20, 0, p.cAut, "Número da Autorização");
            }
            FGerador.wGrupo(QStringLiteral("/card"));
        }
        FGerador.wGrupo(QLatin1Char('/') + item);
    }
    if (v400) {
        // vTroco is held once on the collection, not per payment, so it is written after the loop
        // inside the single pag.
        Campo(tcDe2, "YA09", "vTroco", 1, 15, 0, Moeda(pag.vTroco), "Valor do Pagamento");
        FGerador.wGrupo(QStringLiteral("/pag"));
    }
    // The limit of 100 is checked after the payments are written and does not stop any of them.
    AlertarOcorrencias(pag.Count(), 100, QStringLiteral("YA01"), QStringLiteral("pag"), QString());
}

void TNFeW::GerarInfAdic() {
    const TInfAdic& a = FNFe.InfAdic;
    // The group is written when either text has content or any of the three lists has items.
    if (!(Preenchido(a.infAdFisco) || Preenchido(a.infCpl) || a.obsCont.Count() > 0 ||
          a.obsFisco.Count() > 0 || a.procRef.Count() > 0))
        return;
    FGerador.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    Campo(tcStr, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco,
          "Informações adicionais de interesse do Fisco");
    Campo(tcStr, "Z03", "infCpl", 1, 5000, 0, a.infCpl,
          "Informações complementares de interesse do contribuinte");
    // The lists are written after the two texts, in this order: obsCont, obsFisco, procRef.
    GerarObsCont();
    GerarObsFisco();
    GerarProcRef();
    FGerador.wGrupo(QStringLiteral("/infAdic"));
}

namespace {

// obsCont and obsFisco differ only in their ids, descriptions and whether xCampo is trimmed.
struct TObservacao {
    // The tag name is written with the xCampo attribute and is used again as the closing tag.
    const char* Tag;
    const char* IdGrupo;
    const char* IdCampo;
    const char* IdTexto;
    const char* Descricao;
    // This controls only the value written into the attribute; the length check always measures
    // the trimmed text.
    bool AparaCampo;
};

// Each observation writes its xCampo value as an escaped attribute of the opening tag and its text
// as the single xTexto child.
void GerarObservacoes(TGerador& g, const TobsContCollection& lista, const TObservacao& o) {
    const QString tag = QLatin1String(o.Tag);
    for (int i = 0; i < lista.Count(); ++i) {
        const TobsContCollectionItem& item = lista[i];
        const QString xCampo = o.AparaCampo ? item.xCampo.trimmed() : item.xCampo;
        g.wGrupo(tag + QLatin1Char(' ') + Atributo(QStringLiteral("xCampo"), xCampo),
                 QLatin1String(o.IdGrupo));
        // A 25-character xCampo gets the maximum-size alert, and a blank one gets "Nenhum valor
        // informado"; in both cases the element is still written.
        const qsizetype tamanho = item.xCampo.trimmed().size();
        if (tamanho > 20 || tamanho == 0)
            g.wAlerta(QLatin1String(o.IdCampo), QStringLiteral("xCampo"),
                      QStringLiteral("Identificação do Campo"),
                      tamanho > 20 ? QStringLiteral("Tamanho maior que o máximo permitido")
                                   : QStringLiteral("Nenhum valor informado"));
        g.wCampo(tcStr, QLatin1String(o.IdTexto), QStringLiteral("xTexto"), 1, 60, 1, item.xTexto,
                 QStringLiteral("Conteúdo do Campo"));
        g.wGrupo(QLatin1Char('/') + tag);
    }
}

} // namespace

void TNFeW::GerarObsCont() {
    const TobsContCollection& lista = FNFe.InfAdic.obsCont;
    // obsCont keeps xCampo exactly as given, while obsFisco trims it before writing.
    const TObservacao o{"obsCont", "Z04", "Z05", "Z06", "Observações de interesse do contribuite", false};
    AlertarOcorrencias(lista.Count(), 10, QLatin1String(o.IdGrupo), QLatin1String(o.Tag),
                       QString::fromUtf8(o.Descricao));
    GerarObservacoes(FGerador, lista, o);
}

void TNFeW::GerarObsFisco() {
    const TobsFiscoCollection& lista = FNFe.InfAdic.obsFisco;
    const TObservacao o{"obsFisco", "Z07", "Z08", "Z09", "Observações de interesse do fisco", true};
    // The limit of 10 only raises an alert; every observation is still written.
    AlertarOcorrencias(lista.Count(), 10, QLatin1String(o.IdGrupo), QLatin1String(o.Tag),
                       QString::fromUtf8(o.Descricao));
    GerarObservacoes(FGerador, lista, o);
}

void TNFeW::GerarProcRef() {
    const TprocRefCollection& lista = FNFe.InfAdic.procRef;
    // Each process becomes its own procRef group with both fields at occurrence 1.
    for (int i = 0; i < lista.Count(); ++i) {
        FGerador.wGrupo(QStringLiteral("procRef"), QStringLiteral("Z10"));
        Campo(tcStr, "Z11", "nProc", 1, 60, 1, lista[i].nProc,
              "Identificador do processo ou ato concessório");
        Campo(tcStr, "Z12", "indProc", 1, 1, 1, IndicadorProcessoToStr(lista[i].indProc),
              "Indicador da origem do processo");
        FGerador.wGrupo(QStringLiteral("/procRef"));
    }
}

void TNFeW::GerarExporta() {
    const TExporta& e = FNFe.exporta;
    // The version chooses both the tag and the source fields, so on a 3.10 document the UFembarq
    // and xLocEmbarq fields are ignored, and the reverse applies before 3.10.
    const bool v310 = FNFe.infNFe.GetVersao() >= 3.10;
    const QString tagUF = v310 ? QStringLiteral("UFSaidaPais") : QStringLiteral("UFEmbarq");
    const QString uf = v310 ? e.UFSaidaPais : e.UFembarq;
    const QString local = v310 ? e.xLocExporta : e.xLocEmbarq;
    // Only the chosen pair decides whether exporta is written.
    if (!Preenchido(uf) && !Preenchido(local)) return;
    const QString descricaoUF = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
    FGerador.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
    FGerador.wCampo(tcStr, QStringLiteral("ZA02"), tagUF, 2, 2, 1, uf, descricaoUF);
    if (!ValidarSiglaUF(uf)) FGerador.wAlerta(QStringLiteral("ZA02"), tagUF, descricaoUF, ConteudoInvalido);
    FGerador.wCampo(tcStr, QStringLiteral("ZA03"),
                    v310 ? QStringLiteral("xLocExporta") : QStringLiteral("xLocEmbarq"), 1, 60, 1, local,
                    QStringLiteral("Local onde ocorrerá o embarque dos produtos"));
    // xLocDespacho exists only from 3.10.
    if (v310) Campo(tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
    FGerador.wGrupo(QStringLiteral("/exporta"));
}

void TNFeW::GerarCompra() {
    const TCompra& c = FNFe.compra;
    // compra is written when any of its three texts is filled, and all three fields have
    // occurrence 0.
    if (!(Preenchido(c.xNEmp) || Preenchido(c.xPed) || Preenchido(c.xCont))) return;
    FGerador.wGrupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
    Campo(tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
    Campo(tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
    Campo(tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
    FGerador.wGrupo(QStringLiteral("/compra"));
}

void TNFeW::GerarCana() {
    const TCana& c = FNFe.cana;
    // cana is opened for a filled safra or ref or for any daily or deduction entry; after that,
    // the totals and values have occurrence 1.
    if (!(Preenchido(c.safra) || Preenchido(c.ref) || c.fordia.Count() > 0 || c.deduc.Count() > 0)) return;
    FGerador.wGrupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
    Campo(tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
    Campo(tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
    // The daily entries sit between ref and qTotMes, and the deductions sit between qTotGer and
    // vFor, so the calls must stay in this order.
    GerarForDia();
    Campo(tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
    Campo(tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
    Campo(tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
    GerarDeduc();
    Campo(tcDe2, "ZC13", "vFor", 1, 15, 1, Moeda(c.vFor), "Valor dos Fornecimentos");
    Campo(tcDe2, "ZC14", "vTotDed", 1, 15, 1, Moeda(c.vTotDed), "Valor Total da Dedução");
    Campo(tcDe2, "ZC15", "vLiqFor", 1, 15, 1, Moeda(c.vLiqFor), "Valor Líquido dos Fornecimentos");
    FGerador.wGrupo(QStringLiteral("/cana"));
}

void TNFeW::GerarForDia() {
    const TForDiaCollection& dias = FNFe.cana.fordia;
    // The limit of 31 only raises an alert; the loop writes every entry.
    AlertarOcorrencias(dias.Count(), 31, QStringLiteral("ZC04"), QStringLiteral("forDia"),
                       QStringLiteral("Grupo de Fornecimento diário de cana"));
    for (int i = 0; i < dias.Count(); ++i) {
        // The day number is written as an attribute of forDia, not as a child element.
        FGerador.wGrupo(QStringLiteral("forDia ") +
                            Atributo(QStringLiteral("dia"), QString::number(dias[i].dia)),
                        QStringLiteral("ZC04"));
        // qtde uses the ten-decimal type with a minimum length of 11.
        Campo(tcDe10, "ZC06", "qtde", 11, 21, 1, dias[i].qtde, "Quantidade");
        FGerador.wGrupo(QStringLiteral("/forDia"));
    }
}

void TNFeW::GerarDeduc() {
    const TDeducCollection& deducoes = FNFe.cana.deduc;
    AlertarOcorrencias(deducoes.Count(), 10, QStringLiteral("ZC10"), QStringLiteral("deduc"),
                       QStringLiteral("Grupo de Deduções – Taxas e Contribuições"));
    for (int i = 0; i < deducoes.Count(); ++i) {
        FGerador.wGrupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
        Campo(tcStr, "ZC11", "xDed", 1, 60, 1, deducoes[i].xDed, "Descrição da Dedução");
        Campo(tcDe2, "ZC12", "vDed", 1, 15, 1, Moeda(deducoes[i].vDed), "Valor da Dedução");
        FGerador.wGrupo(QStringLiteral("/deduc"));
    }
}

void TNFeW::GerarInfRespTec() {
    const TinfRespTec& r = FNFe.infRespTec;
    // The whole group depends only on CNPJ being non-empty; the contact fields then have
    // occurrence 1 even when they are empty.
    if (r.CNPJ.isEmpty()) return;
    FGerador.wGrupo(QStringLiteral("infRespTec"), QStringLiteral("#081"));
    FGerador.wCampoCNPJ(QStringLiteral("#082"), r.CNPJ, 1058, true);
    Campo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome do Contato");
    Campo(tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de Email");
    Campo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // Only the code's identifier and its hash with the key travel; the code itself never does.
    if (FIdCSRT != 0 && !FCSRT.isEmpty()) {
        Campo(tcInt, "#086", "idCSRT", 2, 2, 1, FIdCSRT,
              "Identificador CSRT - Código de Segurança do Responsável Técnico");
        Campo(tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(FCSRT, FChaveNFe),
              "Hash do CSRT - Código de Segurança do Responsável Técnico");
    }
    FGerador.wGrupo(QStringLiteral("/infRespTec"));
}
