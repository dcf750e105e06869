#pragma once

#include <QString>

// User passwords are kept as "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>": PBKDF2-HMAC-SHA256
// with a random 16-byte salt and a 32-byte result. The login upper-cases what it hashes, so the check
// stays case-insensitive.
namespace SenhaHash {

QString Gerar(const QString& senha, int iteracoes = 100000);
// True when the password gives the stored hash; false for any text not in the form above.
bool Conferir(const QString& senha, const QString& armazenado);
// Whether a stored text is in the form above (and not, say, a password an older database kept in clear).
bool EhResumo(const QString& armazenado);

} // namespace SenhaHash
