/*
 * Runs one HTTPS exchange. It copies the facade's settings and the client certificate into the
 * libcurl client, then builds the request headers. It then stores the response body, headers, HTTP
 * code and error text back into the inherited fields. Each call starts by clearing the response
 * state and the error text, so a failed exchange never shows data from an earlier one.
 */
#include "nfe/transmission/ssl/DFeHttpOpenSSL.h"

#include "nfe/transmission/ssl/DFeOpenSSL.h"
#include "nfe/transmission/ssl/DFeSSL.h"

void TDFeHttpOpenSSL::Execute() {
    LimparResposta();
    HeaderResp.clear();
    FLastErrorDesc.clear();

    // Reset first so that a call with UseCertificateHTTP off sends no certificate, even when an
    // earlier call had set one.
    FCliente.Certificado.reset();
    if (FpDFeSSL.UseCertificateHTTP) {
        FpDFeSSL.CarregarCertificadoSeNecessario();
        // With the OpenSSL back-end the certificate already parsed is reused; otherwise the crypto
        // class's PFX bytes and the password are parsed again as PKCS#12.
        if (const auto* openssl = dynamic_cast<const TDFeOpenSSL*>(&FpDFeSSL.SSLCryptClass()))
            FCliente.Certificado = openssl->Certificado();
        else
            FCliente.Certificado =
                TCertificadoA1::LerPKCS12(FpDFeSSL.SSLCryptClass().GetCertPFXData(), FpDFeSSL.Senha());
    }
    FCliente.ArquivoCA = FpDFeSSL.ArquivoCA;
    FCliente.PastaRaizes = FpDFeSSL.PastaRaizes;
    FCliente.TempoLimiteMs = FpDFeSSL.TimeOut;
    // Only an explicit TLS 1.3 choice demands it; every other SSLType leaves the client's own
    // minimum in force.
    FCliente.ExigirTls13 = FpDFeSSL.SSLType == LT_TLSv1_3;
    FCliente.ProxyHost = FpDFeSSL.ProxyHost;
    FCliente.ProxyPorta = FpDFeSSL.ProxyPort;
    FCliente.ProxyUsuario = FpDFeSSL.ProxyUser;
    FCliente.ProxySenha = FpDFeSSL.ProxyPass;

    QStringList cabecalhos;
    if (!MimeType.isEmpty()) {
        // Example: MimeType "application/soap+xml; charset=utf-8" with SoapAction "X" becomes
        // "application/soap+xml; charset=utf-8; action=\"X\"".
        QString tipo = MimeType;
        // SOAP 1.2 carries the action in the content type as well.
        if (!SoapAction.isEmpty() && tipo.contains(QLatin1String("soap+xml"), Qt::CaseInsensitive) &&
            !tipo.contains(QLatin1String("action="), Qt::CaseInsensitive))
            tipo += QStringLiteral("; action=\"") + SoapAction + QLatin1Char('"');
        cabecalhos << QStringLiteral("Content-Type: ") + tipo;
    }
    if (!SoapAction.isEmpty()) cabecalhos << QStringLiteral("SOAPAction: \"") + SoapAction + QLatin1Char('"');
    // The caller's extra headers go after the generated Content-Type and SOAPAction lines.
    cabecalhos << HeaderReq;

    const TClienteHttps::TResposta resposta = FCliente.Executar(Method, URL, DataReq, cabecalhos);
    DataResp = resposta.Corpo;
    HeaderResp = resposta.Cabecalhos;
    FpHTTPResultCode = resposta.CodigoHttp;
    FpInternalErrorCode = resposta.CodigoErro;
    // The engine's error text carries libcurl's own words, as the component's did.
    FLastErrorDesc = resposta.DescricaoErro;
    if (!resposta.DetalheErro.isEmpty()) FLastErrorDesc += QStringLiteral(" (") + resposta.DetalheErro + QLatin1Char(')');
}
