/*
 * Seals secrets with AES-256-GCM under a 32-byte key kept in one file per seat, and opens them
 * again. Selar gets the key through ChaveOuNova, which creates the file on first use. Abrir,
 * DeOutraChave and ImpressaoDaChave only read the key and report failure when it is missing. Each
 * sealed text carries a fingerprint of its key, so another seat's text is recognised without
 * decrypting. Opened secrets are plain byte arrays that callers wipe with Apagar.
 */
#include "platform/crypto/CofreSegredos.h"

#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace CofreSegredos {

namespace {

// 32 bytes is the key length AES-256 requires.
constexpr int TamanhoChave = 32;
// Twelve bytes is GCM's standard nonce length, used directly as the IV.
constexpr int TamanhoNonce = 12;
// Sixteen bytes is the full GCM tag. Abrir splits on these same sizes, so changing any of them
// stops earlier texts from opening.
constexpr int TamanhoTag = 16;

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray LerChaveDe(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray chave = f.readAll();
    // A file of any other size counts as no key: Abrir then fails, and ChaveOuNova replaces the
    // file.
    return chave.size() == TamanhoChave ? chave : QByteArray();
}

QByteArray LerChave() {
    return LerChaveDe(ArquivoChave());
}

QString Impressao(const QByteArray& chave) {
    // The first 8 bytes of the key's SHA-256, as 16 hexadecimal digits. The key is identified
    // without being written out.
    return QString::fromLatin1(QCryptographicHash::hash(chave, QCryptographicHash::Sha256).left(8).toHex());
}

// Owner-only from the first byte, and never a cut key under the final name.
void GravarChave(const QString& arquivo, const QByteArray& chave) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    TArquivoAtomico::Gravar(arquivo, chave, TArquivoAtomico::TAcesso::SomenteDono);
}

// This computer's first key: never over a key another program made meanwhile (the secrets it sealed with
// it would be lost). False then, and that key is the one.
bool GravarChaveNova(const QString& arquivo, const QByteArray& chave) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    TArquivoAtomico novo(arquivo, {}, TArquivoAtomico::TAcesso::SomenteDono);
    novo.Escrever(chave);
    return novo.FinalizarSeAusente();
}

void Aleatorio(QByteArray& destino, int tamanho, const QString& erro) {
    destino.resize(tamanho);
    // The destination is resized before filling, and any failure of the random source throws with
    // the caller's message.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(destino.data()), tamanho) != 1) throw EVeloraErro(erro);
}

// The order matters: reuse an existing key; otherwise generate one and write it only if the file
// is still absent. If another program wrote first, its key wins. Only when that file is no valid
// key is it overwritten.
QByteArray ChaveOuNova() {
    QByteArray chave = LerChave();
    if (!chave.isEmpty()) return chave;
    Aleatorio(chave, TamanhoChave,
              QStringLiteral("Não foi possível gerar a chave de segredos deste computador."));
    if (GravarChaveNova(ArquivoChave(), chave)) return chave;
    const QByteArray outra = LerChave();
    if (!outra.isEmpty()) return outra;
    // A file there that is no key is replaced, as it always was.
    GravarChave(ArquivoChave(), chave);
    return chave;
}

struct TSelo {
    QString Impressao; // empty in the older form
    QByteArray Dados;  // nonce, cipher text and tag
};

TSelo Decompor(const QString& selado) {
    const QString resto = selado.mid(int(qstrlen(Prefixo)));
    const qsizetype separador = resto.indexOf(QLatin1Char(':'));
    // Without ":" after the prefix the text has the older form, and everything left is Base64.
    // Base64 never contains ":", so the first colon always ends the fingerprint.
    if (separador < 0) return {QString(), QByteArray::fromBase64(resto.toLatin1())};
    return {resto.left(separador), QByteArray::fromBase64(resto.mid(separador + 1).toLatin1())};
}

} // namespace

