/*
 * Lists the event types of all the fiscal document families in one enumeration, each with its code
 * and short name. Each family can register a reader that turns its own code texts into that
 * enumeration. Because one code can stand for different types, StrToTpEventoDFe picks the reader
 * by family name instead of searching the shared TpEvento table. The list of readers lives in
 * EventosDFe.cpp: it starts with the NF-e reader and grows only through RegistrarConversorEvento.
 * TSchemaDFe and its SchemaDFe table name the res and proc schemas of distributed documents, which
 * StrToSchemaDFe reads from file names.
 */
#pragma once

// Event types of the electronic fiscal documents, the registry through which each document family reads its
// event codes, and the schemas of distributed documents.

#include "nfe/document/ConversaoEnum.h"

#include <QString>

// TpEvento has one row per value, in this order, and EventosDFe.cpp checks that at compile time.
// Values of every family share this one numbering, so a value's integer is not its code.
enum TdfTpEvento {
    teNaoMapeado,
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,
    teMDFeAutorizado,
    tePrestDesacordo,
    teGTV,
    teMDFeAutorizado2,
    teNaoEmbarque,
    teMDFeCancelado2,
    teMDFeAutorizadoComCTe,
    teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe,
    teAverbacaoExportacao,
    teAutCteComplementar,
    teCancCteComplementar,
    teCTeSubstituicao,
    teCTeAnulacao,
    teLiberacaoEPEC,
    teLiberacaoPrazoCanc,
    teAutorizadoRedespacho,
    teautorizadoRedespIntermed,
    teAutorizadoSubcontratacao,
    teautorizadoServMultimodal,
    teCancSubst,
    teAlteracaoPoltrona,
    teComprEntrega,
    teCancComprEntrega,
    teInclusaoDFe,
    teAutorizadoSubstituicao,
    teAutorizadoAjuste,
    teLiberacaoPrazoCancelado,
    tePagamentoOperacao,
    teExcessoBagagem
};

// Holds res and proc schemas for each family plus a single schresEvento. SchemaDFe below uses the
// identifiers as text, which is why StrToSchemaDFe prefixes "sch" to a bare file name.
enum TSchemaDFe {
    schresNFe,
    schresEvento,
    schprocNFe,
    schprocEventoNFe,
    schresCTe,
    schprocCTe,
    schprocCTeOS,
    schprocEventoCTe,
    schresMDFe,
    schprocMDFe,
    schprocEventoMDFe,
    schresBPe,
    schprocBPe,
    schprocEventoBPe
};

// Event code and short name; several types share a code, and the later types have no name.
struct TItemTpEvento {
    TdfTpEvento Valor;
    // The six-digit event code. teNaoMapeado uses "-99999" and teCTeAutorizado uses "000000".
    const char* Texto;
    // The seven rows from teComprEntrega to tePagamentoOperacao leave this empty.
    const char* Nome;
};

