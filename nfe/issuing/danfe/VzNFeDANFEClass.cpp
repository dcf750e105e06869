/*
 * Builds the DANFE's free texts. Per item, it gives the approximate taxes and the vehicle,
 * medicine, tracking, weapon and fuel details. Per invoice, it assembles the
 * additional-information block from the protocol, SUFRAMA, payments, referenced documents and
 * other notes, ending with the contingency notice. The per-item builders return an empty string
 * for an invalid item index or absent data, so their results are joined by plain concatenation.
 * TDetalhes prints only the fields whose flags are selected, with the separator from
 * SeparadorDetalhamentos between them. The percentage setters keep the custom value at zero
 * outside ptPersonalizado.
 */
#include "nfe/issuing/danfe/VzNFeDANFEClass.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

namespace {

QString Data(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DataHora(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString Decimais(double valor, int casas) {
    return Formatos::Decimais(valor, casas);
}

double D(const Currency& c) {
    return c.ToDouble();
}

// Label + value + separator for each field whose flag is in the set, after one opening separator.
template <typename Flag> class TDetalhes {
public:
    // The text starts with the separator, so with no field added Texto is the separator alone, not
    // an empty string.
    TDetalhes(const QSet<Flag>& flags, const QString& separador)
        : FFlags(flags), FSeparador(separador), FTexto(separador) {}
    // A field whose flag is not selected is dropped, while the two-argument Add always appends,
    // for lines tied to no flag.
    void Add(Flag flag, const QString& rotulo, const QString& valor) {
        if (FFlags.contains(flag)) Add(rotulo, valor);
    }
    void Add(const QString& rotulo, const QString& valor) { FTexto += rotulo + valor + FSeparador; }
    const QString& Texto() const { return FTexto; }

private:
    const QSet<Flag>& FFlags;
    QString FSeparador;
    QString FTexto;
};

// Guards each per-item builder against an index outside the item list; such an index yields an
// empty text.
bool ItemValido(const TNFe& nfe, int item) {
    return item >= 0 && item < nfe.Det.Count();
}

} // namespace

QString FormatarCNPJCPFDANFE(const QString& documento) {
    const QString d = Validador::DocumentoLimpo(documento);
    if (d.isEmpty()) return {};
    // Any length other than 14 is formatted as a CPF after ZerosEsquerda pads it to 11 digits, so
    // a 10-digit number gains a leading zero.
    return d.size() == 14 ? Validador::FormatarCNPJ(d) : Validador::FormatarCPF(Texto::ZerosEsquerda(d, 11));
}

void TVzNFeDANFEClass::SetTributosPercentual(TdfPercentualTributos valor) {
    FTributosPercentual = valor;
    // Choosing any other mode clears the custom percentage, and it stays zero after returning to
    // ptPersonalizado until a new value is set.
    if (valor != ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

void TVzNFeDANFEClass::SetTributosPercentualPersonalizado(double valor) {
    // A custom percentage is kept only while the mode is already ptPersonalizado; otherwise it
    // becomes 0, so the mode must be set first.
    FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? valor : 0;
}

QString TVzNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem) {
    QString texto = TVzDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
    // The specific details follow in this order: vehicles, medicines, tracking, weapons, fuel.
    if (ImprimeDetalhamentoEspecifico)
        texto += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) +
                 ManterRastro(aNFE, inItem) + ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
    return texto;
}

QString TVzNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem) {
    if (!ItemValido(aNFE, inItem) || !ExibeTotalTributosItem) return {};
    const TDetCollectionItem& det = aNFE.Det[inItem];
    // With zero approximate tax the whole line is left out.
    if (det.Imposto.vTotTrib.IsZero()) return {};
    QString texto = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") +
                    FormatarDinheiro(D(det.Imposto.vTotTrib));
    const TProd& p = det.Prod;
    // With ptValorNF, the base is the item's product value plus freight, other expenses,
    // insurance, IPI and ICMS-ST; otherwise it is the product value alone. For example, a tax of
    // 15 on a base of 100 prints a percentage of 15.
    const Currency base =
        FTributosPercentual == ptValorNF
            ? p.vProd + p.vFrete + p.vOutro + p.vSeg + det.Imposto.IPI.vIPI + det.Imposto.ICMS.vICMSST
            : p.vProd;
    // A zero base skips the percentage instead of dividing by zero.
    if (!base.IsZero())
        texto += QStringLiteral(" (") + FormatarDinheiro(D(det.Imposto.vTotTrib) * 100 / D(base)) +
                 QStringLiteral("%)");
    return texto;
}

QString TVzNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem) {
    if (!ItemValido(aNFE, inItem)) return {};
    const TveicProd& v = aNFE.Det[inItem].Prod.veicProd;
    // Items without a chassis get no vehicle text at all, not even the opening separator.
    if (v.chassi.isEmpty()) return {};
    TDetalhes<TDetVeiculo> d(DetVeiculos, SeparadorDetalhamentos());
    d.Add(dv_tpOp, QStringLiteral("TIPO DA OPERAÇÃO: "), VeicTipoOperacaoToDescStr(v.tpOP));
    d.Add(dv_chassi, QStringLiteral("CHASSI: "), v.chassi);
    d.Add(dv_cCor, QStringLiteral("CÓDIGO DA COR: "), v.cCor);
    d.Add(dv_xCor, QStringLiteral("NOME DA COR: "), v.xCor);
    d.Add(dv_pot, QStringLiteral("POTÊNCIA DO MOTOR: "), v.pot);
    d.Add(dv_cilin, QStringLiteral("CILINDRADAS: "), v.Cilin);
    d.Add(dv_pesoL, QStringLiteral("PESO LÍQUIDO: "), v.pesoL);
    d.Add(dv_pesoB, QStringLiteral("PESO BRUTO: "), v.pesoB);
    d.Add(dv_nSerie, QStringLiteral("NÚMERO DE SÉRIE: "), v.nSerie);
    d.Add(dv_tpComb, QStringLiteral("COMBUSTÍVEL: "), VeicCombustivelToDescStr(v.tpComb));
    d.Add(dv_nMotor, QStringLiteral("NÚMERO DO MOTOR: "), v.nMotor);
    d.Add(dv_CMT, QStringLiteral("CAP. MÁX. TRAÇÃO: "), v.CMT);
    d.Add(dv_dist, QStringLiteral("DISTÂNCIA ENTRE EIXOS: "), v.dist);
    // Years and occupancy print as numbers even when zero, as long as their flags are selected.
    d.Add(dv_anoMod, QStringLiteral("ANO DO MODELO: "), QString::number(v.anoMod));
    d.Add(dv_anoFab, QStringLiteral("ANO DE FABRICAÇÃO: "), QString::number(v.anoFab));
    d.Add(dv_tpPint, QStringLiteral("TIPO DE PINTURA: "), v.tpPint);
    d.Add(dv_tpVeic, QStringLiteral("TIPO DE VEÍCULO: "), VeicTipoToDescStr(v.tpVeic));
    d.Add(dv_espVeic, QStringLiteral("ESPÉCIE DO VEÍCULO: "), VeicEspecieToDescStr(v.espVeic));
    d.Add(dv_VIN, QStringLiteral("VIN (CHASSI): "), VeicVINToDescStr(v.VIN));
    d.Add(dv_condVeic, QStringLiteral("CONDIÇÃO DO VEÍCULO: "), VeicCondicaoToDescStr(v.condVeic));
    d.Add(dv_cMod, QStringLiteral("CÓDIGO MARCA MODELO: "), v.cMod);
    d.Add(dv_cCorDENATRAN, QStringLiteral("CÓDIGO COR DENATRAN: "), VeicCorDENATRANToDescStr(v.cCorDENATRAN));
    d.Add(dv_lota, QStringLiteral("CAPACIDADE MÁXIMA DE LOTAÇÃO: "), QString::number(v.lota));
    d.Add(dv_tpRest, QStringLiteral("RESTRIÇÃO: "), VeicRestricaoToDescStr(v.tpRest));
    return d.Texto();
}

