#pragma once

#include <QByteArray>

// Compressed data exchanged with the tax authority.
namespace Compactacao {

inline constexpr qsizetype LimitePadrao = 10 * 1024 * 1024;

// gzip (RFC 1952) at the default level: no file name, modification time 0, operating system 255.
QByteArray CompactarGzip(const QByteArray& dados);

// Unpacks data that arrives compressed from outside, recognising the form by its first bytes: gzip
// (1f 8b), zip (the first entry of "PK\3\4", stored or deflated) or zlib; anything else is read as raw
// deflate. Raises EVeloraErro for damaged data, and for data that would inflate past `limite` bytes
// before that much memory is taken.
QByteArray Descompactar(const QByteArray& dados, qsizetype limite = LimitePadrao);

} // namespace Compactacao
