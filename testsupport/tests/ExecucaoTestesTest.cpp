// How a test run uses the machine: the embedded engine's locks in the run's own folder, no program left
// running when a test ends, however it ends.
#include "testsupport/BancoTeste.h"
#include "testsupport/ScriptTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// The files this process has open.
QStringList ArquivosAbertos() {
    QStringList abertos;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd"))
                                   .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        abertos << fd.symLinkTarget();
    return abertos;
}

// Whether the process is gone (a zombie that nobody reaped yet counts as gone).
bool Terminou(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray linha = stat.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim < 0 || linha.mid(fim + 2, 1) == "Z";
}

// The engine's lock files this process has open, wherever the engine keeps them: its init lock and the lock
// table of each database it has open.
QStringList TravasAbertas() {
    return ArquivosAbertos().filter(QRegularExpression(QStringLiteral("/fb_(init|lock_.*)$")));
}

} // namespace

// Another user of the embedded engine on the machine (another clone's tests, a test left running inside
// the engine) holding the engine's init lock stalled the run's tests that open a database: the engine's
// locks of a test are the run's own, in the folder the run makes for them.
TEST(ExecucaoDosTestes, MotorEmbutidoTravaNaPastaDaExecucao) {
    const QString pasta = QStringLiteral(VELORA_PASTA_FIREBIRD "/lock");
    const auto banco = TBancoTeste::SemDemo();
    banco->Conexao();
    const QStringList travas = TravasAbertas();
    ASSERT_EQ(travas.size(), 2) << travas.join(QLatin1Char(' ')).toStdString();
    for (const QString& trava : travas)
        EXPECT_EQ(QFileInfo(trava).path(), pasta) << trava.toStdString();
}

// Whatever started the test program, the engine keeps its locks in the folder FIREBIRD_LOCK names, which the
// program has (printed for the test below). Only the files opened here count: a program started by a test
// has the test's open files too.
TEST(ExecucaoDosTestes, MotorEmbutidoTravaNaPastaDeFIREBIRD_LOCK) {
    const QString pasta = qEnvironmentVariable("FIREBIRD_LOCK");
    ASSERT_FALSE(pasta.isEmpty());
    const QStringList antes = TravasAbertas();
    const auto banco = TBancoTeste::SemDemo();
    banco->Conexao();
    QStringList travas = TravasAbertas();
    travas.removeIf([&](const QString& trava) { return antes.contains(trava); });
    ASSERT_FALSE(travas.isEmpty());
    for (const QString& trava : travas)
        EXPECT_EQ(QFileInfo(trava).path(), QDir(pasta).absolutePath()) << trava.toStdString();
    std::printf("FIREBIRD_LOCK=%s\n", qPrintable(pasta));
}

// A test program run by hand, outside CTest (a single case with --gtest_filter), kept the engine's locks in
// the machine's folder, where any other user of the engine could stall it: it keeps them in a folder of its
// own, in the temporary folder, removed when it ends. The temporary folder is deep in the tree, as a clone's
// build folder can be: under the sanitizers the program then ended on the font library's own leak of the
// long paths of its home.
TEST(ExecucaoDosTestes, ProgramaRodadoAMaoTravaNumaPastaSua) {
    const QTemporaryDir raiz;
    const QString temporarios = raiz.filePath(QString(64, QLatin1Char('t')));
    ASSERT_TRUE(QDir().mkpath(temporarios));
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.remove(QStringLiteral("FIREBIRD_LOCK"));
    variaveis.remove(QStringLiteral("FIREBIRD_TMP"));
    variaveis.insert(QStringLiteral("TMPDIR"), temporarios);
    QProcess programa;
    programa.setProcessEnvironment(variaveis);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    ProcessoFilho::MorrerComOTeste(programa);
    programa.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ExecucaoDosTestes.MotorEmbutidoTravaNaPastaDeFIREBIRD_LOCK")});
    ASSERT_TRUE(programa.waitForFinished(120000));
    const QString saida = QString::fromUtf8(programa.readAll());
    EXPECT_EQ(programa.exitCode(), 0) << saida.toStdString();
    const QString pasta = QRegularExpression(QStringLiteral("FIREBIRD_LOCK=(.*)\n")).match(saida).captured(1);
    EXPECT_TRUE(pasta.startsWith(temporarios + QLatin1Char('/'))) << saida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta)) << pasta.toStdString();
}

