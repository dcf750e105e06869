#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The tax authority for tests: an HTTPS server on 127.0.0.1 (a free port) with a server certificate of
// the test PKI, requiring a client certificate from the test CA. It records every request and answers
// with the replies the test queued (a default SOAP reply when none is queued). One connection at a time;
// it stops when told to, when destroyed or, at the latest, when its lifetime runs out.
class TServidorHttpsTeste {
public:
    struct TResposta {
        int Status = 200;
        QByteArray Corpo;
        QByteArray TipoConteudo = "application/soap+xml; charset=utf-8";
        // Waits this long before answering (a stalled server); a client hanging up ends the wait unanswered.
        int AtrasoMs = 0;
        // No Content-Length: the body ends with the connection, its size unknown to the client beforehand.
        bool SemTamanho = false;
    };
    struct TRequisicao {
        QByteArray Metodo, Caminho;
        QMap<QByteArray, QByteArray> Cabecalhos; // names in lower case
        QByteArray Corpo;
        QString AssuntoCliente;
    };

    // With certificadoConfiavel false the server presents a certificate of a CA the client does not know;
    // with exigirCertificadoCliente false it also serves clients without one (a download server).
    explicit TServidorHttpsTeste(bool certificadoConfiavel = true, bool exigirCertificadoCliente = true,
                                 int vidaMaximaMs = 60000);
    ~TServidorHttpsTeste();
    TServidorHttpsTeste(const TServidorHttpsTeste&) = delete;
    TServidorHttpsTeste& operator=(const TServidorHttpsTeste&) = delete;

    // From the next connection on, presents the certificate and chain of this PEM file (its own certificate
    // first, with the server's key): a server certified by an intermediate authority.
    void ApresentarCadeia(const QString& arquivoPem);
    // Stops answering and waits for a request in progress to finish; the destructor does the same.
    void Parar();

    int Porta() const { return FPorta; }
    QString Url(const QString& caminho = QStringLiteral("/ws")) const;
    void Responder(const TResposta& resposta);
    // Answers every request for which no reply was queued (a service that reads the request).
    void SetTratador(std::function<TResposta(const TRequisicao&)> tratador);
    QList<TRequisicao> Requisicoes() const;
    // Connections whose TLS handshake failed (no or untrusted client certificate), waiting up to the time
    // given for the first one: the client may learn of the failure before the server has counted it.
    int HandshakesRecusados(int esperaMs = 2000) const;
    // Connections served to the end (answered, or refused at the handshake).
    int Atendidas() const;
    // Waits until that many connections are served (a stalled answer written), at most esperaMs.
    bool EsperarAtendidas(int total, int esperaMs = 10000) const;

private:
    void Executar();
    void Atender(int conexao);

    struct TEstado;
    std::unique_ptr<TEstado> FEstado;
    int FSocket = -1;
    int FPorta = 0;
    int FVidaMaximaMs;
    std::atomic<bool> FParar{false};
    std::atomic<int> FRecusados{0};
    mutable std::mutex FMutex;
    std::deque<TResposta> FRespostas;
    std::function<TResposta(const TRequisicao&)> FTratador;
    QList<TRequisicao> FRequisicoes;
    int FAtendidas = 0;
    mutable std::condition_variable FAtendeu;
    std::thread FThread;
};
