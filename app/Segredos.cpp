#include "Segredos.h"

#include "platform/crypto/CofreSegredos.h"

namespace Segredos {

QString Selar(const QString& segredo) {
    return segredo.isEmpty() ? QString() : CofreSegredos::Selar(segredo.toUtf8());
}

QString Abrir(const QString& armazenado) {
    if (!CofreSegredos::EhSelado(armazenado)) return armazenado;
    QByteArray aberto;
    CofreSegredos::Abrir(armazenado, aberto);
    return QString::fromUtf8(aberto);
}

bool Ilegivel(const QString& armazenado) {
    QByteArray aberto;
    return CofreSegredos::EhSelado(armazenado) && !CofreSegredos::Abrir(armazenado, aberto);
}

} // namespace Segredos
