#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct evp_md_ctx_st;

// Digests and HMAC by OpenSSL's algorithm names ("SHA1", "SHA256", "SHA512", "MD5", "RIPEMD160", "MD4").
// Algorithms that OpenSSL 3 keeps in its legacy provider load it on first use. An unknown or unavailable
// algorithm raises EVeloraErro.
namespace Resumo {

// A digest fed piece by piece, for data never whole in memory.
class TIncremental {
public:
    explicit TIncremental(const char* algoritmo);
    ~TIncremental();
    TIncremental(const TIncremental&) = delete;
    TIncremental& operator=(const TIncremental&) = delete;
    void Acrescentar(QByteArrayView dados);
    // The digest of everything given; the object is spent.
    QByteArray Final();

private:
    QByteArray FAlgoritmo;
    ::evp_md_ctx_st* FContexto;
};

QByteArray Calcular(const QByteArray& dados, const char* algoritmo);
QByteArray HMAC(const QByteArray& dados, const QByteArray& chave, const char* algoritmo);

// Loads OpenSSL's legacy provider (old PKCS#12 ciphers, MD4, RIPEMD-160) beside the default one, once.
void CarregarProvedorLegado();

} // namespace Resumo
