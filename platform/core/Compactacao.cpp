/*
 * Compresses to gzip and unpacks gzip, zip, zlib and raw deflate through zlib. Descompactar looks
 * at the first bytes and sends the data either to DescompactarZip, which reads the first local
 * file header of a zip, or straight to Inflar with the window bits of the form found. Inflar works
 * in 64 KiB blocks and checks the output limit before each block is appended. Every failure raises
 * EVeloraErro.
 */
#include "platform/core/Compactacao.h"

#include "platform/core/Excecoes.h"

#include <QtEndian>

#include <zlib.h>

namespace Compactacao {

namespace {

// Window bits of inflateInit2: gzip header, zlib header, or none.
constexpr int GJanelaGzip = 16 + MAX_WBITS;
constexpr int GJanelaZlib = MAX_WBITS;
constexpr int GJanelaBruta = -MAX_WBITS;

[[noreturn]] void Falhar() {
    throw EVeloraErro(QStringLiteral("Dados compactados inválidos ou corrompidos."));
}

[[noreturn]] void FalharLimite(qsizetype limite) {
    throw EVeloraErro(
        QStringLiteral("Documento compactado excede o tamanho máximo permitido (%1 bytes).").arg(limite));
}

// Inflates through one stack block, so memory grows only by what is kept; with limite 100000 the
// second full block (a total of 131072 bytes) fails before it is appended.
QByteArray Inflar(const char* dados, qsizetype tamanho, int janela, qsizetype limite) {
    z_stream z{};
    if (inflateInit2(&z, janela) != Z_OK) Falhar();
    // inflateEnd runs whenever the function leaves, by return or by a thrown EVeloraErro, so the
    // zlib state is freed on every path.
    struct TFim {
        z_stream& z;
        ~TFim() { inflateEnd(&z); }
    } fim{z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados));
    z.avail_in = uInt(tamanho);
    QByteArray saida;
    char bloco[64 * 1024];
    int r = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        // Only progress or the stream's end continue; a data error or a stalled stream raises.
        if (r != Z_OK && r != Z_STREAM_END) Falhar();
        const qsizetype produzidos = qsizetype(sizeof bloco - z.avail_out);
        if (saida.size() + produzidos > limite) FalharLimite(limite);
        saida.append(bloco, produzidos);
        // Input used up without the stream's end: the data was cut.
        if (r == Z_OK && z.avail_in == 0 && produzidos == 0) Falhar();
    } while (r != Z_STREAM_END);
    return saida;
}

QByteArray DescompactarZip(const QByteArray& dados, qsizetype limite) {
    // A local file header has 30 fixed bytes; the name and extra field lengths at offsets 26 and
    // 28 say where the data begins.
    constexpr qsizetype cabecalho = 30;
    if (dados.size() < cabecalho) Falhar();
    const auto* p = reinterpret_cast<const uchar*>(dados.constData());
    // Little-endian fields of the local header: general flags at 6, method at 8, compressed size
    // at 18, uncompressed size at 22.
    const quint16 flags = qFromLittleEndian<quint16>(p + 6);
    const quint16 metodo = qFromLittleEndian<quint16>(p + 8);
    const quint32 compactado = qFromLittleEndian<quint32>(p + 18);
    const quint32 tamanho = qFromLittleEndian<quint32>(p + 22);
    const qsizetype inicio =
        cabecalho + qFromLittleEndian<quint16>(p + 26) + qFromLittleEndian<quint16>(p + 28);
    if (inicio > dados.size()) Falhar();
    // With a data descriptor (bit 3) the sizes come after the data: the deflate stream ends by itself.
    const bool tamanhoConhecido = (flags & 0x08) == 0;
    const qsizetype disponivel = dados.size() - inicio;
    // Stored (method 0) is copied as is, so both sizes must be known up front, agree, and fit in
    // what follows the header.
    if (metodo == 0) {
        if (!tamanhoConhecido || compactado != tamanho || qsizetype(compactado) > disponivel) Falhar();
        if (qsizetype(tamanho) > limite) FalharLimite(limite);
        return dados.mid(inicio, compactado);
    }
    if (metodo != 8) Falhar();
    // Deflate (method 8) reads at most the declared size, or everything after the header when the
    // sizes come later.
    const qsizetype n = tamanhoConhecido ? qMin(qsizetype(compactado), disponivel) : disponivel;
    return Inflar(dados.constData() + inicio, n, GJanelaBruta, limite);
}

} // namespace

// The whole input is compressed in one Z_FINISH call into a buffer sized from deflateBound, so a
// single call is expected to end the stream.
QByteArray CompactarGzip(const QByteArray& dados) {
    z_stream z{};
    // Level, window and memory as zlib's defaults; the gzip header carries no name and no time.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GJanelaGzip, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EVeloraErro(QStringLiteral("Não foi possível compactar os dados."));
    gz_header cabecalho{};
    cabecalho.os = 255;
    deflateSetHeader(&z, &cabecalho);
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    const qsizetype tamanho = qsizetype(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw EVeloraErro(QStringLiteral("Não foi possível compactar os dados."));
    // total_out is the stream's real length; the rest of the buffer was never written.
    saida.truncate(tamanho);
    return saida;
}

QByteArray Descompactar(const QByteArray& dados, qsizetype limite) {
    if (dados.size() >= 2 && uchar(dados[0]) == 0x1f && uchar(dados[1]) == 0x8b)
        return Inflar(dados.constData(), dados.size(), GJanelaGzip, limite);
    if (dados.startsWith(QByteArrayLiteral("PK\x03\x04"))) return DescompactarZip(dados, limite);
    // zlib: deflate method, and the header's check bits make the first two bytes a multiple of 31.
    if (dados.size() >= 2 && (uchar(dados[0]) & 0x0f) == 8 &&
        ((uchar(dados[0]) << 8) | uchar(dados[1])) % 31 == 0)
        return Inflar(dados.constData(), dados.size(), GJanelaZlib, limite);
    // Checked last because raw deflate carries no mark: a zlib header such as 78 9c passes the
    // test above (0x789c is 30876, 31 × 996), and data matching none of the forms is tried raw,
    // failing in Inflar if it is not deflate.
    return Inflar(dados.constData(), dados.size(), GJanelaBruta, limite);
}

} // namespace Compactacao
