#include "RemessaCNAB.h"

#include "RegistroCNAB.h"

#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"

#include <QFileDevice>
#include <QIODevice>

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

// Records go to the device in blocks of about this size.
constexpr qsizetype BlocoRemessa = 1024 * 1024;

// Each Windows-1252 byte as RemoverAcentos leaves it, taken from that routine once.
const std::array<char, 256>& BytesSemAcento() {
    static const std::array<char, 256> tabela = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QString c = PaginaCodigo::DeWindows1252(QByteArray(1, char(b)));
            const QByteArray sem = PaginaCodigo::ParaWindows1252(Texto::RemoverAcentos(c));
            t[std::size_t(b)] = sem.size() == 1 ? sem.at(0) : '?';
        }
        return t;
    }();
    return tabela;
}

} // namespace

TRemessaCNAB::TRemessaCNAB(QIODevice& destino, bool removerAcentos)
    : FDestino(&destino), FRemoverAcentos(removerAcentos) {
    FBuffer.resize(BlocoRemessa);
}

// Concluir() is the caller's: a remittance abandoned by an error is not completed here.
TRemessaCNAB::~TRemessaCNAB() = default;

void TRemessaCNAB::append(const QString& item) {
    ++FQuantidade;
    FUltimo = item;
    FUltimoEhRegistro = false;
    if (!FDestino) {
        FItens.append(item);
        return;
    }
    if (item.isEmpty()) return;
    // Fields never hold a line break, so the breaks found here are the ones between records.
    const QStringView texto(item);
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype quebra = texto.indexOf(QLatin1Char('\r'), inicio);
        Gravar(texto.mid(inicio, quebra < 0 ? -1 : quebra - inicio));
        if (quebra < 0) break;
        inicio = quebra + 2;
    }
}

void TRemessaCNAB::append(const TRegistroCNAB& registro) {
    if (!FDestino) {
        append(registro.Linha());
        return;
    }
    const QByteArrayView bytes = registro.Bytes();
    ++FQuantidade;
    if (!FUltimo.isEmpty()) FUltimo.clear();
    if (!FUltimoRegistro.isEmpty()) FUltimoRegistro.clear();
    FUltimoEhRegistro = true;
    FInicioUltimo = FUsado;
    GravarBytes(bytes.data(), bytes.size());
}

void TRemessaCNAB::Continuar(const TRegistroCNAB& registro) {
    if (FQuantidade == 0) {
        append(registro);
        return;
    }
    if (!FDestino) {
        FItens.last() += QStringLiteral("\r\n") + registro.Linha();
        FUltimo = FItens.last();
        return;
    }
    const QByteArrayView bytes = registro.Bytes();
    if (!FUltimoEhRegistro)
        FUltimo += QStringLiteral("\r\n") + PaginaCodigo::DeWindows1252(bytes.toByteArray());
    GravarBytes(bytes.data(), bytes.size());
}

QString TRemessaCNAB::last() const {
    if (!FUltimoEhRegistro) return FUltimo;
    QByteArray bytes = FUltimoRegistro;
    bytes.append(FBuffer.constData() + FInicioUltimo, FUsado - FInicioUltimo);
    bytes.chop(2); // the CR LF after its last record
    return PaginaCodigo::DeWindows1252(bytes);
}

char* TRemessaCNAB::Reservar(qsizetype n) {
    if (FUsado + n > FBuffer.size()) {
        Descarregar();
        if (n > FBuffer.size()) FBuffer.resize(n);
    }
    char* p = FBuffer.data() + FUsado;
    FUsado += n;
    return p;
}

void TRemessaCNAB::GravarBytes(const char* bytes, qsizetype n) {
    char* p = Reservar(n + 2);
    if (FRemoverAcentos) {
        const std::array<char, 256>& sem = BytesSemAcento();
        for (qsizetype i = 0; i < n; ++i)
            p[i] = sem[static_cast<unsigned char>(bytes[i])];
        // The buffer holds them without their accents: the last item keeps them as built.
        if (FUltimoEhRegistro) {
            FUltimoRegistro.append(bytes, n).append("\r\n", 2);
            FInicioUltimo = FUsado;
        }
    } else {
        std::memcpy(p, bytes, std::size_t(n));
    }
    p[n] = '\r';
    p[n + 1] = '\n';
}

TRemessaCNAB& TRemessaCNAB::operator+=(const QStringList& itens) {
    for (const QString& item : itens)
        append(item);
    return *this;
}

void TRemessaCNAB::Gravar(QStringView linha) {
    if (FRemoverAcentos) {
        const QByteArray bytes = PaginaCodigo::ParaWindows1252(Texto::RemoverAcentos(linha.toString()));
        char* p = Reservar(bytes.size() + 2);
        std::memcpy(p, bytes.constData(), std::size_t(bytes.size()));
        std::memcpy(p + bytes.size(), "\r\n", 2);
    } else {
        // ASCII and Latin-1 are their own bytes in Windows-1252; the rest is looked up one by one.
        const qsizetype n = linha.size();
        char* p = Reservar(n + 2);
        const char16_t* u = linha.utf16();
        for (qsizetype i = 0; i < n; ++i) {
            if (u[i] < 0x80 || (u[i] >= 0xA0 && u[i] <= 0xFF)) {
                p[i] = char(u[i]);
                continue;
            }
            const QByteArray b = PaginaCodigo::ParaWindows1252(linha.mid(i, 1).toString());
            p[i] = b.isEmpty() ? '?' : b.at(0);
        }
        std::memcpy(p + n, "\r\n", 2);
    }
}

void TRemessaCNAB::Descarregar() {
    if (FUsado == 0) return;
    // The last item's bytes leave the buffer: it keeps them (a record, or the few of a title).
    if (FUltimoEhRegistro)
        FUltimoRegistro.append(FBuffer.constData() + FInicioUltimo, FUsado - FInicioUltimo);
    errno = 0;
    if (FDestino->write(FBuffer.constData(), FUsado) != FUsado)
        throw EVeloraErro(QStringLiteral("Não foi possível gravar a remessa: ") +
                          TArquivoAtomico::MotivoFalha(errno, FDestino->errorString()));
    // A file starts taking the block to the disk now: its final flush waits for the last blocks only.
    if (auto* arquivo = qobject_cast<QFileDevice*>(FDestino); arquivo && arquivo->handle() >= 0)
        ::sync_file_range(arquivo->handle(), arquivo->pos() - FUsado, FUsado, SYNC_FILE_RANGE_WRITE);
    FUsado = 0;
    FInicioUltimo = 0;
}

void TRemessaCNAB::Concluir() {
    if (FDestino) Descarregar();
}
