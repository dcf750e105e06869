// The main of the benchmark programs that define none: a Qt application (off screen unless a platform is
// chosen), so that fonts, pictures and report pages can be laid out, then the benchmarks asked for.
#include "Razao.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Bench::Executar(argc, argv);
}
