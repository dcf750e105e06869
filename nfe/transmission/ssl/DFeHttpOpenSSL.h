#pragma once

#include "nfe/transmission/ssl/DFeSSLHttpClass.h"
#include "platform/net/ClienteHttps.h"

// The HTTPS transport: libcurl on OpenSSL, HTTP/1.1, TLS 1.2 or later with the server verified against
// the facade's CA bundle, the client certificate handed over already parsed.
class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    using TDFeSSLHttpClass::TDFeSSLHttpClass;
    QString NomeClasse() const override { return QStringLiteral("TDFeHttpOpenSSL"); }

    QString GetLastErrorDesc() const override { return FLastErrorDesc; }
    void Execute() override;

private:
    TClienteHttps FCliente;
    QString FLastErrorDesc;
};
