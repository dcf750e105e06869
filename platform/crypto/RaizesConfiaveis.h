#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

typedef struct x509_st X509;
typedef struct x509_store_st X509_STORE;
class TCertificadoA1;

// The seat's folder of trusted certificate authorities: the certificate files an office puts there (.pem,
// .crt, .cer or .der, PEM or DER, one or more certificates each and nothing else), the ICP-Brasil roots and
// their intermediate authorities. Nothing is shipped in it and nothing is trusted when it is not set. Both
// the tax authority's HTTPS and the check of a supplier's signing certificate trust it, by one rule: only
// authorities (CA:TRUE), an intermediate completing a chain to a self-signed root and never anchoring one.
namespace RaizesConfiaveis {

// The key of the seat's settings file (section PARAMETROS) that names the folder.
inline constexpr const char* ChaveIni = "RaizesConfiaveis";

// The folder the seat's settings file names; empty when none.
QString PastaConfigurada();

// The certificates of the folder's certificate files; any other file, or one that holds anything besides
// certificates, is passed over. None for an empty path or a folder that does not exist.
std::vector<std::shared_ptr<X509>> Ler(const QString& pasta);

// Adds the folder's authorities to a TLS store, beside what it trusts already, and has the store anchor
// only chains that end in a self-signed authority.
void Adicionar(X509_STORE* repositorio, const QString& pasta);

// Empty when the certificate chains to a self-signed authority of the folder (through the folder's
// intermediate authorities), every link valid at `momento`; else why not, in Portuguese.
QString ConferirCadeia(const TCertificadoA1& certificado, const QString& pasta, const QDateTime& momento);

} // namespace RaizesConfiaveis
