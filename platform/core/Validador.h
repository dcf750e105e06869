#pragma once

#include <QString>

// The document validator. Validar returns the error message for the user, or an empty text when the
// document is valid; the *Valido forms answer true/false; Exigir raises EVeloraErro with the message.
// Before checking, the characters "./-" are dropped (Validar takes another set); blanks are not dropped.
//   CPF                 11 digits, two check digits; one digit repeated (111.111.111-11) is refused
//   CNPJ                14 characters: twelve digits or capital letters (small ones read as capitals; since
//                       July 2026) and two check digits, each character weighing its code minus 48; one
//                       character repeated is refused
//   CNPJouCPF           a CNPJ when DocumentoLimpo gives more than 11 characters, else a CPF
//   InscricaoEstadual   each state's own length, prefix and check digits; complemento = the state ("SP");
//                       "ISENTO" is accepted for every state
//   GTIN                GTIN-8, 12, 13 or 14 with its check digit
//   PrefixoGTIN         a GTIN whose GS1 prefix names a trade item: no restricted, coupon or unassigned range
//   CEP                 8 digits; with a state as complemento, within that state's range
// Formatar gives the usual punctuation (CPF 999.999.999-99, CNPJ 99.999.999/9999-99 or 12.ABC.345/01DE-35,
// CEP 99999-999, IE by state); a number that does not fit the form comes back as its digits.
namespace Validador {

enum class TTipoDocumento { CPF, CNPJ, CNPJouCPF, InscricaoEstadual, GTIN, PrefixoGTIN, CEP };

inline const QString IgnorarPadrao = QStringLiteral("./-");

QString Validar(TTipoDocumento tipo, const QString& documento, const QString& complemento = {},
                bool permiteVazio = false, const QString& ignorar = IgnorarPadrao);
QString Formatar(TTipoDocumento tipo, const QString& documento, const QString& complemento = {});
// Raises EVeloraErro with Validar's message when the document is not valid.
void Exigir(TTipoDocumento tipo, const QString& documento, const QString& complemento = {});

bool CPFValido(const QString& cpf);
bool CNPJValido(const QString& cnpj);
bool CNPJouCPFValido(const QString& documento);
bool IEValida(const QString& ie, const QString& uf);
bool GTINValido(const QString& gtin);
bool PrefixoGTINValido(const QString& gtin);
bool CEPValido(const QString& cep, const QString& uf = {});

QString FormatarCPF(const QString& cpf);
QString FormatarCNPJ(const QString& cnpj);
QString FormatarCNPJouCPF(const QString& documento);
QString FormatarIE(const QString& ie, const QString& uf);
QString FormatarCEP(const QString& cep);

// Check digits of the first 9 digits of a CPF or the first 12 characters of a CNPJ (digits and capital
// letters), two characters; empty when the input is not that.
QString DigitosCPF(const QString& noveDigitos);
QString DigitosCNPJ(const QString& base);
// A CPF or CNPJ as the documents carry it and as it is compared: a CNPJ of twelve digits or letters and
// two digits ("12.abc.345/01DE-35") gives its fourteen characters in capitals ("12ABC34501DE35"); any other
// text gives its digits, as Texto::SomenteNumeros ("ISENTO" gives nothing). Use it wherever a CNPJ is
// reduced to its characters: "digits only" would drop a CNPJ's letters.
QString DocumentoLimpo(const QString& texto);
// Check digit of a GTIN's digits without it (7, 11, 12 or 13 digits); -1 when the input is not that.
int DigitoGTIN(const QString& semDigito);

// Shared by the validator's own files.
namespace Interno {
// Digits 0..n-1 weighted 2, 3 ... maxPeso, 2, 3 ... from the rightmost of them.
int SomaCiclica(const QString& digitos, int n, int maxPeso);
// The common modulo-11 digit: remainder 0 or 1 gives 0, else 11 minus the remainder.
int Mod11(int soma);
// '9' in the mask takes the next digit; other characters are copied.
QString Mascarar(const QString& digitos, const char* mascara);
QString ValidarInscricao(const QString& texto, const QString& uf);
QString FormatarInscricao(const QString& texto, const QString& uf);
} // namespace Interno

} // namespace Validador
