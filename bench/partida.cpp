// Start-up to the login, each in a new process of this program (`--filho`), from the moment the process is
// started to the moment the login is shown: the program's own start (main's sequence: the application, the
// screens registered, the splash, the main window with its configuration read, the embedded database
// attached and its first checks, then the login dialog with its list of companies) beside the anchor, the
// same work done bare: a Qt application that attaches to the same database through the client API, runs the
// login's own query and shows a dialog listing its rows. The demo database is installed once, as the
// installer leaves it, in a folder removed at the end.
//
// What the database engine costs is measured beside: the anchor's child times the embedded engine's first
// attach in the process (`anexo_ms`) and the query (`consulta_ms`); both children time what the engine spends
// loading ICU libraries (`busca_icu_ms`): once per process, on its first attach, it tries a fixed list of
// names and versions, hundreds of loads that fail, before it finds the system's.
#include "app/FrmAcesso.h"
#include "app/Programa.h"
#include "platform/core/Caminhos.h"
#include "principal/AnexoFirebird.h"
#include "principal/Razao.h"
#include "testsupport/InstalacaoTeste.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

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

// Nanoseconds of the anchor's attach and of its query (the program's are inside its start).
long long GAnexoNs = 0, GConsultaNs = 0;

void Pronto() {
    std::printf("pronto %lld %lld %lld\n", GBuscaIcuNs.load(), GAnexoNs, GConsultaNs);
    std::fflush(stdout);
    std::_Exit(0);
}

// The program's own start; its login, made and shown as the program shows it (its list of companies read),
// prints "pronto" and ends the process.
int FilhoPrograma(int argc, char** argv) {
    TFrmPrincipal::RegistrarLogin([](QWidget* dono) {
        TFrmAcesso login(dono);
        login.show();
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

// The login's list of companies through the bare client API: every row of its own query, as text.
QStringList Empresas(Bench::TAnexoFirebird& api) {
    using namespace Firebird;
    ThrowStatusWrapper& st = api.St;
    ITransaction* tra = api.Anexo->startTransaction(&st, 0, nullptr);
    IResultSet* rs = api.Anexo->openCursor(
        &st, tra, 0,
        "SELECT COALESCE(EMPRESA, 1) AS ID,  '(' ||CAST(EMPRESA AS  VARCHAR(3) ) || ') ' || "
        "TRIM(COALESCE(EMP_NOME, '')) || ' (' || TRIM(COALESCE(EMP_CIDADE,'')) || ')' AS DADOS FROM "
        "VIEW_EMPRESA",
        3, nullptr, nullptr, nullptr, nullptr, 0);
    IMessageMetadata* meta = rs->getMetadata(&st);
    if (meta->getType(&st, 1) != SQL_VARYING) throw std::runtime_error("DADOS não é um VARCHAR");
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    const unsigned dados = meta->getOffset(&st, 1), nulo = meta->getNullOffset(&st, 1);
    QStringList linhas;
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
        short nula = 0;
        unsigned short tamanho = 0;
        std::memcpy(&nula, buffer.data() + nulo, sizeof nula);
        std::memcpy(&tamanho, buffer.data() + dados, sizeof tamanho);
        linhas << (nula ? QString()
                        : QString::fromUtf8(reinterpret_cast<const char*>(buffer.data() + dados + 2),
                                            tamanho));
    }
    rs->close(&st);
    meta->release();
    tra->commit(&st);
    return linhas;
}

// The anchor: the same work bare. The attach and the query come first, as the program's login waits for
// them; then a dialog listing the companies.
int FilhoAncora(int argc, char** argv) {
    QApplication app(argc, argv);
    const long long inicio = Agora();
    Bench::TAnexoFirebird api(Caminhos::BancoPadrao().toUtf8());
    const long long anexado = Agora();
    const QStringList empresas = Empresas(api);
    GAnexoNs = anexado - inicio;
    GConsultaNs = Agora() - anexado;
    TDialogoPronto dialogo;
    auto* lista = new QComboBox(&dialogo);
    lista->addItems(empresas);
    (new QVBoxLayout(&dialogo))->addWidget(lista);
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
    double buscaIcu = 0, anexo = 0, consulta = 0;
    for (auto _ : estado) {
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        QElapsedTimer relogio;
        relogio.start();
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--filho"), QString::fromLatin1(lado)});
        QByteArray saida;
        while (!saida.contains('\n') && filho.waitForReadyRead(60000))
            saida += filho.readAllStandardOutput();
        const qint64 ns = relogio.nsecsElapsed();
        filho.waitForFinished(60000);
        const QList<QByteArray> partes = saida.trimmed().split(' ');
        if (partes.size() != 4 || partes[0] != "pronto") {
            estado.SkipWithError(
                ("o filho não chegou ao login: " + filho.readAllStandardError()).toStdString().c_str());
            return;
        }
        estado.SetIterationTime(double(ns) * 1e-9);
        buscaIcu += partes[1].toDouble() * 1e-6;
        anexo += partes[2].toDouble() * 1e-6;
        consulta += partes[3].toDouble() * 1e-6;
    }
    estado.counters["busca_icu_ms"] = benchmark::Counter(buscaIcu, benchmark::Counter::kAvgIterations);
    if (anexo > 0) {
        estado.counters["anexo_ms"] = benchmark::Counter(anexo, benchmark::Counter::kAvgIterations);
        estado.counters["consulta_ms"] = benchmark::Counter(consulta, benchmark::Counter::kAvgIterations);
    }
}

} // namespace

BENCHMARK_CAPTURE(Partida, dialogo_com_banco, "ancora")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Partida, programa, "programa")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
const bool GRazao = Bench::Razao("Partida/programa", "Partida/dialogo_com_banco", 2);

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--filho") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::strcmp(argv[2], "programa") == 0 ? FilhoPrograma(argc, argv) : FilhoAncora(argc, argv);
    }
    QCoreApplication app(argc, argv);
    return Bench::Executar(argc, argv);
}
