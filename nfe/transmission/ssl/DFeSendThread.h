#pragma once

#include "nfe/transmission/ssl/DFeSSLHttpClass.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class TDFeSSL;

// One send on a worker thread with its own transport, so that the caller can keep a deadline of its own.
// The thread takes the facade's send lock for the request. The object never leaves its thread behind:
// destroying it cancels a send still running and waits for the thread to end.
class TDFeSendThread {
public:
    TDFeSendThread(TDFeSSL* ssl, std::mutex& envio, const QString& conteudoXML, const QString& url,
                   const QString& soapAction, const QString& mimeType);
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    bool Done() const;
    // Waits until the send is done or the deadline passes; true when it is done.
    bool EsperarAte(std::chrono::steady_clock::time_point prazo) const;
    QString Response() const;
    QString ExceptMessage() const;
    // Cancels the send in progress; the thread then ends at once.
    void Abort();

private:
    std::unique_ptr<TDFeSSLHttpClass> FHttp;
    mutable std::mutex FMutex;
    mutable std::condition_variable FTerminou;
    QString FResponse, FExceptMessage;
    bool FDone = false;
    std::thread FThread;
};
