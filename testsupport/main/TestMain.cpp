// Entry point of every test program: a QApplication on the offscreen platform, a private install root
// ($VELORA_HOME) in a temporary folder, QStandardPaths in test mode so nothing touches the user's files,
// and the program's language as the program sets it (Qt's own dialogs in Portuguese).
#include "ProcessoFilho.h"
#include "platform/core/Idioma.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", "America/Sao_Paulo");
    QStandardPaths::setTestModeEnabled(true);
    // A child process of a test keeps its parent's install root.
    const bool filho = ProcessoFilho::EmFilho();
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velora-test-XXXXXX"));
    if (!filho) qputenv("VELORA_HOME", home.path().toUtf8());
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
