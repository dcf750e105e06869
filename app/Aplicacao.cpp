#include "Aplicacao.h"

#include "LogExcecao.h"

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject* receptor, QEvent* evento) {
    bool resultado = false;
    Protegido([&] { resultado = QApplication::notify(receptor, evento); });
    return resultado;
}
