#include "testsupport/EscutaLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace EscutaLocal {

int Abrir(int& porta) {
    const int soquete = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads it back into endereco.
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof endereco;
    // Any failing step closes the socket before raising, so no descriptor is left open on error.
    if (soquete < 0 || ::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(soquete, 8) != 0 ||
        ::getsockname(soquete, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        if (soquete >= 0) ::close(soquete);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    porta = ntohs(endereco.sin_port);
    return soquete;
}

int Aceitar(int soquete) {
    pollfd p{soquete, POLLIN, 0};
    // A timeout, an interrupted poll or a poll error all return -1, the same as no client.
    if (::poll(&p, 1, 100) <= 0) return -1;
    const int conexao = ::accept4(soquete, nullptr, nullptr, SOCK_CLOEXEC);
    if (conexao < 0) return -1;
    timeval limite{5, 0};
    ::setsockopt(conexao, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    ::setsockopt(conexao, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
    return conexao;
}

} // namespace EscutaLocal