QString TVzNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem) {
    if (!ItemValido(aNFE, inItem)) return {};
    const TmedCollection& meds = aNFE.Det[inItem].Prod.med;
    if (meds.Count() == 0) return {};
    TDetalhes<TDetMedicamento> d(DetMedicamentos, SeparadorDetalhamentos());
    // From layout version 4, each medicine always shows its ANVISA code, plus the price if
    // selected. Lot, quantity and dates are printed only for older versions.
    const bool layout400 = aNFE.infNFe.GetVersao() >= 4;
    for (int i = 0; i < meds.Count(); ++i) {
        const TmedCollectionItem& m = meds[i];
        if (layout400) {
            d.Add(QStringLiteral("C.P. ANVISA "), m.cProdANVISA);
        } else {
            d.Add(dm_nLote, QStringLiteral("LOTE: "), m.nLote);
            d.Add(dm_qLote, QStringLiteral("QTD: "), Decimais(D(m.qLote), 3));
            d.Add(dm_dFab, QStringLiteral("FAB: "), Data(m.dFab));
            d.Add(dm_dVal, QStringLiteral("VAL: "), Data(m.dVal));
        }
        // The maximum consumer price appears only when positive and its flag is selected.
        if (m.vPMC > Currency(0)) d.Add(dm_vPMC, QStringLiteral("PMC: R$"), FormatarDinheiro(D(m.vPMC)));
    }
    return d.Texto();
}

