/*
 * Tests SenhaHash. Two hashes of one password differ by their salts, yet both check. Case matters,
 * and malformed or plain stored texts are refused. One known PBKDF2 vector checks.
 */
#include "platform/crypto/SenhaHash.h"

#include <gtest/gtest.h>

TEST(SenhaHash, ConfereSoAMesmaSenhaEComSalDiferente) {
    const QString a = SenhaHash::Gerar(QStringLiteral("ADMIN"), 1000);
    const QString b = SenhaHash::Gerar(QStringLiteral("ADMIN"), 1000);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_TRUE(SenhaHash::Conferir(QStringLiteral("ADMIN"), a));
    EXPECT_FALSE(SenhaHash::Conferir(QStringLiteral("admin"), a));
    // A password kept in clear has no '$' parts, so it never matches, not even its own text.
    EXPECT_FALSE(SenhaHash::Conferir(QStringLiteral("ADMIN"), QStringLiteral("ADMIN")));
    EXPECT_FALSE(SenhaHash::Conferir(QStringLiteral("ADMIN"), QStringLiteral("pbkdf2-sha256$x$y$z")));
    EXPECT_FALSE(SenhaHash::Conferir(QString(), QString()));
}

// A known vector: PBKDF2-HMAC-SHA256("password", "salt", 1 iteration, 32 bytes).
TEST(SenhaHash, VetorConhecido) {
    // Salt and hash are Base64-encoded here, as Gerar stores them, under an iteration count of 1.
    const QString armazenado =
        QStringLiteral("pbkdf2-sha256$1$") + QString::fromLatin1(QByteArray("salt").toBase64()) +
        QLatin1Char('$') +
        QString::fromLatin1(
            QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b")
                .toBase64());
    EXPECT_TRUE(SenhaHash::Conferir(QStringLiteral("password"), armazenado));
}
