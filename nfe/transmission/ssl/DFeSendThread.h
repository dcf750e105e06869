#pragma once

#include "nfe/transmission/ssl/DFeSSLHttpClass.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TDFeSSL;

// One send on a worker thread with its own transport, so that the caller can give up at its deadline.
// The thread takes the facade's send lock for the request. Destroying the object waits for the thread;
// after Abort that is as soon as the transport notices.
class TDFeSendThread {
public:
    TDFeSendThread(TDFeSSL* ssl, std::shared_ptr<std::mutex> envio, const QString& conteudoXML,
                   const QString& url, const QString& soapAction, const QString& mimeType);
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    bool Done() const;
    QString Response() const;
    QString ExceptMessage() const;
    void Abort();

private:
    struct TEstado {
        std::mutex mutex;
        QString response, exceptMessage;
        std::atomic<bool> terminada{false};
    };
    std::unique_ptr<TDFeSSLHttpClass> FHttp;
    std::shared_ptr<TEstado> FEstado = std::make_shared<TEstado>();
    std::thread FThread;
};
