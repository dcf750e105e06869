/*
 * Writes the det groups of an NF-e, one per item, each with its product (prod) and optional detail
 * groups, through the Campo and Alerta helpers. GerarDet drives each item through GerarProd and
 * GerarImposto, and through GerarImpostoDevol when there is a returned share. GerarProd calls the
 * writers for NVE, import declarations with their additions, export details, lots, vehicle,
 * medicine, weapon and fuel in the layout's order. The version read from FNFe.infNFe decides which
 * fields and tag names exist, and values a validator rejects are still written with an alert
 * beside them.
 */
#include "nfe/document/NFeW.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

namespace {
const char* const DescItem = "Numero do item";
// Text written in the GTIN fields for an item without a bar code; GerarGTIN exempts it from GTIN
// validation.
const QString SemGTIN = QStringLiteral("SEM GTIN");
// The one fuel whose LPG shares the layout asks for.
constexpr int ProdutoANPGLP = 210203001;
} // namespace

// Each item's nItem goes into the det tag as an attribute, and after the loop the item count is
// handed to AlertarOcorrencias with a limit of 990. The returned-tax group follows imposto only
// when pDevol is above a default-constructed Currency.
void TNFeW::GerarDet() {
    const TDetCollection& det = FNFe.Det;
    for (int i = 0; i < det.Count(); ++i) {
        const TDetCollectionItem& item = det[i];
        FGerador.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(item.Prod.nItem), QStringLiteral("H01"));
        GerarProd(i);
        GerarImposto(i);
        if (item.pDevol > Currency()) GerarImpostoDevol(i);
        Campo(tcStr, "V01", "infAdProd", 1, 500, 0, item.infAdProd, "Informações adicionais do Produto");
        FGerador.wGrupo(QStringLiteral("/det"));
    }
    AlertarOcorrencias(det.Count(), 990, QStringLiteral("H02"), QStringLiteral("nItem"),
                       QString::fromUtf8(DescItem));
}

// A bar code: "SEM GTIN" as it is, anything else judged by the GTIN validator, whose message is the alert.
void TNFeW::GerarGTIN(const char* id, const char* tag, const QString& codigo, const char* descricao) {
    // An empty code is written but not validated. Any other code except the no-bar-code text is
    // checked, and the validator's result becomes the alert message.
    Campo(tcStr, id, tag, 0, 14, 1, codigo, descricao);
    if (!codigo.isEmpty() && codigo != SemGTIN)
        Alerta(id, tag, descricao, Validador::Validar(Validador::TTipoDocumento::GTIN, codigo));
}

