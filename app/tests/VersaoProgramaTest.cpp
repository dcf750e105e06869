/*
 * ObterVersaoArquivo gives a four-part dotted version for the running test program, and an empty
 * string for a file without one or for a path that does not exist.
 */
#include "app/VersaoPrograma.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

TEST(Rotinas, VersaoSoDoProprioPrograma) {
    const QString versao = ObterVersaoArquivo(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+$)")).match(versao).hasMatch())
        << versao.toStdString();
    QTemporaryFile outro;
    ASSERT_TRUE(outro.open());
    EXPECT_EQ(ObterVersaoArquivo(outro.fileName()), QString());
    EXPECT_EQ(ObterVersaoArquivo(QStringLiteral("/nao/existe/Tessaly.exe")), QString());
}

} // namespace