QString TVzNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem) {
    if (!ItemValido(aNFE, inItem)) return {};
    const TarmaCollection& armas = aNFE.Det[inItem].Prod.arma;
    if (armas.Count() == 0) return {};
    TDetalhes<TDetArmamento> d(DetArmamentos, SeparadorDetalhamentos());
    // All the weapons go into one text, each weapon's fields following the previous one's with
    // only the separator between them.
    for (int i = 0; i < armas.Count(); ++i) {
        const TarmaCollectionItem& a = armas[i];
        d.Add(da_tpArma, QStringLiteral("TIPO DE ARMA: "), ArmaTipoToDescStr(a.tpArma));
        d.Add(da_nSerie, QStringLiteral("No. SÉRIE ARMA: "), a.nSerie);
        d.Add(da_nCano, QStringLiteral("No. SÉRIE CANO: "), a.nCano);
        d.Add(da_descr, QStringLiteral("DESCRIÇÃO ARMA: "), a.descr);
    }
    return d.Texto();
}

QString TVzNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem) {
    if (!ItemValido(aNFE, inItem)) return {};
    const TComb& c = aNFE.Det[inItem].Prod.comb;
    // Items whose ANP code is not positive get no fuel text.
    if (c.cProdANP <= 0) return {};
    TDetalhes<TDetCombustivel> d(DetCombustiveis, SeparadorDetalhamentos());
    d.Add(dc_cProdANP, QStringLiteral("CÓD. PRODUTO ANP: "), QString::number(c.cProdANP));
    if (!c.CODIF.isEmpty()) d.Add(dc_CODIF, QStringLiteral("AUTORIZAÇÃO/CODIF: "), c.CODIF);
    if (c.qTemp > Currency(0))
        d.Add(dc_qTemp, QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: "), Decimais(D(c.qTemp), 4));
    d.Add(dc_UFCons, QStringLiteral("UF DE CONSUMO: "), c.UFcons);
    // The CIDE fields are offered only with a positive base quantity, and each one still needs its
    // own flag.
    if (c.CIDE.qBCProd > Currency(0)) {
        d.Add(dc_qBCProd, QStringLiteral("BASE DE CÁLCULO CIDE: "), Decimais(D(c.CIDE.qBCProd), 4));
        d.Add(dc_vAliqProd, QStringLiteral("ALÍQUOTA CIDE: "), Decimais(D(c.CIDE.vAliqProd), 4));
        d.Add(dc_vCIDE, QStringLiteral("VALOR CIDE: "), FormatarDinheiro(D(c.CIDE.vCIDE)));
    }
    const Tencerrante& e = c.encerrante;
    // The ENCERRANTE block needs a positive nozzle number and ignores the flags. It prints the
    // heading, the nozzle, the pump only if positive, the tank, and the start and end readings.
    // The heading has an empty value, so the separator follows it directly.
    if (e.nBico > 0) {
        d.Add(QStringLiteral("ENCERRANTE"), QString());
        d.Add(QStringLiteral("BICO: "), QString::number(e.nBico));
        if (e.nBomba > 0) d.Add(QStringLiteral("BOMBA: "), QString::number(e.nBomba));
        d.Add(QStringLiteral("TANQUE: "), QString::number(e.nTanque));
        d.Add(QStringLiteral("NO INÍCIO: "), Decimais(D(e.vEncIni), 3));
        d.Add(QStringLiteral("NO FINAL: "), Decimais(D(e.vEncFin), 3));
    }
    return d.Texto();
}

QString TVzNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem) {
    // With no tracking flag selected, the result is empty rather than a lone separator.
    if (!ItemValido(aNFE, inItem) || DetRastros.isEmpty()) return {};
    const TRastroCollection& rastros = aNFE.Det[inItem].Prod.rastro;
    if (rastros.Count() == 0) return {};
    TDetalhes<TDetRastro> d(DetRastros, SeparadorDetalhamentos());
    for (int i = 0; i < rastros.Count(); ++i) {
        const TRastroCollectionItem& r = rastros[i];
        d.Add(dr_nLote, QStringLiteral("LOTE: "), r.nLote);
        // The tracked quantity goes through FormatarDinheiro, unlike the medicine quantity, which
        // gets three decimals.
        d.Add(dr_qLote, QStringLiteral("QTD: "), FormatarDinheiro(D(r.qLote)));
        d.Add(dr_dFab, QStringLiteral("FAB: "), Data(r.dFab));
        d.Add(dr_dVal, QStringLiteral("VAL: "), Data(r.dVal));
        if (!r.cAgreg.isEmpty()) d.Add(dr_cAgreg, QStringLiteral("C.AGREGAÇÃO: "), r.cAgreg);
    }
    return d.Texto();
}

