#include "platform/crypto/RaizesConfiaveis.h"

#include "platform/core/ConfiguracaoLocal.h"
#include "platform/crypto/CertificadoA1.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace RaizesConfiaveis {

namespace {

// A certificate file of an authority is a few kilobytes; anything far larger is no certificate.
constexpr qint64 TamanhoMaximoRaiz = 1024 * 1024;

// The names an office's certificate files have; any other file (an invoice's XML, a note) is not read.
const QStringList GExtensoes{QStringLiteral("pem"), QStringLiteral("crt"), QStringLiteral("cer"),
                             QStringLiteral("der")};

using TCertificados = std::vector<std::shared_ptr<X509>>;

// The certificates of a file that holds nothing else: PEM blocks of certificates with only blanks
// between them, or one DER certificate. A file with anything more (text, a key, a document quoting a
// certificate) gives none: what a forger's file carries around its block is no authority the office chose.
TCertificados LerArquivoRaiz(const QByteArray& dados) {
    TCertificados certificados;
    static const QByteArray inicio("-----BEGIN CERTIFICATE-----"), fim("-----END CERTIFICATE-----");
    if (dados.contains("-----BEGIN")) {
        for (qsizetype i = 0; i < dados.size();) {
            const qsizetype bloco = dados.indexOf(inicio, i);
            if (!QByteArrayView(dados).sliced(i, (bloco < 0 ? dados.size() : bloco) - i).trimmed().isEmpty())
                return {};
            if (bloco < 0) break;
            const qsizetype final = dados.indexOf(fim, bloco);
            if (final < 0) return {};
            i = final + fim.size();
            const QByteArray texto = dados.mid(bloco, i - bloco);
            std::unique_ptr<BIO, decltype(&BIO_free)> bio(
                BIO_new_mem_buf(texto.constData(), int(texto.size())), BIO_free);
            X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
            if (!c) return {};
            certificados.emplace_back(c, X509_free);
        }
    } else {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.constData());
        X509* c = d2i_X509(nullptr, &p, long(dados.size()));
        if (c) certificados.emplace_back(c, X509_free);
        if (c && p != reinterpret_cast<const unsigned char*>(dados.constData()) + dados.size())
            certificados.clear();
    }
    ERR_clear_error();
    return certificados;
}

// The content of a regular file, also behind a link, that holds at most TamanhoMaximoRaiz bytes; none for
// anything else. A link to a device or to a pipe named like a certificate would be read without end (or its
// opening wait for a writer), inside the TLS set-up where no time limit stops it.
std::optional<QByteArray> ConteudoDeArquivoRegular(const QString& caminho) {
    // Judged before it is opened (opening a device may act by itself), then opened without waiting and
    // judged again as what was opened.
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat estado {};
    if (::stat(nome.constData(), &estado) != 0 || !S_ISREG(estado.st_mode)) return std::nullopt;
    const int descritor = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descritor < 0) return std::nullopt;
    QFile arquivo;
    if (::fstat(descritor, &estado) != 0 || !S_ISREG(estado.st_mode) || estado.st_size > TamanhoMaximoRaiz ||
        !arquivo.open(descritor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descritor);
        return std::nullopt;
    }
    // A file that grew since is read no further than the limit.
    QByteArray dados = arquivo.read(TamanhoMaximoRaiz + 1);
    if (dados.size() > TamanhoMaximoRaiz) return std::nullopt;
    return dados;
}

// An authority: its certificate says it may issue others (basic constraints CA:TRUE).
bool Autoridade(X509* c) {
    return X509_check_ca(c) == 1;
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

// An authority of the folder is trusted only at the top of a chain that ends in a self-signed one: an
// intermediate completes a chain, never anchors it, and a certificate that is no authority (a supplier's,
// a server's) is not taken at all.
void AdicionarAutoridades(X509_STORE* repositorio, const TCertificados& certificados) {
    X509_VERIFY_PARAM_clear_flags(X509_STORE_get0_param(repositorio), X509_V_FLAG_PARTIAL_CHAIN);
    for (const auto& c : certificados)
        if (Autoridade(c.get()))
            X509_STORE_add_cert(repositorio, c.get()); // a certificate already there is no error to report
    ERR_clear_error();
}

} // namespace

QString PastaConfigurada() {
    return ConfiguracaoLocal::LerTexto(QLatin1String(ChaveIni)).trimmed();
}

std::vector<std::shared_ptr<X509>> Ler(const QString& pasta) {
    TCertificados certificados;
    if (pasta.trimmed().isEmpty()) return certificados;
    const QDir dir(pasta);
    for (const QFileInfo& arquivo : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (!GExtensoes.contains(arquivo.suffix().toLower())) continue;
        const std::optional<QByteArray> dados = ConteudoDeArquivoRegular(arquivo.filePath());
        if (!dados) continue;
        for (auto& c : LerArquivoRaiz(*dados))
            certificados.push_back(std::move(c));
    }
    return certificados;
}

void Adicionar(X509_STORE* repositorio, const QString& pasta) {
    AdicionarAutoridades(repositorio, Ler(pasta));
}

QString ConferirCadeia(const TCertificadoA1& certificado, const QString& pasta, const QDateTime& momento) {
    if (pasta.trimmed().isEmpty())
        return QStringLiteral("nenhuma pasta de autoridades certificadoras confiáveis está configurada em "
                              "Configurações");
    const auto certificados = Ler(pasta);
    if (certificados.empty())
        return QStringLiteral("a pasta de autoridades certificadoras confiáveis (%1) não tem certificados")
            .arg(QDir::toNativeSeparators(pasta));
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> repositorio(X509_STORE_new(), X509_STORE_free);
    AdicionarAutoridades(repositorio.get(), certificados);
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
