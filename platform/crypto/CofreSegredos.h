#pragma once

#include <QByteArray>
#include <QString>

// Secrets the program must use again (certificate password, CSC, proxy password) are kept encrypted with
// AES-256-GCM under this seat's key file, Binarios/ChaveSegredos.key (owner-only). The text form is
// "AESGCM:" + Base64 of nonce, cipher text and tag. A seat without the key file, or a text sealed on
// another seat, opens to nothing: the caller asks for the secret again.
namespace CofreSegredos {

inline constexpr const char* Prefixo = "AESGCM:";

QString ArquivoChave();
// Creates the key file when it does not exist.
QString Selar(const QByteArray& segredo);
// False (and an empty secret) when the text is not sealed, the key is missing or the text was tampered.
bool Abrir(const QString& selado, QByteArray& segredo);
bool EhSelado(const QString& texto);

} // namespace CofreSegredos
