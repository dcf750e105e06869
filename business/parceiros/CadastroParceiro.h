#pragma once

#include <QString>
#include <QUrl>

class Dataset;
struct TEstSearchDialogField;
struct TMunicipio;

// The rules shared by the screens over the party register CAD_CLIENTES (customers, suppliers, carriers,
// collaborators): defaults, city checks, the duplicate-document look-up.
namespace CadastroParceiro {

// The issuer's city and state of the company parameters into the record.
void PreencherCidadeEmpresa(Dataset& ds);
// City code, name, state and state code of one municipality into the record.
void AplicarMunicipio(Dataset& ds, const TMunicipio& m);
// The city of a record as stored, so that a save can tell whether it was changed.
struct TCidadeGravada {
    int Codigo = 0;
    QString Nome;
    QString UF;
    bool operator==(const TCidadeGravada&) const = default;
};
TCidadeGravada CidadeDoRegistro(const Dataset& ds);
// Before a save: a city code must be in the IBGE table, and then its name and state follow the table; a
// city typed by name within its state takes its code; a city abroad (code 9999999 or state "EX") is kept
// with its name when the register admits parties abroad. Refuses with a Portuguese message otherwise.
// A city left as it was stored is not checked, so an older record the table lacks stays editable.
void ConferirMunicipio(Dataset& ds, const TCidadeGravada& gravada, bool exteriorAdmitido);

// "99.999.999/9999-99" for a legal entity ("J"), "999.999.999-99" otherwise.
QString MascaraDocumento(const QString& classificacao);
// The typed document with its punctuation, in capitals, when it is of the kind's length as
// Validador::DocumentoLimpo reads it (a CNPJ's 14 characters, letters included; a CPF's 11 digits), else as
// typed: "12abc34501de35" in a legal entity's edit is "12.ABC.345/01DE-35".
QString FormatarDocumento(const QString& classificacao, const QString& texto);
// The code of the party of that kind holding the document however either was typed (with or without its
// punctuation, letters in either case; DocumentoParteSql), or 0. A text that is no document finds none.
int CodigoPorDocumento(const QString& classificacao, const QString& documento);
// A search dialog's field over a party's CPF/CNPJ: the column compared as DocumentoParteSql gives it, so that
// the document is found typed with or without its punctuation, its letters in either case.
void PesquisaPorDocumento(TEstSearchDialogField& campo);

// Typing in a postal-code edit: five characters get the hyphen, a fifth character that is the hyphen
// clears the text; any other text is left alone.
QString DigitacaoCEP(const QString& texto);

// A mailto: address for a plain e-mail address; empty for anything else, so that a link or a command
// typed into the field is never opened.
QUrl EnderecoEmail(const QString& email);

} // namespace CadastroParceiro
