#pragma once

#include <QString>

// Checks an enveloped XML signature with Debian's xmlsec1 against the test CA, the attribute "Id" declared
// as the id of the signed element. Empty when the signature verifies; otherwise what xmlsec1 said.
QString ErroAssinaturaXmlSec(const QString& xml, const QString& elementoAssinado);
