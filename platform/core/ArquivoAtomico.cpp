/*
 * Writes a file whole or not at all. The constructor creates a temporary file next to the target
 * with the requested permissions. Escrever appends to it, and Preparar flushes, fsyncs and closes
 * it. Finalizar renames it over the target and syncs the folder, while FinalizarSeAusente uses a
 * hard link so that an existing target is never replaced. Every failure goes through Falhar, which
 * closes the file, removes the temporary unless it is finalized, and raises EVeloraErro. The
 * destructor discards anything that was not finalized.
 */
#include "ArquivoAtomico.h"

#include "Excecoes.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads errno at the moment of the call, so it must come right after the failing system call.
QString ErroDoSistema() {
    return TArquivoAtomico::MotivoFalha(errno);
}

// The rename is only durable once the folder's entry is on the disk too.
void SincronizarPasta(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY);
    // When the folder cannot be opened, the sync is skipped without an error, since the rename has
    // already been done.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

TArquivoAtomico::TArquivoAtomico(const QString& destino, const QString& temporario, TAcesso acesso)
    : FDestino(destino) {
    // A key file is created owner-only, never readable by others even while still empty.
    const QFileDevice::Permissions criacao = acesso == TAcesso::SomenteDono
                                                 ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                       QFileDevice::ReadOther | QFileDevice::WriteOther;
    // A named temporary is opened with Truncate, so a file left behind by a crash is reused and
    // emptied.
    if (!temporario.isEmpty()) {
        FTemporario = temporario;
        FArquivo.setFileName(FTemporario);
        errno = 0;
        // The permissions given to open apply only when the file is created; an existing file
        // keeps its own until AjustarPermissoes runs.
        if (!FArquivo.open(QIODevice::WriteOnly | QIODevice::Truncate, criacao))
            FalharSistema(QStringLiteral("criar"), errno);
        AjustarPermissoes(acesso);
        return;
    }
    int erro = 0;
    // Tries up to 100 random names. NewOnly refuses an existing name, and only that case (an
    // OpenError with the name present) leads to another try; any other failure stops the loop.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        FTemporario = FDestino + QLatin1Char('.') +
                      QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".tmp");
        FArquivo.setFileName(FTemporario);
        errno = 0;
        if (FArquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, criacao)) {
            AjustarPermissoes(acesso);
            return;
        }
        // Saved before QFileInfo::exists can overwrite errno.
        erro = errno;
        if (FArquivo.error() != QFileDevice::OpenError || !QFileInfo::exists(FTemporario)) break;
    }
    FalharSistema(QStringLiteral("criar"), erro);
}

// Before the first byte: owner-only where asked (also over a temporary that already existed), else the
// permissions of the file it replaces, as a write in place would have kept them.
void TArquivoAtomico::AjustarPermissoes(TAcesso acesso) {
    const QFileInfo anterior(FDestino);
    // Under Padrao with no earlier target, the permissions given at creation stay as they are.
    const bool ok = acesso == TAcesso::SomenteDono
                        ? FArquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                        : !anterior.exists() || FArquivo.setPermissions(anterior.permissions());
    if (!ok) FalharSistema(QStringLiteral("criar"), errno);
}

TArquivoAtomico::~TArquivoAtomico() {
    if (!FFinalizado) Descartar();
}

QIODevice& TArquivoAtomico::Dispositivo() {
    return FArquivo;
}

void TArquivoAtomico::Escrever(const QByteArray& dados) {
    errno = 0;
    // A short write counts as a failure.
    if (FArquivo.write(dados) != dados.size()) FalharSistema(QStringLiteral("gravar"), errno);
}

