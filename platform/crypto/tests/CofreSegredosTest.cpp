#include "platform/crypto/CofreSegredos.h"

#include "platform/core/Excecoes.h"
#include "testsupport/DiscoCheioTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// A seal names its key by fingerprint: another key's seal is told apart, a seal of the older form (no
// fingerprint) still opens with the key that made it, and a fingerprint pasted onto another key's text
// opens nothing.
TEST(CofreSegredos, SeloTrazAImpressaoDaChave) {
    QFile::remove(CofreSegredos::ArquivoChave());
    EXPECT_TRUE(CofreSegredos::ImpressaoDaChave().isEmpty());
    const QString selado = CofreSegredos::Selar("senha");
    const QString impressao = CofreSegredos::ImpressaoDaChave();
    ASSERT_EQ(impressao.size(), 16);
    const QString prefixo = QLatin1String(CofreSegredos::Prefixo);
    ASSERT_TRUE(selado.startsWith(prefixo + impressao + QLatin1Char(':')));
    EXPECT_FALSE(CofreSegredos::DeOutraChave(selado));
    const QString dados = selado.mid(prefixo.size() + impressao.size() + 1);
    const QString antigo = prefixo + dados;
    QByteArray aberto;
    ASSERT_TRUE(CofreSegredos::Abrir(antigo, aberto));
    EXPECT_EQ(aberto, QByteArray("senha"));
    EXPECT_FALSE(CofreSegredos::DeOutraChave(antigo));

    QFile::remove(CofreSegredos::ArquivoChave()); // another seat, with a key of its own
    CofreSegredos::Selar("outra");
    EXPECT_NE(CofreSegredos::ImpressaoDaChave(), impressao);
    for (const QString& texto : {selado, antigo}) {
        EXPECT_TRUE(CofreSegredos::DeOutraChave(texto));
        EXPECT_FALSE(CofreSegredos::Abrir(texto, aberto));
    }
    EXPECT_FALSE(
        CofreSegredos::Abrir(prefixo + CofreSegredos::ImpressaoDaChave() + QLatin1Char(':') + dados, aberto));
    EXPECT_FALSE(CofreSegredos::DeOutraChave(QStringLiteral("texto simples")));
}

// Importing a key onto a full disk fails and the seat keeps its own key whole.
TEST(CofreSegredos, ImportacaoComDiscoCheioMantemAChave) {
    QFile::remove(CofreSegredos::ArquivoChave());
    const QString selado = CofreSegredos::Selar("senha");
    QTemporaryDir pasta;
    const QString outra = pasta.filePath(QStringLiteral("outra.key"));
    {
        QFile f(outra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(32, 'k'));
    }
    {
        TDiscoCheio disco(16);
        EXPECT_THROW(CofreSegredos::ImportarChave(outra), EVeloraErro);
    }
    QByteArray aberto;
    EXPECT_TRUE(CofreSegredos::Abrir(selado, aberto));
    CofreSegredos::ImportarChave(outra);
    EXPECT_FALSE(CofreSegredos::Abrir(selado, aberto));
}
