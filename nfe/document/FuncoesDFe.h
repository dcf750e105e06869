#pragma once

// Shared services of the electronic documents: the access key with its random numeric code, the format
// checks of import, export, drawback, RECOPI and NVE numbers, the empty signature template, the reference
// URI of a signed element and the hash of the technician's security code.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

// A code from 0 to 99,999,998 drawn from the cryptographic generator, neither the document number nor a
// forbidden code.
int GerarCodigoNumerico(int nNF);
// The 44 digits: cUF, YYMM, CNPJ/CPF (digits, zero-filled to 14), model, series, number, issue type, cNF
// and the check digit. cNF 0 or -1 draws a code; below -1 writes zeros. Longer fields keep their first
// digits.
QString MontarChaveAcesso(int cUF, const QDateTime& dataEmissao, const QString& cnpjCpf, int serie, int nNF,
                          int tpEmis, int cNF, int modelo = 55);
// Groups of four digits separated by one blank.
QString FormatarChaveEmGrupos(const QString& chave);

// The windows of years are measured from the machine's current year.
bool ValidarNumeroDIComDigito(const QString& nDI);
bool ValidarNumeroDI(const QString& nDI);
bool ValidarNumeroRE(const QString& nRE);
bool ValidarNumeroDrawback(const QString& nDraw);
bool ValidarNumeroRECOPI(const QString& nRECOPI);
bool ValidarCodigoNVE(const QString& nve);

// The XML signature's namespace and the canonicalisation (C14N 1.0) every signature of the layout uses.
inline constexpr char NamespaceAssinatura[] = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr char AlgoritmoC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

// Whether an unprefixed Signature element occurs in the text.
bool XmlContemAssinatura(const QString& xml);
// The Signature element with empty values, on one line, for the signer to fill.
QString MontarElementoSignature(const QString& uri, bool comCertificado, const QString& atributoSignature,
                                TSSLDgst digest);
// The value of the id attribute of the named element (the first element when none is named); empty when
// absent. Raises EVzDFeException when the attribute has no quotes.
QString ExtrairURI(const QString& xml, const QString& elemento = {}, const QString& atributo = {});
QByteArray ExtrairURI(QByteArrayView xml, QByteArrayView elemento, QByteArrayView atributo);
// Base64 of SHA-1 over CSRT + key in Windows-1252: 28 characters.
QString CalcularHashCSRT(const QString& csrt, const QString& chave);
