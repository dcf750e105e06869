#pragma once

#include <QString>

// Secrets the program must use again (certificate and e-mail passwords) travel sealed under this seat's
// key (platform/crypto's secret store). These wrap it for text columns.
namespace Segredos {

// The sealed text to store; an empty secret stores empty.
QString Selar(const QString& segredo);
// The secret in the clear. A sealed text this seat cannot open gives empty (the user types it again); a
// text stored before secrets were sealed is returned as it is.
QString Abrir(const QString& armazenado);
// A sealed text that this seat cannot open.
bool Ilegivel(const QString& armazenado);

// A sealed text that another seat's key sealed (or this seat has no key).
bool DeOutraEstacao(const QString& armazenado);
// What a seat without the key that sealed the stored passwords tells its user.
QString MensagemOutraEstacao();

} // namespace Segredos