double TVzNFeDANFEClass::ManterVDesc(double dqCom, double dvUnCom, double dvDesc) {
    // Without the percentage option, the discount passes through unchanged. Otherwise it becomes a
    // percentage of quantity times unit price: a discount of 5 on 2 units at 25 gives 5 * 100 / 50
    // = 10. Any non-positive input gives 0.
    if (!ImprimeDescPorPercentual) return dvDesc;
    if (dvDesc <= 0 || dvUnCom <= 0 || dqCom <= 0) return 0;
    return dvDesc * 100 / (dvUnCom * dqCom);
}

double TVzNFeDANFEClass::ManterVTribPerc(double dvNF, double dvProd, double dvTotTrib) {
    // ptValorProdutos and ptValorNF divide the tax by the product or invoice value, giving 0 for a
    // non-positive base. ptPersonalizado returns the stored value as it is, and any other mode
    // falls through to 0.
    switch (FTributosPercentual) {
    case ptValorProdutos:
        return dvProd > 0 ? dvTotTrib * 100 / dvProd : 0;
    case ptValorNF:
        return dvNF > 0 ? dvTotTrib * 100 / dvNF : 0;
    case ptPersonalizado:
        return FTributosPercentualPersonalizado;
    }
    return 0;
}

bool TVzNFeDANFEClass::ManterColunaDesconto(double dvDesc) {
    // idaiComValor shows the column only for a positive discount, and an unlisted option shows it.
    switch (ImprimeDescAcrescItem) {
    case idaiSempre:
        return true;
    case idaiNunca:
        return false;
    case idaiComValor:
        return dvDesc > 0;
    }
    return true;
}

