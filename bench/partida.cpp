// Start-up to the login window, each in a new process of this program (`--filho`), from the moment the
// process is started to the moment the login would be shown: the program's own start (main's sequence: the
// application, the screens registered, the splash, the main window with its configuration read and the
// embedded database attached) beside the anchor, a bare Qt application showing a dialog. The demo database
// is installed once, as the installer leaves it, in a folder removed at the end.
#include "app/Programa.h"
#include "principal/Razao.h"
#include "testsupport/InstalacaoTeste.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Pronto() {
    std::printf("pronto\n");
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
    for (auto _ : estado) {
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        QElapsedTimer relogio;
        relogio.start();
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho"), QString::fromLatin1(lado)});
        QByteArray saida;
        while (!saida.contains("pronto\n") && filho.waitForReadyRead(60000))
            saida += filho.readAllStandardOutput();
        const qint64 ns = relogio.nsecsElapsed();
        filho.waitForFinished(60000);
        if (!saida.contains("pronto\n")) {
            estado.SkipWithError(("o filho não chegou ao login: " + filho.readAllStandardError()).toStdString().c_str());
            return;
        }
        estado.SetIterationTime(double(ns) * 1e-9);
    }
}

} // namespace

BENCHMARK_CAPTURE(Partida, dialogo_qt, "dialogo")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Partida, programa, "programa")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
const bool GRazao = Bench::Razao("Partida/programa", "Partida/dialogo_qt", 2);

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--filho") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::strcmp(argv[2], "programa") == 0 ? FilhoPrograma(argc, argv) : FilhoDialogo(argc, argv);
    }
    QCoreApplication app(argc, argv);
    return Bench::Executar(argc, argv);
}
