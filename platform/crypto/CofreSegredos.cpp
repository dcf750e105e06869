#include "platform/crypto/CofreSegredos.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace CofreSegredos {

namespace {

constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray LerChave() {
    QFile f(ArquivoChave());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray chave = f.readAll();
    return chave.size() == TamanhoChave ? chave : QByteArray();
}

QByteArray ChaveOuNova() {
    QByteArray chave = LerChave();
    if (!chave.isEmpty()) return chave;
    chave.resize(TamanhoChave);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(chave.data()), TamanhoChave) != 1)
        throw EVeloraErro(QStringLiteral("Não foi possível gerar a chave de segredos deste computador."));
    QDir().mkpath(QFileInfo(ArquivoChave()).absolutePath());
    QFile f(ArquivoChave());
    // Owner-only from the start: the file is never readable by others, not even briefly.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(chave) != TamanhoChave)
        throw EVeloraErro(
            QStringLiteral("Não foi possível gravar a chave de segredos em %1.").arg(ArquivoChave()));
    return chave;
}

} // namespace

QString ArquivoChave() {
    return Caminhos::Binarios() + QStringLiteral("/ChaveSegredos.key");
}

bool EhSelado(const QString& texto) {
    return texto.startsWith(QLatin1String(Prefixo));
}

QString Selar(const QByteArray& segredo) {
    const QByteArray chave = ChaveOuNova();
    QByteArray nonce(TamanhoNonce, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), TamanhoNonce);
    Contexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray cifrado(segredo.size() + 16, '\0');
    int n = 0, m = 0;
    QByteArray tag(TamanhoTag, '\0');
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(chave.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()), &n,
                          reinterpret_cast<const unsigned char*>(segredo.constData()),
                          int(segredo.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()) + n, &m) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, tag.data()) != 1)
        throw EVeloraErro(QStringLiteral("Não foi possível cifrar o segredo."));
    cifrado.resize(n + m);
    return QLatin1String(Prefixo) + QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

bool Abrir(const QString& selado, QByteArray& segredo) {
    segredo.clear();
    if (!EhSelado(selado)) return false;
    const QByteArray dados = QByteArray::fromBase64(selado.mid(int(qstrlen(Prefixo))).toLatin1());
    const QByteArray chave = LerChave();
    if (chave.isEmpty() || dados.size() < TamanhoNonce + TamanhoTag) return false;
    const QByteArray nonce = dados.left(TamanhoNonce);
    QByteArray tag = dados.right(TamanhoTag);
    const QByteArray cifrado = dados.mid(TamanhoNonce, dados.size() - TamanhoNonce - TamanhoTag);
    Contexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray claro(cifrado.size() + 16, '\0');
    int n = 0, m = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(chave.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()), &n,
                          reinterpret_cast<const unsigned char*>(cifrado.constData()),
                          int(cifrado.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()) + n, &m) != 1)
        return false;
    claro.resize(n + m);
    segredo = claro;
    return true;
}

} // namespace CofreSegredos
