#include "SinalTermino.h"

#include "platform/ui/LogExcecao.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int GTuboTermino[2] = {-1, -1};

std::function<void()>& AoTerminarSinal() {
    static std::function<void()> f;
    return f;
}

void ManipuladorTermino(int) {
    // Only async-signal-safe calls here.
    const int erro = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(GTuboTermino[0], &byte, 1);
    errno = erro;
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

void ProtegerContraFimSilencioso() {
    ::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(TerminoNaoTratado);
}

void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoTerminar) {
    AoTerminarSinal() = std::move(aoTerminar);
    if (GTuboTermino[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, GTuboTermino) != 0) return;
    }
    auto* aviso = new QSocketNotifier(GTuboTermino[1], QSocketNotifier::Read, dono);
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [aviso] {
        char lidos[16];
        while (::read(GTuboTermino[1], lidos, sizeof lidos) > 0) {
        }
        aviso->setEnabled(false);
        if (AoTerminarSinal()) AoTerminarSinal()();
    });
    struct sigaction acao {};
    acao.sa_handler = ManipuladorTermino;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
}
