/*
 * Runs a TLS test server on a background thread. The constructor builds an OpenSSL context from
 * the test PKI files, opens a local listening socket and starts Executar, which serves one
 * connection at a time until stopped or its lifetime ends. Atender does the handshake, reads one
 * HTTP request up to its headers plus Content-Length, and records it. It then picks the oldest
 * queued reply, or else the handler's, or else a default SOAP body, optionally delays, writes it
 * and closes. FMutex guards the queue, handler, recorded requests and served count, while FAtendeu
 * wakes EsperarAtendidas after each connection.
 */
#include "testsupport/ServidorHttpsTeste.h"

#include "testsupport/EscutaLocal.h"
#include "testsupport/PkiTeste.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

// Keeps the SSL_CTX out of the header, which then needs no OpenSSL types; freed with SSL_CTX_free
// when the server goes.
struct TServidorHttpsTeste::TEstado {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx{nullptr, SSL_CTX_free};
};

namespace {

// Body used when neither a queued reply nor a handler supplies one.
const QByteArray GRespostaPadrao = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                   "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                                   "<soap:Body><resposta>ok</resposta></soap:Body></soap:Envelope>";

// The client certificate's subject as one line of text, empty when the client sent none; names
// longer than the 512-byte buffer come back truncated.
QString Assunto(SSL* ssl) {
    X509* cert = SSL_get0_peer_certificate(ssl);
    if (!cert) return {};
    char texto[512] = {};
    X509_NAME_oneline(X509_get_subject_name(cert), texto, sizeof texto);
    return QString::fromUtf8(texto);
}

} // namespace

TServidorHttpsTeste::TServidorHttpsTeste(bool certificadoConfiavel, bool exigirCertificadoCliente,
                                         int vidaMaximaMs)
    : FEstado(std::make_unique<TEstado>()), FVidaMaximaMs(vidaMaximaMs) {
    // A client that gives up closes the socket; writing to it must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    const TPkiTeste& pki = TPkiTeste::Instancia();
    FEstado->ctx.reset(SSL_CTX_new(TLS_server_method()));
    SSL_CTX* ctx = FEstado->ctx.get();
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    const QByteArray cert =
        QFile::encodeName(certificadoConfiavel ? pki.ArquivoServidorCertificado()
                                               : pki.ArquivoServidorNaoConfiavelCertificado());
    const QByteArray chave = QFile::encodeName(certificadoConfiavel ? pki.ArquivoServidorChave()
                                                                    : pki.ArquivoServidorNaoConfiavelChave());
    const QByteArray ca = QFile::encodeName(pki.ArquivoCA());
    // The CA file is what client certificates are checked against when they are required.
    if (SSL_CTX_use_certificate_file(ctx, cert.constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, chave.constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_load_verify_locations(ctx, ca.constData(), nullptr) != 1)
        throw std::runtime_error("test server: cannot load its certificate");
    // When required, a client without a certificate, or with one the CA did not issue, fails
    // SSL_accept and is counted in FRecusados.
    SSL_CTX_set_verify(
        ctx, exigirCertificadoCliente ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT : SSL_VERIFY_NONE,
        nullptr);

    FSocket = EscutaLocal::Abrir(FPorta);
    // The thread starts last, after the context and socket it uses are ready.
    FThread = std::thread([this] { Executar(); });
}

TServidorHttpsTeste::~TServidorHttpsTeste() {
    Parar();
    if (FSocket >= 0) ::close(FSocket);
}

// Replaces the certificate in the shared context; each later connection makes its SSL object from
// that context and so presents the new chain.
void TServidorHttpsTeste::ApresentarCadeia(const QString& arquivoPem) {
    if (SSL_CTX_use_certificate_chain_file(FEstado->ctx.get(), QFile::encodeName(arquivoPem).constData()) !=
        1)
        throw std::runtime_error("test server: cannot load the chain");
}

// Executar checks the flag between connections and Atender during a delayed reply; the joinable
// check makes a second call a no-op.
void TServidorHttpsTeste::Parar() {
    FParar = true;
    if (FThread.joinable()) FThread.join();
}

QString TServidorHttpsTeste::Url(const QString& caminho) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(FPorta).arg(caminho);
}

void TServidorHttpsTeste::Responder(const TResposta& resposta) {
    std::lock_guard trava(FMutex);
    FRespostas.push_back(resposta);
}

void TServidorHttpsTeste::SetTratador(std::function<TResposta(const TRequisicao&)> tratador) {
    std::lock_guard trava(FMutex);
    FTratador = std::move(tratador);
}

QList<TServidorHttpsTeste::TRequisicao> TServidorHttpsTeste::Requisicoes() const {
    std::lock_guard trava(FMutex);
    return FRequisicoes;
}

int TServidorHttpsTeste::HandshakesRecusados(int esperaMs) const {
    // Polls every 10 ms until a refusal is counted or the time runs out; returns at once when one
    // already was.
    const auto ate = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    while (FRecusados == 0 && std::chrono::steady_clock::now() < ate)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FRecusados;
}

