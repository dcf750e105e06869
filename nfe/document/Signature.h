#pragma once

#include "nfe/document/Gerador.h"

#include <QString>

// The values of an enveloped XML-DSig signature and the Signature element written from them. The
// signing step fills the values back after signing.
class TSignature {
public:
    TGerador& Gerador() { return FGerador; }
    const TGerador& Gerador() const { return FGerador; }
    // "#" + the Id of the signed element.
    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;

    // The four values (the generator is not part of the element's value).
    bool operator==(const TSignature& outra) const {
        return URI == outra.URI && DigestValue == outra.DigestValue &&
               SignatureValue == outra.SignatureValue && X509Certificate == outra.X509Certificate;
    }
    // Copies the four values, not the generator.
    void Assign(const TSignature& origem);
    void Clear();
    // Writes the element into Gerador().ArquivoFormatoXML(), replacing what was there; true when the
    // generator's alert list (not cleared here) is empty.
    bool GerarXML();

private:
    TGerador FGerador;
};
