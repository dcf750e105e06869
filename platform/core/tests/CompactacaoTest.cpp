/*
 * Checks that Compactacao::Descompactar tells gzip, zlib, zip entries (deflated or stored) and raw
 * deflate apart by their first bytes. It also checks that CompactarGzip writes a minimal header,
 * and that damaged input or output past a size limit is refused with fixed messages. Deflate and
 * Zip build the other forms with zlib directly.
 */
#include "platform/core/Compactacao.h"
#include "testsupport/ErroTeste.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

const QByteArray GTexto =
    QByteArray("<resNFe><xNome>Distribuição ") + QByteArray(3000, 'x') + "</xNome></resNFe>";

// A positive janela gives a zlib wrapper and a negative one gives raw deflate. deflateBound sizes
// the output so one Z_FINISH call completes, and total_out trims it.
QByteArray Deflate(const QByteArray& dados, int janela) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, janela, 8, Z_DEFAULT_STRATEGY);
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return saida;
}

// One entry of a zip archive: local header, name and data.
QByteArray Zip(const QByteArray& dados, bool compactar) {
    const QByteArray corpo = compactar ? Deflate(dados, -MAX_WBITS) : dados;
    QByteArray cab(30, '\0');
    auto* p = reinterpret_cast<uchar*>(cab.data());
    // Writes the signature, version needed, method (8 deflate, 0 stored), CRC of the uncompressed
    // data, compressed then uncompressed size, and name length 7 for "doc.xml"; flags, time and
    // extra length stay zero.
    qToLittleEndian<quint32>(0x04034b50, p);
    qToLittleEndian<quint16>(20, p + 4);
    qToLittleEndian<quint16>(compactar ? 8 : 0, p + 8);
    qToLittleEndian<quint32>(crc32(0, reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size())),
                             p + 14);
    qToLittleEndian<quint32>(quint32(corpo.size()), p + 18);
    qToLittleEndian<quint32>(quint32(dados.size()), p + 22);
    qToLittleEndian<quint16>(7, p + 26);
    // No central directory follows, so Descompactar must find the entry from this local header
    // alone.
    return cab + "doc.xml" + corpo;
}

} // namespace

TEST(Compactacao, CadaFormaEhReconhecidaPelosPrimeirosBytes) {
    const struct {
        const char* forma;
        QByteArray dados;
    } casos[] = {
        {"gzip", Compactacao::CompactarGzip(GTexto)},
        {"zlib", Deflate(GTexto, MAX_WBITS)},
        {"zip deflate", Zip(GTexto, true)},
        {"zip guardado", Zip(GTexto, false)},
        {"deflate puro", Deflate(GTexto, -MAX_WBITS)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Compactacao::Descompactar(c.dados), GTexto) << c.forma;
    // The gzip header carries no name and no time, and says "unknown system".
    const QByteArray gz = Compactacao::CompactarGzip(GTexto);
    // Bytes 1f 8b are the gzip magic and 08 is deflate; a flag byte of 0 means no optional name or
    // comment fields follow.
    EXPECT_EQ(gz.left(4), QByteArray("\x1f\x8b\x08\x00", 4));
    EXPECT_EQ(gz.mid(4, 4), QByteArray(4, '\0'));
    EXPECT_EQ(uchar(gz[9]), 255);
    // Compressing nothing and decompressing gives back an empty array.
    EXPECT_EQ(Compactacao::Descompactar(Compactacao::CompactarGzip({})), QByteArray());
}

TEST(Compactacao, DadosDanificadosOuGrandesDemaisSaoRecusados) {
    const QString corrompido = QStringLiteral("Dados compactados inválidos ou corrompidos.");
    const QByteArray gz = Compactacao::CompactarGzip(GTexto);
    EXPECT_EQ(MensagemDoErro([&] { Compactacao::Descompactar(gz.left(gz.size() / 2)); }), corrompido);
    EXPECT_EQ(MensagemDoErro([&] { Compactacao::Descompactar("texto comum, nada compactado"); }), corrompido);
    // Forty bytes keep the 37-byte header and name plus only 3 bytes of deflate data.
    EXPECT_EQ(MensagemDoErro([&] { Compactacao::Descompactar(Zip(GTexto, true).left(40)); }), corrompido);
    // A small payload that would inflate past the limit stops at the limit.
    const QByteArray bomba = Compactacao::CompactarGzip(QByteArray(2 * 1024 * 1024, ' '));
    // Two MiB of spaces compress to under 10 KiB, yet with a 1 MiB limit (1048576 bytes, as the
    // message prints) inflating stops with an error.
    EXPECT_LT(bomba.size(), 10 * 1024);
    EXPECT_EQ(MensagemDoErro([&] { Compactacao::Descompactar(bomba, 1024 * 1024); }),
              QStringLiteral("Documento compactado excede o tamanho máximo permitido (1048576 bytes)."));
    // The limit holds for stored entries too: GTexto is over 3000 bytes against a limit of 100.
    EXPECT_EQ(MensagemDoErro([&] { Compactacao::Descompactar(Zip(GTexto, false), 100); }),
              QStringLiteral("Documento compactado excede o tamanho máximo permitido (100 bytes)."));
    // Without an explicit limit the same payload decompresses whole, so the default is above 2
    // MiB.
    EXPECT_EQ(Compactacao::Descompactar(bomba).size(), 2 * 1024 * 1024);
}
