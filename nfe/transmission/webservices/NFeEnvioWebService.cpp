/*
 * Passes a message the caller wrote straight through. URL and SOAP action come from URLEnvio and
 * SoapActionEnvio, the body is XMLEnvio as given, and the versao attribute found in it is sent as
 * versaoDados. RetWS keeps whatever lies inside the SOAP Body element.
 */
#include "nfe/transmission/webservices/NFeEnvioWebService.h"

#include <QRegularExpression>

TNFeEnvioWebService::TNFeEnvioWebService(TVzNFe& owner) : TNFeWebService(owner) {
    TNFeEnvioWebService::Clear();
}

void TNFeEnvioWebService::Clear() {
    TNFeWebService::Clear();
    Status = stEnvioWebService;
    FVersao.clear();
}

void TNFeEnvioWebService::DefinirURL() {
    URL = URLEnvio;
}

void TNFeEnvioWebService::DefinirServicoEAction() {
    Servico = SoapActionEnvio;
    SoapAction = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
    static const QRegularExpression versao(QStringLiteral("\\bversao\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Takes the first versao attribute, in single or double quotes, e.g. versao="4.00" gives
    // "4.00"; it is empty when none is found.
    FVersao = versao.match(XMLEnvio).captured(1);
    DadosMsg = XMLEnvio;
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap() {
    return QStringLiteral("<versaoDados>") + FVersao + QStringLiteral("</versaoDados>");
}

bool TNFeEnvioWebService::TratarResposta() {
    static const QRegularExpression corpo(
        QStringLiteral("<(?:[\\w.-]+:)?Body(?:\\s[^>]*)?>(.*)</(?:[\\w.-]+:)?Body\\s*>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Matches from the first Body opening to the last Body closing, with any namespace prefix;
    // with no Body, RetWS is empty.
    RetWS = corpo.match(RetornoWS).captured(1).trimmed();
    VerificarSemResposta();
    return true;
}

QString TNFeEnvioWebService::GerarMsgErro(const std::exception&) const {
    return QStringLiteral("WebService: ") + Servico +
           QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}