void TArquivoAtomico::Preparar() {
    // Can be called more than once. Descartar clears FPreparado and closes the file, so a call
    // after it raises the "já foi descartado" failure.
    if (FPreparado) return;
    if (!FArquivo.isOpen()) Falhar(QStringLiteral("gravar"), QStringLiteral("o arquivo já foi descartado"));
    errno = 0;
    if (!FArquivo.flush()) FalharSistema(QStringLiteral("gravar"), errno);
    // fsync is done on the still-open handle, before close, so the data is on the disk under the
    // temporary name.
    if (::fsync(FArquivo.handle()) != 0) Falhar(QStringLiteral("gravar"), ErroDoSistema());
    errno = 0;
    FArquivo.close();
    // close reports no result, so the device error is checked after it.
    if (FArquivo.error() != QFileDevice::NoError) FalharSistema(QStringLiteral("gravar"), errno);
    FPreparado = true;
}

void TArquivoAtomico::Finalizar() {
    if (FFinalizado) return;
    Preparar();
    // rename replaces the target in one step, so readers see either the old content or the new,
    // never a partial file.
    if (std::rename(QFile::encodeName(FTemporario).constData(), QFile::encodeName(FDestino).constData()) != 0)
        Falhar(QStringLiteral("renomear"), ErroDoSistema());
    // Set before the folder sync, so the destructor no longer tries to remove the temporary name,
    // which is now gone.
    FFinalizado = true;
    SincronizarPasta(QFileInfo(FDestino).absolutePath());
}

bool TArquivoAtomico::FinalizarSeAusente() {
    if (FFinalizado) return true;
    Preparar();
    // A hard link is made whole or not at all, and never over an existing name.
    if (::link(QFile::encodeName(FTemporario).constData(), QFile::encodeName(FDestino).constData()) != 0) {
        // Another process already made the target: it is left as it is and this temporary is
        // removed.
        if (errno == EEXIST) {
            Descartar();
            return false;
        }
        // A file system without hard links: the rename as for any other file, after a last look.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            Falhar(QStringLiteral("criar"), ErroDoSistema());
        if (QFileInfo::exists(FDestino)) {
            Descartar();
            return false;
        }
        Finalizar();
        return true;
    }
    // After the link, both names point to the same file, so removing the temporary name leaves
    // only the target.
    QFile::remove(FTemporario);
    FFinalizado = true;
    SincronizarPasta(QFileInfo(FDestino).absolutePath());
    return true;
}

void TArquivoAtomico::Descartar() {
    FArquivo.close();
    // After finalizing, the temporary name already belongs to the target or is gone, so it is not
    // removed.
    if (!FFinalizado) QFile::remove(FTemporario);
    FPreparado = false;
}

void TArquivoAtomico::Gravar(const QString& destino, const QByteArray& conteudo, TAcesso acesso) {
    // When Escrever fails, Falhar has already removed the temporary, and the destructor finds
    // nothing left to finalize.
    TArquivoAtomico arquivo(destino, {}, acesso);
    arquivo.Escrever(conteudo);
    arquivo.Finalizar();
}

// Example: ENOSPC gives "não há espaço no disco"; 0 with no device text gives "erro desconhecido".
QString TArquivoAtomico::MotivoFalha(int erro, const QString& textoDispositivo) {
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // a file past the size the system lets it have: no room for it either
        return QStringLiteral("não há espaço no disco");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de escrita");
    case 0:
        return textoDispositivo.isEmpty() ? QStringLiteral("erro desconhecido") : textoDispositivo;
    default:
        return QString::fromLocal8Bit(std::strerror(erro));
    }
}

void TArquivoAtomico::FalharSistema(const QString& acao, int erro) {
    Falhar(acao, MotivoFalha(erro, FArquivo.errorString()));
}

void TArquivoAtomico::Falhar(const QString& acao, const QString& detalhe) {
    const QString mensagem = QStringLiteral("Não foi possível %1 o arquivo:\r\n%2\r\n%3")
                                 .arg(acao, QDir::toNativeSeparators(FDestino), detalhe);
    // The file is closed before removal, so the temporary is not left open when the exception
    // unwinds.
    if (FArquivo.isOpen()) FArquivo.close();
    if (!FFinalizado) QFile::remove(FTemporario);
    throw EVeloraErro(mensagem);
}
