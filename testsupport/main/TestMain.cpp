// Entry point of every test program: a QApplication on the offscreen platform, a private install root
// ($VELORA_HOME) in a temporary folder, and QStandardPaths in test mode so nothing touches the user's files.
#include "ProcessoFilho.h"

#include <QApplication>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ProcessoFilho {

namespace {

constexpr const char* Variavel = "VELORA_PROCESSO_FILHO";

QMap<QByteArray, TRotina>& Rotinas() {
    static QMap<QByteArray, TRotina> rotinas;
    return rotinas;
}

} // namespace

TRegistro::TRegistro(const char* nome, TRotina rotina) {
    Rotinas().insert(nome, rotina);
}

TResultado Executar(const char* nome, const QProcessEnvironment& ambiente) {
    if (!Rotinas().contains(nome)) throw std::logic_error("child routine not registered");
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ambiente);
    env.insert(QString::fromLatin1(Variavel), QString::fromLatin1(nome));
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {});
    if (!filho.waitForStarted(-1) || !filho.waitForFinished(-1))
        throw std::runtime_error("could not run the child process");
    return {filho.exitStatus() == QProcess::CrashExit, filho.exitCode(), filho.readAll()};
}

bool ExecutarSeFilho(int& codigo) {
    const QByteArray nome = qgetenv(Variavel);
    if (nome.isEmpty()) return false;
    const TRotina rotina = Rotinas().value(nome);
    codigo = rotina ? rotina() : 127;
    return true;
}

} // namespace ProcessoFilho

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", "America/Sao_Paulo");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velora-test-XXXXXX"));
    qputenv("VELORA_HOME", home.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    if (int codigo = 0; ProcessoFilho::ExecutarSeFilho(codigo)) return codigo;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
