/*
 * Wraps the platform's secret store for text columns: sealing turns the secret's UTF-8 bytes into
 * stored text, and opening returns unsealed text as it is.
 */
#include "Segredos.h"

#include "platform/crypto/CofreSegredos.h"

namespace Segredos {

QString Selar(const QString& segredo) {
    return segredo.isEmpty() ? QString() : CofreSegredos::Selar(segredo.toUtf8());
}

QString Abrir(const QString& armazenado) {
    if (!CofreSegredos::EhSelado(armazenado)) return armazenado;
    QByteArray aberto;
    // The success flag of Abrir is not read here; Ilegivel is the call that reports a failed
    // opening.
    CofreSegredos::Abrir(armazenado, aberto);
    return QString::fromUtf8(aberto);
}

// Text that is not sealed is never reported illegible, whatever it holds.
bool Ilegivel(const QString& armazenado) {
    QByteArray aberto;
    return CofreSegredos::EhSelado(armazenado) && !CofreSegredos::Abrir(armazenado, aberto);
}

bool DeOutraEstacao(const QString& armazenado) {
    return CofreSegredos::DeOutraChave(armazenado);
}

QString MensagemOutraEstacao() {
    return QStringLiteral("As senhas foram gravadas em outra estação. Importe a chave dessa estação em "
                          "Configurações, ou digite-as de novo para todas as estações.");
}

} // namespace Segredos
