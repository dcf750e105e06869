/*
 * Routes SIGTERM to the event loop through a connected socket pair. A detached thread waits on the
 * blocked signal, or a handler catches it, and writes one byte to end 0. A QSocketNotifier on end
 * 1 drains the bytes and runs the stored callback on the window's thread. The file also ends the
 * process at once on Qt's broken-X11 warning, and logs an exception that reaches std::terminate
 * before aborting.
 */
#include "SinalTermino.h"

#include "platform/ui/LogExcecao.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Write end [0], read end [1]; both are -1 until AbrirTubo creates the pair, which then stays
// open.
int GTuboTermino[2] = {-1, -1};
bool GPreparado = false;

std::function<void()>& AoTerminarSinal() {
    static std::function<void()> f;
    return f;
}

// Creates the pair once; later calls see a valid descriptor and succeed. Non-blocking, so neither
// the handler's write nor the notifier's read loop can hang.
bool AbrirTubo() {
    return GTuboTermino[0] >= 0 ||
           ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, GTuboTermino) == 0;
}

// Only async-signal-safe calls here (the handler runs it too).
void AvisarTermino() {
    // errno is saved and restored because the handler may interrupt code that is about to read it.
    const int erro = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(GTuboTermino[0], &byte, 1);
    errno = erro;
}

void ManipuladorTermino(int) {
    AvisarTermino();
}

void InstalarManipulador() {
    struct sigaction acao {};
    acao.sa_handler = ManipuladorTermino;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
}

void* EsperarSinal(void*) {
    sigset_t termino;
    sigemptyset(&termino);
    sigaddset(&termino, SIGTERM);
    for (;;) {
        int sinal = 0;
        // sigwait can take the signal because SIGTERM is blocked in this thread, which inherits
        // the mask set before it was created.
        if (::sigwait(&termino, &sinal) == 0 && sinal == SIGTERM) AvisarTermino();
    }
    return nullptr;
}

QtMessageHandler GManipuladorAnterior = nullptr;

void ManipuladorMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    GManipuladorAnterior(tipo, contexto, texto);
    // Qt's own words, in both its ways of noticing (the event queue and Xlib's error handler).
    if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("The X11 connection broke"))) {
        std::fflush(nullptr);
        ::_exit(1);
    }
}

void TerminoNaoTratado() {
    QString detalhe = QStringLiteral("exceção desconhecida");
    if (const std::exception_ptr atual = std::current_exception()) {
        try {
            std::rethrow_exception(atual);
        } catch (const std::exception& e) {
            detalhe = QString::fromUtf8(e.what());
        } catch (...) {
        }
    } else {
        detalhe = QStringLiteral("std::terminate sem exceção");
    }
    RegistrarExcecao(QString(), QStringLiteral("O programa foi encerrado por um erro interno."), detalhe);
    std::abort();
}

} // namespace

void PrepararSinalTermino() {
    if (GPreparado || !AbrirTubo()) return;
    // Also a handler, for a thread that unblocks the signal: the database client's, installed over it,
    // calls the one it found.
    InstalarManipulador();
    sigset_t termino;
    sigemptyset(&termino);
    sigaddset(&termino, SIGTERM);
    if (::pthread_sigmask(SIG_BLOCK, &termino, nullptr) != 0) return;
    pthread_t espera;
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    pthread_attr_setdetachstate(&atributos, PTHREAD_CREATE_DETACHED);
    GPreparado = ::pthread_create(&espera, &atributos, EsperarSinal, nullptr) == 0;
    pthread_attr_destroy(&atributos);
    // Without the waiting thread, the signal is unblocked again so the installed handler still
    // receives it.
    if (!GPreparado) ::pthread_sigmask(SIG_UNBLOCK, &termino, nullptr);
}

void ProtegerContraFimSilencioso() {
    ::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(TerminoNaoTratado);
}

void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoTerminar) {
    AoTerminarSinal() = std::move(aoTerminar);
    if (!AbrirTubo()) return;
    static QPointer<QSocketNotifier> atual;
    // The QPointer goes null when its owner deletes the notifier, so a later call builds a new
    // one; the same owner keeps the existing notifier.
    if (!atual || atual->parent() != dono) {
        auto* aviso = new QSocketNotifier(GTuboTermino[1], QSocketNotifier::Read, dono);
        QObject::connect(aviso, &QSocketNotifier::activated, aviso, [aviso] {
            char lidos[16];
            // Every pending byte is drained, and the notifier is then disabled, so repeated
            // signals run the callback only once.
            while (::read(GTuboTermino[1], lidos, sizeof lidos) > 0) {
            }
            aviso->setEnabled(false);
            if (AoTerminarSinal()) AoTerminarSinal()();
        });
        atual = aviso;
    }
    InstalarManipulador();
}

void EncerrarQuandoOServidorGraficoCair() {
    if (!GManipuladorAnterior) GManipuladorAnterior = qInstallMessageHandler(ManipuladorMensagens);
}
