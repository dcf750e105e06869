#include "nfe/transmission/ssl/DFeSendThread.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/core/Excecoes.h"

TDFeSendThread::TDFeSendThread(TDFeSSL* ssl, std::shared_ptr<std::mutex> envio, const QString& conteudoXML,
                               const QString& url, const QString& soapAction, const QString& mimeType) {
    if (!ssl || !envio || conteudoXML.isEmpty() || url.isEmpty())
        throw EVzDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    FHttp = ssl->SSLHttpClass().NovaInstancia();
    FThread =
        std::thread([http = FHttp.get(), estado = FEstado, envio, conteudoXML, url, soapAction, mimeType] {
            QString resposta, erro;
            try {
                std::lock_guard trava(*envio);
                resposta = http->Enviar(conteudoXML, url, soapAction, mimeType);
            } catch (const std::exception& e) {
                erro = MensagemDeExcecao(e);
            }
            std::lock_guard trava(estado->mutex);
            estado->response = resposta;
            estado->exceptMessage = erro;
            estado->terminada = true;
        });
}

TDFeSendThread::~TDFeSendThread() {
    if (FThread.joinable()) FThread.join();
}

bool TDFeSendThread::Done() const {
    std::lock_guard trava(FEstado->mutex);
    return FEstado->terminada || !FEstado->response.isEmpty() || !FEstado->exceptMessage.isEmpty();
}

QString TDFeSendThread::Response() const {
    std::lock_guard trava(FEstado->mutex);
    return FEstado->response;
}

QString TDFeSendThread::ExceptMessage() const {
    std::lock_guard trava(FEstado->mutex);
    return FEstado->exceptMessage;
}

void TDFeSendThread::Abort() {
    if (!FEstado->terminada) FHttp->Abortar();
}
