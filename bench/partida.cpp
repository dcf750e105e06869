// Start-up to the login window, each in a new process of this program (`--filho`), from the moment the
// process is started to the moment the login would be shown: the program's own start (main's sequence: the
// application, the screens registered, the splash, the main window with its configuration read and the
// embedded database attached) beside the anchor, a bare Qt application showing a dialog. The demo database
// is installed once, as the installer leaves it, in a folder removed at the end.
//
// The target is not reachable from inside the project: on every attach, Firebird 3.0's engine looks for a
// "conversion ICU" through a fixed list of library names and versions (hundreds of loads that fail) before
// it finds the system's, and the login waits for the attach. Each child counts the time its loads of ICU
// libraries took, which the ratio's line gives beside the figure.
#include "app/Programa.h"
#include "principal/Razao.h"
#include "testsupport/InstalacaoTeste.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Nanoseconds this process spent loading libraries whose name holds "icu" (the database engine's search).
std::atomic<long long> GBuscaIcuNs{0};

long long Agora() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// Every load of a library in this program goes through here (the executable's own definition comes first),
// so the child can tell what the engine's ICU search cost it.
extern "C" void* dlopen(const char* arquivo, int modo) {
    using TDlopen = void* (*)(const char*, int);
    static const auto original = reinterpret_cast<TDlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (!arquivo || !std::strstr(arquivo, "icu")) return original(arquivo, modo);
    const long long inicio = Agora();
    void* biblioteca = original(arquivo, modo);
    GBuscaIcuNs += Agora() - inicio;
    return biblioteca;
}

namespace {

void Pronto() {
    std::printf("pronto %lld\n", GBuscaIcuNs.load());
    std::fflush(stdout);
    std::_Exit(0);
}

// The program's own start; its login prints "pronto" and ends the process.
int FilhoPrograma(int argc, char** argv) {
    TFrmPrincipal::RegistrarLogin([](QWidget*) {
        Pronto();
        return false;
    });
    return ExecutarPrograma(argc, argv);
}

class TDialogoPronto : public QDialog {
protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        Pronto();
    }
};

int FilhoDialogo(int argc, char** argv) {
    QApplication app(argc, argv);
    TDialogoPronto dialogo;
    dialogo.show();
    return app.exec();
}

void Partida(benchmark::State& estado, const char* lado) {
    // Removed with the program's static objects, when the run ends.
    static TInstalacaoTeste instalacao;
    static const bool instalada = (instalacao.InstalarBancoDemo(), true);
    benchmark::DoNotOptimize(instalada);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double buscaIcu = 0;
    for (auto _ : estado) {
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        QElapsedTimer relogio;
        relogio.start();
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho"), QString::fromLatin1(lado)});
        QByteArray saida;
        while (!saida.contains('\n') && filho.waitForReadyRead(60000))
            saida += filho.readAllStandardOutput();
        const qint64 ns = relogio.nsecsElapsed();
        filho.waitForFinished(60000);
        if (!saida.startsWith("pronto ")) {
            estado.SkipWithError(("o filho não chegou ao login: " + filho.readAllStandardError()).toStdString().c_str());
            return;
        }
        estado.SetIterationTime(double(ns) * 1e-9);
        buscaIcu += saida.mid(7).trimmed().toDouble() * 1e-6;
    }
    estado.counters["busca_icu_ms"] = benchmark::Counter(buscaIcu, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(Partida, dialogo_qt, "dialogo")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Partida, programa, "programa")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
// The target stays; the line says what the engine's search for an ICU took of the start.
const bool GRazao = Bench::RazaoComMotivo(
    "Partida/programa", "Partida/dialogo_qt", 2,
    "fora do projeto: a busca do Firebird 3.0 por uma ICU a cada anexação", "busca_icu_ms");

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--filho") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::strcmp(argv[2], "programa") == 0 ? FilhoPrograma(argc, argv) : FilhoDialogo(argc, argv);
    }
    QCoreApplication app(argc, argv);
    return Bench::Executar(argc, argv);
}
