#include "ServidorFirebird.h"

#include "testsupport/main/ProcessoFilho.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// SYSDBA gets this password in CriarBancoSeguranca, and Parametros and AmbienteDoPosto hand it to
// clients, so all three stay in step through this one constant.
const char* const KSenha = "plumtrees";

// The installed server's folder (plugins, intl, messages); VELORA_FIREBIRD_DIR overrides it.
QString PastaFirebird() {
    const QString env = qEnvironmentVariable("VELORA_FIREBIRD_DIR");
    if (!env.isEmpty()) return env;
    // Without the variable, the first candidate that has a plugins subfolder wins; an empty result
    // makes Disponivel false and the constructor throw.
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                          "/opt/firebird"})
        if (QFileInfo::exists(QString::fromLatin1(p) + QStringLiteral("/plugins")))
            return QString::fromLatin1(p);
    return {};
}

// The system path is tried before the one under PastaFirebird; empty when neither is executable.
QString ProgramaServidor() {
    for (const QString& p :
         {QStringLiteral("/usr/sbin/firebird"), PastaFirebird() + QStringLiteral("/bin/firebird")})
        if (QFileInfo(p).isExecutable()) return p;
    return {};
}

// Same search order as ProgramaServidor; isql is needed only to create the security database.
QString ProgramaIsql() {
    for (const QString& p :
         {QStringLiteral("/usr/bin/isql-fb"), PastaFirebird() + QStringLiteral("/bin/isql")})
        if (QFileInfo(p).isExecutable()) return p;
    return {};
}

// A port nobody listens on now: the system picks it for a socket bound to port 0.
int PortaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw std::runtime_error("socket() failed");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int porta = 0;
    // Binding to port 0 makes the kernel assign a port, and getsockname reads it back. The socket
    // is closed before returning, so the port is free only at that moment; another program can
    // take it before the server binds, which the retry loop in the constructor covers.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    if (porta == 0) throw std::runtime_error("no free port");
    return porta;
}

bool PortaAberta(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(porta));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Whether the process listens on 127.0.0.1:porta itself: the port picked may be taken by another program (a
// test's own server) before the server binds it, and a client sent there is "rejected by remote interface".
bool ProcessoEscutaNaPorta(qint64 pid, int porta) {
    QFile tabela(QStringLiteral("/proc/net/tcp"));
    if (!tabela.open(QIODevice::ReadOnly)) return false;
    QStringList soquetes;
    const QString local = QStringLiteral("0100007F:%1").arg(porta, 4, 16, QLatin1Char('0')).toUpper();
    tabela.readLine(); // the column titles
    while (!tabela.atEnd()) {
        const QStringList c =
            QString::fromLatin1(tabela.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Column 1 is the local address, column 3 the state (0A is LISTEN) and column 9 the socket
        // inode, rewritten as "socket:[inode]", the form an fd symlink target takes.
        if (c.size() > 9 && c[1] == local && c[3] == QLatin1String("0A"))
            soquetes << QStringLiteral("socket:[%1]").arg(c[9]);
    }
    if (soquetes.isEmpty()) return false;
    // Each entry under /proc/<pid>/fd is a symlink; a target matching one of the listening sockets
    // proves this pid owns the listener rather than some other program on the port.
    QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::System | QDir::NoDotAndDotDot);
    while (fds.hasNext())
        if (soquetes.contains(QFile::symLinkTarget(fds.next()).section(QLatin1Char('/'), -1))) return true;
    return false;
}

// Throws instead of returning false, so a configuration file that could not be written stops the
// constructor before the server is started on it.
void Escrever(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        throw std::runtime_error(("could not write " + arquivo).toStdString());
}

} // namespace

// All three must be found: the folder supplies plugins and messages, the server binary is started,
// and isql creates the security database.
bool TServidorFirebird::Disponivel() {
    return !PastaFirebird().isEmpty() && !ProgramaServidor().isEmpty() && !ProgramaIsql().isEmpty();
}

