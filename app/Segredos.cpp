#include "Segredos.h"

#include "platform/core/Excecoes.h"
#include "platform/crypto/CofreSegredos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Segredos {

QString Selar(const QString& segredo) {
    return segredo.isEmpty() ? QString() : CofreSegredos::Selar(segredo.toUtf8());
}

QString Abrir(const QString& armazenado) {
    if (!CofreSegredos::EhSelado(armazenado)) return armazenado;
    QByteArray aberto;
    CofreSegredos::Abrir(armazenado, aberto);
    return QString::fromUtf8(aberto);
}

bool Ilegivel(const QString& armazenado) {
    QByteArray aberto;
    return CofreSegredos::EhSelado(armazenado) && !CofreSegredos::Abrir(armazenado, aberto);
}

namespace {

constexpr int TamanhoChave = 32; // AES-256

QByteArray LerChave(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
    const QByteArray chave = f.readAll();
    if (chave.size() != TamanhoChave)
        throw EVeloraErro(QStringLiteral("O arquivo %1 não é uma chave de segredos.").arg(arquivo));
    return chave;
}

// Written owner-only from the start, replacing what was there.
void GravarChave(const QString& arquivo, const QByteArray& chave) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QString temporario = arquivo + QStringLiteral(".novo");
    QFile::remove(temporario);
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(chave) != chave.size() || !f.flush())
        throw EVeloraErro(QStringLiteral("Não foi possível gravar a chave em %1.").arg(arquivo));
    f.close();
    QFile::remove(arquivo);
    if (!QFile::rename(temporario, arquivo))
        throw EVeloraErro(QStringLiteral("Não foi possível gravar a chave em %1.").arg(arquivo));
}

} // namespace

void ExportarChave(const QString& destino) {
    if (!QFile::exists(CofreSegredos::ArquivoChave()))
        throw EVeloraErro(
            QStringLiteral("Este computador ainda não tem chave de segredos: grave uma senha primeiro."));
    GravarChave(destino, LerChave(CofreSegredos::ArquivoChave()));
}

void ImportarChave(const QString& origem) {
    GravarChave(CofreSegredos::ArquivoChave(), LerChave(origem));
}

} // namespace Segredos
