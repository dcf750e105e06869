// How a test run uses the machine: the embedded engine's locks in the run's own folder, no program left
// running when a test ends, however it ends.
#include "testsupport/BancoTeste.h"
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
// own, in the temporary folder, removed when it ends.
TEST(ExecucaoDosTestes, ProgramaRodadoAMaoTravaNumaPastaSua) {
    const QTemporaryDir temporarios;
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.remove(QStringLiteral("FIREBIRD_LOCK"));
    variaveis.remove(QStringLiteral("FIREBIRD_TMP"));
    variaveis.insert(QStringLiteral("TMPDIR"), temporarios.path());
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
    EXPECT_TRUE(pasta.startsWith(temporarios.path() + QLatin1Char('/'))) << saida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta)) << pasta.toStdString();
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
