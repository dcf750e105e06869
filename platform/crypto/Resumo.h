#pragma once

#include <QByteArray>

// Digests and HMAC by OpenSSL's algorithm names ("SHA1", "SHA256", "SHA512", "MD5", "RIPEMD160", "MD4").
// Algorithms that OpenSSL 3 keeps in its legacy provider load it on first use. An unknown or unavailable
// algorithm raises EVeloraErro.
namespace Resumo {

QByteArray Calcular(const QByteArray& dados, const char* algoritmo);
QByteArray HMAC(const QByteArray& dados, const QByteArray& chave, const char* algoritmo);

// Loads OpenSSL's legacy provider (old PKCS#12 ciphers, MD4, RIPEMD-160) beside the default one, once.
void CarregarProvedorLegado();

} // namespace Resumo
