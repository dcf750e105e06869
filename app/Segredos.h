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

// The seat's key travels to another seat by file: exporting copies it (owner-only), importing replaces
// this seat's key. Both raise EVeloraErro with the reason.
void ExportarChave(const QString& destino);
void ImportarChave(const QString& origem);

} // namespace Segredos
