/*
 * Gives the program's built-in version as four dotted numbers, only when the path resolves to the
 * running executable. Missing segments read as 0, so 2.1 gives 2.1.0.0.
 */
#include "VersaoPrograma.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVersionNumber>

QString ObterVersaoArquivo(const QString& arquivo) {
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (programa.isEmpty() || QFileInfo(arquivo).canonicalFilePath() != programa) return {};
    const QVector<int> partes = QVersionNumber::fromString(QStringLiteral(VELORA_VERSAO)).segments();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(partes.value(0))
        .arg(partes.value(1))
        .arg(partes.value(2))
        .arg(partes.value(3));
}
