#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TDFeSSL;

// The HTTP back-end: one request with the client certificate. This base class sends nothing.
class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ssl) : FpDFeSSL(ssl) { Clear(); }
    virtual ~TDFeSSLHttpClass() = default;
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeSSLHttpClass"); }

    virtual void LimparResposta();
    virtual QString GetLastErrorDesc() const { return {}; }
    virtual void Execute() { LimparResposta(); }

    void Clear();
    void HTTPMethod(const QString& method, const QString& url);
    // POST of the body (GET when empty); the answer text. Anything but HTTP 200 to 202 raises.
    QString Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                   const QString& mimeType);

    QByteArray DataReq, DataResp;
    QStringList HeaderReq, HeaderResp;
    QString URL, Method, MimeType, SoapAction;
    int HTTPResultCode() const { return FpHTTPResultCode; }
    int InternalErrorCode() const { return FpInternalErrorCode; }

protected:
    TDFeSSL& FpDFeSSL;
    int FpHTTPResultCode = 0;
    int FpInternalErrorCode = 0;
};
