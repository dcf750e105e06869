#include "platform/crypto/CofreSegredos.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(CofreSegredos, SeloAbreSoNesteComputadorESemAlteracao) {
    QFile::remove(CofreSegredos::ArquivoChave());
    const QString selado = CofreSegredos::Selar("senha do certificado");
    EXPECT_TRUE(CofreSegredos::EhSelado(selado));
    EXPECT_FALSE(selado.contains(QLatin1String("senha")));
    // Only the owner reads the key.
    const QFileDevice::Permissions outros =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(CofreSegredos::ArquivoChave()).permissions() & outros);
    // Two seals of one secret differ (a fresh nonce each time) and both open.
    const QString outro = CofreSegredos::Selar("senha do certificado");
    EXPECT_NE(selado, outro);
    QByteArray aberto;
    ASSERT_TRUE(CofreSegredos::Abrir(outro, aberto));
    EXPECT_EQ(aberto, QByteArray("senha do certificado"));

    QString adulterado = selado;
    adulterado[adulterado.size() - 3] = adulterado[adulterado.size() - 3] == QLatin1Char('A') ? 'B' : 'A';
    EXPECT_FALSE(CofreSegredos::Abrir(adulterado, aberto));
    EXPECT_TRUE(aberto.isEmpty());
    EXPECT_FALSE(CofreSegredos::Abrir(QStringLiteral("texto simples"), aberto));

    // Another seat (another key) cannot open it: the secret is asked again.
    QFile::remove(CofreSegredos::ArquivoChave());
    CofreSegredos::Selar("outra chave");
    EXPECT_FALSE(CofreSegredos::Abrir(selado, aberto));
    QFile::remove(CofreSegredos::ArquivoChave());
    EXPECT_FALSE(CofreSegredos::Abrir(selado, aberto));
}
