// Entry point of every test program: a QApplication on the offscreen platform, a private install root
// ($VELORA_HOME) in a temporary folder, and QStandardPaths in test mode so nothing touches the user's files.
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ProcessoFilho.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", "America/Sao_Paulo");
    QStandardPaths::setTestModeEnabled(true);
    // A child process of a test keeps its parent's install root.
    const bool filho = ProcessoFilho::EmFilho();
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velora-test-XXXXXX"));
    if (!filho) qputenv("VELORA_HOME", home.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    if (filho) return ProcessoFilho::ExecutarFilho();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
