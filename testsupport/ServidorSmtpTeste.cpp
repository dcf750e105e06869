/*
 * Plays an SMTP server for tests on a background thread, in one of three modes from TOpcoes::Modo:
 * plain, TLS from the first byte, or a STARTTLS upgrade. The TLS context is built only outside
 * Simples mode. Executar accepts one connection at a time and hands it to Atender, which reads
 * CRLF lines through TCanal, plain socket or SSL, and answers each command. When a user is
 * configured it also demands AUTH PLAIN or LOGIN against that user. A message is stored in
 * FMensagens under FMutex only when DATA ends with a lone dot; FRecusadas and FLoginsSemTls count
 * refused logins and AUTH commands sent in clear.
 */
#include "testsupport/ServidorSmtpTeste.h"

#include "testsupport/EscutaLocal.h"
#include "testsupport/PkiTeste.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

// Holds the SSL_CTX so the header needs no OpenSSL types; it stays empty in Simples mode.
struct TServidorSmtpTeste::TEstado {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx{nullptr, SSL_CTX_free};
};

// One client connection: a socket, TLS once started, and a line buffer.
struct TServidorSmtpTeste::TCanal {
    explicit TCanal(int fd) : Fd(fd) {}
    int Fd;
    std::unique_ptr<SSL, decltype(&SSL_free)> Ssl{nullptr, SSL_free};
    QByteArray Buffer;

    // Clears the buffer so plaintext bytes read before the upgrade are not taken as lines of the
    // encrypted channel. Ssl stays set even when the handshake fails.
    bool IniciarTls(SSL_CTX* ctx) {
        Buffer.clear();
        Ssl.reset(SSL_new(ctx));
        SSL_set_fd(Ssl.get(), Fd);
        if (SSL_accept(Ssl.get()) == 1) return true;
        ERR_clear_error();
        return false;
    }
    // MSG_NOSIGNAL on the plain path and SIGPIPE ignored in the constructor keep a vanished client
    // from ending the test program.
    void Escrever(const QByteArray& linha) {
        const QByteArray dados = linha + "\r\n";
        if (Ssl)
            SSL_write(Ssl.get(), dados.constData(), int(dados.size()));
        else
            (void)::send(Fd, dados.constData(), size_t(dados.size()), MSG_NOSIGNAL);
    }
    // A line without its CRLF; false when the client went away.
    bool LerLinha(QByteArray& linha) {
        // Example: a buffer of "EHLO x\r\nMAIL" yields "EHLO x" and keeps "MAIL" for the next
        // call, which reads more until its CRLF arrives.
        for (;;) {
            const qsizetype fim = Buffer.indexOf("\r\n");
            if (fim >= 0) {
                linha = Buffer.left(fim);
                Buffer.remove(0, fim + 2);
                return true;
            }
            // A client sending over 64 MiB without a CRLF is treated as gone.
            if (Buffer.size() > 64 * 1024 * 1024) return false;
            char bloco[16384];
            const int n =
                Ssl ? SSL_read(Ssl.get(), bloco, sizeof bloco) : int(::recv(Fd, bloco, sizeof bloco, 0));
            if (n <= 0) return false;
            Buffer.append(bloco, n);
        }
    }
};

TServidorSmtpTeste::TServidorSmtpTeste() : TServidorSmtpTeste(TOpcoes{}) {}

