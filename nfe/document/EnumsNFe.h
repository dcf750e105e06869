/*
 * Pairs each NF-e enumeration with a constexpr table in CodigosFiscais that gives every value its
 * code text and, for some, a printed description, a version number or a schema. It also declares
 * the free functions that convert between values and those texts. The row types TItemEnum and
 * TItemEnumDescricao come from ConversaoEnum.h, and TdfTpEvento comes from EventosDFe.h. That
 * header's registry holds StrToTpEventoNFe as the NF-e family's reader of event codes. The tables
 * are compile-time constants and hold no state.
 */
#pragma once

// The enumerations of the NF-e proper: model, layout version, purpose, freight, vehicle and weapon groups,
// the web services and their schemas, and the NF-e family's event codes.

#include "nfe/document/ConversaoEnum.h"
#include "nfe/document/EventosDFe.h"

#include <QString>

// In the FinalidadeNFe table the codes "1" to "4" follow this declaration order, from fnNormal to
// fnDevolucao.
enum TdfFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
// Each value has a row in LayOut, listed in the same order, that gives the web service's name and
// the TSchemaNFe of its request; LayNfeRecepcao and LayNfeAutorizacao both send schNfe.
enum TLayOut {
    LayNfeRecepcao,
    LayNfeRetRecepcao,
    LayNfeCancelamento,
    LayNfeInutilizacao,
    LayNfeConsulta,
    LayNfeStatusServico,
    LayNfeCadastro,
    LayNFeCCe,
    LayNFeEvento,
    LayNFeEventoAN,
    LayNFeConsNFeDest,
    LayNFeDownloadNFe,
    LayNfeAutorizacao,
    LayNfeRetAutorizacao,
    LayAdministrarCSCNFCe,
    LayDistDFeInt,
    // LayNFCeEPEC has a service of its own, "EventoEPEC" with scheventoEPEC, apart from the three
    // event layouts that share one name.
    LayNFCeEPEC
};
// SchemaNFe repeats these values in declaration order with the identifier as text, and schErro is
// the zero value. Every schema from schCancSubst on carries an event prefix in that table, and so
// do schcancNFe, schEnvCCe and schEnvEPEC; the others carry none.
enum TSchemaNFe {
    schErro,
    schNfe,
    schcancNFe,
    schInutNFe,
    schEnvCCe,
    schEnvEventoCancNFe,
    schEnvConfRecebto,
    // schEnvEPEC carries the prefix "e110140", which is the code TpEventoNFe gives teEPECNFe.
    schEnvEPEC,
    schconsReciNFe,
    schconsSitNFe,
    schconsStatServ,
    schconsCad,
    schenvEvento,
    schconsNFeDest,
    schdownloadNFe,
    schretEnviNFe,
    schadmCscNFCe,
    schdistDFeInt,
    scheventoEPEC,
    schCancSubst,
    // The four prorrogation schemas carry "e111500" to "e111503" in this order, the same codes as
    // tePedProrrog1 to teCanPedProrrog2.
    schPedProrrog1,
    schPedProrrog2,
    schCanPedProrrog1,
    schCanPedProrrog2,
    // Likewise the four recipient-manifestation schemas carry "e210200", "e210210", "e210220" and
    // "e210240", matching the four teManifDest codes.
    schManifDestConfirmacao,
    schManifDestCiencia,
    schManifDestDesconhecimento,
    schManifDestOperNaoRealizada
};
// What the NF-e engine is doing.
enum TStatusVzNFe {
    stIdle,
    stNFeStatusServico,
    stNFeRecepcao,
    stNFeRetRecepcao,
    stNFeConsulta,
    stNFeCancelamento,
    stNFeInutilizacao,
    stNFeRecibo,
    stNFeCadastro,
    stNFeEmail,
    stNFeCCe,
    stNFeEvento,
    stConsNFeDest,
    stDownloadNFe,
    stAdmCSCNFCe,
    stDistDFeInt,
    stEnvioWebService
};
// moNFe is "55" and moNFCe "65" in ModeloDF.
enum TdfModeloDF { moNFe, moNFCe };
// Each version has both a text and a number in VersaoDF: ve310 is "3.10" and 3.1, and ve400 is
// "4.00" and 4.0. Under DblToVersaoDF's rule, 3.5 falls to ve310.
enum TdfVersaoDF { ve200, ve300, ve310, ve400 };
// VersaoQrCode writes its versions as single digits, "0", "1" and "2", unlike the two-decimal
// texts of the DF versions.
enum TdfVersaoQrCode { veqr000, veqr100, veqr200 };
// The codes do not follow declaration order: toOutros is declared last but its code is "0", so the
// enum's integer value is not the code.
enum TdfTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TdfCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
// TipoArma codes start at "0": taUsoPermitido is "0" and taUsoRestrito "1".
enum TdfTipoArma { taUsoPermitido, taUsoRestrito };
// ieNenhum maps to an empty text in IndEscala, so a missing indicator has a value of its own
// beside "S" and "N".
enum TdfIndEscala { ieRelevante, ieNaoRelevante, ieNenhum };
// Codes run "0" to "4" and then jump. mfSemFrete, the sixth value with integer 5, has the code
// "9".
enum TdfModalidadeFrete {
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};
// A printout option.
enum TdfInformacoesDePagamento { eipNunca, eipAdicionais, eipQuadro };

