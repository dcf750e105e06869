// scripts/install-deps.sh against a package database of the test's own (dpkg's DPKG_ADMINDIR) and a
// package tool that only writes down what it is asked: it asks for what is missing and changes nothing else.
#include "testsupport/ScriptTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString GScript = QStringLiteral(VELORA_SOURCE_DIR "/scripts/install-deps.sh");

// The packages the script installs, read from its own list.
QStringList PacotesDoScript() {
    QProcess p;
    p.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("source <(sed -n '/^PACKAGES=(/,/^)/p' \"$1\") && printf '%s\\n' \"${PACKAGES[@]}\""),
         QStringLiteral("pacotes"), GScript});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// dpkg's database with every package of the script installed but `estados` ("half-configured") and
// without `ausentes`.
QByteArray Status(const QMap<QString, QString>& estados, const QStringList& ausentes) {
    QByteArray status;
    for (const QString& p : PacotesDoScript()) {
        if (ausentes.contains(p)) continue;
        status += "Package: " + p.toUtf8() + "\nStatus: install ok " +
                  estados.value(p, QStringLiteral("installed")).toUtf8() +
                  "\nMaintainer: ninguem\nArchitecture: amd64\nVersion: 1\nDescription: pacote\n\n";
    }
    return status;
}

struct TCaso {
    const char* Nome;
    QMap<QString, QString> Estados; // packages not fully installed when the script starts
    QStringList Ausentes;           // packages not installed at all
    QStringList Automaticos;        // packages the system installed for another's sake
    bool OutroInstalando;           // another program holds dpkg's lock and finishes its install meanwhile
    QStringList Pedidos;            // what the package tool must be asked, in order
};

} // namespace

// A package that another program was configuring read as missing and was asked for, which marked it as
// installed by hand; and a package left half-configured by a stopped install lost its mark of installed for
// another's sake when asked for.
TEST(InstalaDependencias, PedeSoOQueFaltaENaoMudaOQueNaoInstalou) {
    const TCaso casos[] = {
        {"outro programa configurando",
         {{QStringLiteral("fontconfig"), QStringLiteral("half-configured")}},
         {},
         {QStringLiteral("fontconfig")},
         true,
         {}},
        {"nada faltando", {}, {}, {}, false, {}},
        {"um pacote ausente",
         {},
         {QStringLiteral("libzint-dev")},
         {},
         false,
         {QStringLiteral("apt-get update -q"),
          QStringLiteral("apt-get install -y -q --no-install-recommends libzint-dev")}},
        {"meio configurado por uma instalação interrompida",
         {{QStringLiteral("fontconfig"), QStringLiteral("half-configured")}},
         {QStringLiteral("xvfb")},
         {QStringLiteral("fontconfig")},
         false,
         {QStringLiteral("apt-get update -q"),
          QStringLiteral("apt-get install -y -q --no-install-recommends xvfb fontconfig"),
          QStringLiteral("apt-mark auto fontconfig")}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        QTemporaryDir pasta;
        const QString dpkg = pasta.filePath(QStringLiteral("dpkg"));
        const QString bin = pasta.filePath(QStringLiteral("bin"));
        const QString registro = pasta.filePath(QStringLiteral("pedidos"));
        QDir().mkpath(dpkg + QStringLiteral("/info"));
        QDir().mkpath(dpkg + QStringLiteral("/updates"));
        QDir().mkpath(bin);
        GravarArquivo(dpkg + QStringLiteral("/status"), Status(caso.Estados, caso.Ausentes));
        GravarArquivo(dpkg + QStringLiteral("/lock-frontend"), {});
        GravarArquivo(pasta.filePath(QStringLiteral("automaticos")),
                      caso.Automaticos.join(QLatin1Char('\n')).toUtf8() + '\n');
        // The package tools write down what they are asked; apt-mark tells which of the names it is given
        // are marked automatic.
        const QByteArray registrar = "echo \"$(basename \"$0\") $*\" >> '" + registro.toUtf8() + "'\n";
        GravarArquivo(bin + QStringLiteral("/apt-get"), "#!/bin/sh\n" + registrar, true);
        GravarArquivo(
            bin + QStringLiteral("/apt-mark"),
            "#!/bin/bash\nif [ \"$1\" = showauto ]; then shift; for p; do grep -qx \"$p\" '" +
                pasta.filePath(QStringLiteral("automaticos")).toUtf8() +
                "' && echo \"$p\"; done; exit 0; fi\nwhile [ \"$1\" = -o ]; do shift 2; done\nset -- "
                "\"$@\"\n" +
                registrar,
            true);
        GravarArquivo(bin + QStringLiteral("/debconf-set-selections"), "#!/bin/sh\ncat > /dev/null\n", true);
        GravarArquivo(bin + QStringLiteral("/sudo"), "#!/bin/sh\nexec \"$@\"\n", true);

        // Another program's install: dpkg's front-end lock held, the package half-configured until it ends.
        int trava = -1;
        if (caso.OutroInstalando) {
            trava = ::open(qPrintable(dpkg + QStringLiteral("/lock-frontend")), O_RDWR);
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(trava, F_SETLK, &f), 0);
        }
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DPKG_ADMINDIR"), dpkg);
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"), {GScript});
        ASSERT_TRUE(script.waitForStarted(30000));
        if (trava >= 0) {
            script.waitForFinished(3000);
            GravarArquivo(dpkg + QStringLiteral("/status"), Status({}, caso.Ausentes));
            ::close(trava);
        }
        ASSERT_TRUE(script.state() == QProcess::NotRunning || script.waitForFinished(120000));
        EXPECT_EQ(script.exitCode(), 0) << script.readAll().toStdString();
        QFile pedidos(registro);
        const QStringList feitos =
            pedidos.open(QIODevice::ReadOnly)
                ? QString::fromUtf8(pedidos.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                : QStringList();
        QStringList esperados;
        for (const QString& p : caso.Pedidos)
            esperados << p.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') +
                             (p.startsWith(QLatin1String("apt-get"))
                                  ? QStringLiteral("-o DPkg::Lock::Timeout=1800 ") +
                                        p.section(QLatin1Char(' '), 1)
                                  : p.section(QLatin1Char(' '), 1));
        EXPECT_EQ(feitos.join(QLatin1Char('\n')).toStdString(),
                  esperados.join(QLatin1Char('\n')).toStdString());
    }
}
