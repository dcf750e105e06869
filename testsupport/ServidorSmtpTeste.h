#pragma once

#include "testsupport/EmailRecebido.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A mail server for tests on 127.0.0.1 (a free port): plain SMTP, STARTTLS or implicit TLS with the
// server certificate of the test PKI, and, when a user is set, AUTH PLAIN/LOGIN required before MAIL
// (optionally refused until TLS is up).
// It keeps every message it accepted. One connection at a time; it stops when destroyed or, at the
// latest, when its lifetime runs out.
class TServidorSmtpTeste {
public:
    enum class TModo { Simples, StartTls, TlsImplicito };
    struct TOpcoes {
        TModo Modo = TModo::Simples;
        QString Usuario, Senha;             // both empty: no authentication asked
        bool CertificadoConfiavel = true;   // false: a certificate of a CA the client does not know
        QStringList DestinatariosRecusados; // answered 550 at RCPT
        bool LoginSoComTls = false;         // AUTH before TLS answered 538, as servers that refuse it do
        int VidaMaximaMs = 60000;
    };

    TServidorSmtpTeste();
    explicit TServidorSmtpTeste(TOpcoes opcoes);
    ~TServidorSmtpTeste();
    TServidorSmtpTeste(const TServidorSmtpTeste&) = delete;
    TServidorSmtpTeste& operator=(const TServidorSmtpTeste&) = delete;

    int Porta() const { return FPorta; }
    QString Servidor() const { return QStringLiteral("127.0.0.1"); }
    // The messages accepted so far (the server stores a message before it answers its DATA).
    QList<TEmailRecebido> Mensagens() const;
    int AutenticacoesRecusadas() const { return FRecusadas; }
    // AUTH commands that arrived before TLS was up: a password sent in the clear.
    int LoginsSemTls() const { return FLoginsSemTls; }

private:
    struct TCanal;
    void Executar();
    void Atender(TCanal& canal);

    TOpcoes FOpcoes;
    struct TEstado;
    std::unique_ptr<TEstado> FEstado;
    int FSocket = -1;
    int FPorta = 0;
    std::atomic<bool> FParar{false};
    std::atomic<int> FRecusadas{0};
    std::atomic<int> FLoginsSemTls{0};
    mutable std::mutex FMutex;
    QList<TEmailRecebido> FMensagens;
    std::thread FThread;
};
