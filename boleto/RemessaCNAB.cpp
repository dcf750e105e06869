#include "RemessaCNAB.h"

#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"

#include <QIODevice>

namespace {

// Records go to the device in blocks of about this size.
constexpr qsizetype BlocoRemessa = 256 * 1024;

} // namespace

TRemessaCNAB::TRemessaCNAB(QIODevice& destino, bool removerAcentos)
    : FDestino(&destino), FRemoverAcentos(removerAcentos) {
    FBuffer.reserve(BlocoRemessa + 4096);
}

// Concluir() is the caller's: a remittance abandoned by an error is not completed here.
TRemessaCNAB::~TRemessaCNAB() = default;

void TRemessaCNAB::append(const QString& item) {
    ++FQuantidade;
    FUltimo = item;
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
    if (FBuffer.size() >= BlocoRemessa) Descarregar();
}

TRemessaCNAB& TRemessaCNAB::operator+=(const QStringList& itens) {
    for (const QString& item : itens)
        append(item);
    return *this;
}

void TRemessaCNAB::Gravar(QStringView linha) {
    if (FRemoverAcentos) {
        FBuffer += PaginaCodigo::ParaWindows1252(Texto::RemoverAcentos(linha.toString()));
    } else {
        // ASCII and Latin-1 are their own bytes in Windows-1252; the rest is looked up one by one. A
        // record is nearly always ASCII alone: that case is one plain copy.
        const qsizetype inicio = FBuffer.size();
        const qsizetype n = linha.size();
        FBuffer.resize(inicio + n);
        char* p = FBuffer.data() + inicio;
        const char16_t* u = linha.utf16();
        char16_t todos = 0;
        for (qsizetype i = 0; i < n; ++i)
            todos |= u[i];
        if (todos < 0x80) {
            for (qsizetype i = 0; i < n; ++i)
                p[i] = char(u[i]);
        } else {
            for (qsizetype i = 0; i < n; ++i) {
                if (u[i] < 0x80 || (u[i] >= 0xA0 && u[i] <= 0xFF)) {
                    p[i] = char(u[i]);
                    continue;
                }
                const QByteArray b = PaginaCodigo::ParaWindows1252(linha.mid(i, 1).toString());
                p[i] = b.isEmpty() ? '?' : b.at(0);
            }
        }
    }
    FBuffer.append("\r\n", 2);
}

void TRemessaCNAB::Descarregar() {
    if (FBuffer.isEmpty()) return;
    if (FDestino->write(FBuffer) != FBuffer.size())
        throw EVeloraErro(QStringLiteral("Não foi possível gravar a remessa: ") + FDestino->errorString());
    FBuffer.resize(0);
}

void TRemessaCNAB::Concluir() {
    if (FDestino) Descarregar();
}