// A test killed before it removes its temporary folders (database copies, server roots, certificates) left
// them in the machine's temporary folder: a test's are in the run's own, which goes with the run.
TEST(ExecucaoDosTestes, TemporariosNaPastaDaExecucao) {
    EXPECT_EQ(QDir::tempPath(), QStringLiteral(VELORA_PASTA_TEMPORARIOS));
    const QTemporaryDir copia;
    EXPECT_TRUE(copia.path().startsWith(QStringLiteral(VELORA_PASTA_TEMPORARIOS "/")))
        << copia.path().toStdString();
}

namespace {

// Waits (the bound only keeps a hang from hanging the run) until the condition holds.
template <typename F> bool Aguardar(F condicao) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < 60000)
        QThread::msleep(50);
    return condicao();
}

} // namespace

// .ci/run and scripts/test.sh stopped while the tests run, as a person stops them (Ctrl+C on CI, a SIGTERM or
// a kill -9 to test.sh): the build and CTest are stand-ins that only write down where they ran, make the
// run's folders and start a test that sleeps. Ctrl+C on CI went on to the sanitized half, and a stopped run
// left the tests' temporary files (after kill -9 the engine's folder too): the run stops CI, its tests end
// and its folders go.
TEST(ExecucaoDosTestes, ExecucaoInterrompidaParaOCIEApagaSuasPastas) {
    struct TCaso {
        const char* Nome;
        int Sinal;
        bool Grupo; // to .ci/run's process group, as the terminal sends Ctrl+C; otherwise to test.sh alone
    };
    for (const TCaso& caso : {TCaso{"Ctrl+C", SIGINT, true}, TCaso{"SIGTERM ao test.sh", SIGTERM, false},
                              TCaso{"kill -9 ao test.sh", SIGKILL, false}}) {
        SCOPED_TRACE(caso.Nome);
        const QTemporaryDir raiz;
        const QString build = raiz.filePath(QStringLiteral("build"));
        const QString bin = raiz.filePath(QStringLiteral("bin"));
        const QString registro = raiz.filePath(QStringLiteral("ctest"));
        const QString pronto = raiz.filePath(QStringLiteral("pronto"));
        for (const QString& pasta : {QStringLiteral("scripts"), QStringLiteral(".ci"), QStringLiteral("bin"),
                                     QStringLiteral("build"), QStringLiteral("build-asan")})
            ASSERT_TRUE(QDir(raiz.path()).mkpath(pasta));
        for (const char* script : {"scripts/test.sh", ".ci/run"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELORA_SOURCE_DIR "/") + QLatin1String(script),
                                    raiz.filePath(QLatin1String(script))));
        GravarArquivo(raiz.filePath(QStringLiteral("scripts/install-deps.sh")), {});
        GravarArquivo(raiz.filePath(QStringLiteral("scripts/ccache.sh")), {});
        GravarArquivo(bin + QStringLiteral("/cmake"), "#!/bin/sh\n", true);
        // CTest's stand-in tells test.sh's pid (its parent) and its test's once the run's folders hold files.
        GravarArquivo(bin + QStringLiteral("/ctest"),
                      QStringLiteral(R"(#!/bin/bash
pwd >> '%1'
mkdir -p firebird-testes/lock temporarios-testes/velora-test-1
sleep 300 &
echo "$PPID $!" > '%2.1' && mv '%2.1' '%2'
wait
)")
                          .arg(registro, pronto)
                          .toUtf8(),
                      true);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PATH"),
                        bin + QLatin1Char(':') + ambiente.value(QStringLiteral("PATH")));
        ambiente.insert(QStringLiteral("VELORA_BUILD_DIR"), build);
        QProcess ci;
        ci.setProcessEnvironment(ambiente);
        ci.setProcessChannelMode(QProcess::MergedChannels);
        ProcessoFilho::MorrerComOTeste(ci);
        // A process group of its own (setsid), as a command a terminal runs in the foreground, and Ctrl+C is
        // not ignored in it, whatever the test's own parent ignored.
        ci.start(QStringLiteral("env"), {QStringLiteral("--default-signal=INT"), QStringLiteral("setsid"),
                                         QStringLiteral("bash"), raiz.filePath(QStringLiteral(".ci/run"))});
        ASSERT_TRUE(ci.waitForStarted(30000));
        QFile arquivoPronto(pronto);
        ASSERT_TRUE(Aguardar([&] { return arquivoPronto.exists(); })) << ci.readAll().toStdString();
        ASSERT_TRUE(arquivoPronto.open(QIODevice::ReadOnly));
        const QList<QByteArray> pids = arquivoPronto.readAll().trimmed().split(' ');
        ASSERT_EQ(pids.size(), 2);
        const pid_t testeSh = pid_t(pids[0].toLongLong());
        const qint64 teste = pids[1].toLongLong();
        ASSERT_EQ(::kill(caso.Grupo ? -pid_t(ci.processId()) : testeSh, caso.Sinal), 0);

        const bool terminou = ci.waitForFinished(60000);
        if (!terminou) {
            ::kill(-pid_t(ci.processId()), SIGKILL);
            ci.waitForFinished();
        }
        const QByteArray saida = ci.readAll();
        EXPECT_TRUE(terminou) << saida.toStdString();
        EXPECT_FALSE(ci.exitStatus() == QProcess::NormalExit && ci.exitCode() == 0);
        QFile feitos(registro);
        ASSERT_TRUE(feitos.open(QIODevice::ReadOnly));
        EXPECT_EQ(feitos.readAll(), build.toUtf8() + '\n') << "o CI seguiu para a segunda metade\n"
                                                           << saida.toStdString();
        EXPECT_TRUE(Aguardar([&] { return Terminou(teste); })) << "o teste continuou depois da execução";
        if (!Terminou(teste)) ::kill(pid_t(teste), SIGKILL);
        // The run's folders (the engine's and the temporary files) are gone.
        const QDir::Filters tudo = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
        EXPECT_TRUE(Aguardar([&] { return QDir(build).isEmpty(tudo); }))
            << QDir(build).entryList(tudo).join(QLatin1Char(' ')).toStdString();
    }
}