QString TVzNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE) {
    if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0) return {};
    QString texto;
    // Each label is written once. A later entry whose label is already in the text adds only ",
    // (value)", so two NF-e keys give "NFe Ref.:(k1), (k2)".
    const auto adicionar = [&texto](const QString& rotulo, const QString& valor) {
        if (texto.isEmpty())
            texto = rotulo;
        else if (texto.contains(rotulo))
            texto += QStringLiteral(", ");
        else
            texto += QStringLiteral(", ") + rotulo;
        texto += QLatin1Char('(') + valor + QLatin1Char(')');
    };
    for (int i = 0; i < aNFE.Ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem& r = aNFE.Ide.NFref[i];
        if (!r.refNFe.isEmpty()) {
            // Characters 21 and 22 of the cleaned key hold the model: 59 labels the key CFe-SAT,
            // 65 NFCe, and anything else NFe.
            const QString modelo = ChaveLimpa(r.refNFe).mid(20, 2);
            const QString rotulo = modelo == QLatin1String("59")   ? QStringLiteral("CFe-SAT Ref.:")
                                   : modelo == QLatin1String("65") ? QStringLiteral("NFCe Ref.:")
                                                                   : QStringLiteral("NFe Ref.:");
            adicionar(rotulo, FormatarChaveEmGrupos(r.refNFe));
        }
        if (!r.refCTe.isEmpty()) adicionar(QStringLiteral("CTe Ref.:"), FormatarChaveEmGrupos(r.refCTe));
        // One reference entry adds several parts when more than one of its groups is filled.
        if (r.RefECF.modelo != ECFModRefVazio)
            adicionar(QStringLiteral("ECF Ref.:"), QStringLiteral("modelo: ") +
                                                       ECFModRefToStr(r.RefECF.modelo) +
                                                       QStringLiteral(" ECF: ") + r.RefECF.nECF +
                                                       QStringLiteral(" COO: ") + r.RefECF.nCOO);
        if (!r.RefNF.CNPJ.isEmpty())
            adicionar(QStringLiteral("NF Ref.:"),
                      QStringLiteral("série: ") + QString::number(r.RefNF.serie) +
                          QStringLiteral(" número: ") + QString::number(r.RefNF.nNF) +
                          QStringLiteral(" emit: ") + FormatarCNPJCPFDANFE(r.RefNF.CNPJ) +
                          QStringLiteral(" modelo: ") + QString::number(r.RefNF.modelo));
        if (r.RefNFP.nNF > 0)
            adicionar(QStringLiteral("NFP Ref.:"),
                      QStringLiteral("série: ") + QString::number(r.RefNFP.serie) +
                          QStringLiteral(" número: ") + QString::number(r.RefNFP.nNF) +
                          QStringLiteral(" modelo: ") + r.RefNFP.modelo + QStringLiteral(" emit: ") +
                          FormatarCNPJCPFDANFE(r.RefNFP.CNPJCPF) + QStringLiteral(" IE: ") + r.RefNFP.IE +
                          QStringLiteral(" UF: ") + CodigoParaUF(r.RefNFP.cUF));
    }
    // The separator follows only a non-empty result.
    if (!texto.isEmpty()) texto += SeparadorDetalhamentos();
    return texto;
}

QString TVzNFeDANFEClass::ManterContingencia(const TNFe& aNFE) {
    switch (aNFE.Ide.tpEmis) {
    case teNormal:
        return {};
    case teDPEC: {
        // A missing start time or reason prints as a single space.
        const QString inicio = aNFE.Ide.dhCont.isValid() ? DataHora(aNFE.Ide.dhCont) : QStringLiteral(" ");
        const QString motivo = aNFE.Ide.xJust.isEmpty() ? QStringLiteral(" ") : aNFE.Ide.xJust;
        // The semicolons here become line breaks in ManterInformacoesDadosAdicionais.
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA "
                              "FEDERAL DO BRASIL;DATA/HORA INÍCIO: ") +
               inicio + QStringLiteral(";MOTIVO CONTINGÊNCIA: ") + motivo + QLatin1Char(';');
    }
    // Every emission type other than normal and DPEC gets the generic contingency notice.
    default:
        return QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    }
}

