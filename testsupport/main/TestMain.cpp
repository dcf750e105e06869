// Entry point of every test program: a QApplication on the offscreen platform, a private install root
// ($VELORA_HOME) in a temporary folder, and QStandardPaths in test mode so nothing touches the user's files.
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", "America/Sao_Paulo");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velora-test-XXXXXX"));
    qputenv("VELORA_HOME", home.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
