#pragma once

#include "business/CertificadoEmpresa.h"

#include <QString>

class TVzNFe;

// Library choices of the engine by the parameters' SSL_TIPO text ("OPENSSL", "CAPICOM", "WINCRYPT"; exact
// case). Any other text, the empty one included, leaves the four choices at none. Every choice reaches
// the same OpenSSL, libcurl and libxml2 back-ends here.
void ConfigurarBibliotecaSSL(TVzNFe& nfe, const QString& tipo);
// An invoice number as the user log and the screens write it: six digits, zeros on the left.
QString NumeroSeisDigitos(int numero);
// Where an invoice's XML goes: the customer's e-mail, the invoice's number and its XML file.
struct TDestinoEmailNFe {
    QString Email;
    int NotaFiscal = 0;
    QString Arquivo;
};

// E-mails the XML of the sale's invoice to the customer, when the parameters ask for it or forcar is set,
// and the engine's mail has a host. A customer without e-mail or a missing XML file is a warning box.
void EnviarXMLNFePorEmail(int venda, TVzNFe& nfe, bool forcar);
// The same for an invoice whose customer and file are already known.
void EnviarXMLNFePorEmail(const TDestinoEmailNFe& destino, TVzNFe& nfe, bool forcar);
