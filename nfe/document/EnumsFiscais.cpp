/*
 * Converts the codes of fiscal enumerations into text and back, with each pair of routines reading
 * one table in both directions through EnumListaToStr and StrToEnumLista. A macro stamps out the
 * usual pair and adds a compile-time check that the table has a row for every value from zero up
 * to the named last identifier, so a table that drops a value stops the build. Tables with extra
 * columns get hand-written routines that choose which column to read. The state table is searched
 * directly, matching either its letters or its numeric code.
 */
#include "nfe/document/EnumsFiscais.h"

using namespace CodigosFiscais;

// Both converters of one enumeration, read from its table.
#define VELORA_CONVERSORES(Nome, Tipo, Tabela, Ultimo)                                                       \
    QString Nome##ToStr(Tipo v) {                                                                            \
        return EnumListaToStr(v, Tabela);                                                                    \
    }                                                                                                        \
    Tipo StrTo##Nome(bool& ok, const QString& s) {                                                           \
        return StrToEnumLista(ok, s, Tabela);                                                                \
    }                                                                                                        \
    static_assert(CobreTodosOsValores(Tabela, Ultimo))

// For example, this line yields CRTToStr and StrToCRT. StrToCRT matches letters regardless of
// case. Given a text that no row holds, it clears ok and returns the value of the table's first
// row.
VELORA_CONVERSORES(IndicadorPagamento, TdfIndicadorPagamento, IndicadorPagamento, ipNenhum);
VELORA_CONVERSORES(TipoImpressao, TdfTipoImpressao, TipoImpressao, tiMsgEletronica);
VELORA_CONVERSORES(TipoEmissao, TdfTipoEmissao, TipoEmissao, teOffLine);
VELORA_CONVERSORES(TipoAmbiente, TdfTipoAmbiente, TipoAmbiente, taHomologacao);
VELORA_CONVERSORES(ProcessoEmissao, TdfProcessoEmissao, ProcessoEmissao, peContribuinteAplicativoFisco);
VELORA_CONVERSORES(OrigemMercadoria, TdfOrigemMercadoria, OrigemMercadoria,
                   oeNacionalConteudoImportacaoSuperior70);
VELORA_CONVERSORES(DeterminacaoBaseIcms, TdfDeterminacaoBaseIcms, DeterminacaoBaseIcms, dbiNenhum);
VELORA_CONVERSORES(DeterminacaoBaseIcmsST, TdfDeterminacaoBaseIcmsST, DeterminacaoBaseIcmsST,
                   dbisValordaOperacao);
VELORA_CONVERSORES(MotivoDesoneracaoICMS, TdfMotivoDesoneracaoICMS, MotivoDesoneracaoICMS,
                   mdiSolicitadoFisco);
VELORA_CONVERSORES(CSTIPI, TdfCstIpi, CstIpi, ipi55);
VELORA_CONVERSORES(CSTPIS, TdfCstPis, CstPis, pis99);
VELORA_CONVERSORES(CSTCOFINS, TdfCstCofins, CstCofins, cof99);
VELORA_CONVERSORES(IndicadorProcesso, TdfIndicadorProcesso, IndicadorProcesso, ipOutros);
VELORA_CONVERSORES(CRT, TdfCRT, CRT, crtRegimeNormal);
VELORA_CONVERSORES(IndicadorTotal, TdfIndicadorTotal, IndicadorTotal, itNaoSomaTotalNFe);
VELORA_CONVERSORES(ECFModRef, TdfECFModRef, ECFModRef, ECFModRef2D);
VELORA_CONVERSORES(ISSQNcSitTrib, TdfISSQNcSitTrib, ISSQNcSitTrib, ISSQNcSitTribISENTA);
VELORA_CONVERSORES(DestinoOperacao, TdfDestinoOperacao, DestinoOperacao, doExterior);
VELORA_CONVERSORES(ConsumidorFinal, TdfConsumidorFinal, ConsumidorFinal, cfConsumidorFinal);
VELORA_CONVERSORES(PresencaComprador, TdfPresencaComprador, PresencaComprador, pcOutros);
VELORA_CONVERSORES(FormaPagamento, TdfFormaPagamento, FormaPagamento, fpOutro);
VELORA_CONVERSORES(BandeiraCartao, TdfBandeiraCartao, BandeiraCartao, bcOutros);
VELORA_CONVERSORES(RegTribISSQN, TdfRegTribISSQN, RegTribISSQN, RTISSNenhum);
VELORA_CONVERSORES(indIEDest, TdfindIEDest, indIEDest, inNaoContribuinte);
VELORA_CONVERSORES(TipoViaTransp, TdfTipoViaTransp, TipoViaTransp, tvHandcarry);
VELORA_CONVERSORES(TipoIntermedio, TdfTipoIntermedio, TipoIntermedio, tiEncomenda);
VELORA_CONVERSORES(indISS, TdfindISS, indISS, iiExigSuspProcessoAdm);
VELORA_CONVERSORES(indIncentivo, TdfindIncentivo, indIncentivo, iiNao);
VELORA_CONVERSORES(TipoAutor, TdfTipoAutor, TipoAutor, taOutros);
VELORA_CONVERSORES(IndOperacao, TdfIndOperacao, IndOperacao, ioRevogaCSC);
VELORA_CONVERSORES(tpIntegra, TtpIntegra, tpIntegra, tiPagNaoIntegrado);
VELORA_CONVERSORES(tpNF, TdfTipoNFe, tpNF, tnSaida);