TServidorSmtpTeste::TServidorSmtpTeste(TOpcoes opcoes)
    : FOpcoes(std::move(opcoes)), FEstado(std::make_unique<TEstado>()) {
    std::signal(SIGPIPE, SIG_IGN);
    // Simples never starts TLS, so it needs no context or certificate; no CA is loaded here, so
    // clients are not asked for certificates.
    if (FOpcoes.Modo != TModo::Simples) {
        const TPkiTeste& pki = TPkiTeste::Instancia();
        FEstado->ctx.reset(SSL_CTX_new(TLS_server_method()));
        SSL_CTX* ctx = FEstado->ctx.get();
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        const bool confiavel = FOpcoes.CertificadoConfiavel;
        const QByteArray cert = QFile::encodeName(confiavel ? pki.ArquivoServidorCertificado()
                                                            : pki.ArquivoServidorNaoConfiavelCertificado());
        const QByteArray chave = QFile::encodeName(confiavel ? pki.ArquivoServidorChave()
                                                             : pki.ArquivoServidorNaoConfiavelChave());
        if (SSL_CTX_use_certificate_file(ctx, cert.constData(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, chave.constData(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("test SMTP server: cannot load its certificate");
    }
    FSocket = EscutaLocal::Abrir(FPorta);
    FThread = std::thread([this] { Executar(); });
}

TServidorSmtpTeste::~TServidorSmtpTeste() {
    // The flag is seen between connections and between commands; join waits for the connection in
    // progress.
    FParar = true;
    if (FThread.joinable()) FThread.join();
    if (FSocket >= 0) ::close(FSocket);
}

QList<TEmailRecebido> TServidorSmtpTeste::Mensagens() const {
    std::lock_guard trava(FMutex);
    return FMensagens;
}

void TServidorSmtpTeste::Executar() {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(FOpcoes.VidaMaximaMs);
    while (!FParar && std::chrono::steady_clock::now() < fim) {
        const int conexao = EscutaLocal::Aceitar(FSocket);
        if (conexao < 0) continue;
        // A fresh TCanal per connection, so neither TLS state nor buffered bytes carry over.
        TCanal canal(conexao);
        Atender(canal);
        // Shut down whenever an SSL object exists, including after a failed handshake.
        if (canal.Ssl) SSL_shutdown(canal.Ssl.get());
        canal.Ssl.reset();
        ERR_clear_error();
        ::close(conexao);
    }
}

void TServidorSmtpTeste::Atender(TCanal& canal) {
    // In implicit mode the handshake comes before the greeting; a failed one ends the connection
    // silently.
    if (FOpcoes.Modo == TModo::TlsImplicito && !canal.IniciarTls(FEstado->ctx.get())) return;
    // With no user configured, AUTH is neither offered nor handled and MAIL needs no login.
    const bool exigeLogin = !FOpcoes.Usuario.isEmpty();
    // Only a match sets the message's user; a mismatch is counted in FRecusadas.
    const auto conferir = [&](const QByteArray& usuario, const QByteArray& senha, TEmailRecebido& atual) {
        if (QString::fromUtf8(usuario) == FOpcoes.Usuario && QString::fromUtf8(senha) == FOpcoes.Senha) {
            atual.Usuario = QString::fromUtf8(usuario);
            canal.Escrever("235 2.7.0 Authentication successful");
        } else {
            ++FRecusadas;
            canal.Escrever("535 5.7.8 Authentication credentials invalid");
        }
    };
    // Example: "<a@b> SIZE=10" gives "a@b"; without brackets, "a@b SIZE=10" gives the first word,
    // "a@b".
    const auto semColchetes = [](const QByteArray& argumento) {
        QByteArray e = argumento.trimmed();
        const qsizetype a = e.indexOf('<'), f = e.indexOf('>');
        return QString::fromUtf8(a >= 0 && f > a ? e.mid(a + 1, f - a - 1) : e.split(' ').first());
    };

    canal.Escrever("220 velora-teste ESMTP");
    TEmailRecebido atual;
    QString usuario;
    QByteArray linha;
    while (!FParar && canal.LerLinha(linha)) {
        // The command is the first four characters in upper case; the argument is taken from
        // position 5, after one separator.
        const QByteArray comando = linha.left(4).toUpper();
        const QByteArray resto = linha.mid(5);
        // Counts every AUTH sent before TLS, whether or not it is then refused or handled.
        if (comando == "AUTH" && !canal.Ssl) ++FLoginsSemTls;
        if (comando == "EHLO" || comando == "HELO") {
            canal.Escrever("250-velora-teste");
            // STARTTLS is offered only before the upgrade; after it the client must say EHLO again
            // to see the list.
            if (FOpcoes.Modo == TModo::StartTls && !canal.Ssl) canal.Escrever("250-STARTTLS");
            if (exigeLogin) canal.Escrever("250-AUTH PLAIN LOGIN");
            canal.Escrever("250 8BITMIME");
        } else if (linha.toUpper() == "STARTTLS" && FOpcoes.Modo == TModo::StartTls && !canal.Ssl) {
            canal.Escrever("220 2.0.0 Ready to start TLS");
            if (!canal.IniciarTls(FEstado->ctx.get())) return;
        } else if (comando == "AUTH" && exigeLogin && FOpcoes.LoginSoComTls && !canal.Ssl) {
            ++FRecusadas;
            canal.Escrever("538 5.7.11 Encryption required for requested authentication mechanism");
        } else if (comando == "AUTH" && exigeLogin) {
            const QList<QByteArray> partes = resto.trimmed().split(' ');
            const QByteArray mecanismo = partes.value(0).toUpper();
            // Cleared first, so a failed AUTH logs out an earlier successful one.
            atual.Usuario.clear();
            if (mecanismo == "PLAIN") {
                QByteArray credencial = partes.value(1);
                if (credencial.isEmpty()) {
                    canal.Escrever("334 ");
                    if (!canal.LerLinha(credencial)) return;
                }
                // The decoded credential splits on NUL bytes; fields 1 and 2 are the user and
                // password, and field 0 is ignored.
                const QList<QByteArray> campos = QByteArray::fromBase64(credencial).split('\0');
                conferir(campos.value(1), campos.value(2), atual);
            } else if (mecanismo == "LOGIN") {
                QByteArray u = partes.value(1), s;
                if (u.isEmpty()) {
                    // The user name is asked for only when it was not on the AUTH line; the
                    // password always comes on a line of its own, and both are base64-decoded.
                    canal.Escrever("334 VXNlcm5hbWU6");
                    if (!canal.LerLinha(u)) return;
                }
                canal.Escrever("334 UGFzc3dvcmQ6");
                if (!canal.LerLinha(s)) return;
                conferir(QByteArray::fromBase64(u), QByteArray::fromBase64(s), atual);
            } else {
                canal.Escrever("504 5.5.4 Unrecognized authentication type");
            }
            // Remembered for the whole connection: empty after a failed AUTH, the user name after
            // a successful one.
            usuario = atual.Usuario;
        } else if (comando == "MAIL") {
            if (exigeLogin && usuario.isEmpty()) {
                canal.Escrever("530 5.7.0 Authentication required");
                continue;
            }
            // A new message starts here, dropping any recipients gathered before.
            atual = TEmailRecebido{};
            atual.Usuario = usuario;
            atual.Remetente = semColchetes(linha.mid(linha.indexOf(':') + 1));
            canal.Escrever("250 2.1.0 Ok");
        } else if (comando == "RCPT") {
            const QString destinatario = semColchetes(linha.mid(linha.indexOf(':') + 1));
            // Refused addresses match without regard to case and are not added to the message.
            if (FOpcoes.DestinatariosRecusados.contains(destinatario, Qt::CaseInsensitive)) {
                canal.Escrever("550 5.1.1 Mailbox unavailable");
                continue;
            }
            atual.Destinatarios << destinatario;
            canal.Escrever("250 2.1.5 Ok");
        } else if (comando == "DATA") {
            if (atual.Destinatarios.isEmpty()) {
                canal.Escrever("554 5.5.1 No valid recipients");
                continue;
            }
            canal.Escrever("354 End data with <CR><LF>.<CR><LF>");
            QByteArray dados;
            for (;;) {
                if (!canal.LerLinha(linha)) return;
                if (linha == ".") break;
                // A leading dot is removed (".." becomes "."), and the lines are joined with CRLF
                // again.
                dados += (linha.startsWith('.') ? linha.mid(1) : linha) + "\r\n";
            }
            atual.Dados = dados;
            atual.Tls = bool(canal.Ssl);
            {
                std::lock_guard trava(FMutex);
                FMensagens.append(atual);
            }
            // The message is reset but the login is kept, so a second MAIL on the same connection
            // needs no new AUTH.
            atual = TEmailRecebido{};
            canal.Escrever("250 2.0.0 Ok: queued");
        } else if (comando == "RSET" || comando == "NOOP") {
            // RSET drops the message in progress but keeps the login.
            if (comando == "RSET") atual = TEmailRecebido{};
            canal.Escrever("250 2.0.0 Ok");
        } else if (comando == "QUIT") {
            canal.Escrever("221 2.0.0 Bye");
            return;
        } else {
            canal.Escrever("502 5.5.2 Command not recognized");
        }
    }
}
