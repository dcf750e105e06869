#pragma once

// Routines shared by the fiscal documents: state codes, the 44-digit access key, the date-time text and
// UTC offset written into the XML, code checks, and the cleaning of text written to and read from XML.
// Bad input gives false, 0 or the empty text; only TTimeZoneConf's setter raises.
// Digits only, zero filling and the document validator are platform/core's (Texto, Validador).

#include "nfe/document/EnumsFiscais.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// States. The codes 90 and 91 (national services) are valid and stand for DF.
QString CodigoParaUF(int codigo);
int UFParaCodigo(const QString& uf);
bool ValidarCodigoUF(int codigo);
// One of the 27 abbreviations or "EX", with letter case.
bool UFValida(const QString& uf);
inline bool ValidarSiglaUF(const QString& uf) {
    return UFValida(uf);
}

// Access key: six digits, the issuer's CNPJ (twelve digits or capital letters since July 2026 and two
// digits), then 26 digits; its check digit weighs each character as its code minus 48.
inline const QString PadraoChaveAcesso = QStringLiteral("[0-9]{6}[0-9A-Z]{12}[0-9]{26}");
// A key or an Id as documents carry it: the prefix before its first digit ("NFe", "ID") dropped, then
// digits and capital letters (small ones read as capitals); blanks and punctuation dropped. Every routine
// below reads the key through it, so the Id of infNFe is accepted as the key.
QString ChaveLimpa(const QString& texto);
bool CalcularDVChave(int& dv, const QString& chave43);
bool ValidarChaveAcesso(const QString& chave);
QString ExtrairModeloChave(const QString& chave);
int ExtrairCodigoUFChave(const QString& chave);
QString ExtrairCNPJChave(const QString& chave);
int ExtrairSerieChave(const QString& chave);
int ExtrairCodigoNumericoChave(const QString& chave);
int ExtrairTipoEmissaoChave(const QString& chave);
int ExtrairDVChave(const QString& chave);
inline int ExtrairDigitoChave(const QString& chave) {
    return ExtrairDVChave(chave);
}
// False when cNF equals the document number or one of the forbidden codes.
bool ValidarCodigoNumerico(int cNF, int nNF);

// "yyyy-mm-ddThh:nn:ss", no fraction and no offset.
QString DataHoraParaXML(const QDateTime& dataHora);
// The offset of a state at a moment, by the process-wide TTimeZoneConf ("-03:00"); a moment that carries
// its own offset or zone (a date-time read from a document) gives that offset.
QString ObterFusoHorarioUF(const QString& uf, const QDateTime& dataHora);
// The computer's current offset from UTC.
QString FusoHorarioSistema();
bool EstaEmHorarioVerao(const QString& uf, const QDateTime& dataHora);
// Start and end of the summer time that starts (ends) in the year; the zero date when there is none.
QDate InicioHorarioVerao(int ano);
QDate FimHorarioVerao(int ano);
QDate PrimeiroDomingoMes(int ano, int mes);
QDate TerceiroDomingoMes(int ano, int mes);
QDate TercaCarnaval(int ano);
QDate DomingoPascoa(int ano);

// Codes and registrations.
bool ValidarCodigoMunicipio(int codigo);
// 1 for a listed country code, 0 when its check digit is right, -1 otherwise.
int VerificarCodigoPais(int codigo);
inline int ValidarCodigoPais(int codigo) {
    return VerificarCodigoPais(codigo);
}
bool ServicoNaLista(int codigo);
inline bool CodigoListaServicosValido(int codigo) {
    return ServicoNaLista(codigo);
}
bool ModeloRefValido(int modelo, double versao);
inline bool ValidarModeloRefNF(int modelo, double versao) {
    return ModeloRefValido(modelo, versao);
}
// "AAMM": four digits, month 01 to 12.
bool AnoMesValido(const QString& anoMes);
inline bool ValidarAAMM(const QString& anoMes) {
    return AnoMesValido(anoMes);
}
// A CFOP's kind of operation by its first digit: inside the state (1xxx entries, 5xxx exits) or between
// states (2xxx, 6xxx); neither for any other.
bool CFOPInterno(int cfop);
bool CFOPInterestadual(int cfop);
// Whether an item of an interstate NF-e to a final consumer who is no ICMS contributor must carry the
// destination state's ICMS (ICMSUFDest) for the authority to take it (694). It need not from an issuer of
// the Simples Nacional, on an entry, for an exempt item (CST 40; an issuer outside the Simples Nacional
// states the CST), nor under the CFOP of a return, of a shipment that sells nothing, of a fixed asset's
// transfer (6.552), of the billing of a sale for future delivery (6.922) or of a sale registered on a
// fiscal printer (6.929).
bool ICMSUFDestExigido(TdfCRT crt, TdfTipoNFe tpNF, TdfCSTIcms cst, int cfop);
// Whether the authority of the addressee's state takes no addressee declared exempt from the state
// registration (indIEDest 2; 805): AM, BA, CE, GO, MG, MS, MT, PA, PE, RN, SE and SP, where such a buyer is
// no ICMS contributor.
bool UFSemContribuinteIsento(const QString& uf);
// SUFRAMA registration: at least 9 digits and the ninth the check digit of the first eight.
bool ISUFValida(const QString& isuf);
inline bool ValidarISUF(const QString& isuf) {
    return ISUFValida(isuf);
}
bool CNPJValido(const QString& cnpj);
bool CPFValido(const QString& cpf);
bool ValidarCNPJouCPF(const QString& documento);
bool ValidarGTIN(const QString& gtin);
bool ValidarPrefixoGTIN(const QString& gtin);
bool ValidarIE(const QString& ie, const QString& uf);

// Text for an XML element: accents stripped when asked, the five XML characters escaped, runs of blanks
// collapsed when asked, line breaks replaced when asked, trimmed. The text stays Unicode.
QString FiltrarTextoXML(bool retirarEspacos, QString texto, bool retirarAcentos, bool substituirQuebrasLinha,
                        const QString& quebraDeLinha);
// Leading and trailing characters up to the blank (codes 0 to 32) removed.
QString AparadoXML(const QString& texto);
// The reverse for a text read from XML: CDATA markers removed, or the entity references undone; trimmed.
QString RestaurarTextoXML(const QString& texto);
// True when the text begins with one of the items of a pipe list ("|a|b|").
bool ConstaNaLista(const QString& texto, const QString& lista);
// 1-based position of `procurado` in `texto` at or after `inicio`; 0 when absent or empty.
int PosAPartirDe(const QString& procurado, const QString& texto, int inicio);

template <typename T> T EscolherValor(bool condicao, const T& seVerdadeiro, const T& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}
