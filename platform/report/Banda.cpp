/*
 * Finds a band's element by name: the first match in order wins, otherwise EVeloraErro.
 */
#include "Banda.h"

#include "platform/core/Excecoes.h"

TElemento& TBanda::Elemento(const QString& nome) {
    for (TElemento& e : Elementos)
        if (e.Nome == nome) return e;
    throw EVeloraErro(QStringLiteral("Elemento \"%1\" não existe na banda").arg(nome));
}
