#pragma once

#include <QString>

// The seat's settings file (Binarios/VeloraVizevizu.ini), read only, for the layers below the session that
// need one of its keys (the postal-code service, the mail server's CA bundle). The session writes it.
namespace ConfiguracaoLocal {

inline constexpr const char* Secao = "PARAMETROS";

// The key of the PARAMETROS section, or padrao when the file or the key is missing. The file is opened,
// read and let go on every call: a value changed on disk is the one the next call reads.
QString LerTexto(const QString& chave, const QString& padrao = {});
// The same, from the given settings file.
QString LerTexto(const QString& arquivo, const QString& chave, const QString& padrao);

} // namespace ConfiguracaoLocal