// Service name in the service table and the schema of the service's request.
struct TItemLayOut {
    TLayOut Valor;
    const char* Texto;
    TSchemaNFe Schema;
};

// Identifier name and, for the event schemas, the prefix of the event's schema file.
struct TItemSchemaNFe {
    TSchemaNFe Valor;
    const char* Texto;
    // Empty for the schemas that are not events. Otherwise it is "e" followed by the six-digit
    // event code, so schEnvCCe's "e110110" matches teCCe's "110110" in TpEventoNFe, and
    // schcancNFe's "e110111" matches teCancelamento.
    const char* SchemaEvento;
};

// Holds the same version as text and as a number; in {ve310, "3.10", 3.1} the text keeps the
// trailing zero that the double cannot.
template <typename E> struct TItemVersao {
    E Valor;
    const char* Texto;
    double Numero;
};

// The DANFE prints the freight mode with the words of the document's layout.
struct TItemModalidadeFrete {
    TdfModalidadeFrete Valor;
    const char* Texto;
    // The two description columns differ only for codes 0 and 1, for example "0 - EMITENTE"
    // against "0 - REMETENTE". From code 2 on they hold the same words.
    const char* DescricaoAte310;
    const char* Descricao400;
};

// A plain int code and its printed text, used by the vehicle tables, whose codes are not tied to
// an enumeration.
struct TItemCodigoDescricao {
    int Valor;
    const char* Texto;
};

