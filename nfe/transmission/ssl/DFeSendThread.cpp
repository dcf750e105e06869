/*
 * Runs one send on its own thread, which starts in the constructor with a new transport from the
 * facade's HTTP class. The thread holds the shared send lock while the transport sends, then
 * stores the response or the error message under FMutex, sets FDone and wakes any waiters. Done,
 * EsperarAte, Response and ExceptMessage all read that state under the same mutex. The `envio`
 * mutex is held by reference until the thread is joined, so it must outlive the object.
 */
#include "nfe/transmission/ssl/DFeSendThread.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/core/Excecoes.h"

TDFeSendThread::TDFeSendThread(TDFeSSL* ssl, std::mutex& envio, const QString& conteudoXML,
                               const QString& url, const QString& soapAction, const QString& mimeType) {
    if (!ssl || conteudoXML.isEmpty() || url.isEmpty())
        throw EVzDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    FHttp = ssl->SSLHttpClass().NovaInstancia();
    FHttp->PrazoNoChamador = true;
    FThread = std::thread([this, &envio, conteudoXML, url, soapAction, mimeType] {
        QString resposta, erro;
        try {
            // The lock spans the whole request, so sends through the same mutex run one at a time.
            std::lock_guard trava(envio);
            resposta = FHttp->Enviar(conteudoXML, url, soapAction, mimeType);
        } catch (const std::exception& e) {
            erro = MensagemDeExcecao(e);
        }
        {
            std::lock_guard trava(FMutex);
            FResponse = resposta;
            FExceptMessage = erro;
            FDone = true;
        }
        FTerminou.notify_all();
    });
}

TDFeSendThread::~TDFeSendThread() {
    // Aborting first keeps the join from waiting for a whole send to finish.
    Abort();
    if (FThread.joinable()) FThread.join();
}

bool TDFeSendThread::Done() const {
    std::lock_guard trava(FMutex);
    return FDone;
}

bool TDFeSendThread::EsperarAte(std::chrono::steady_clock::time_point prazo) const {
    std::unique_lock trava(FMutex);
    // The predicate returns true at once if the send is already done and ignores spurious wakeups;
    // it gives false only when the deadline passes first.
    return FTerminou.wait_until(trava, prazo, [this] { return FDone; });
}

QString TDFeSendThread::Response() const {
    std::lock_guard trava(FMutex);
    return FResponse;
}

QString TDFeSendThread::ExceptMessage() const {
    std::lock_guard trava(FMutex);
    return FExceptMessage;
}

void TDFeSendThread::Abort() {
    if (!Done()) FHttp->Abortar();
}
