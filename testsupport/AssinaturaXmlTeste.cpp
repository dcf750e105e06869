/*
 * Writes the XML into a temporary folder, runs xmlsec1 --verify on it with the test CA's PEM, and
 * turns the outcome into a message. The message is empty on exit code 0 and is xmlsec1's stderr
 * otherwise. A fixed text covers a missing program, an unwritable file or a run past 30 seconds.
 */
#include "testsupport/AssinaturaXmlTeste.h"

#include "testsupport/PkiTeste.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString ErroAssinaturaXmlSec(const QString& xml, const QString& elementoAssinado) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xmlsec1"));
    if (programa.isEmpty()) return QStringLiteral("xmlsec1 ausente");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("assinado.xml"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("sem pasta temporária");
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.start(programa,
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), TPkiTeste::Instancia().ArquivoCA(),
             QStringLiteral("--id-attr:Id"), elementoAssinado, arquivo});
    if (!p.waitForFinished(30000)) return QStringLiteral("xmlsec1 não terminou");
    // A crash or non-zero exit falls through, and empty stderr still yields a non-empty refusal
    // text.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    const QString saida = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return saida.isEmpty() ? QStringLiteral("assinatura recusada") : saida;
}