TServidorFirebird::TServidorFirebird(const QString& arquivoBanco)
    : FRaiz(QDir::tempPath() + QStringLiteral("/velora-fbserver-XXXXXX")) {
    if (!FRaiz.isValid()) throw std::runtime_error("could not create the server folder");
    if (!Disponivel()) throw std::runtime_error("Firebird server not installed");
    const QString raiz = FRaiz.path();
    const QString instalado = PastaFirebird();
    // Symlinks, not copies, into the root that FIREBIRD will point at; entries the installation
    // lacks are skipped without error.
    for (const char* nome : {"plugins", "intl", "UDF", "lib", "firebird.msg", "plugins.conf"}) {
        const QString origem = instalado + QLatin1Char('/') + QString::fromLatin1(nome);
        if (QFileInfo::exists(origem))
            QFile::link(origem, raiz + QLatin1Char('/') + QString::fromLatin1(nome));
    }
    // Used through FIREBIRD_LOCK and FIREBIRD_TMP in both IniciarNaPorta and CriarBancoSeguranca,
    // so lock and temporary files stay inside this root.
    QDir(raiz).mkpath(QStringLiteral("lock"));
    QDir(raiz).mkpath(QStringLiteral("tmp"));

    // Must run before CriarBancoSeguranca: the firebird.conf it writes, naming SecurityDatabase,
    // has to exist in the root isql is run against.
    EscolherPorta();
    // Aliases security.db to this root's security3.fdb with remote access to it turned off.
    Escrever(raiz + QStringLiteral("/databases.conf"),
             QStringLiteral("security.db = %1\n{\n    RemoteAccess = false\n}\n").arg(Seguranca()));
    CriarBancoSeguranca();

    // The embedded engine and the server never open one file at once: the server gets its own copy.
    FArquivo = raiz + QStringLiteral("/BANCO.fdb");
    if (!QFile::copy(arquivoBanco, FArquivo)) throw std::runtime_error("could not copy the database");
    // Owner read and write only on the server's copy.
    QFile::setPermissions(FArquivo, QFile::ReadOwner | QFile::WriteOwner);

    // A port taken by another program meanwhile: another one.
    for (int tentativa = 1; !IniciarNaPorta(); ++tentativa) {
        // Tentativa counts starts already failed: five failed starts on five successive ports end
        // in this exception.
        if (tentativa == 5) throw std::runtime_error("the Firebird server did not start listening");
        EscolherPorta();
    }
}

// Must match the path in the CREATE DATABASE of CriarBancoSeguranca.
QString TServidorFirebird::Seguranca() const {
    return FRaiz.path() + QStringLiteral("/security3.fdb");
}

// Rewrites the whole firebird.conf on each call, so a retry's new port also gives a new IpcName.
void TServidorFirebird::EscolherPorta() {
    FPorta = PortaLivre();
    // IpcName apart from the system server's, so that the two never share embedded IPC objects.
    Escrever(FRaiz.path() + QStringLiteral("/firebird.conf"),
             QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                            "IpcName = velora_%3\n")
                 .arg(FPorta)
                 .arg(Seguranca())
                 .arg(FPorta));
}

void TServidorFirebird::Iniciar() {
    // Does nothing while FPid is set (server running). Unlike the constructor it does not move to
    // another port: if the port was taken while stopped, it throws.
    if (FPid <= 0 && !IniciarNaPorta())
        throw std::runtime_error("the Firebird server did not start listening");
}

bool TServidorFirebird::IniciarNaPorta() {
    const QString raiz = FRaiz.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), raiz);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), raiz + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), raiz + QStringLiteral("/tmp"));
    FProcesso.setProcessEnvironment(env);
    FProcesso.setProcessChannelMode(QProcess::MergedChannels);
    // Appended, so output of every start, failed retries included, stays in one log in the root.
    FProcesso.setStandardOutputFile(raiz + QStringLiteral("/servidor.log"), QIODevice::Append);
    ProcessoFilho::MorrerComOTeste(FProcesso);
    FProcesso.start(ProgramaServidor(), {});
    // A server that cannot even be launched throws here instead of returning false, so the retry
    // loop handles only a port problem.
    if (!FProcesso.waitForStarted(10000)) throw std::runtime_error("could not start the Firebird server");
    FPid = FProcesso.processId();
    if (AguardarPorta()) return true;
    // Parar also resets FPid to 0, leaving the object ready for the next IniciarNaPorta.
    Parar();
    return false;
}

