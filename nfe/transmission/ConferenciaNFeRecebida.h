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
    TConferenciaNFe(TAutenticidadeNFe situacao = TAutenticidadeNFe::Conferida, const QString& motivo = {})
        : Situacao(situacao), Motivo(motivo) {}
    TAutenticidadeNFe Situacao;
    QString Motivo; // for the user: why it was refused, or what it lacks
    // Of a signature that verified: its certificate (Base64 DER) and the digest it signed.
    QString Certificado, DigestValue;
};

// Checks the invoice as it was read from `xml`, the whole text of its file: that the text is one NF-e in the
// layout's form (nfeProc/NFe/infNFe or NFe/infNFe, each once, in the NF-e namespace when signed, nothing
// else around them that a reader could take for the invoice), that the signature names that infNFe and
// verifies on it in this very text, that the invoice read is that infNFe's; the check digit of its key, that
// the signing certificate was issued to the emitter (CNPJ root of the certificate equal to that of
// emit/CNPJ; an emitter with a CPF is not compared), and that the protocol's chNFe and digVal are this
// document's.
TConferenciaNFe ConferirNFeRecebida(NotaFiscal& nota, const QString& xml);
