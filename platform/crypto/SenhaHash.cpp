/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 and checks a password against a stored hash. Gerar
 * draws a random salt, derives the key and joins the prefix, iteration count, salt and hash with
 * '$'. Conferir splits that text, checks each part and derives again with the stored salt, count
 * and length, so the check follows whatever parameters the stored text carries.
 */
#include "SenhaHash.h"

#include "platform/core/Excecoes.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace SenhaHash {
namespace {

const QString Prefixo = QStringLiteral("pbkdf2-sha256");

QByteArray Derivar(const QString& senha, const QByteArray& sal, int iteracoes, int tamanho) {
    const QByteArray s = senha.toUtf8();
    QByteArray saida(tamanho, '\0');
    if (PKCS5_PBKDF2_HMAC(s.constData(), int(s.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()), iteracoes,
                          EVP_sha256(), tamanho, reinterpret_cast<unsigned char*>(saida.data())) != 1)
        throw EVeloraErro(QStringLiteral("Falha ao calcular o resumo da senha."));
    return saida;
}

} // namespace

QString Gerar(const QString& senha, int iteracoes) {
    QByteArray sal(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), int(sal.size())) != 1)
        throw EVeloraErro(QStringLiteral("Falha ao gerar números aleatórios."));
    const QByteArray hash = Derivar(senha, sal, iteracoes, 32);
    return Prefixo + QLatin1Char('$') + QString::number(iteracoes) + QLatin1Char('$') +
           QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool Conferir(const QString& senha, const QString& armazenado) {
    // For example "pbkdf2-sha256$1000$S$H" gives four parts. Base64 never produces '$', so a
    // well-formed salt or hash cannot add parts.
    const QStringList partes = armazenado.trimmed().split(QLatin1Char('$'));
    if (partes.size() != 4 || partes[0] != Prefixo) return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    // The count is bounded before any derivation, so a stored text cannot make a check run for an
    // unbounded time.
    if (!ok || iteracoes < 1 || iteracoes > 10000000) return false;
    const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
    // The derived length is taken from the stored hash, so a 32-byte hash is compared with 32
    // fresh bytes. A hash shorter than 16 bytes, or an empty salt, is refused without deriving.
    if (sal.isEmpty() || esperado.size() < 16) return false;
    const QByteArray calculado = Derivar(senha, sal, iteracoes, int(esperado.size()));
    // CRYPTO_memcmp takes the same time wherever the bytes differ. The lengths already match
    // because Derivar was asked for exactly esperado.size() bytes.
    return CRYPTO_memcmp(calculado.constData(), esperado.constData(), std::size_t(esperado.size())) == 0;
}

bool EhResumo(const QString& armazenado) {
    return armazenado.trimmed().startsWith(Prefixo + QLatin1Char('$'));
}

} // namespace SenhaHash
