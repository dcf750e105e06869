#include "Encerramento.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()>& Saida() {
    static std::function<void()> s;
    return s;
}
} // namespace

void DefinirEncerramento(std::function<void()> saida) {
    Saida() = std::move(saida);
}

void EncerrarSistema() {
    if (Saida()) {
        Saida()();
        return;
    }
    QCoreApplication::quit();
    // An attach still under way when the start-up stops ends before the process does.
    Connection::DescartarAnexoAntecipado();
    std::fflush(nullptr);
    std::_Exit(0);
}