namespace CodigosFiscais {

inline constexpr TItemEnum<TdfFinalidadeNFe> FinalidadeNFe[] = {
    {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}};
// Three layouts share "RecepcaoEvento": the name reads as the last of them.
inline constexpr TItemLayOut LayOut[] = {{LayNfeRecepcao, "NfeRecepcao", schNfe},
                                         {LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
                                         {LayNfeCancelamento, "NfeCancelamento", schcancNFe},
                                         {LayNfeInutilizacao, "NfeInutilizacao", schInutNFe},
                                         {LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe},
                                         {LayNfeStatusServico, "NfeStatusServico", schconsStatServ},
                                         {LayNfeCadastro, "NfeConsultaCadastro", schconsCad},
                                         {LayNFeCCe, "RecepcaoEvento", schenvEvento},
                                         {LayNFeEvento, "RecepcaoEvento", schenvEvento},
                                         {LayNFeEventoAN, "RecepcaoEvento", schenvEvento},
                                         {LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest},
                                         {LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe},
                                         {LayNfeAutorizacao, "NfeAutorizacao", schNfe},
                                         {LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
                                         {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
                                         {LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt},
                                         {LayNFCeEPEC, "EventoEPEC", scheventoEPEC}};
// Rows follow the TSchemaNFe order, and Texto is the identifier itself, so each row's text is the
// value's own name.
inline constexpr TItemSchemaNFe SchemaNFe[] = {
    {schErro, "schErro", ""},
    {schNfe, "schNfe", ""},
    {schcancNFe, "schcancNFe", "e110111"},
    {schInutNFe, "schInutNFe", ""},
    {schEnvCCe, "schEnvCCe", "e110110"},
    {schEnvEventoCancNFe, "schEnvEventoCancNFe", ""},
    {schEnvConfRecebto, "schEnvConfRecebto", ""},
    {schEnvEPEC, "schEnvEPEC", "e110140"},
    {schconsReciNFe, "schconsReciNFe", ""},
    {schconsSitNFe, "schconsSitNFe", ""},
    {schconsStatServ, "schconsStatServ", ""},
    {schconsCad, "schconsCad", ""},
    {schenvEvento, "schenvEvento", ""},
    {schconsNFeDest, "schconsNFeDest", ""},
    {schdownloadNFe, "schdownloadNFe", ""},
    {schretEnviNFe, "schretEnviNFe", ""},
    {schadmCscNFCe, "schadmCscNFCe", ""},
    {schdistDFeInt, "schdistDFeInt", ""},
    {scheventoEPEC, "scheventoEPEC", ""},
    {schCancSubst, "schCancSubst", "e110112"},
    {schPedProrrog1, "schPedProrrog1", "e111500"},
    {schPedProrrog2, "schPedProrrog2", "e111501"},
    {schCanPedProrrog1, "schCanPedProrrog1", "e111502"},
    {schCanPedProrrog2, "schCanPedProrrog2", "e111503"},
    {schManifDestConfirmacao, "schManifDestConfirmacao", "e210200"},
    {schManifDestCiencia, "schManifDestCiencia", "e210210"},
    {schManifDestDesconhecimento, "schManifDestDesconhecimento", "e210220"},
    {schManifDestOperNaoRealizada, "schManifDestOperNaoRealizada", "e210240"}};
inline constexpr TItemEnum<TdfModeloDF> ModeloDF[] = {{moNFe, "55"}, {moNFCe, "65"}};
inline constexpr TItemVersao<TdfVersaoDF> VersaoDF[] = {
    {ve200, "2.00", 2.0}, {ve300, "3.00", 3.0}, {ve310, "3.10", 3.1}, {ve400, "4.00", 4.0}};
inline constexpr TItemVersao<TdfVersaoQrCode> VersaoQrCode[] = {
    {veqr000, "0", 0.0}, {veqr100, "1", 1.0}, {veqr200, "2", 2.0}};
// Each description begins with the code and a hyphen, so toOutros prints "0-OUTROS" even though it
// is declared last.
inline constexpr TItemEnumDescricao<TdfTipoOperacao> TipoOperacao[] = {
    {toVendaConcessionaria, "1", "1-VENDA CONCESSIONÁRIA"},
    {toFaturamentoDireto, "2", "2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, "3", "3-VENDA DIRETA"},
    {toOutros, "0", "0-OUTROS"}};
inline constexpr TItemEnumDescricao<TdfCondicaoVeiculo> CondicaoVeiculo[] = {
    {cvAcabado, "1", "1-ACABADO"}, {cvInacabado, "2", "2-INACABADO"}, {cvSemiAcabado, "3", "3-SEMI-ACABADO"}};
inline constexpr TItemEnumDescricao<TdfTipoArma> TipoArma[] = {{taUsoPermitido, "0", "0-USO PERMITIDO"},
                                                               {taUsoRestrito, "1", "1-USO RESTRITO"}};
inline constexpr TItemEnum<TdfIndEscala> IndEscala[] = {
    {ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}};
inline constexpr TItemModalidadeFrete ModalidadeFrete[] = {
    {mfContaEmitente, "0", "0 - EMITENTE", "0 - REMETENTE"},
    {mfContaDestinatario, "1", "1 - DEST/REM", "1 - DESTINATARIO"},
    {mfContaTerceiros, "2", "2 - TERCEIROS", "2 - TERCEIROS"},
    {mfProprioRemetente, "3", "3 - PROP/REMT", "3 - PROP/REMT"},
    {mfProprioDestinatario, "4", "4 - PROP/DEST", "4 - PROP/DEST"},
    {mfSemFrete, "9", "9 - SEM FRETE", "9 - SEM FRETE"}};
// The NF-e family's event codes: 110112 reads as the substitution cancellation.
inline constexpr TItemEnum<TdfTpEvento> TpEventoNFe[] = {{teNaoMapeado, "-99999"},
                                                         {teCCe, "110110"},
                                                         {teCancelamento, "110111"},
                                                         {teCancSubst, "110112"},
                                                         {teEPECNFe, "110140"},
                                                         {tePedProrrog1, "111500"},
                                                         {tePedProrrog2, "111501"},
                                                         {teCanPedProrrog1, "111502"},
                                                         {teCanPedProrrog2, "111503"},
                                                         {teManifDestConfirmacao, "210200"},
                                                         {teManifDestCiencia, "210210"},
                                                         {teManifDestDesconhecimento, "210220"},
                                                         {teManifDestOperNaoRealizada, "210240"},
                                                         {teRegistroCTe, "610600"},
                                                         {teMDFeAutorizadoComCTe, "610614"},
                                                         {teAverbacaoExportacao, "790700"},
                                                         {teVistoriaSuframa, "990900"},
                                                         {teConfInternalizacao, "990910"}};

// Printed descriptions of the DANFE's vehicle group, by code.
inline constexpr TItemCodigoDescricao VeicRestricao[] = {{0, "0-NÃO HÁ"},
                                                         {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                                                         {2, "2-RESERVA DE DOMICÍLIO"},
                                                         {3, "3-RESERVA DE DOMÍNIO"},
                                                         {4, "4-PENHOR DE VEÍCULOS"},
                                                         {9, "9-OUTRAS"}};
// The codes are ints from 1 to 16, while each text pads the code to two digits, so code 7 prints
// "07-GRENÁ".
inline constexpr TItemCodigoDescricao VeicCorDENATRAN[] = {
    {1, "01-AMARELO"}, {2, "02-AZUL"},    {3, "03-BEGE"},      {4, "04-BRANCA"},
    {5, "05-CINZA"},   {6, "06-DOURADA"}, {7, "07-GRENÁ"},     {8, "08-LARANJA"},
    {9, "09-MARROM"},  {10, "10-PRATA"},  {11, "11-PRETA"},    {12, "12-ROSA"},
    {13, "13-ROXA"},   {14, "14-VERDE"},  {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};
// Codes 1 to 7, printed padded to two digits like the colour table.
inline constexpr TItemCodigoDescricao VeicEspecie[] = {
    {1, "01-PASSAGEIRO"}, {2, "02-CARGA"},    {3, "03-MISTO"},  {4, "04-CORRIDA"},
    {5, "05-TRAÇÃO"},     {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}};
// Codes run from 1 to 26 without gaps; a code outside that range has no row.
inline constexpr TItemCodigoDescricao VeicTipo[] = {{1, "01-BICICLETA"},
                                                    {2, "02-CICLOMOTOR"},
                                                    {3, "03-MOTONETA"},
                                                    {4, "04-MOTOCICLETA"},
                                                    {5, "05-TRICICLO"},
                                                    {6, "06-AUTOMÓVEL"},
                                                    {7, "07-MICROONIBUS"},
                                                    {8, "08-ONIBUS"},
                                                    {9, "09-BONDE"},
                                                    {10, "10-REBOQUE"},
                                                    {11, "11-SEMI-REBOQUE"},
                                                    {12, "12-CHARRETE"},
                                                    {13, "13-CAMIONETA"},
                                                    {14, "14-CAMINHÃO"},
                                                    {15, "15-CARROÇA"},
                                                    {16, "16-CARRO DE MÃO"},
                                                    {17, "17-CAMINHÃO TRATOR"},
                                                    {18, "18-TRATOR DE RODAS"},
                                                    {19, "19-TRATOR DE ESTEIRAS"},
                                                    {20, "20-TRATOR MISTO"},
                                                    {21, "21-QUADRICICLO"},
                                                    {22, "22-CHASSI/PLATAFORMA"},
                                                    {23, "23-CAMINHONETE"},
                                                    {24, "24-SIDE-CAR"},
                                                    {25, "25-UTILITÁRIO"},
                                                    {26, "26-MOTOR-CASA"}};
// Codes 1 to 18. Code 11 names no fuel and refers the reader to the observation field instead.
inline constexpr TItemCodigoDescricao VeicCombustivel[] = {{1, "01-ÁLCOOL"},
                                                           {2, "02-GASOLINA"},
                                                           {3, "03-DIESEL"},
                                                           {4, "04-GASOGÊNIO"},
                                                           {5, "05-GÁS METANO"},
                                                           {6, "06-ELETRICO/F INTERNA"},
                                                           {7, "07-ELETRICO/F EXTERNA"},
                                                           {8, "08-GASOLINA/GNC"},
                                                           {9, "09-ÁLCOOL/GNC"},
                                                           {10, "10-DIESEL / GNC"},
                                                           {11, "11-VIDE CAMPO OBSERVAÇÃO"},
                                                           {12, "12-ÁLCOOL/GNV"},
                                                           {13, "13-GASOLINA/GNV"},
                                                           {14, "14-DIESEL/GNV"},
                                                           {15, "15-GÁS NATURAL VEICULAR"},
                                                           {16, "16-ÁLCOOL/GASOLINA"},
                                                           {17, "17-GASOLINA/ÁLCOOL/GNV"},
                                                           {18, "18-GASOLINA/ELÉTRICO"}};

} // namespace CodigosFiscais

// The conversions below work over the tables above. Each XToStr takes a value, and each StrToX
// takes the text together with an ok flag passed by reference.
QString FinalidadeNFeToStr(TdfFinalidadeNFe v);
TdfFinalidadeNFe StrToFinalidadeNFe(bool& ok, const QString& s);
QString LayOutToServico(TLayOut v);
TLayOut ServicoToLayOut(bool& ok, const QString& s);
// Takes a layout and returns a TSchemaNFe, the pairing recorded in the third column of the LayOut
// table.
TSchemaNFe LayOutToSchema(TLayOut v);
QString SchemaNFeToStr(TSchemaNFe v);
// Takes a TSchemaNFe rather than an event type, matching the SchemaEvento column that only the
// TItemSchemaNFe rows hold.
QString TpEventoToSchemaStr(TSchemaNFe v);
QString ModeloDFToStr(TdfModeloDF v);
TdfModeloDF StrToModeloDF(bool& ok, const QString& s);
QString ModeloDFToPrefixo(TdfModeloDF v);
QString VersaoDFToStr(TdfVersaoDF v);
double VersaoDFToDbl(TdfVersaoDF v);
// Every number maps to a version, the greatest whose number does not exceed it; ok is always true.
TdfVersaoDF DblToVersaoDF(bool& ok, double d);
QString VersaoQrCodeToStr(TdfVersaoQrCode v);
double VersaoQrCodeToDbl(TdfVersaoQrCode v);
QString TipoOperacaoToStr(TdfTipoOperacao v);
TdfTipoOperacao StrToTipoOperacao(bool& ok, const QString& s);
QString CondicaoVeiculoToStr(TdfCondicaoVeiculo v);
TdfCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, const QString& s);
QString TipoArmaToStr(TdfTipoArma v);
TdfTipoArma StrToTipoArma(bool& ok, const QString& s);
QString IndEscalaToStr(TdfIndEscala v);
TdfIndEscala StrToIndEscala(bool& ok, const QString& s);
QString ModalidadeFreteToStr(TdfModalidadeFrete v);
TdfModalidadeFrete StrToModalidadeFrete(bool& ok, const QString& s);
// Takes the layout version beside the value, because TItemModalidadeFrete keeps one description
// for layouts up to 3.10 and another for 4.00.
QString ModalidadeFreteToDescStr(TdfModalidadeFrete v, TdfVersaoDF versao);
// The NF-e family's reader of event codes. It has the TStrToTpEvento signature and seeds the
// registry in EventosDFe.cpp under "NFE".
TdfTpEvento StrToTpEventoNFe(bool& ok, const QString& s);

// The vehicle and weapon describers follow. Restriction, species and type take an int code; colour
// and fuel take the code as text; condition, operation type and weapon type take their
// enumeration.
QString VeicRestricaoToDescStr(int codigo);
QString VeicCorDENATRANToDescStr(const QString& codigo);
QString VeicCondicaoToDescStr(TdfCondicaoVeiculo v);
QString VeicVINToDescStr(const QString& vin);
QString VeicEspecieToDescStr(int codigo);
QString VeicTipoToDescStr(int codigo);
QString VeicCombustivelToDescStr(const QString& codigo);
QString VeicTipoOperacaoToDescStr(TdfTipoOperacao v);
QString ArmaTipoToDescStr(TdfTipoArma v);