// Only the text-to-value direction is defined for these two tables, and their coverage is checked
// below rather than by the macro.
TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, SituacaoDFe);
}
TcteModal StrToTpModal(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, TpModal);
}

QString CSTICMSToStr(TdfCSTIcms v) {
    return EnumListaToStr(v, CSTIcms);
}
// Parsing compares against the TextoLido column while CSTICMSToStr writes the Texto column, so the
// text accepted for a row and the text written for it come from different columns.
TdfCSTIcms StrToCSTICMS(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, CSTIcms, &TItemCSTIcms::TextoLido);
}
// A value with no row gives the empty QString here, as with every column read through
// EnumListaToStr.
QString CSTICMSToIdGrupo(TdfCSTIcms v) {
    return EnumListaToStr(v, CSTIcms, &TItemCSTIcms::IdGrupo);
}

QString CSOSNIcmsToStr(TdfCSOSNIcms v) {
    return EnumListaToStr(v, CSOSNIcms);
}
TdfCSOSNIcms StrToCSOSNIcms(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, CSOSNIcms, &TItemCSOSNIcms::TextoLido);
}
// Grupo and IdGrupo are separate columns of the same row, both taken from the last row holding the
// value.
QString CSOSNIcmsToGrupo(TdfCSOSNIcms v) {
    return EnumListaToStr(v, CSOSNIcms, &TItemCSOSNIcms::Grupo);
}
QString CSOSNIcmsToIdGrupo(TdfCSOSNIcms v) {
    return EnumListaToStr(v, CSOSNIcms, &TItemCSOSNIcms::IdGrupo);
}

// These read the Descricao column of TItemEnumDescricao rows, the same tables the macro converts
// through their Texto column.
QString IndicadorProcessoToDescrStr(TdfIndicadorProcesso v) {
    return EnumListaToStr(v, IndicadorProcesso, &TItemEnumDescricao<TdfIndicadorProcesso>::Descricao);
}
QString FormaPagamentoToDescricao(TdfFormaPagamento v) {
    return EnumListaToStr(v, FormaPagamento, &TItemEnumDescricao<TdfFormaPagamento>::Descricao);
}
QString BandeiraCartaoToDescStr(TdfBandeiraCartao v) {
    return EnumListaToStr(v, BandeiraCartao, &TItemEnumDescricao<TdfBandeiraCartao>::Descricao);
}

// These tables are converted by hand above, so no macro asserts their coverage. The check reaches
// identifiers from zero up to the named ones only.
static_assert(CobreTodosOsValores(CSTIcms, cstRep60) && CobreTodosOsValores(CSOSNIcms, csosn900));
static_assert(CobreTodosOsValores(SituacaoDFe, snEncerrado) && CobreTodosOsValores(TpModal, mdMultimodal));

// The comparison is exact and case-sensitive, unlike StrToEnumLista. The first matching row wins,
// and -1 marks an unmatched sigla.
int UFToCodigoUF(const QString& uf) {
    for (const TItemUF& l : UF)
        if (uf == QLatin1StringView(l.Sigla)) return l.Codigo;
    return -1;
}

// The first row with the code wins; an unknown code, such as the -1 returned above, gives the
// empty QString.
QString CodigoUFToUF(int codigo) {
    for (const TItemUF& l : UF)
        if (l.Codigo == codigo) return QString::fromLatin1(l.Sigla);
    return QString();
}
