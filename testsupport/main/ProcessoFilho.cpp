/*
 * Runs a registered body in a child copy of the test program: the parent starts its own executable
 * with one variable set to the body's name, and the child's main sees it and looks the body up in
 * a registry filled at static initialisation. An unknown name exits with code 2.
 */
#include "ProcessoFilho.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>

#include <csignal>
#include <cstdio>

namespace ProcessoFilho {
namespace {

const char* const Variavel = "VELORA_PROCESSO_FILHO";

QMap<QByteArray, int (*)()>& Corpos() {
    // A function-local static, so registrations from other files' static initialisers find the map
    // built whatever their order.
    static QMap<QByteArray, int (*)()> corpos;
    return corpos;
}

} // namespace

bool Registrar(const char* nome, int (*corpo)()) {
    Corpos().insert(QByteArray(nome), corpo);
    return true;
}

std::unique_ptr<QProcess> Iniciar(const char* nome, const QProcessEnvironment& variaveis) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(variaveis);
    // Set after the caller's variables, so they cannot override the body's name.
    ambiente.insert(QString::fromLatin1(Variavel), QString::fromLatin1(nome));
    auto filho = std::make_unique<QProcess>();
    filho->setProcessEnvironment(ambiente);
    filho->setProcessChannelMode(QProcess::MergedChannels);
    MorrerComOTeste(*filho);
    filho->start(QCoreApplication::applicationFilePath(), {});
    return filho;
}

TResultado Executar(const char* nome, const QProcessEnvironment& variaveis) {
    const std::unique_ptr<QProcess> processo = Iniciar(nome, variaveis);
    QProcess& filho = *processo;
    TResultado r;
    // The child ends by itself (its body returns or stops at its point); the bound only keeps a child
    // that hangs from hanging the test run.
    if (!filho.waitForStarted(60000) || !filho.waitForFinished(300000)) {
        filho.kill();
        filho.waitForFinished();
    }
    r.Saida = filho.readAll();
    // Morto is true both for Morrer's SIGKILL and for the kill after a timeout.
    r.Morto = filho.exitStatus() == QProcess::CrashExit;
    r.Codigo = filho.exitCode();
    return r;
}

void Morrer() {
    std::fflush(nullptr);
    std::raise(SIGKILL);
    std::_Exit(137);
}

bool EmFilho() {
    return qEnvironmentVariableIsSet(Variavel);
}

int ExecutarFilho() {
    const QByteArray nome = qgetenv(Variavel);
    const auto corpo = Corpos().value(nome);
    if (!corpo) {
        std::fprintf(stderr, "Processo filho desconhecido: %s\n", nome.constData());
        return 2;
    }
    return corpo();
}

} // namespace ProcessoFilho
