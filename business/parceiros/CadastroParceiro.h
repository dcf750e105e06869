#pragma once

#include <QString>
#include <QUrl>

class Dataset;
struct TMunicipio;

// The rules shared by the screens over the party register CAD_CLIENTES (customers, suppliers, carriers,
// collaborators): defaults, document and city checks, the duplicate-document look-up.
namespace CadastroParceiro {

// The issuer's city and state of the company parameters into the record.
void PreencherCidadeEmpresa(Dataset& ds);
// City code, name, state and state code of one municipality into the record.
void AplicarMunicipio(Dataset& ds, const TMunicipio& m);
// Before a save: a city code must be in the IBGE table, and then its name and state follow the table; a
// city typed by name within its state takes its code. Refuses with a Portuguese message otherwise.
void ConferirMunicipio(Dataset& ds);

// "99.999.999/9999-99" for a legal entity ("J"), "999.999.999-99" otherwise.
QString MascaraDocumento(const QString& classificacao);
// The typed document with its punctuation when it has the kind's number of digits, else as typed.
QString FormatarDocumento(const QString& classificacao, const QString& texto);
// Refuses a CPF or CNPJ whose check digits do not match; an empty document is allowed.
void ValidarDocumento(const QString& classificacao, const QString& documento);
// The code of the party of that kind holding the document as stored (punctuated text), or 0.
int CodigoPorDocumento(const QString& classificacao, const QString& documento);

// Typing in a postal-code edit: five characters get the hyphen, a fifth character that is the hyphen
// clears the text; any other text is left alone.
QString DigitacaoCEP(const QString& texto);

// A mailto: address for a plain e-mail address; empty for anything else, so that a link or a command
// typed into the field is never opened.
QUrl EnderecoEmail(const QString& email);

} // namespace CadastroParceiro