QString ArquivoChave() {
    return Caminhos::Binarios() + QStringLiteral("/ChaveSegredos.key");
}

bool EhSelado(const QString& texto) {
    return texto.startsWith(QLatin1String(Prefixo));
}

QString ImpressaoDaChave() {
    const QByteArray chave = LerChave();
    return chave.isEmpty() ? QString() : Impressao(chave);
}

QString Selar(const QByteArray& segredo) {
    const QByteArray chave = ChaveOuNova();
    QByteArray nonce;
    Aleatorio(nonce, TamanhoNonce, QStringLiteral("Não foi possível cifrar o segredo."));
    Contexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The 16 spare bytes are only headroom: GCM writes as many bytes as it reads, and the final
    // step writes none.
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
    // For example, "AESGCM:" plus 16 hex digits, ":", and Base64 of 12 + n + 16 bytes.
    return QLatin1String(Prefixo) + Impressao(chave) + QLatin1Char(':') +
           QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

bool Abrir(const QString& selado, QByteArray& segredo) {
    // Cleared first, so every false return leaves the secret empty.
    segredo.clear();
    if (!EhSelado(selado)) return false;
    const QByteArray chave = LerChave();
    const TSelo selo = Decompor(selado);
    const QByteArray& dados = selo.Dados;
    // Fewer than 28 bytes cannot hold a nonce and a tag, so nothing is decrypted.
    if (chave.isEmpty() || dados.size() < TamanhoNonce + TamanhoTag) return false;
    // A fingerprint that differs rejects the text without decryption. Older texts carry no
    // fingerprint and are simply tried.
    if (!selo.Impressao.isEmpty() && selo.Impressao != Impressao(chave)) return false;
    const QByteArray nonce = dados.left(TamanhoNonce);
    QByteArray tag = dados.right(TamanhoTag);
    // For 40 bytes of data: nonce bytes 0–11, cipher bytes 12–23, tag bytes 24–39.
    const QByteArray cifrado = dados.mid(TamanhoNonce, dados.size() - TamanhoNonce - TamanhoTag);
    Contexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray claro(cifrado.size() + 16, '\0');
    int n = 0, m = 0;
    // The tag must be set before the final step, which checks it. A wrong key or a changed byte
    // fails there, and no plaintext is returned.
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

bool DeOutraChave(const QString& selado) {
    if (!EhSelado(selado)) return false;
    const QString impressao = Decompor(selado).Impressao;
    // A seat without a key has an empty fingerprint, which differs from any recorded one, so the
    // text counts as another seat's.
    if (!impressao.isEmpty()) return impressao != ImpressaoDaChave();
    // The older form does not say which key sealed it: only trying tells.
    QByteArray aberto;
    const bool abriu = Abrir(selado, aberto);
    // The secret was opened only to test the key, so it is wiped at once.
    Apagar(aberto);
    return !abriu;
}

void ExportarChave(const QString& destino) {
    const QByteArray chave = LerChave();
    if (chave.isEmpty())
        throw EVeloraErro(
            QStringLiteral("Este computador ainda não tem chave de segredos: grave uma senha primeiro."));
    // Written owner-only through the same atomic write as the seat's own key.
    GravarChave(destino, chave);
}

void ImportarChave(const QString& origem) {
    if (!QFile::exists(origem))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(origem));
    // Accepts only a file of exactly 32 bytes; the existing key is replaced only after that check.
    const QByteArray chave = LerChaveDe(origem);
    if (chave.isEmpty())
        throw EVeloraErro(QStringLiteral("O arquivo %1 não é uma chave de segredos.").arg(origem));
    GravarChave(ArquivoChave(), chave);
}

void Apagar(QByteArray& segredo) {
    // OPENSSL_cleanse overwrites the bytes in a way the compiler does not remove as a dead store.
    if (!segredo.isEmpty()) OPENSSL_cleanse(segredo.data(), size_t(segredo.size()));
    segredo.clear();
}

} // namespace CofreSegredos
