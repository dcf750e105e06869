#include "platform/crypto/RaizesConfiaveis.h"

#include "platform/core/ConfiguracaoLocal.h"
#include "platform/crypto/CertificadoA1.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace RaizesConfiaveis {

namespace {

// A certificate file of an authority is a few kilobytes; anything far larger is no certificate.
constexpr qint64 TamanhoMaximoRaiz = 1024 * 1024;

void LerArquivoRaiz(const QByteArray& dados, std::vector<std::shared_ptr<X509>>& certificados) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(dados.constData(), int(dados.size())),
                                                  BIO_free);
    if (dados.contains("-----BEGIN")) {
        while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            certificados.emplace_back(c, X509_free);
    } else if (X509* c = d2i_X509_bio(bio.get(), nullptr)) {
        certificados.emplace_back(c, X509_free);
    }
    ERR_clear_error();
}

// Why a chain did not build, in the clerk's words where the reason is a common one.
QString MotivoDaCadeia(int erro) {
    switch (erro) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return QStringLiteral("a autoridade que o emitiu não está entre as da pasta");
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return QStringLiteral("é um certificado autoassinado");
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("um certificado da cadeia não era válido na data de emissão");
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return QStringLiteral("a assinatura de um certificado da cadeia não confere");
    default:
        return QString::fromUtf8(X509_verify_cert_error_string(erro));
    }
}

} // namespace

QString PastaConfigurada() {
    return ConfiguracaoLocal::LerTexto(QLatin1String(ChaveIni)).trimmed();
}

std::vector<std::shared_ptr<X509>> Ler(const QString& pasta) {
    std::vector<std::shared_ptr<X509>> certificados;
    if (pasta.trimmed().isEmpty()) return certificados;
    const QDir dir(pasta);
    for (const QFileInfo& arquivo : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (arquivo.size() > TamanhoMaximoRaiz) continue;
        QFile f(arquivo.filePath());
        if (f.open(QIODevice::ReadOnly)) LerArquivoRaiz(f.readAll(), certificados);
    }
    return certificados;
}

void Adicionar(X509_STORE* repositorio, const QString& pasta) {
    for (const auto& c : Ler(pasta))
        X509_STORE_add_cert(repositorio, c.get()); // a certificate already there is no error to report
    ERR_clear_error();
}

QString ConferirCadeia(const TCertificadoA1& certificado, const QString& pasta, const QDateTime& momento) {
    if (pasta.trimmed().isEmpty())
        return QStringLiteral("nenhuma pasta de autoridades certificadoras confiáveis está configurada em "
                              "Configurações");
    const auto raizes = Ler(pasta);
    if (raizes.empty())
        return QStringLiteral("a pasta de autoridades certificadoras confiáveis (%1) não tem certificados")
            .arg(QDir::toNativeSeparators(pasta));
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> repositorio(X509_STORE_new(), X509_STORE_free);
    for (const auto& c : raizes)
        X509_STORE_add_cert(repositorio.get(), c.get());
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> contexto(X509_STORE_CTX_new(),
                                                                             X509_STORE_CTX_free);
    int erro = X509_V_ERR_UNSPECIFIED;
    if (X509_STORE_CTX_init(contexto.get(), repositorio.get(), certificado.Certificado(), nullptr) == 1) {
        // The signature was made at the invoice's issue: the chain is judged as it stood then.
        if (momento.isValid()) X509_STORE_CTX_set_time(contexto.get(), 0, time_t(momento.toSecsSinceEpoch()));
        if (X509_verify_cert(contexto.get()) == 1) {
            ERR_clear_error();
            return {};
        }
        erro = X509_STORE_CTX_get_error(contexto.get());
    }
    ERR_clear_error();
    return QStringLiteral("o certificado que assinou a nota (emitido por %1) não se liga a uma autoridade "
                          "certificadora confiável da pasta %2: %3")
        .arg(certificado.Emissor(), QDir::toNativeSeparators(pasta), MotivoDaCadeia(erro));
}

} // namespace RaizesConfiaveis
