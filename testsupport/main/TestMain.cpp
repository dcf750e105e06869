// Entry point of every test program: a QApplication on the offscreen platform, a private install root
// ($VELORA_HOME) and a private home ($HOME, where QStandardPaths' test mode and the saved searches write) in
// temporary folders removed at the end, so nothing touches the user's files, the embedded engine's locks in
// the run's own folder, and the program's language as the program sets it (Qt's own dialogs in Portuguese).
#include "ProcessoFilho.h"
#include "platform/core/Idioma.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // A test ends with whatever started it (CTest, scripts/test.sh, the test of a child process): one left
    // running holds the engine's locks and the machine for nothing.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", "America/Sao_Paulo");
    QStandardPaths::setTestModeEnabled(true);
    // A child process of a test keeps its parent's folders: it may be killed before it could remove its own.
    const bool filho = ProcessoFilho::EmFilho();
    std::optional<QTemporaryDir> instalacao, casa, motor;
    if (!filho) {
        instalacao.emplace(QDir::tempPath() + QStringLiteral("/velora-test-XXXXXX"));
        casa.emplace(QDir::tempPath() + QStringLiteral("/velora-casa-XXXXXX"));
        // CTest gives the run's folder for the embedded engine's locks and temporary files; a program run by
        // hand (one case with --gtest_filter) would otherwise share the machine's with every other user of
        // the engine, any of which can stall it.
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            motor.emplace(QDir::tempPath() + QStringLiteral("/velora-firebird-XXXXXX"));
        if (!instalacao->isValid() || !casa->isValid() || (motor && !motor->isValid())) {
            std::fprintf(stderr, "Não foi possível criar as pastas temporárias dos testes em %s.\n",
                         qPrintable(QDir::tempPath()));
            return 1;
        }
        qputenv("VELORA_HOME", instalacao->path().toUtf8());
        qputenv("HOME", casa->path().toUtf8());
        if (motor) {
            qputenv("FIREBIRD_LOCK", motor->path().toUtf8());
            qputenv("FIREBIRD_TMP", motor->path().toUtf8());
        }
        // Without one, Qt makes a runtime folder of its own in the temporary folder and leaves it there.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", casa->path().toUtf8());
    }
    QApplication app(argc, argv);
    if (!Idioma::Configurar()) {
        std::fprintf(stderr, "As traduções do Qt (qtbase_pt_BR, pacote qt6-translations-l10n) não estão "
                             "instaladas: rode scripts/install-deps.sh.\n");
        return 1;
    }
    if (filho) return ProcessoFilho::ExecutarFilho();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
