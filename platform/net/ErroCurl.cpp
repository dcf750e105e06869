/*
 * Turns libcurl result codes into text for users and logs. Descrever gives a Portuguese sentence
 * from a table, Detalhe gives libcurl's own message, and Motivo sorts a code into one of three
 * broad reasons. GarantirIniciado runs curl's global setup the first time it is called; the HTTPS
 * and SMTP clients call it before making each handle.
 */
#include "platform/net/ErroCurl.h"

#include <curl/curl.h>

namespace {

struct TErroCurl {
    CURLcode codigo;
    const char* texto;
};

// The transport failures a user meets, in Portuguese; others keep libcurl's own text.
const TErroCurl GErrosCurl[] = {
    {CURLE_OPERATION_TIMEDOUT, "Tempo limite esgotado sem resposta do servidor"},
    {CURLE_COULDNT_RESOLVE_HOST, "Endereço do servidor não encontrado"},
    {CURLE_COULDNT_RESOLVE_PROXY, "Endereço do proxy não encontrado"},
    {CURLE_COULDNT_CONNECT, "Não foi possível conectar ao servidor"},
    {CURLE_PEER_FAILED_VERIFICATION, "O certificado do servidor não é confiável"},
    {CURLE_SSL_CONNECT_ERROR, "Falha na negociação TLS com o servidor"},
    {CURLE_SSL_CERTPROBLEM, "Certificado digital do cliente não aceito"},
    {CURLE_SSL_CACERT_BADFILE, "Arquivo de autoridades certificadoras inválido"},
    {CURLE_SEND_ERROR, "Falha ao enviar dados ao servidor"},
    {CURLE_RECV_ERROR, "Falha ao receber dados do servidor"},
    {CURLE_GOT_NOTHING, "O servidor não enviou resposta"},
    {CURLE_UNSUPPORTED_PROTOCOL, "Somente endereços https são aceitos"},
    {CURLE_ABORTED_BY_CALLBACK, "Envio interrompido"},
    {CURLE_LOGIN_DENIED, "Usuário ou senha recusados pelo servidor"},
    {CURLE_USE_SSL_FAILED, "O servidor não oferece conexão segura (STARTTLS)"},
    {CURLE_WEIRD_SERVER_REPLY, "Resposta inesperada do servidor"},
};

} // namespace

namespace ErroCurl {

void GarantirIniciado() {
    // A function-local static is initialised once, even when threads race on the first call, so
    // the setup runs a single time and later calls do nothing.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)iniciado;
}

QString Descrever(int codigo) {
    // A linear search of the table. A code that is missing falls back to a generic sentence that
    // carries the number, for example "(código N)".
    for (const auto& e : GErrosCurl)
        if (e.codigo == codigo) return QString::fromUtf8(e.texto);
    return QStringLiteral("Falha na comunicação com o servidor (código %1)").arg(codigo);
}

QString Detalhe(int codigo, const char* buffer) {
    // Prefers the transfer's own error buffer, which curl fills on failure. When the buffer is
    // null or empty, libcurl's generic text for the code is used.
    return buffer && *buffer ? QString::fromUtf8(buffer) : QString::fromUtf8(curl_easy_strerror(CURLcode(codigo)));
}

QString Motivo(int codigo) {
    // Groups codes into reaching the service, trusting its TLS, and everything else. Any code not
    // listed, CURLE_OK included, falls to the last.
    switch (CURLcode(codigo)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("sem conexão com o serviço");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("a conexão segura com o serviço não foi aceita");
    default:
        return QStringLiteral("o serviço não respondeu como esperado");
    }
}

} // namespace ErroCurl
