#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <memory>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;
struct stack_st_X509;
using STACK_OF_X509 = stack_st_X509;

// A certificate with, when read from PKCS#12, its private key and the chain that came with it. A value
// type: copies share the same OpenSSL objects, which are never changed after loading.
class TCertificadoA1 {
public:
    // PKCS#12 bytes with their password; older files (RC2/3DES) load through OpenSSL's legacy provider.
    // A wrong password or unreadable data raises EVeloraErro.
    static TCertificadoA1 LerPKCS12(const QByteArray& dados, const QByteArray& senha);
    // A public certificate, DER or PEM; raises EVeloraErro when it does not read.
    static TCertificadoA1 LerPublico(const QByteArray& dados);

    bool TemChavePrivada() const { return FChave != nullptr; }
    QByteArray DER() const;
    // Distinguished names with the most specific part first, "CN=..., OU=..., O=..., C=BR", in UTF-8.
    QString Assunto() const;
    QString Emissor() const;
    // The holder's CNPJ of an ICP-Brasil company certificate: from its common name "NAME:CNPJ", else from
    // its CNPJ alternative name; empty when it carries neither.
    QString CNPJ() const;
    // The holder's CPF of an ICP-Brasil person's certificate: from its common name "NAME:CPF", else from its
    // person's alternative name; empty when it carries neither.
    QString CPF() const;
    // The serial number in upper-case hexadecimal, without separators.
    QString NumeroSerie() const;
    QDateTime ValidoDe() const;
    QDateTime ValidoAte() const;

    // RSA (PKCS#1 v1.5) signature of the data with the digest named as Resumo's; raises EVeloraErro
    // without a private key.
    QByteArray Assinar(const QByteArray& dados, const char* algoritmo) const;
    bool Verificar(const QByteArray& dados, const QByteArray& assinatura, const char* algoritmo) const;

    // For the TLS layer, which presents the certificate: the objects stay owned by this value.
    X509* Certificado() const { return FCertificado.get(); }
    EVP_PKEY* Chave() const { return FChave.get(); }
    const std::shared_ptr<STACK_OF_X509>& Cadeia() const { return FCadeia; }

private:
    QString DocumentoDoNome(const QRegularExpression& forma) const;
    // The first text of the ICP-Brasil alternative name of that type (an OID), trimmed; empty when none.
    QString OutroNome(const char* tipo) const;

    std::shared_ptr<X509> FCertificado;
    std::shared_ptr<EVP_PKEY> FChave;
    std::shared_ptr<STACK_OF_X509> FCadeia;
};
