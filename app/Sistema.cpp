/*
 * Sets the instance's folders: the default folder is the platform root with a trailing slash, and
 * the config file is the platform's ini path.
 */
#include "Sistema.h"

#include "platform/core/Caminhos.h"

#include <QDir>

TSistema::TSistema() : PastaPadrao(Caminhos::Raiz() + QLatin1Char('/')), ArquivoCFG(Caminhos::ArquivoIni()) {}

QString TSistema::PathPrograma() const {
    return QDir::currentPath();
}

void TSistema::Clear() {
    PastaDrive.clear();
    PastaPadrao.clear();
    PastaBinarios.clear();
    ArquivoCFG.clear();
    ExeName.clear();
}
