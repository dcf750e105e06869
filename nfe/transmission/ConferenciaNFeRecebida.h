#pragma once

#include <QString>

class NotaFiscal;

// Whether an NF-e received from outside (a supplier's XML) is the document its issuer signed and the tax
// authority authorised.
enum class TAutenticidadeNFe {
    Conferida,  // signature, certificate, key and protocol all match
    Incompleta, // unsigned or without the authority's protocol: nothing to check it against
    Recusada,   // a check failed: changed after signing, another's certificate, a damaged key or protocol
};

struct TConferenciaNFe {
    TAutenticidadeNFe Situacao = TAutenticidadeNFe::Conferida;
    QString Motivo; // for the user: why it was refused, or what it lacks
};

// Checks the invoice as it was read (its original text): the check digit of its key, the signature of
// infNFe with the certificate it carries (the invoice list's own verification), that this certificate was
// issued to the emitter (CNPJ root of the certificate equal to that of emit/CNPJ; an emitter with a CPF is
// not compared), and that the protocol's
// chNFe and digVal are this document's.
TConferenciaNFe ConferirNFeRecebida(NotaFiscal& nota);