int TServidorHttpsTeste::Atendidas() const {
    std::lock_guard trava(FMutex);
    return FAtendidas;
}

bool TServidorHttpsTeste::EsperarAtendidas(int total, int esperaMs) const {
    std::unique_lock trava(FMutex);
    // The predicate covers notifications that came before the wait and spurious wakeups; false
    // when esperaMs passes with fewer served.
    return FAtendeu.wait_for(trava, std::chrono::milliseconds(esperaMs), [&] { return FAtendidas >= total; });
}

void TServidorHttpsTeste::Executar() {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(FVidaMaximaMs);
    // The loop ends on Parar or at the lifetime limit, checked again each time Aceitar yields no
    // connection.
    while (!FParar && std::chrono::steady_clock::now() < fim) {
        const int conexao = EscutaLocal::Aceitar(FSocket);
        if (conexao < 0) continue;
        Atender(conexao);
        ::close(conexao);
        {
            std::lock_guard trava(FMutex);
            // Counted after the socket is closed, for refused handshakes and unanswered requests
            // as well.
            ++FAtendidas;
        }
        FAtendeu.notify_all();
    }
}

void TServidorHttpsTeste::Atender(int conexao) {
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(FEstado->ctx.get()), SSL_free);
    SSL_set_fd(ssl.get(), conexao);
    // A failed handshake is counted and left; Executar closes the socket.
    if (SSL_accept(ssl.get()) != 1) {
        ERR_clear_error();
        ++FRecusados;
        return;
    }
    QByteArray dados;
    char buffer[16384];
    qsizetype fimCabecalho = -1;
    qsizetype esperado = -1;
    TRequisicao req;
    // Reading stops at 16 MiB, at end of stream or error, or once the headers plus the announced
    // body have arrived.
    const qsizetype limite = 16 * 1024 * 1024;
    while (dados.size() < limite) {
        const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
        if (n <= 0) break;
        dados.append(buffer, n);
        // Headers are parsed once, on the read that first contains the blank line; header names
        // are stored in lower case.
        if (fimCabecalho < 0 && (fimCabecalho = dados.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> linhas = dados.left(fimCabecalho).split('\n');
            const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
            req.Metodo = primeira.value(0);
            req.Caminho = primeira.value(1);
            for (qsizetype i = 1; i < linhas.size(); ++i) {
                const qsizetype dp = linhas[i].indexOf(':');
                if (dp > 0)
                    req.Cabecalhos.insert(linhas[i].left(dp).trimmed().toLower(),
                                          linhas[i].mid(dp + 1).trimmed());
            }
            // Example: blank line found at 100 with Content-Length 20 gives 100+4+20 = 124 bytes.
            // Without the header the body counts as empty.
            esperado = fimCabecalho + 4 + req.Cabecalhos.value("content-length", "0").toLongLong();
        }
        if (esperado >= 0 && dados.size() >= esperado) break;
    }
    // A connection that never sent a full header is neither recorded nor answered.
    if (fimCabecalho < 0) {
        ERR_clear_error();
        return;
    }
    // The body is everything after the blank line, including any bytes past Content-Length that
    // came in the same read.
    req.Corpo = dados.mid(fimCabecalho + 4);
    req.AssuntoCliente = Assunto(ssl.get());
    TResposta resposta;
    resposta.Corpo = GRespostaPadrao;
    // The handler is copied under the lock and called outside it, so a slow handler does not block
    // the test thread's calls.
    std::function<TResposta(const TRequisicao&)> tratador;
    {
        std::lock_guard trava(FMutex);
        FRequisicoes.append(req);
        // Queued replies take precedence; the handler is used only when the queue is empty.
        if (!FRespostas.empty()) {
            resposta = FRespostas.front();
            FRespostas.pop_front();
        } else {
            tratador = FTratador;
        }
    }
    if (tratador) resposta = tratador(req);
    // A stalled answer waits until its time, the server stops or the client gives up and hangs up: then
    // the next connection is served at once, however slow the machine made the client.
    const auto ate = std::chrono::steady_clock::now() + std::chrono::milliseconds(resposta.AtrasoMs);
    while (!FParar && std::chrono::steady_clock::now() < ate) {
        // POLLRDHUP, a Linux flag, reports the client closing its side; 20 ms slices let Parar be
        // noticed within about that time.
        pollfd fd{conexao, POLLRDHUP, 0};
        if (::poll(&fd, 1, 20) > 0 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
    }
    // Connection: close plus the shutdown marks the end of a body sent without Content-Length.
    const QByteArray saida =
        "HTTP/1.1 " + QByteArray::number(resposta.Status) +
        " Resposta\r\nContent-Type: " + resposta.TipoConteudo +
        (resposta.SemTamanho ? QByteArray()
                             : "\r\nContent-Length: " + QByteArray::number(resposta.Corpo.size())) +
        "\r\nConnection: close\r\n\r\n" + resposta.Corpo;
    SSL_write(ssl.get(), saida.constData(), int(saida.size()));
    SSL_shutdown(ssl.get());
    ERR_clear_error();
}
