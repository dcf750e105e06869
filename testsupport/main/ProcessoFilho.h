#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <memory>

// Part of a test run in a child process of the same test program, so that the test can have it stop at
// a chosen point, as a crash there would, and look at what it left behind. The child inherits the
// parent's install root ($VELORA_HOME) and whatever variables the test adds.
namespace ProcessoFilho {

// Registers a child's body under a name (at static initialisation); the body returns the exit code.
bool Registrar(const char* nome, int (*corpo)());

struct TResultado {
    bool Morto = false; // ended by a signal
    int Codigo = -1;    // the exit code otherwise
    QByteArray Saida;   // standard output and error together
};

// Runs the body `nome` in a child with these variables added and waits for it to end.
TResultado Executar(const char* nome, const QProcessEnvironment& variaveis = {});
// Starts the body `nome` in a child and returns at once (standard output and error merged): the test
// waits on what the child writes, signals it, and waits for its end.
std::unique_ptr<QProcess> Iniciar(const char* nome, const QProcessEnvironment& variaveis = {});
// Ends the calling process at once, as a crash would: no destructor runs and nothing is flushed.
[[noreturn]] void Morrer();

// Has a program the test starts (called before its start) killed when the thread that starts it ends, as
// when the test process is killed at CTest's time limit or with its run: a server or a program left
// running would outlive the run.
inline void MorrerComOTeste(QProcess& processo) {
    processo.setChildProcessModifier([pai = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have ended before the child asked.
        if (::getppid() != pai) ::_exit(1);
    });
}

// For the test program's main: true in a child, which then runs its body instead of the tests.
bool EmFilho();
int ExecutarFilho();

} // namespace ProcessoFilho