namespace CodigosFiscais {

// "110112" is both teEncerramento and teCancSubst. "110115", "110116", "240140", "240150" and
// "240170" also appear twice each, so a code alone does not settle the type. TpEventoNFe in
// EnumsNFe.h holds "110112" only for teCancSubst.
inline constexpr TItemTpEvento TpEvento[] = {
    {teNaoMapeado, "-99999", "NaoMapeado"},
    {teCCe, "110110", "CCe"},
    {teCancelamento, "110111", "Cancelamento"},
    {teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
    {teManifDestCiencia, "210210", "ManifDestCiencia"},
    {teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
    {teEncerramento, "110112", "Encerramento"},
    {teEPEC, "110113", "EPEC"},
    {teInclusaoCondutor, "110114", "InclusaoCondutor"},
    {teMultiModal, "110160", "MultiModal"},
    {teRegistroPassagem, "310620", "RegistroPassagem"},
    {teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
    {teEPECNFe, "110140", "EPECNFe"},
    {teRegistroCTe, "610600", "RegistroCTe"},
    {teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
    {teCTeCancelado, "610601", "CTeCancelado"},
    {teMDFeCancelado, "610611", "MDFeCancelado"},
    {teVistoriaSuframa, "990900", "VistoriaSuframa"},
    {tePedProrrog1, "111500", "PedProrrog1"},
    {tePedProrrog2, "111501", "PedProrrog2"},
    {teCanPedProrrog1, "111502", "CanPedProrrog1"},
    {teCanPedProrrog2, "111503", "CanPedProrrog2"},
    {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
    {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
    {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
    {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
    {teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
    {teConfInternalizacao, "990910", "ConfInternalizacao"},
    {teCTeAutorizado, "000000", "CTeAutorizado"},
    {teMDFeAutorizado, "610610", "MDFeAutorizado"},
    {tePrestDesacordo, "610110", "PrestDesacordo"},
    {teGTV, "110170", "GTV"},
    {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
    {teNaoEmbarque, "110115", "NaoEmbarque"},
    {teMDFeCancelado2, "310611", "MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
    {teAutCteComplementar, "240130", "AutCteComplementar"},
    {teCancCteComplementar, "240131", "CancCteComplementar"},
    {teCTeSubstituicao, "240140", "CTeSubstituicao"},
    {teCTeAnulacao, "240150", "CTeAnulacao"},
    {teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
    {teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
    {teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
    {teCancSubst, "110112", "CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
    {teComprEntrega, "110180", ""},
    {teCancComprEntrega, "110181", ""},
    {teInclusaoDFe, "110115", ""},
    {teAutorizadoSubstituicao, "240140", ""},
    {teAutorizadoAjuste, "240150", ""},
    {teLiberacaoPrazoCancelado, "240170", ""},
    {tePagamentoOperacao, "110116", ""},
    {teExcessoBagagem, "110117", "ExcessoBagagem"}};

// Looked up by identifier name.
inline constexpr TItemEnum<TSchemaDFe> SchemaDFe[] = {{schresNFe, "schresNFe"},
                                                      {schresEvento, "schresEvento"},
                                                      {schprocNFe, "schprocNFe"},
                                                      {schprocEventoNFe, "schprocEventoNFe"},
                                                      {schresCTe, "schresCTe"},
                                                      {schprocCTe, "schprocCTe"},
                                                      {schprocCTeOS, "schprocCTeOS"},
                                                      {schprocEventoCTe, "schprocEventoCTe"},
                                                      {schresMDFe, "schresMDFe"},
                                                      {schprocMDFe, "schprocMDFe"},
                                                      {schprocEventoMDFe, "schprocEventoMDFe"},
                                                      {schresBPe, "schresBPe"},
                                                      {schprocBPe, "schprocBPe"},
                                                      {schprocEventoBPe, "schprocEventoBPe"}};

} // namespace CodigosFiscais

// Both read the shared TpEvento table, one through its Texto column and the other through Nome,
// whichever family the value belongs to.
QString TpEventoToStr(TdfTpEvento v);
QString TpEventoToNome(TdfTpEvento v);

// A document family's reader of event codes.
using TStrToTpEvento = TdfTpEvento (*)(bool& ok, const QString& s);

// A registry entry. NomeDFe is stored upper-cased, both in the seed entry "NFE" and by
// RegistrarConversorEvento, so lookups compare upper case with upper case.
struct TStrToTpEventoDFe {
    TStrToTpEvento StrToTpEventoMethod;
    QString NomeDFe;
};

// Adds a family's converter under its upper-cased name; the first registration of a name stays. The NF-e
// family is always registered under "NFe".
void RegistrarConversorEvento(TStrToTpEvento conversor, const QString& nomeDFe);
// The event type of a code in that family; teNaoMapeado with ok false when nobody registered the family.
TdfTpEvento StrToTpEventoDFe(bool& ok, const QString& s, const QString& nomeDFe);

// The schema a file name names ("resNFe_v1.01.xsd" or "schresNFe"); raises EVeloraErro for an unknown name.
TSchemaDFe StrToSchemaDFe(const QString& s);
