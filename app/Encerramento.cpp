#include "Encerramento.h"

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
    std::fflush(nullptr);
    std::_Exit(0);
}
