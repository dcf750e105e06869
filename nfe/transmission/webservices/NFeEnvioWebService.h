#pragma once

#include "nfe/transmission/webservices/NFeWebService.h"

// Posts a message the caller wrote, unchanged (no signing, no schema check), to the address the caller
// gives; the answer is the content of the SOAP body.
class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TVzNFe& owner);

    QString XMLEnvio, URLEnvio, SoapActionEnvio;
    // The versao attribute read from the message.
    const QString& Versao() const { return FVersao; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeEnvioWebService"); }
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarVersaoDadosSoap() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception& e) const override;

private:
    QString FVersao;
};