QString TVzNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) {
    const TdfTipoEmissao t = aNFE.Ide.tpEmis;
    // The protocol line is produced only for contingency or FSDA emissions whose process status is
    // 100.
    if ((t == teContingencia || t == teFSDA) && aNFE.procNFe.cStat == 100)
        return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + aNFE.procNFe.nProt + QLatin1Char(' ') +
               DataHora(aNFE.procNFe.dhRecbto);
    return {};
}

QString TVzNFeDANFEClass::ManterSuframa(const TNFe& aNFE) {
    return aNFE.Dest.ISUF.isEmpty() ? QString() : QStringLiteral("INSCRIÇÃO SUFRAMA: ") + aNFE.Dest.ISUF;
}

QString TVzNFeDANFEClass::ManterPagamentos(const TNFe& aNFE) {
    // Payments go into this text only when ExibeCampoDePagamento is eipAdicionais and at least one
    // payment exists. They come out as "Pagamento(s): (<form> R$<value>, ...)" followed by the
    // separator.
    if (ExibeCampoDePagamento != eipAdicionais || aNFE.pag.Count() == 0) return {};
    QStringList entradas;
    for (int i = 0; i < aNFE.pag.Count(); ++i)
        entradas << FormaPagamentoToDescricao(aNFE.pag[i].tPag) + QStringLiteral(" R$") +
                        FormatarDinheiro(D(aNFE.pag[i].vPag));
    return QStringLiteral("Pagamento(s): (") + entradas.join(QStringLiteral(", ")) + QLatin1Char(')') +
           SeparadorDetalhamentos();
}

QString TVzNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE) {
    // The parts appear in the box in this order, with the contingency notice last.
    QString texto = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) +
                    ManterDocreferenciados(aNFE) + ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) +
                    ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) + ManterInfCompl(aNFE) +
                    ManterContingencia(aNFE);
    // Every semicolon becomes a CRLF line break, including any inside the invoice's own texts.
    return texto.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
}

void TVzNFeDANFCEClass::SetImprimeEmUmaLinha(bool valor) {
    FImprimeEmUmaLinha = valor;
    // The one-line and two-line options exclude each other. Switching one on switches the other
    // off, while switching one off leaves the other as it is.
    if (valor) FImprimeEmDuasLinhas = false;
}

void TVzNFeDANFCEClass::SetImprimeEmDuasLinhas(bool valor) {
    FImprimeEmDuasLinhas = valor;
    if (valor) FImprimeEmUmaLinha = false;
}

QString TVzNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& aPagto) {
    QString bandeira, autorizacao;
    const bool cartao = aPagto.tPag == fpCartaoCredito || aPagto.tPag == fpCartaoDebito;
    // Card brand and authorization are filled only for credit or debit cards that are integrated
    // or carry an authorization code; otherwise those parts stay empty.
    if (cartao && (aPagto.tpIntegra == tiPagIntegrado || !aPagto.cAut.isEmpty())) {
        bandeira = BandeiraCartaoToDescStr(aPagto.tBand);
        autorizacao = QStringLiteral("- Aut: ") + aPagto.cAut;
    }
    QString texto;
    // Selected parts are appended in type, brand, authorization order, and type and brand are each
    // followed by a space, even when the brand is empty.
    if (DescricaoPagamentos.contains(icaTipo))
        texto += FormaPagamentoToDescricao(aPagto.tPag) + QLatin1Char(' ');
    if (DescricaoPagamentos.contains(icaBandeira)) texto += bandeira + QLatin1Char(' ');
    if (DescricaoPagamentos.contains(icaAutorizacao)) texto += autorizacao;
    return texto;
}