TServidorFirebird::~TServidorFirebird() {
    Parar();
}

// Runs isql with the same FIREBIRD, lock and tmp variables as the server, before the server has
// been started, to create the security database and the SYSDBA user.
void TServidorFirebird::CriarBancoSeguranca() {
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), FRaiz.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), FRaiz.path() + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), FRaiz.path() + QStringLiteral("/tmp"));
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    ProcessoFilho::MorrerComOTeste(isql);
    isql.start(ProgramaIsql(), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!isql.waitForStarted(10000)) throw std::runtime_error("could not run isql");
    isql.write(QStringLiteral("CREATE DATABASE '%1/security3.fdb';\n"
                              "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                   .arg(FRaiz.path(), QString::fromLatin1(KSenha))
                   .toUtf8());
    // Closing stdin ends isql's input after the COMMIT; without it isql keeps waiting and
    // waitForFinished would run to its 30-second limit.
    isql.closeWriteChannel();
    // The error text carries isql's merged output and error messages.
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0)
        throw std::runtime_error(("could not create the security database: " + isql.readAll()).toStdString());
}

// Polls every 50 ms. It fails when the server exits, after 15 s, or when the port has been open
// for over a second without belonging to the server. Tomada is invalidated whenever the port is
// closed, so only an unbroken second counts: another program accepting from t=0 makes this return
// false around t≈1.05 s.
bool TServidorFirebird::AguardarPorta() {
    QElapsedTimer relogio, tomada;
    relogio.start();
    while (!ProcessoEscutaNaPorta(FPid, FPorta)) {
        // Held by another program for a second: the server cannot bind it.
        if (!PortaAberta(FPorta))
            tomada.invalidate();
        else if (!tomada.isValid())
            tomada.start();
        if (FProcesso.state() == QProcess::NotRunning || relogio.elapsed() > 15000 ||
            (tomada.isValid() && tomada.elapsed() > 1000))
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A one-second lock timeout, so lock conflicts between seats show up quickly in tests.
ConnectionParams TServidorFirebird::Parametros() const {
    ConnectionParams p;
    p.Server = QStringLiteral("127.0.0.1");
    p.Porta = FPorta;
    p.Database = FArquivo;
    p.Usuario = QStringLiteral("SYSDBA");
    p.Senha = QString::fromLatin1(KSenha);
    p.LockTimeoutSegundos = 1;
    return p;
}

// Holds only these three variables, not the rest of the system environment; the user name is not
// among them.
QProcessEnvironment TServidorFirebird::AmbienteDoPosto() const {
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("VELORA_POSTO_PORTA"), QString::number(FPorta));
    ambiente.insert(QStringLiteral("VELORA_POSTO_BANCO"), FArquivo);
    ambiente.insert(QStringLiteral("VELORA_POSTO_SENHA"), QString::fromLatin1(KSenha));
    return ambiente;
}

// The child's side of AmbienteDoPosto; a missing port variable reads as 0.
ConnectionParams TServidorFirebird::ParametrosDoPosto() {
    ConnectionParams p;
    p.Server = QStringLiteral("127.0.0.1");
    p.Porta = qEnvironmentVariableIntValue("VELORA_POSTO_PORTA");
    p.Database = qEnvironmentVariable("VELORA_POSTO_BANCO");
    p.Senha = qEnvironmentVariable("VELORA_POSTO_SENHA");
    return p;
}

// SIGTERM first, with 10 s to exit, then SIGKILL with 5 s more. FPid set to 0 makes a second call,
// such as the destructor's after an explicit Parar, return at once.
void TServidorFirebird::Parar() {
    if (FPid <= 0) return;
    ::kill(pid_t(FPid), SIGTERM);
    if (!FProcesso.waitForFinished(10000)) {
        ::kill(pid_t(FPid), SIGKILL);
        FProcesso.waitForFinished(5000);
    }
    FPid = 0;
}
