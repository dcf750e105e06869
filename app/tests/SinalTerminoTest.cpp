#include "testsupport/InstalacaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// CPU time the process has used so far (clock ticks), from /proc.
long long TempoCpu(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    return campos.size() > 12 ? campos[11].toLongLong() + campos[12].toLongLong() : -1;
}

// Whether the process holds the database file open.
bool BancoAberto(qint64 pid) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget().endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive)) return true;
    return false;
}

// The login window waiting for the user: the database open and the process idle for a while.
bool EsperarLogin(QProcess& p, int limiteMs) {
    QElapsedTimer relogio;
    relogio.start();
    long long anterior = -1;
    int quietos = 0;
    while (relogio.elapsed() < limiteMs && p.state() == QProcess::Running) {
        // A program that ended is seen at once.
        if (p.waitForFinished(100)) return false;
        const long long agora = TempoCpu(p.processId());
        quietos = BancoAberto(p.processId()) && agora == anterior ? quietos + 1 : 0;
        if (quietos >= 5) return true;
        anterior = agora;
    }
    return false;
}

// Whether the program has taken SIGTERM in hand (blocked in its main thread or caught): before that, the
// signal's default action ends it, as for any process that has not yet run any code of its own.
bool SigtermTratado(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    const quint64 bit = quint64(1) << (SIGTERM - 1);
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("SigBlk:") || linha.startsWith("SigCgt:"))
            if (linha.mid(7).trimmed().toULongLong(nullptr, 16) & bit) return true;
    return false;
}

} // namespace

// The program itself, from its first moments to its login window: once the program has the signal in hand, a
// SIGTERM at any point ends it with exit code 0 (before that, the default action ends it), never by an
// abort, never left running: the database client's own handler never gets the signal.
TEST(SinalTermino, SigtermEncerraOProgramaEmQualquerMomentoDaPartida) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    // -1: at the login window.
    for (const int atrasoMs : {0, 30, 100, 250, 500, 800, 1200, 2000, -1}) {
        SCOPED_TRACE(atrasoMs);
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programa.setProcessEnvironment(ambiente);
        ProcessoFilho::MorrerComOTeste(programa);
        programa.start(QStringLiteral(VELORA_PROGRAMA), {});
        ASSERT_TRUE(programa.waitForStarted(30000));
        if (atrasoMs < 0) {
            ASSERT_TRUE(EsperarLogin(programa, 120000)) << "a janela de acesso não apareceu";
        } else {
            QThread::msleep(atrasoMs);
        }
        const bool vivo = programa.state() == QProcess::Running;
        const bool tratado = vivo && SigtermTratado(programa.processId());
        if (vivo) {
            ASSERT_EQ(::kill(pid_t(programa.processId()), SIGTERM), 0);
        }
        const bool terminou = programa.waitForFinished(60000);
        if (!terminou) {
            programa.kill();
            programa.waitForFinished();
        }
        ASSERT_TRUE(vivo) << "o programa terminou sozinho: " << programa.readAllStandardError().toStdString();
        ASSERT_TRUE(terminou) << "SIGTERM não encerrou o programa";
        const bool normal = programa.exitStatus() == QProcess::NormalExit && programa.exitCode() == 0;
        const bool acaoPadrao =
            !tratado && programa.exitStatus() == QProcess::CrashExit && programa.exitCode() == SIGTERM;
        EXPECT_TRUE(normal || acaoPadrao)
            << (tratado ? "sinal tratado" : "sinal ainda não tratado") << "; status " << programa.exitStatus()
            << ", código " << programa.exitCode() << "\n"
            << programa.readAllStandardError().toStdString();
    }
}

// The display's server gone (Xvfb ended, as Ctrl+C under xvfb-run ends it) while the login window waits: Qt
// ends the program through exit(), whose handlers ran the database client's shutdown while the session held
// the database; it takes the engine's machine-wide init lock, and about one start in four spun there forever.
// Every other try has another user of the engine hold that lock meanwhile (as any embedded user on the
// machine may), which made the old way out wait for as long as it was held. The program ends by itself every
// time, without the lock; the bound only tells a hang from a slow machine.
TEST(ServidorGrafico, ProgramaTerminaQuandoOServidorGraficoCai) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    for (int vez = 1; vez <= 8; ++vez) {
        const bool travaOcupada = vez % 2 == 0;
        SCOPED_TRACE(vez);
        QProcess xvfb;
        ProcessoFilho::MorrerComOTeste(xvfb);
        // Xvfb takes a free display and writes its number once it accepts clients.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1366x768x24")});
        QByteArray numero;
        while (!numero.contains('\n') && xvfb.waitForReadyRead(60000))
            numero += xvfb.readAllStandardOutput();
        ASSERT_FALSE(numero.trimmed().isEmpty()) << xvfb.readAllStandardError().toStdString();

        // The engine's locks of this program alone, so that the one held here stalls no other test.
        const QTemporaryDir motor;
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(numero.trimmed()));
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), motor.path());
        ambiente.insert(QStringLiteral("FIREBIRD_TMP"), motor.path());
        // No session bus to be started on demand: with none named, the accessibility bridge has D-Bus fork a
        // launcher from the threaded program, and under the sanitizers that child can hang in their
        // allocator before it runs anything, the program waiting on it at its splash window forever.
        ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                        QStringLiteral("unix:path=") + motor.filePath(QStringLiteral("sem-barramento")));
        // Under the sanitizers: the keyboard library of Qt's X11 plugin copies names with strndup from
        // buffers that end without a zero, which the strict string checks take for a read past their end.
        if (ambiente.contains(QStringLiteral("ASAN_OPTIONS")))
            ambiente.insert(QStringLiteral("ASAN_OPTIONS"), ambiente.value(QStringLiteral("ASAN_OPTIONS")) +
                                                                QStringLiteral(":strict_string_checks=0"));
        programa.setProcessEnvironment(ambiente);
        ProcessoFilho::MorrerComOTeste(programa);
        programa.start(QStringLiteral(VELORA_PROGRAMA), {});
        ASSERT_TRUE(programa.waitForStarted(30000));
        const bool login = EsperarLogin(programa, 120000);
        int trava = -1;
        if (login && travaOcupada) {
            trava = ::open(qPrintable(motor.filePath(QStringLiteral("fb_init"))), O_RDWR | O_CLOEXEC);
            QElapsedTimer relogio;
            relogio.start();
            while (trava >= 0 && ::flock(trava, LOCK_EX | LOCK_NB) != 0 && relogio.elapsed() < 30000)
                QThread::msleep(10);
        }
        xvfb.terminate();
        xvfb.waitForFinished(30000);
        const bool terminou = login && programa.waitForFinished(60000);
        if (trava >= 0) ::close(trava);
        if (!terminou) {
            programa.kill();
            programa.waitForFinished();
        }
        ASSERT_TRUE(login) << "a janela de acesso não apareceu: "
                           << programa.readAllStandardError().toStdString();
        ASSERT_TRUE(terminou) << "o programa não terminou depois que o servidor gráfico caiu"
                              << (travaOcupada ? " (outro usuário do Firebird com a trava de início)" : "");
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit)
            << programa.readAllStandardError().toStdString();
    }
}
