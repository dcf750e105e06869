#pragma once

#include <QByteArray>
#include <QString>

// Secrets the program must use again (certificate password, CSC, proxy password) are kept encrypted with
// AES-256-GCM under this seat's key file, Binarios/ChaveSegredos.key (owner-only). The text form is
// "AESGCM:" + the sealing key's fingerprint + ":" + Base64 of nonce, cipher text and tag; texts sealed
// before the fingerprint was recorded ("AESGCM:" + Base64) still open. A seat without the key that sealed
// a text opens it to nothing and can tell so: the caller asks for the secret again.
namespace CofreSegredos {

inline constexpr const char* Prefixo = "AESGCM:";

QString ArquivoChave();
// Creates the key file when it does not exist. Raises EVeloraErro when it cannot seal.
QString Selar(const QByteArray& segredo);
// False (and an empty secret) when the text is not sealed, the key is missing or the text was tampered.
bool Abrir(const QString& selado, QByteArray& segredo);
bool EhSelado(const QString& texto);
// A sealed text that this seat's key did not seal (or this seat has no key): another seat's.
bool DeOutraChave(const QString& selado);
// The fingerprint of this seat's key (16 hexadecimal digits), empty when the seat has none.
QString ImpressaoDaChave();

// The seat's key travels to another seat by file: exporting copies it (owner-only), importing replaces
// this seat's key. Both raise EVeloraErro with the reason.
void ExportarChave(const QString& destino);
void ImportarChave(const QString& origem);

// Overwrites a secret held in memory, then empties it: for clearing, replacing or destroying it.
void Apagar(QByteArray& segredo);

} // namespace CofreSegredos
