#pragma once

#include "platform/crypto/CertificadoA1.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>

// libcurl's handle types, as curl.h declares them.
typedef void CURL;
typedef void CURLM;

// One HTTPS request over libcurl. Only https addresses are accepted and redirects are not followed; TLS
// is 1.2 or later; the server's certificate and host name are verified against the CA bundle given (the
// system's store when none is) and the authorities of the trusted roots folder. The client certificate is
// handed to OpenSSL already parsed, so PKCS#12 files that only the legacy provider reads work as well.
class TClienteHttps {
public:
    struct TResposta {
        int CodigoHttp = 0;
        QByteArray Corpo;
        QStringList Cabecalhos;
        // Zero when the transfer completed; else libcurl's code, with a Portuguese description and
        // libcurl's own words for the log.
        int CodigoErro = 0;
        QString DescricaoErro;
        QString DetalheErro;
    };

    // An answer larger than this is refused (an authority answer or a distribution batch is far below).
    static constexpr qint64 TamanhoMaximoPadrao = 50 * 1024 * 1024;

    std::optional<TCertificadoA1> Certificado;
    QString ArquivoCA;
    // A folder of certificate authorities trusted as well (RaizesConfiaveis); empty: none.
    QString PastaRaizes;
    int TempoLimiteMs = 5000;
    qint64 TamanhoMaximo = TamanhoMaximoPadrao;
    bool ExigirTls13 = false;
    QString ProxyHost, ProxyPorta, ProxyUsuario, ProxySenha;

    // Never raises for a transport failure: the answer carries the error.
    TResposta Executar(const QString& metodo, const QString& url, const QByteArray& corpo,
                       const QStringList& cabecalhos);
    // From another thread: ends the request in progress at once, and refuses every later one (a cancelled
    // send's client is not reused), so an abort that comes before the request starts is not lost.
    void Abortar();

private:
    int Transferir(CURL* curl); // libcurl's CURLcode

    std::atomic<bool> FAbortar{false};
    std::mutex FMutex;
    CURLM* FMulti = nullptr; // the request in progress, for Abortar to wake
};
