/*
 * Keeps the state of one request and one response and runs them through Execute, which a concrete
 * back-end overrides; here Execute only clears the response. Enviar sets the body, SOAP action and
 * MIME type and calls HTTPMethod. It turns platform errors, an internal error code or an HTTP code
 * outside 200 to 202 into EVzDFeException.
 */
#include "nfe/transmission/ssl/DFeSSLHttpClass.h"

#include "nfe/document/VzDFeException.h"

// Clears only the response side; the request body, headers and URL stay for the next Execute.
void TDFeSSLHttpClass::LimparResposta() {
    DataResp.clear();
    FpHTTPResultCode = 0;
    FpInternalErrorCode = 0;
}

void TDFeSSLHttpClass::Clear() {
    DataReq.clear();
    DataResp.clear();
    HeaderReq.clear();
    HeaderResp.clear();
    FpHTTPResultCode = 0;
    FpInternalErrorCode = 0;
    URL.clear();
    Method.clear();
    SoapAction.clear();
    MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString& method, const QString& url) {
    Method = method;
    URL = url;
    Execute();
}

QString TDFeSSLHttpClass::Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                                 const QString& mimeType) {
    DataReq.clear();
    // The envelope declares UTF-8 and the content type says so: the body goes as UTF-8.
    if (!conteudoXML.isEmpty()) DataReq = conteudoXML.toUtf8();
    // An empty XML gives an empty body, so the request becomes a GET.
    const QString metodo = DataReq.isEmpty() ? QStringLiteral("GET") : QStringLiteral("POST");
    HeaderReq.clear();
    SoapAction = soapAction;
    MimeType = mimeType;
    QString resposta;
    try {
        HTTPMethod(metodo, url);
        resposta = QString::fromUtf8(DataResp);
    } catch (const EVzDFeException&) {
        throw;
    } catch (const EVeloraErro& e) {
        throw EVzDFeException(e.Mensagem());
    }
    // Checked after the call returns, so a back-end that only sets an internal error code without
    // throwing still raises here, with the URL and the back-end's error description.
    if (FpInternalErrorCode != 0 || FpHTTPResultCode < 200 || FpHTTPResultCode > 202)
        throw EVzDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                  .arg(FpInternalErrorCode)
                                  .arg(FpHTTPResultCode)
                                  .arg(URL) +
                              QStringLiteral("\r\n") + GetLastErrorDesc());
    return resposta;
}
