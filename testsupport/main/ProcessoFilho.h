#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// Tests that kill a process mid-way run that work in a child: the test program itself, started again with
// VELORA_PROCESSO_FILHO naming a routine registered with PROCESSO_FILHO. The test program's main runs the
// routine instead of the tests and exits with its result. A routine stops itself at the point the test
// chose (raise(SIGKILL) where the environment says), so the point never depends on timing.
namespace ProcessoFilho {

using TRotina = int (*)();

struct TRegistro {
    TRegistro(const char* nome, TRotina rotina);
};

struct TResultado {
    bool Morto = false; // ended by a signal
    int Codigo = 0;     // the exit code, or the signal when Morto
    QByteArray Saida;   // standard output and error together
};

// Starts the named routine in a child with these variables added to the environment and waits for it.
TResultado Executar(const char* nome, const QProcessEnvironment& ambiente);

// In main: when this process is a child, runs its routine and returns true with its exit code.
bool ExecutarSeFilho(int& codigo);

} // namespace ProcessoFilho

#define PROCESSO_FILHO(nome)                                                                                 \
    static int nome();                                                                                       \
    static const ProcessoFilho::TRegistro registro_##nome(#nome, &nome);                                     \
    static int nome()
