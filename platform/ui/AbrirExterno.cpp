#include "AbrirExterno.h"

#include <QProcess>
#include <QStandardPaths>

bool AbrirNaAreaDeTrabalho(const QString& caminho) {
    const QString lancador = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (lancador.isEmpty()) return false;
    QProcess processo;
    processo.setProgram(lancador);
    processo.setArguments({caminho});
    // Detached: the launcher's end, or the file manager's, never reaches this program.
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    return processo.startDetached();
}
