/*
 * Defines the fiscal enumerations used across the document model. The CodigosFiscais namespace
 * holds constexpr tables that pair each identifier with the text written to or read from XML, and
 * the functions declared at the end convert in both directions. Table row order does not always
 * match enum order: several tables put an empty or "0" code in the first row, and some enums keep
 * their empty member last. The ICMS CST and CSOSN tables carry extra columns: a read-back text and
 * group identifiers that the XML writer uses to pick an item's ICMS group. All enums are unscoped,
 * so their identifiers share one scope and a new identifier must differ from every existing one.
 */
#pragma once

// The general fiscal enumerations and their XML codes. The order of the identifiers is binding: fields hold
// the first identifier until set, and callers compare ordinals.

#include "nfe/document/ConversaoEnum.h"

#include <QString>

// ipNenhum is the last ordinal and the only member written as the empty text. An unset field holds
// ipVista, which writes "0".
enum TdfIndicadorPagamento { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TdfTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };
// No member writes "0": each writes its ordinal plus one. The default teNormal writes "1", and
// teOffLine, ordinal 8, writes "9".
enum TdfTipoEmissao {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
enum TdfTipoAmbiente { taProducao, taHomologacao };
enum TdfProcessoEmissao {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
enum TdfOrigemMercadoria {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70
};
// Enum order and CSTIcms row order differ: cstVazio is ordinal 17 here but the first table row,
// and cstRep60 comes after cstICMSSN. An unset field therefore holds cst00, not the empty CST.
// Adding a member at the end keeps every existing ordinal, and ordinal comparisons depend on that.
enum TdfCSTIcms {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60
};
// Unlike the CST enum, the empty value is ordinal 0, so an unset CSOSN field is csosnVazio.
enum TdfCSOSNIcms {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};
// dbiNenhum is the last ordinal and the only member written as the empty text. An unset field
// holds dbiMargemValorAgregado, which writes "0".
enum TdfDeterminacaoBaseIcms {
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao,
    dbiNenhum
};
enum TdfDeterminacaoBaseIcmsST {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta,
    dbisValordaOperacao
};
enum TdfMotivoDesoneracaoICMS {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiOlimpiadaRio2016,
    mdiSolicitadoFisco
};
// Member order does not follow code order: ipi99 is ordinal 3 and ipi01 is ordinal 4, so comparing
// ordinals does not compare the code numbers.
enum TdfCstIpi {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
// Thirty-three members whose two-digit codes in CstPis rise with the ordinal, so here ordinal
// order does match code order.
enum TdfCstPis {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
// Mirrors TdfCstPis member for member, with the same 33 codes in CstCofins.
enum TdfCstCofins {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
enum TdfIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
// Ordinal 0 is crtSimplesNacional, so an unset field means Simples Nacional, written "1", not the
// normal regime.
enum TdfCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
// The code is the reverse of the ordinal: itSomaTotalNFe, ordinal 0, writes "1", and
// itNaoSomaTotalNFe writes "0".
enum TdfIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TdfECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TdfISSQNcSitTrib {
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
// Codes start at "1", so the default doInterna writes "1".
enum TdfDestinoOperacao { doInterna, doInterestadual, doExterior };
enum TdfConsumidorFinal { cfNao, cfConsumidorFinal };
// Codes are ordinals up to pcPresencialForaEstabelecimento ("5"); pcOutros, ordinal 6, writes "9".
enum TdfPresencaComprador {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};
enum TdfFormaPagamento {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpSemPagamento,
    fpOutro
};
// Codes are the ordinal plus one, zero-padded, except bcOutros: ordinal 9, written "99".
enum TdfBandeiraCartao {
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcOutros
};
// RTISSNenhum is the last ordinal but the first row, written "0". Every other member writes its
// ordinal plus one, so the default RTISSMicroempresaMunicipal writes "1".
enum TdfRegTribISSQN {
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP,
    RTISSNenhum
};
// No member writes "3": inNaoContribuinte, ordinal 2, writes "9".
enum TdfindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TdfTipoViaTransp {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvHandcarry
};
enum TdfTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TdfindISS {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum TdfindIncentivo { iiSim, iiNao };
// No member writes "4": taFisco, ordinal 3, writes "5", and taOutros, ordinal 5, writes "9".
enum TdfTipoAutor { taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros };
enum TdfIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
// Codes "1" to "4" in ordinal order; only a reader, StrToSituacaoDFe, is declared for it.
enum TSituacaoDFe { snAutorizado, snDenegado, snCancelado, snEncerrado };
// Two-digit codes "01" to "06"; its table is named TpModal and is read by StrToTpModal.
enum TcteModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
// tiNaoInformado is ordinal 0 and writes the empty text, so an unset field writes nothing.
enum TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TdfTipoNFe { tnEntrada, tnSaida };

// Option and field types without codes of their own.
enum TDetFormato { tdetInteger, tdetMascara };
enum TdfTipoCampo {
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe6,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr
};
enum TdfFormatoGravacao { fgXML, fgTXT };
enum TdfTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TdfPercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TPosRecibo { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout { prlPadrao, prlBarra };
enum TdfImprimeDescAcrescItem { idaiSempre, idaiNunca, idaiComValor };
enum TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
enum TdfindISSRet { iirSim, iirNao };
enum TForcarGeracaoTag { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };

// Types of the fiscal-printer (CF-e) units; the NF-e chain does not code them.
enum TdfRegTrib { RTSimplesNacional, RTRegimeNormal };
enum TdfindRatISSQN { irSim, irNao };
enum TdfindRegra { irArredondamento, irTruncamento };
enum TdfCodigoMP {
    mpDinheiro,
    mpCheque,
    mpCartaodeCredito,
    mpCartaodeDebito,
    mpCreditoLoja,
    mpValeAlimentacao,
    mpValeRefeicao,
    mpValePresente,
    mpValeCombustivel,
    mpOutros
};

// ICMS CST: written with its plain digits, read back from marked texts for the partition, repass and
// other-state groups; IdGrupo is the suffix of the field identifier of the item's ICMS group.
struct TItemCSTIcms {
    // Member this row describes; it is not the row's index, because row order differs from enum
    // order.
    TdfCSTIcms Valor;
    // Text written to XML. Several rows share one: "90" serves cst90, cstICMSOutraUF and
    // cstPart90.
    const char* Texto;
    // Distinct on every row, so a text read back names one member. It differs from Texto only for
    // cstICMSOutraUF ("91") and the four part/rep rows ("10part", "90part", "41rep", "60rep").
    const char* TextoLido;
    // Rows that use the same group share it: cst40, cst41 and cst50 all give "06", the part rows
    // give "10a" and the rep rows "10b". cstVazio, cst45, cstICMSOutraUF and cstICMSSN give the
    // empty text.
    const char* IdGrupo;
};

// CSOSN: the empty value writes "0" but reads only from the empty text; Grupo names the ICMSSN group.
struct TItemCSOSNIcms {
    TdfCSOSNIcms Valor;
    // Distinct on every row, including "0" for the empty value.
    const char* Texto;
    const char* TextoLido;
    // Several codes share a group: 102, 103, 300 and 400 all name "102", and 202 and 203 name
    // "202".
    const char* Grupo;
    // Pairs one to one with Grupo: "101" with "10c", "102" with "10d", "201" with "10e", "202"
    // with "10f", "500" with "10g", "900" with "10h", and empty with empty.
    const char* IdGrupo;
};

// Sigla is a two-letter state abbreviation and Codigo the number paired with it, e.g. "SP" with
// 35.
struct TItemUF {
    const char* Sigla;
    int Codigo;
};

namespace CodigosFiscais {

inline constexpr TItemEnum<TdfIndicadorPagamento> IndicadorPagamento[] = {
    {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""}};
// Codes equal ordinals, "0" to "5", so the default tiSemGeracao writes "0".
inline constexpr TItemEnum<TdfTipoImpressao> TipoImpressao[] = {{tiSemGeracao, "0"}, {tiRetrato, "1"},
                                                                {tiPaisagem, "2"},   {tiSimplificado, "3"},
                                                                {tiNFCe, "4"},       {tiMsgEletronica, "5"}};
inline constexpr TItemEnum<TdfTipoEmissao> TipoEmissao[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"},  {teDPEC, "4"},   {teFSDA, "5"},
    {teSVCAN, "6"},  {teSVCRS, "7"},        {teSVCSP, "8"}, {teOffLine, "9"}};
// Codes start at "1"; the default taProducao writes "1".
inline constexpr TItemEnum<TdfTipoAmbiente> TipoAmbiente[] = {{taProducao, "1"}, {taHomologacao, "2"}};
// Codes equal ordinals, "0" to "3".
inline constexpr TItemEnum<TdfProcessoEmissao> ProcessoEmissao[] = {{peAplicativoContribuinte, "0"},
                                                                    {peAvulsaFisco, "1"},
                                                                    {peAvulsaContribuinte, "2"},
                                                                    {peContribuinteAplicativoFisco, "3"}};
// Codes equal ordinals, "0" to "8".
inline constexpr TItemEnum<TdfOrigemMercadoria> OrigemMercadoria[] = {
    {oeNacional, "0"},
    {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"},
    {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"}};
// cstVazio is the first row although its ordinal is 17. The rows that reuse another code's written
// text come after cst90, with cstICMSOutraUF and cstICMSSN before the part/rep rows.
inline constexpr TItemCSTIcms CSTIcms[] = {{cstVazio, "", "", ""},
                                           {cst00, "00", "00", "02"},
                                           {cst10, "10", "10", "03"},
                                           {cst20, "20", "20", "04"},
                                           {cst30, "30", "30", "05"},
                                           {cst40, "40", "40", "06"},
                                           {cst41, "41", "41", "06"},
                                           {cst45, "45", "45", ""},
                                           {cst50, "50", "50", "06"},
                                           {cst51, "51", "51", "07"},
                                           {cst60, "60", "60", "08"},
                                           {cst70, "70", "70", "09"},
                                           {cst80, "80", "80", "10"},
                                           {cst81, "81", "81", "11"},
                                           {cst90, "90", "90", "12"},
                                           {cstICMSOutraUF, "90", "91", ""},
                                           {cstICMSSN, "SN", "SN", ""},
                                           {cstPart10, "10", "10part", "10a"},
                                           {cstPart90, "90", "90part", "10a"},
                                           {cstRep41, "41", "41rep", "10b"},
                                           {cstRep60, "60", "60rep", "10b"}};
// Codes do not follow ordinals: csosnVazio, ordinal 0, writes "0", and csosn101, ordinal 1, writes
// "101".
inline constexpr TItemCSOSNIcms CSOSNIcms[] = {
    {csosnVazio, "0", "", "", ""},          {csosn101, "101", "101", "101", "10c"},
    {csosn102, "102", "102", "102", "10d"}, {csosn103, "103", "103", "102", "10d"},
    {csosn201, "201", "201", "201", "10e"}, {csosn202, "202", "202", "202", "10f"},
    {csosn203, "203", "203", "202", "10f"}, {csosn300, "300", "300", "102", "10d"},
    {csosn400, "400", "400", "102", "10d"}, {csosn500, "500", "500", "500", "10g"},
    {csosn900, "900", "900", "900", "10h"}};
inline constexpr TItemEnum<TdfDeterminacaoBaseIcms> DeterminacaoBaseIcms[] = {{dbiMargemValorAgregado, "0"},
                                                                              {dbiPauta, "1"},
                                                                              {dbiPrecoTabelado, "2"},
                                                                              {dbiValorOperacao, "3"},
                                                                              {dbiNenhum, ""}};
// Codes equal ordinals, "0" to "6", so the default dbisPrecoTabelado writes "0".
inline constexpr TItemEnum<TdfDeterminacaoBaseIcmsST> DeterminacaoBaseIcmsST[] = {
    {dbisPrecoTabelado, "0"},  {dbisListaNegativa, "1"},       {dbisListaPositiva, "2"},
    {dbisListaNeutra, "3"},    {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"},
    {dbisValordaOperacao, "6"}};
// Ordinals are contiguous but codes are not: mdiOlimpiadaRio2016, ordinal 12, writes "16", and
// mdiSolicitadoFisco, ordinal 13, writes "90". A code therefore cannot be computed from an
// ordinal.
inline constexpr TItemEnum<TdfMotivoDesoneracaoICMS> MotivoDesoneracaoICMS[] = {
    {mdiTaxi, "1"},
    {mdiDeficienteFisico, "2"},
    {mdiProdutorAgropecuario, "3"},
    {mdiFrotistaLocadora, "4"},
    {mdiDiplomaticoConsular, "5"},
    {mdiAmazoniaLivreComercio, "6"},
    {mdiSuframa, "7"},
    {mdiVendaOrgaosPublicos, "8"},
    {mdiOutros, "9"},
    {mdiDeficienteCondutor, "10"},
    {mdiDeficienteNaoCondutor, "11"},
    {mdiOrgaoFomento, "12"},
    {mdiOlimpiadaRio2016, "16"},
    {mdiSolicitadoFisco, "90"}};
// Rows follow enum order, not code order, so "99" is the fourth row and "01" the fifth.
inline constexpr TItemEnum<TdfCstIpi> CstIpi[] = {
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"}, {ipi03, "03"},
    {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}};
inline constexpr TItemEnum<TdfCstPis> CstPis[] = {
    {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"}, {pis07, "07"},
    {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"}, {pis53, "53"},
    {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"}, {pis61, "61"}, {pis62, "62"}, {pis63, "63"},
    {pis64, "64"}, {pis65, "65"}, {pis66, "66"}, {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"},
    {pis73, "73"}, {pis74, "74"}, {pis75, "75"}, {pis98, "98"}, {pis99, "99"}};
inline constexpr TItemEnum<TdfCstCofins> CstCofins[] = {
    {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"}, {cof07, "07"},
    {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"}, {cof53, "53"},
    {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"}, {cof61, "61"}, {cof62, "62"}, {cof63, "63"},
    {cof64, "64"}, {cof65, "65"}, {cof66, "66"}, {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"},
    {cof73, "73"}, {cof74, "74"}, {cof75, "75"}, {cof98, "98"}, {cof99, "99"}};
// Each row adds a display text after the code. Codes equal ordinals up to "3"; ipOutros, ordinal
// 4, writes "9".
inline constexpr TItemEnumDescricao<TdfIndicadorProcesso> IndicadorProcesso[] = {
    {ipSEFAZ, "0", "SEFAZ"},
    {ipJusticaFederal, "1", "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "2", "JUSTIÇA ESTADUAL"},
    {ipSecexRFB, "3", "SECEX / RFB"},
    {ipOutros, "9", "OUTROS"}};
// The empty text reads as the normal regime, which is written "3".
inline constexpr TItemEnum<TdfCRT> CRT[] = {{crtRegimeNormal, ""},
                                            {crtSimplesNacional, "1"},
                                            {crtSimplesExcessoReceita, "2"},
                                            {crtRegimeNormal, "3"}};
inline constexpr TItemEnum<TdfIndicadorTotal> IndicadorTotal[] = {{itNaoSomaTotalNFe, "0"},
                                                                  {itSomaTotalNFe, "1"}};
inline constexpr TItemEnum<TdfECFModRef> ECFModRef[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}};
// Single-letter codes; ISSQNcSitTribVazio is ordinal 0 and writes the empty text.
inline constexpr TItemEnum<TdfISSQNcSitTrib> ISSQNcSitTrib[] = {{ISSQNcSitTribVazio, ""},
                                                                {ISSQNcSitTribNORMAL, "N"},
                                                                {ISSQNcSitTribRETIDA, "R"},
                                                                {ISSQNcSitTribSUBSTITUTA, "S"},
                                                                {ISSQNcSitTribISENTA, "I"}};
// Codes start at "1": doInterestadual, ordinal 1, writes "2".
inline constexpr TItemEnum<TdfDestinoOperacao> DestinoOperacao[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}};
inline constexpr TItemEnum<TdfConsumidorFinal> ConsumidorFinal[] = {{cfNao, "0"}, {cfConsumidorFinal, "1"}};
inline constexpr TItemEnum<TdfPresencaComprador> PresencaComprador[] = {
    {pcNao, "0"},
    {pcPresencial, "1"},
    {pcInternet, "2"},
    {pcTeleatendimento, "3"},
    {pcEntregaDomicilio, "4"},
    {pcPresencialForaEstabelecimento, "5"},
    {pcOutros, "9"}};
// Each row adds a display text. Codes skip 06 to 09 and jump to 90 and 99: fpValeAlimentacao,
// ordinal 5, writes "10"; fpSemPagamento, ordinal 11, writes "90"; fpOutro, ordinal 12, writes
// "99".
inline constexpr TItemEnumDescricao<TdfFormaPagamento> FormaPagamento[] = {
    {fpDinheiro, "01", "Dinheiro"},
    {fpCheque, "02", "Cheque"},
    {fpCartaoCredito, "03", "Cartão de Crédito"},
    {fpCartaoDebito, "04", "Cartão de Débito"},
    {fpCreditoLoja, "05", "Crédito Loja"},
    {fpValeAlimentacao, "10", "Vale Alimentação"},
    {fpValeRefeicao, "11", "Vale Refeição"},
    {fpValePresente, "12", "Vale Presente"},
    {fpValeCombustivel, "13", "Vale Combustível"},
    {fpDuplicataMercantil, "14", "Duplicata Mercantil"},
    {fpBoletoBancario, "15", "Boleto Bancário"},
    {fpSemPagamento, "90", "Sem Pagamento"},
    {fpOutro, "99", "Outro"}};
// Each row adds a display text after the zero-padded code.
inline constexpr TItemEnumDescricao<TdfBandeiraCartao> BandeiraCartao[] = {
    {bcVisa, "01", "Visa"},
    {bcMasterCard, "02", "MasterCard"},
    {bcAmericanExpress, "03", "AmericanExpress"},
    {bcSorocred, "04", "Sorocred"},
    {bcDinersClub, "05", "Diners Club"},
    {bcElo, "06", "Elo"},
    {bcHipercard, "07", "Hipercard"},
    {bcAura, "08", "Aura"},
    {bcCabal, "09", "Cabal"},
    {bcOutros, "99", "Outros"}};
inline constexpr TItemEnum<TdfRegTribISSQN> RegTribISSQN[] = {
    {RTISSNenhum, "0"},      {RTISSMicroempresaMunicipal, "1"},
    {RTISSEstimativa, "2"},  {RTISSSociedadeProfissionais, "3"},
    {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
    {RTISSMEEPP, "6"}};
// Only three rows; a text other than "1", "2" or "9" has no row here.
inline constexpr TItemEnum<TdfindIEDest> indIEDest[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}};
// Codes are the ordinal plus one and become two digits from tvEntradaSaidaFicta ("10") onward.
inline constexpr TItemEnum<TdfTipoViaTransp> TipoViaTransp[] = {
    {tvMaritima, "1"},      {tvFluvial, "2"},
    {tvLacustre, "3"},      {tvAerea, "4"},
    {tvPostal, "5"},        {tvFerroviaria, "6"},
    {tvRodoviaria, "7"},    {tvConduto, "8"},
    {tvMeiosProprios, "9"}, {tvEntradaSaidaFicta, "10"},
    {tvCourier, "11"},      {tvHandcarry, "12"}};
inline constexpr TItemEnum<TdfTipoIntermedio> TipoIntermedio[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}};
// Codes are the ordinal plus one, "1" to "7".
inline constexpr TItemEnum<TdfindISS> indISS[] = {
    {iiExigivel, "1"},           {iiNaoIncidencia, "2"}, {iiIsencao, "3"},
    {iiExportacao, "4"},         {iiImunidade, "5"},     {iiExigSuspDecisaoJudicial, "6"},
    {iiExigSuspProcessoAdm, "7"}};
// iiSim writes "1" and iiNao "2"; no member writes "0".
inline constexpr TItemEnum<TdfindIncentivo> indIncentivo[] = {{iiSim, "1"}, {iiNao, "2"}};
inline constexpr TItemEnum<TdfTipoAutor> TipoAutor[] = {
    {taEmpresaEmitente, "1"}, {taEmpresaDestinataria, "2"}, {taEmpresa, "3"}, {taFisco, "5"}, {taRFB, "6"},
    {taOutros, "9"}};
inline constexpr TItemEnum<TdfIndOperacao> IndOperacao[] = {
    {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}};
inline constexpr TItemEnum<TSituacaoDFe> SituacaoDFe[] = {
    {snAutorizado, "1"}, {snDenegado, "2"}, {snCancelado, "3"}, {snEncerrado, "4"}};
inline constexpr TItemEnum<TcteModal> TpModal[] = {{mdRodoviario, "01"}, {mdAereo, "02"},
                                                   {mdAquaviario, "03"}, {mdFerroviario, "04"},
                                                   {mdDutoviario, "05"}, {mdMultimodal, "06"}};
inline constexpr TItemEnum<TtpIntegra> tpIntegra[] = {
    {tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"}};
// tnEntrada writes "0" and tnSaida "1", matching their ordinals.
inline constexpr TItemEnum<TdfTipoNFe> tpNF[] = {{tnEntrada, "0"}, {tnSaida, "1"}};

// The 27 states, searched in this order with letter case.
inline constexpr TItemUF UF[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23},
                                 {"DF", 53}, {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50},
                                 {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
                                 {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42},
                                 {"SP", 35}, {"SE", 28}, {"TO", 17}};

} // namespace CodigosFiscais

// Declared in ToStr/StrTo pairs for the enums with tables above; each StrTo form also takes a bool
// by reference beside the text.
QString IndicadorPagamentoToStr(TdfIndicadorPagamento v);
TdfIndicadorPagamento StrToIndicadorPagamento(bool& ok, const QString& s);
QString TipoImpressaoToStr(TdfTipoImpressao v);
TdfTipoImpressao StrToTipoImpressao(bool& ok, const QString& s);
QString TipoEmissaoToStr(TdfTipoEmissao v);
TdfTipoEmissao StrToTipoEmissao(bool& ok, const QString& s);
QString TipoAmbienteToStr(TdfTipoAmbiente v);
TdfTipoAmbiente StrToTipoAmbiente(bool& ok, const QString& s);
QString ProcessoEmissaoToStr(TdfProcessoEmissao v);
TdfProcessoEmissao StrToProcessoEmissao(bool& ok, const QString& s);
QString OrigemMercadoriaToStr(TdfOrigemMercadoria v);
TdfOrigemMercadoria StrToOrigemMercadoria(bool& ok, const QString& s);
QString CSTICMSToStr(TdfCSTIcms v);
TdfCSTIcms StrToCSTICMS(bool& ok, const QString& s);
QString CSOSNIcmsToStr(TdfCSOSNIcms v);
TdfCSOSNIcms StrToCSOSNIcms(bool& ok, const QString& s);
QString DeterminacaoBaseIcmsToStr(TdfDeterminacaoBaseIcms v);
TdfDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, const QString& s);
QString DeterminacaoBaseIcmsSTToStr(TdfDeterminacaoBaseIcmsST v);
TdfDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, const QString& s);
QString MotivoDesoneracaoICMSToStr(TdfMotivoDesoneracaoICMS v);
TdfMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, const QString& s);
QString CSTIPIToStr(TdfCstIpi v);
TdfCstIpi StrToCSTIPI(bool& ok, const QString& s);
QString CSTPISToStr(TdfCstPis v);
TdfCstPis StrToCSTPIS(bool& ok, const QString& s);
QString CSTCOFINSToStr(TdfCstCofins v);
TdfCstCofins StrToCSTCOFINS(bool& ok, const QString& s);
QString IndicadorProcessoToStr(TdfIndicadorProcesso v);
TdfIndicadorProcesso StrToIndicadorProcesso(bool& ok, const QString& s);
// IndicadorProcesso, FormaPagamento and BandeiraCartao also declare a conversion to the display
// text in the third column of their tables.
QString IndicadorProcessoToDescrStr(TdfIndicadorProcesso v);
QString CRTToStr(TdfCRT v);
TdfCRT StrToCRT(bool& ok, const QString& s);
QString IndicadorTotalToStr(TdfIndicadorTotal v);
TdfIndicadorTotal StrToIndicadorTotal(bool& ok, const QString& s);
QString ECFModRefToStr(TdfECFModRef v);
TdfECFModRef StrToECFModRef(bool& ok, const QString& s);
QString ISSQNcSitTribToStr(TdfISSQNcSitTrib v);
TdfISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const QString& s);
QString DestinoOperacaoToStr(TdfDestinoOperacao v);
TdfDestinoOperacao StrToDestinoOperacao(bool& ok, const QString& s);
QString ConsumidorFinalToStr(TdfConsumidorFinal v);
TdfConsumidorFinal StrToConsumidorFinal(bool& ok, const QString& s);
QString PresencaCompradorToStr(TdfPresencaComprador v);
TdfPresencaComprador StrToPresencaComprador(bool& ok, const QString& s);
QString FormaPagamentoToStr(TdfFormaPagamento v);
TdfFormaPagamento StrToFormaPagamento(bool& ok, const QString& s);
QString FormaPagamentoToDescricao(TdfFormaPagamento v);
QString BandeiraCartaoToStr(TdfBandeiraCartao v);
TdfBandeiraCartao StrToBandeiraCartao(bool& ok, const QString& s);
QString BandeiraCartaoToDescStr(TdfBandeiraCartao v);
QString RegTribISSQNToStr(TdfRegTribISSQN v);
TdfRegTribISSQN StrToRegTribISSQN(bool& ok, const QString& s);
QString indIEDestToStr(TdfindIEDest v);
TdfindIEDest StrToindIEDest(bool& ok, const QString& s);
QString TipoViaTranspToStr(TdfTipoViaTransp v);
TdfTipoViaTransp StrToTipoViaTransp(bool& ok, const QString& s);
QString TipoIntermedioToStr(TdfTipoIntermedio v);
TdfTipoIntermedio StrToTipoIntermedio(bool& ok, const QString& s);
QString indISSToStr(TdfindISS v);
TdfindISS StrToindISS(bool& ok, const QString& s);
QString indIncentivoToStr(TdfindIncentivo v);
TdfindIncentivo StrToindIncentivo(bool& ok, const QString& s);
QString TipoAutorToStr(TdfTipoAutor v);
TdfTipoAutor StrToTipoAutor(bool& ok, const QString& s);
QString IndOperacaoToStr(TdfIndOperacao v);
TdfIndOperacao StrToIndOperacao(bool& ok, const QString& s);
// SituacaoDFe and TpModal have only a reader declared here, no writer.
TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s);
TcteModal StrToTpModal(bool& ok, const QString& s);
QString tpIntegraToStr(TtpIntegra v);
TtpIntegra StrTotpIntegra(bool& ok, const QString& s);
QString tpNFToStr(TdfTipoNFe v);
TdfTipoNFe StrTotpNF(bool& ok, const QString& s);

// The field identifier suffix and the group number of an item's ICMS group (empty where there is none).
QString CSTICMSToIdGrupo(TdfCSTIcms v);
QString CSOSNIcmsToGrupo(TdfCSOSNIcms v);
QString CSOSNIcmsToIdGrupo(TdfCSOSNIcms v);
// The same three under the names the XML writer uses.
inline QString IdGrupoCST(TdfCSTIcms v) {
    return CSTICMSToIdGrupo(v);
}
inline QString SufixoGrupoCSOSN(TdfCSOSNIcms v) {
    return CSOSNIcmsToGrupo(v);
}
inline QString IdGrupoCSOSN(TdfCSOSNIcms v) {
    return CSOSNIcmsToIdGrupo(v);
}

// State abbreviation to code (-1 when absent) and back (empty when absent).
int UFToCodigoUF(const QString& uf);
QString CodigoUFToUF(int codigo);