void TNFeW::GerarProd(int i) {
    // Held by non-const reference because from 4.00 a blank cEAN or cEANTrib is replaced in FNFe
    // itself, so whatever reads the item after this call also sees the no-bar-code text.
    TProd& prod = FNFe.Det[i].Prod;
    const double versao = FNFe.infNFe.GetVersao();
    // From 4.00 an item without a bar code says so, in the document as in the text.
    if (versao >= 4.00) {
        if (prod.cEAN.trimmed().isEmpty()) prod.cEAN = SemGTIN;
        if (prod.cEANTrib.trimmed().isEmpty()) prod.cEANTrib = SemGTIN;
    }
    FGerador.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    Campo(tcStr, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço");
    GerarGTIN("I03", "cEAN", prod.cEAN, "Código de Barra do Item");
    // On the first item of a model 65 note in the homologation environment, the description is
    // replaced by a fixed notice; other items and other models keep xProd.
    const bool homologacaoNFCe = prod.nItem == 1 && FNFe.Ide.modelo == 65 && FNFe.Ide.tpAmb == taHomologacao;
    Campo(tcStr, "I04", "xProd", 1, 120, 1,
          homologacaoNFCe
              ? QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
              : prod.xProd,
          "Descrição do Produto ou Serviço");
    // NCM's flag after the sizes is 0 below 2.00 and 1 from there on.
    Campo(tcStr, "I05", "NCM", 2, 8, versao < 2.00 ? 0 : 1, prod.NCM, "Código NCM");
    GerarNVE(i);
    // CEST is reduced to digits first. Before 4.00 it is always passed, with id I05w and flag 0.
    // From 4.00 CEST, indEscala and CNPJFab go out only when digits remain, with CEST itself
    // flagged 1.
    const QString cest = Texto::SomenteNumeros(prod.CEST);
    const char* const descCEST = "Código Identificador da Substitução Tributária";
    if (versao < 4.00) {
        Campo(tcStr, "I05w", "CEST", 7, 7, 0, cest, descCEST);
    } else if (!cest.isEmpty()) {
        Campo(tcStr, "I05c", "CEST", 7, 7, 1, cest, descCEST);
        Campo(tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaToStr(prod.indEscala),
              "Indicador de Escala de Produção");
        Campo(tcStr, "I05e", "CNPJFab", 14, 14, 0, prod.CNPJFab, "CNPJ do Fabricante da Mercadoria");
    }
    if (versao >= 4.00)
        Campo(tcStr, "I05f", "cBenef", 8, 10, 0, prod.cBenef,
              "Código de Benefício Fiscal na UF aplicado ao item");
    Campo(tcStr, "I06", "EXTIPI", 2, 3, 0, prod.EXTIPI, "EX_TIPI");
    // CFOP is stripped to digits before writing, so "5.102" goes out as "5102".
    Campo(tcEsp, "I08", "CFOP", 4, 4, 1, Texto::SomenteNumeros(prod.CFOP), "CFOP");
    // Unit prices take four decimals before 2.00 and ten from there on, while quantities stay at
    // four decimals in both.
    const TdfTipoCampo tipoUnitario = versao < 2.00 ? tcDe4 : tcDe10;
    Campo(tcStr, "I09", "uCom", 1, 6, 1, prod.uCom, "Unidade Comercial");
    Campo(tcDe4, "I10", "qCom", 0, 15, 1, Moeda(prod.qCom), "Quantidade Comercial");
    Campo(tipoUnitario, "I10a", "vUnCom", 0, 21, 1, prod.vUnCom, "Valor Unitário de Comercialização");
    Campo(tcDe2, "I11", "vProd", 0, 15, 1, Moeda(prod.vProd), "Valor Total Bruto dos Produtos ou Serviços");
    GerarGTIN("I12", "cEANTrib", prod.cEANTrib, "Código de Barra do Item Tributação");
    Campo(tcStr, "I13", "uTrib", 1, 6, 1, prod.uTrib, "Unidade Tributável");
    Campo(tcDe4, "I14", "qTrib", 0, 15, 1, Moeda(prod.qTrib), "Quantidade Tributável");
    Campo(tipoUnitario, "I14a", "vUnTrib", 0, 21, 1, prod.vUnTrib, "Valor unitário de Tributação");
    Campo(tcDe2, "I15", "vFrete", 0, 15, 0, Moeda(prod.vFrete), "Valor Total do Frete");
    Campo(tcDe2, "I16", "vSeg", 0, 15, 0, Moeda(prod.vSeg), "Valor Total do Seguro");
    Campo(tcDe2, "I17", "vDesc", 0, 15, 0, Moeda(prod.vDesc), "Valor do desconto");
    Campo(tcDe2, "I17a", "vOutro", 0, 15, 0, Moeda(prod.vOutro), "Outras Despesas Acessórias");
    if (versao >= 2.00)
        Campo(tcStr, "I17b", "indTot", 1, 1, 1, IndicadorTotalToStr(prod.IndTot),
              "Indicador de soma no total da NFe");
    // The subgroups follow in the layout's order, and each writer decides from its own data
    // whether anything appears. The list writers emit one group per entry, veicProd needs a
    // chassi, and comb needs a positive cProdANP. Lots (rastro) exist only from 4.00.
    GerarDI(i);
    GerarDetExport(i);
    Campo(tcStr, "I30", "xPed", 1, 15, 0, prod.xPed, "Pedido");
    Campo(tcStr, "I31", "nItemPed", 1, 6, 0, Texto::SomenteNumeros(prod.nItemPed),
          "Item do Pedido de Compra da DI – adição");
    Campo(tcStr, "I70", "nFCI", 36, 36, 0, prod.nFCI, "Número de Controle da FCI");
    if (versao >= 4.00) GerarRastro(i);
    GerarVeicProd(i);
    GerarMed(i);
    GerarArma(i);
    GerarComb(i);
    const char* const descRECOPI = "Número do RECOPI";
    Campo(tcStr, "L109", "nRECOPI", 20, 20, 0, prod.nRECOPI, descRECOPI);
    // The RECOPI number is checked only when it has non-blank content.
    if (!prod.nRECOPI.trimmed().isEmpty() && !ValidarNumeroRECOPI(prod.nRECOPI))
        Alerta("L109", "nRECOPI", descRECOPI, ConteudoInvalido);
    FGerador.wGrupo(QStringLiteral("/prod"));
}

// Each NVE code is written as a repeated field with no enclosing group and checked one by one. The
// count then goes to AlertarOcorrencias with a limit of 8.
void TNFeW::GerarNVE(int i) {
    const TNVECollection& nve = FNFe.Det[i].Prod.NVE;
    const char* const desc = "Nomenclatura de Valor Aduaneiro e Estatística";
    for (int j = 0; j < nve.Count(); ++j) {
        Campo(tcStr, "I05a", "NVE", 6, 6, 0, nve[j].NVE, desc);
        if (!ValidarCodigoNVE(nve[j].NVE)) Alerta("I05a", "NVE", desc, ConteudoInvalido);
    }
    AlertarOcorrencias(nve.Count(), 8, QStringLiteral("I05a"), QStringLiteral("NVE"),
                       QString::fromUtf8(DescItem));
}

// Writes one DI group per import declaration, and GerarAdi writes the declaration's additions
// before the group closes; the limit is 100 declarations.
void TNFeW::GerarDI(int i) {
    const TDICollection& dis = FNFe.Det[i].Prod.DI;
    const bool desde300 = FNFe.infNFe.GetVersao() >= 3.00;
    for (int j = 0; j < dis.Count(); ++j) {
        const TDICollectionItem& di = dis[j];
        FGerador.wGrupo(QStringLiteral("DI"), QStringLiteral("I18"));
        const char* const descDI = "Numero do Documento de Importação DI/DSI/DA";
        Campo(tcStr, "I19", "nDI", 1, 12, 1, di.nDi, descDI);
        // nDI is accepted if either the plain check or the check with a check digit passes; only
        // when both reject it is the alert raised.
        if (!ValidarNumeroDI(di.nDi) && !ValidarNumeroDIComDigito(di.nDi))
            Alerta("I19", "nDI", descDI, ConteudoInvalido);
        Campo(tcDat, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro da DI/DSI/DA");
        Campo(tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
        const char* const descUF = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
        Campo(tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, descUF);
        if (!ValidarSiglaUF(di.UFDesemb)) Alerta("I22", "UFDesemb", descUF, ConteudoInvalido);
        Campo(tcDat, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
        // From 3.00 the transport, intermediation and third-party fields follow dDesemb. vAFRMM's
        // flag after the sizes is 1 only for maritime transport (tvMaritima) and 0 for every other
        // way.
        if (desde300) {
            Campo(tcStr, "I23a", "tpViaTransp", 1, 2, 1, TipoViaTranspToStr(di.tpViaTransp),
                  "Via de Transporte Internacional");
            Campo(tcDe2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0, Moeda(di.vAFRMM),
                  "Valor da AFRMM");
            Campo(tcStr, "I23c", "tpIntermedio", 1, 1, 1, TipoIntermedioToStr(di.tpIntermedio),
                  "Forma de Importação");
            Campo(tcStr, "I23d", "CNPJ", 14, 14, 0, di.CNPJ, "CNPJ(MF)");
            Campo(tcStr, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF");
            // UFTerceiro is validated only when it has content.
            if (!di.UFTerceiro.isEmpty() && !ValidarSiglaUF(di.UFTerceiro))
                Alerta("I23e", "UFTerceiro", "Sigla da UF", ConteudoInvalido);
        }
        Campo(tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
        GerarAdi(i, j);
        FGerador.wGrupo(QStringLiteral("/DI"));
    }
    AlertarOcorrencias(dis.Count(), 100, QStringLiteral("I18"), QStringLiteral("DI"),
                       QString::fromUtf8(DescItem));
}

// A drawback act number, checked when given.
void TNFeW::GerarDrawback(const char* id, const QString& nDraw) {
    const char* const desc = "Número do Drawback";
    Campo(tcStr, id, "nDraw", 9, 11, 0, nDraw, desc);
    if (!nDraw.trimmed().isEmpty() && !ValidarNumeroDrawback(nDraw))
        Alerta(id, "nDraw", desc, ConteudoInvalido);
}

// Walks the additions of declaration j of item i, and each adi group carries its own drawback
// number; the limit is 100 per declaration.
void TNFeW::GerarAdi(int i, int j) {
    const TAdiCollection& lista = FNFe.Det[i].Prod.DI[j].adi;
    for (int k = 0; k < lista.Count(); ++k) {
        const TAdiCollectionItem& adi = lista[k];
        FGerador.wGrupo(QStringLiteral("adi"), QStringLiteral("I25"));
        Campo(tcInt, "I26", "nAdicao", 1, 3, 1, adi.nAdicao, "Numero da Adição");
        Campo(tcInt, "I27", "nSeqAdic", 1, 3, 1, adi.nSeqAdi, "Numero seqüencial do item dentro da adição");
        Campo(tcStr, "I28", "cFabricante", 1, 60, 1, adi.cFabricante, "Fabricante");
        Campo(tcDe2, "I29", "vDescDI", 0, 15, 0, Moeda(adi.vDescDI),
              "Valor do desconto do item da DI – adição");
        GerarDrawback("I29a", adi.nDraw);
        FGerador.wGrupo(QStringLiteral("/adi"));
    }
    AlertarOcorrencias(lista.Count(), 100, QStringLiteral("I25"), QStringLiteral("adi"),
                       QString::fromUtf8(DescItem));
}

// Writes one detExport group per entry, each starting with its drawback number; the limit is 500.
void TNFeW::GerarDetExport(int i) {
    const TdetExportCollection& lista = FNFe.Det[i].Prod.detExport;
    for (int j = 0; j < lista.Count(); ++j) {
        const TdetExportCollectionItem& d = lista[j];
        FGerador.wGrupo(QStringLiteral("detExport"), QStringLiteral("I50"));
        GerarDrawback("I51", d.nDraw);
        // The exportInd subgroup appears only when nRE or chNFe has content. Once it appears, nRE,
        // chNFe and qExport are all written and both identifiers are validated.
        if (!d.nRE.isEmpty() || !d.chNFe.isEmpty()) {
            FGerador.wGrupo(QStringLiteral("exportInd"), QStringLiteral("I52"));
            const char* const descRE = "Número do Registro de Exportação";
            Campo(tcStr, "I53", "nRE", 0, 12, 1, d.nRE, descRE);
            if (!ValidarNumeroRE(d.nRE)) Alerta("I53", "nRE", descRE, ConteudoInvalido);
            const char* const descChave = "Chave de acesso das NF-e referenciadas";
            FGerador.wCampoChave(QStringLiteral("I54"), QStringLiteral("chNFe"), d.chNFe,
                                 QString::fromUtf8(descChave));
            if (!ValidarChaveAcesso(d.chNFe)) Alerta("I54", "chNFe", descChave, ConteudoInvalido);
            Campo(tcDe4, "I55", "qExport", 0, 15, 1, Moeda(d.qExport), "Qtde Exportada");
            FGerador.wGrupo(QStringLiteral("/exportInd"));
        }
        FGerador.wGrupo(QStringLiteral("/detExport"));
    }
    AlertarOcorrencias(lista.Count(), 500, QStringLiteral("I50"), QStringLiteral("detExport"),
                       QString::fromUtf8(DescItem));
}

// Called only from 4.00. The lot quantity is written with three decimals, and the limit is 500.
void TNFeW::GerarRastro(int i) {
    const TRastroCollection& lista = FNFe.Det[i].Prod.rastro;
    for (int j = 0; j < lista.Count(); ++j) {
        const TRastroCollectionItem& r = lista[j];
        FGerador.wGrupo(QStringLiteral("rastro"), QStringLiteral("I80"));
        Campo(tcStr, "I81", "nLote", 1, 20, 1, r.nLote, "Número do Lote do medicamento");
        Campo(tcDe3, "I82", "qLote", 0, 11, 1, Moeda(r.qLote),
              "Quantidade de produto no Lote do medicamento");
        Campo(tcDat, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação");
        Campo(tcDat, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
        Campo(tcStr, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de Agregação");
        FGerador.wGrupo(QStringLiteral("/rastro"));
    }
    AlertarOcorrencias(lista.Count(), 500, QStringLiteral("I80"), QStringLiteral("rastro"),
                       QString::fromUtf8(DescItem));
}

void TNFeW::GerarVeicProd(int i) {
    const TveicProd& v = FNFe.Det[i].Prod.veicProd;
    // Without a chassi the vehicle group is skipped whole.
    if (v.chassi.trimmed().isEmpty()) return;
    const bool antes200 = FNFe.infNFe.GetVersao() < 2.00;
    FGerador.wGrupo(QStringLiteral("veicProd"), QStringLiteral("J01"));
    Campo(tcStr, "J02", "tpOp", 1, 1, 1, TipoOperacaoToStr(v.tpOP), "Tipo da operação");
    Campo(tcStr, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
    Campo(tcStr, "J04", "cCor", 4, 4, 1, v.cCor, "Cor do Veículo");
    Campo(tcStr, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
    Campo(tcStr, "J06", "pot", 1, 4, 1, v.pot, "Potência Motor");
    // Before 2.00 the layout names the cylinders CM3 and the traction capacity CMKG, the latter
    // with a fixed size of 9. From 2.00 they are cilin and CMT, with a size of 1 to 9.
    Campo(tcStr, "J07", antes200 ? "CM3" : "cilin", 4, 4, 1, v.Cilin, "Cilindradas");
    Campo(tcStr, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
    Campo(tcStr, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
    Campo(tcStr, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
    Campo(tcStr, "J11", "tpComb", 2, 2, 1, v.tpComb, "Tipo de combustível");
    Campo(tcStr, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
    Campo(tcStr, "J13", antes200 ? "CMKG" : "CMT", antes200 ? 9 : 1, 9, 1, v.CMT,
          "Capacidade Máxima de Tração");
    Campo(tcStr, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
    Campo(tcInt, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
    Campo(tcInt, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
    Campo(tcStr, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
    Campo(tcInt, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
    Campo(tcInt, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
    Campo(tcStr, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
    Campo(tcStr, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoToStr(v.condVeic), "Condições do Veículo");
    Campo(tcStr, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
    // The DENATRAN colour, capacity and restriction fields exist only from 2.00.
    if (!antes200) {
        Campo(tcStr, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, "Código da Cor DENATRAN");
        Campo(tcInt, "J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
        Campo(tcInt, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
    }
    FGerador.wGrupo(QStringLiteral("/veicProd"));
}

bool TNFeW::ValidarCodigoANVISA(const QString& codigo) {
    return codigo.size() != 6 || codigo == QLatin1String("ISENTO");
}

void TNFeW::GerarMed(int i) {
    const TmedCollection& lista = FNFe.Det[i].Prod.med;
    const bool desde400 = FNFe.infNFe.GetVersao() >= 4.00;
    for (int j = 0; j < lista.Count(); ++j) {
        const TmedCollectionItem& m = lista[j];
        FGerador.wGrupo(QStringLiteral("med"), QStringLiteral("K01"));
        // From 4.00 the medicine group carries the ANVISA code and the exemption reason in place
        // of lot, quantity and dates, which older layouts keep inside med.
        if (desde400) {
            const char* const descANVISA = "Código de Produto da ANVISA";
            Campo(tcStr, "K01a", "cProdANVISA", 6, 13, 1, m.cProdANVISA, descANVISA);
            if (!ValidarCodigoANVISA(m.cProdANVISA))
                Alerta("K01a", "cProdANVISA", descANVISA, QStringLiteral("Valor inválido."));
            Campo(tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao, descANVISA);
        } else {
            Campo(tcStr, "K02", "nLote", 1, 20, 1, m.nLote, "Número do Lote do medicamento");
            Campo(tcDe3, "K03", "qLote", 0, 11, 1, Moeda(m.qLote),
                  "Quantidade de produto no Lote do medicamento");
            Campo(tcDat, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
            Campo(tcDat, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
        }
        Campo(tcDe2, "K06", "vPMC", 0, 15, 1, Moeda(m.vPMC), "Preço Máximo ao Consumidor");
        FGerador.wGrupo(QStringLiteral("/med"));
    }
    // The limit passed to AlertarOcorrencias drops from 500 to 1 from 4.00 on.
    AlertarOcorrencias(lista.Count(), desde400 ? 1 : 500, QStringLiteral("K01"), QStringLiteral("med"),
                       QString::fromUtf8(DescItem));
}

// Writes one arma group per weapon entry; the limit is 500.
void TNFeW::GerarArma(int i) {
    const TarmaCollection& lista = FNFe.Det[i].Prod.arma;
    for (int j = 0; j < lista.Count(); ++j) {
        const TarmaCollectionItem& a = lista[j];
        FGerador.wGrupo(QStringLiteral("arma"), QStringLiteral("L01"));
        Campo(tcStr, "L02", "tpArma", 1, 1, 1, TipoArmaToStr(a.tpArma), "Indicador do tipo de arma de fogo");
        Campo(tcStr, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
        Campo(tcStr, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
        Campo(tcStr, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
        FGerador.wGrupo(QStringLiteral("/arma"));
    }
    AlertarOcorrencias(lista.Count(), 500, QStringLiteral("L01"), QStringLiteral("arma"),
                       QString::fromUtf8(DescItem));
}

// An LPG share: four decimals, except that the whole of it (100) is written with two.
void TNFeW::GerarPercentualGLP(const char* id, const char* tag, const Currency& valor,
                               const char* descricao) {
    // For example, 100 is written with two decimals and the flag after the sizes at 0, while 37.5
    // is written with four decimals and the flag at 1.
    if (valor == Currency(100))
        Campo(tcDe2, id, tag, 1, 7, 0, Moeda(valor), descricao);
    else
        Campo(tcDe4, id, tag, 1, 7, 1, Moeda(valor), descricao);
}

void TNFeW::GerarComb(int i) {
    const TComb& c = FNFe.Det[i].Prod.comb;
    // A cProdANP of zero or less means the item is not fuel, and nothing is written.
    if (c.cProdANP <= 0) return;
    const double versao = FNFe.infNFe.GetVersao();
    FGerador.wGrupo(QStringLiteral("comb"), QStringLiteral("L01"));
    Campo(tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
    // pMixGN exists only before 4.00. From 4.00 descANP is flagged 1, and the LPG shares and vPart
    // appear only for the product code ProdutoANPGLP.
    if (versao < 4.00) Campo(tcDe4, "L102a", "pMixGN", 0, 6, 0, Moeda(c.pMixGN), "Percentual de Gás Natural");
    if (versao >= 4.00) {
        Campo(tcStr, "LA03", "descANP", 2, 95, 1, c.descANP, "Descrição do produto conforme ANP");
        if (c.cProdANP == ProdutoANPGLP) {
            GerarPercentualGLP("LA03a", "pGLP", c.pGLP,
                               "Percentual do GLP derivado do petróleo no produto GLP");
            GerarPercentualGLP("LA03b", "pGNn", c.pGNn,
                               "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
            GerarPercentualGLP("LA03c", "pGNi", c.pGNi,
                               "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
            Campo(tcDe2, "LA03d", "vPart", 1, 15, 0, Moeda(c.vPart), "Valor de partida");
        }
    }
    // CODIF and qTemp are written only when they have content.
    if (!c.CODIF.trimmed().isEmpty())
        Campo(tcEsp, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
    if (!c.qTemp.IsZero())
        Campo(tcDe4, "L104", "qTemp", 1, 16, 1, Moeda(c.qTemp),
              "Quantidade de combustível faturada à temperatura ambiente.");
    const Currency zero;
    // semICMS holds when all eight ICMS amounts across ICMS, ICMSInter and ICMSCons are zero or
    // less; a single positive amount makes it false.
    const bool semICMS = c.ICMS.vBCICMS <= zero && c.ICMS.vICMS <= zero && c.ICMS.vBCICMSST <= zero &&
                         c.ICMS.vICMSST <= zero && c.ICMSInter.vBCICMSSTDest <= zero &&
                         c.ICMSInter.vICMSSTDest <= zero && c.ICMSCons.vBCICMSSTCons <= zero &&
                         c.ICMSCons.vICMSSTCons <= zero;
    // CIDE is written when any of its three amounts is positive.
    const bool temCIDE = c.CIDE.qBCProd > zero || c.CIDE.vAliqProd > zero || c.CIDE.vCIDE > zero;
    // From 2.00, or when no ICMS amount is positive, comb carries UFCons, then CIDE and encerrante
    // when they have data. Otherwise the old form applies: for a version below 2.00 with vICMS at
    // 50.00, CIDE comes first and ICMSComb is always written. ICMSInter and ICMSCons follow only
    // when their amounts are given, or for ICMSCons its UF. In that form UFCons appears only
    // inside ICMSCons.
    if (versao >= 2.00 || semICMS) {
        GerarUFCons(c.UFcons);
        if (temCIDE) GerarCIDE(i);
        if (c.encerrante.nBico > 0) GerarEncerrante(i);
    } else {
        // The first layouts carried the fuel's ICMS inside comb.
        if (temCIDE) GerarCIDE(i);
        GerarICMSComb(i);
        if (c.ICMSInter.vBCICMSSTDest > zero || c.ICMSInter.vICMSSTDest > zero) GerarICMSInter(i);
        if (c.ICMSCons.vBCICMSSTCons > zero || c.ICMSCons.vICMSSTCons > zero ||
            !c.ICMSCons.UFcons.trimmed().isEmpty())
            GerarICMSCons(i);
    }
    FGerador.wGrupo(QStringLiteral("/comb"));
}

// Shared by comb and ICMSCons. The UF is written with the flag at 1, and a rejected code adds an
// alert.
void TNFeW::GerarUFCons(const QString& uf) {
    const char* const desc = "Sigla da UF de consumo";
    Campo(tcStr, "L120", "UFCons", 2, 2, 1, uf, desc);
    if (!ValidarSiglaUF(uf)) Alerta("L120", "UFCons", desc, ConteudoInvalido);
}

// Written when at least one CIDE amount is positive, and all three amounts then go out, zeros
// included.
void TNFeW::GerarCIDE(int i) {
    const TCIDE& c = FNFe.Det[i].Prod.comb.CIDE;
    FGerador.wGrupo(QStringLiteral("CIDE"), QStringLiteral("L105"));
    Campo(tcDe4, "L106", "qBCProd", 1, 16, 1, Moeda(c.qBCProd), "BC da CIDE");
    Campo(tcDe4, "L107", "vAliqProd", 1, 15, 1, Moeda(c.vAliqProd), "Valor da alíquota (em reais)");
    Campo(tcDe2, "L108", "vCIDE", 1, 15, 1, Moeda(c.vCIDE), "Valor da CIDE");
    FGerador.wGrupo(QStringLiteral("/CIDE"));
}

// Called when nBico is positive. nBomba is the only field here with the flag after the sizes at 0,
// and the meter readings carry three decimals.
void TNFeW::GerarEncerrante(int i) {
    const Tencerrante& e = FNFe.Det[i].Prod.comb.encerrante;
    FGerador.wGrupo(QStringLiteral("encerrante"), QStringLiteral("LA11"));
    Campo(tcInt, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
    Campo(tcInt, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
    Campo(tcInt, "LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque");
    Campo(tcDe3, "LA15", "vEncIni", 1, 15, 1, Moeda(e.vEncIni),
          "Valor do Encerrante no início do abastecimento");
    Campo(tcDe3, "LA16", "vEncFin", 1, 15, 1, Moeda(e.vEncFin),
          "Valor do Encerrante no final do abastecimento");
    FGerador.wGrupo(QStringLiteral("/encerrante"));
}

// Written only in layouts below 2.00 when some of the eight ICMS amounts is positive; all four of
// its amounts go out, zeros included.
void TNFeW::GerarICMSComb(int i) {
    const TICMSComb& c = FNFe.Det[i].Prod.comb.ICMS;
    FGerador.wGrupo(QStringLiteral("ICMSComb"), QStringLiteral("L109"));
    Campo(tcDe2, "L110", "vBCICMS", 1, 15, 1, Moeda(c.vBCICMS), "BC do ICMS");
    Campo(tcDe2, "L111", "vICMS", 1, 15, 1, Moeda(c.vICMS), "Valor do ICMS");
    Campo(tcDe2, "L112", "vBCICMSST", 1, 15, 1, Moeda(c.vBCICMSST), "BC do ICMS ST retido");
    Campo(tcDe2, "L113", "vICMSST", 1, 15, 1, Moeda(c.vICMSST), "Valor do ICMS Substituição Tributaria");
    FGerador.wGrupo(QStringLiteral("/ICMSComb"));
}

// Written in the old form when either of its two amounts is positive.
void TNFeW::GerarICMSInter(int i) {
    const TICMSInter& c = FNFe.Det[i].Prod.comb.ICMSInter;
    FGerador.wGrupo(QStringLiteral("ICMSInter"), QStringLiteral("L114"));
    Campo(tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, Moeda(c.vBCICMSSTDest), "BC do ICMS ST da UF de destino");
    Campo(tcDe2, "L116", "vICMSSTDest", 1, 15, 1, Moeda(c.vICMSSTDest),
          "Valor do ICMS Substituição Tributaria da UF de Destino");
    FGerador.wGrupo(QStringLiteral("/ICMSInter"));
}

// Written in the old form when an amount is positive or UFcons has content, and it closes with its
// own UFCons field.
void TNFeW::GerarICMSCons(int i) {
    const TICMSCons& c = FNFe.Det[i].Prod.comb.ICMSCons;
    FGerador.wGrupo(QStringLiteral("ICMSCons"), QStringLiteral("L117"));
    Campo(tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, Moeda(c.vBCICMSSTCons),
          "Valor do ICMS ST da UF de consumo");
    Campo(tcDe2, "L119", "vICMSSTCons", 1, 15, 1, Moeda(c.vICMSSTCons),
          "Valor do ICMS Substituição Tributaria da UF de Consumo");
    GerarUFCons(c.UFcons);
    FGerador.wGrupo(QStringLiteral("/ICMSCons"));
}
