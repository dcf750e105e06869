/*
 * Computes message digests and HMACs through OpenSSL's EVP interface, looking each algorithm up by
 * its OpenSSL name. Buscar fetches the algorithm and, when the loaded providers lack it, loads the
 * legacy provider and fetches again, so every entry point shares that fallback. TIncremental owns
 * one digest context from construction to destruction: Acrescentar feeds it any number of times
 * and Final reads the result. Calcular runs that same sequence over a single buffer, while HMAC
 * makes one OpenSSL call with the same lookup.
 */
#include "platform/crypto/Resumo.h"

#include "platform/core/Excecoes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>

#include <memory>

namespace {

// The fetched method is reference-counted, so the returned pointer frees it with EVP_MD_free when
// the caller's scope ends. The second fetch runs only after a miss, so an algorithm found at once
// never loads the legacy provider.
std::unique_ptr<EVP_MD, void (*)(EVP_MD*)> Buscar(const char* algoritmo) {
    EVP_MD* md = EVP_MD_fetch(nullptr, algoritmo, nullptr);
    if (!md) {
        Resumo::CarregarProvedorLegado();
        md = EVP_MD_fetch(nullptr, algoritmo, nullptr);
    }
    if (!md)
        throw EVeloraErro(
            QStringLiteral("Algoritmo de resumo não suportado: %1").arg(QString::fromLatin1(algoritmo)));
    return {md, EVP_MD_free};
}

} // namespace

// The static below is built on the first call only, so later calls from Buscar load nothing more.
void Resumo::CarregarProvedorLegado() {
    struct TDescarregar {
        void operator()(OSSL_PROVIDER* p) const { OSSL_PROVIDER_unload(p); }
    };
    using TProvedor = std::unique_ptr<OSSL_PROVIDER, TDescarregar>;
    // Loading any provider explicitly stops the default one from loading by itself: load both. They are
    // released at exit, before OpenSSL's own clean-up, which was registered earlier.
    static const struct {
        TProvedor padrao{OSSL_PROVIDER_load(nullptr, "default")};
        TProvedor legado{OSSL_PROVIDER_load(nullptr, "legacy")};
    } provedores;
    (void)provedores;
}

Resumo::TIncremental::TIncremental(const char* algoritmo)
    : FAlgoritmo(algoritmo), FContexto(nullptr) {
    // The algorithm first: a constructor that throws runs no destructor to free the context.
    const auto md = Buscar(algoritmo);
    FContexto = EVP_MD_CTX_new();
    if (!FContexto || EVP_DigestInit_ex(FContexto, md.get(), nullptr) != 1) {
        EVP_MD_CTX_free(FContexto);
        throw EVeloraErro(
            QStringLiteral("Falha ao calcular o resumo %1").arg(QString::fromLatin1(algoritmo)));
    }
}

Resumo::TIncremental::~TIncremental() {
    EVP_MD_CTX_free(FContexto);
}

void Resumo::TIncremental::Acrescentar(QByteArrayView dados) {
    if (EVP_DigestUpdate(FContexto, dados.data(), size_t(dados.size())) != 1)
        throw EVeloraErro(
            QStringLiteral("Falha ao calcular o resumo %1").arg(QString::fromLatin1(FAlgoritmo)));
}

QByteArray Resumo::TIncremental::Final() {
    // EVP_MAX_MD_SIZE bytes hold any digest; the buffer is then cut to the length OpenSSL reports,
    // for example 32 bytes for SHA256.
    QByteArray saida(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int tamanho = 0;
    if (EVP_DigestFinal_ex(FContexto, reinterpret_cast<unsigned char*>(saida.data()), &tamanho) != 1)
        throw EVeloraErro(
            QStringLiteral("Falha ao calcular o resumo %1").arg(QString::fromLatin1(FAlgoritmo)));
    saida.resize(int(tamanho));
    return saida;
}

QByteArray Resumo::Calcular(const QByteArray& dados, const char* algoritmo) {
    TIncremental resumo(algoritmo);
    resumo.Acrescentar(dados);
    return resumo.Final();
}

QByteArray Resumo::HMAC(const QByteArray& dados, const QByteArray& chave, const char* algoritmo) {
    const auto md = Buscar(algoritmo);
    QByteArray saida(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int tamanho = 0;
    // ::HMAC names OpenSSL's function, not this namespace's HMAC. It returns null on failure, and
    // the result is cut to the reported length as in Final.
    if (!::HMAC(md.get(), chave.constData(), int(chave.size()),
                reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()),
                reinterpret_cast<unsigned char*>(saida.data()), &tamanho))
        throw EVeloraErro(QStringLiteral("Falha ao calcular o HMAC %1").arg(QString::fromLatin1(algoritmo)));
    saida.resize(int(tamanho));
    return saida;
}
