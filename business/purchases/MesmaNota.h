#pragma once

#include "platform/db/Params.h"

#include <QString>

// What makes two purchases one supplier invoice, for the posting, the save of a typed purchase and the
// import alike. An NF-e is its issuer's document, series and number: the same company (:EMPRESA); the same
// issuer, that is the party :IDFORNECEDOR or any party of the register whose document, without its
// punctuation and in capitals, is :DOCUMENTO_EMITENTE (DocumentoEmitente of that party: an issuer registered
// both as a customer and as a supplier is one issuer; a party with no CPF or CNPJ is only itself); and the
// same number (:IDNOTA) and series (:IDSERIE), both compared alike on the stored side and the typed or
// imported one.
// Blanks around them and leading zeros do not count, nor the dots a DANFE prints between a number's digit
// groups: "000.009.201" is invoice 9201, "001" is series 1 and a blank series is series 0. A number with
// anything but digits and those dots is compared as its own text, leading zeros dropped. A purchase with no
// number (blank, zeros alone, or no digit at all: "S/N", "RECIBO", "-") is no invoice's.
// A condition on COMPRAS, named so and not aliased, its values bound by those names (ParametrosMesmaNota).
// It finds the invoice's purchases through the number's index (IX_COMPRAS_NOTA_NUMERO) whatever the index
// statistics say: no other index of COMPRAS takes part in it.
const QString& CondicaoMesmaNota();

// A party's document as Validador::DocumentoLimpo gives it when it names an issuer: a CPF of 11 digits or a
// CNPJ of 14 characters (its first twelve may be letters, read as capitals) once its dots, slashes, hyphens
// and the blanks around it are dropped, with its check digits and not one character repeated. Empty for
// anything else: no document, a wrong check digit, or a stand-in an office types for one it does not know
// ("000.000.000-00", "ISENTO", "111.111.111-11").
QString DocumentoEmitente(const QString& cpfCnpj);

// The values CondicaoMesmaNota binds for the invoice `nota`/`serie` of the party `fornecedor` in the
// session's company; the party's document is read from the register.
Params ParametrosMesmaNota(int fornecedor, const QString& nota, const QString& serie);

// Holds the issuer `emitente` (its document's digits, or a key of the register row where it has none) until
// the transaction ends, in COMPRAS_XML_EMITENTES: another seat importing or typing a purchase of that issuer
// meanwhile waits for this one to end, and then finds its supplier and purchase. False when another seat held
// it past the wait. LiberarEmitente, once the purchase is written and before the commit, leaves the table
// empty between writes.
bool ReservarEmitente(const QString& emitente);
void LiberarEmitente(const QString& emitente);