namespace {

[[noreturn]] void Dormir() {
    for (;;)
        QThread::sleep(60);
}

// A child whose body starts a program and tells its pid, then waits to be killed.
void Anunciar(qint64 pid) {
    std::printf("pid %lld\n", static_cast<long long>(pid));
    std::fflush(stdout);
}

int ComServidor() {
    const auto banco = TBancoTeste::SemDemo();
    TServidorFirebird servidor(banco->Arquivo());
    Anunciar(servidor.Pid());
    Dormir();
}

int Dorminhoco() {
    Dormir();
}

int ComFilho() {
    const std::unique_ptr<QProcess> filho = ProcessoFilho::Iniciar("dorminhoco");
    if (!filho->waitForStarted(60000)) return 1;
    Anunciar(filho->processId());
    Dormir();
}

const bool GRegistrados = ProcessoFilho::Registrar("com-servidor", &ComServidor) &&
                          ProcessoFilho::Registrar("dorminhoco", &Dorminhoco) &&
                          ProcessoFilho::Registrar("com-filho", &ComFilho);

} // namespace

// A test killed (at CTest's time limit, or with its run) left what it had started running: a private
// Firebird server, a test program's child. What a test starts ends with the test.
TEST(ExecucaoDosTestes, ProgramaIniciadoPorUmTesteTerminaComEle) {
    for (const char* corpo : {"com-servidor", "com-filho"}) {
        SCOPED_TRACE(corpo);
        // The killed child cannot remove its temporary folders: they are made in one of the test's.
        const QTemporaryDir temporarios;
        QProcessEnvironment variaveis;
        variaveis.insert(QStringLiteral("TMPDIR"), temporarios.path());
        const std::unique_ptr<QProcess> teste = ProcessoFilho::Iniciar(corpo, variaveis);
        QByteArray saida;
        while (!saida.contains('\n') && teste->waitForReadyRead(60000))
            saida += teste->readAll();
        const qint64 pid = saida.startsWith("pid ") ? saida.mid(4).trimmed().toLongLong() : 0;
        ASSERT_GT(pid, 0) << saida.toStdString();
        teste->kill();
        teste->waitForFinished(30000);

        // The bound only keeps a program that outlives the test from hanging the run.
        QElapsedTimer relogio;
        relogio.start();
        while (!Terminou(pid) && relogio.elapsed() < 30000)
            QThread::msleep(50);
        const bool terminou = Terminou(pid);
        if (!terminou) ::kill(pid_t(pid), SIGKILL);
        EXPECT_TRUE(terminou) << "o processo " << pid << " continuou depois do teste";
    }
}
