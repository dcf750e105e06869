/*
 * Reads one key of the PARAMETROS section by loading the whole settings file into a TArquivoIni on
 * each call, from the default file or a given one.
 */
#include "platform/core/ConfiguracaoLocal.h"

#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"

namespace ConfiguracaoLocal {

QString LerTexto(const QString& chave, const QString& padrao) {
    return LerTexto(Caminhos::ArquivoIni(), chave, padrao);
}

QString LerTexto(const QString& arquivo, const QString& chave, const QString& padrao) {
    return TArquivoIni(arquivo).LerTexto(QString::fromLatin1(Secao), chave, padrao);
}

} // namespace ConfiguracaoLocal
