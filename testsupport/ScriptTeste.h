#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// For the tests of the project's scripts: a file written whole, executable when it stands in for a program
// the script calls.
inline void GravarArquivo(const QString& arquivo, const QByteArray& texto, bool executavel = false) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();
    if (executavel) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}
