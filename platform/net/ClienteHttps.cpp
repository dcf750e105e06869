/*
 * Runs one HTTPS request through libcurl for TClienteHttps. Executar sets up an easy handle with
 * the protocol, TLS, time-out, proxy and size limits. It then hands the handle to Transferir,
 * which drives it on a multi handle that Abortar can wake from another thread. The body flows
 * through Gravar into a TCorpo bounded by TamanhoMaximo, and headers flow through GravarCabecalho.
 * When a client certificate or a roots folder is set, PrepararContexto fills curl's OpenSSL
 * context before the handshake. FMutex guards FMulti, which is set only while a transfer runs, and
 * nothing here clears FAbortar once Abortar has set it.
 */
#include "platform/net/ClienteHttps.h"

#include "platform/crypto/RaizesConfiaveis.h"
#include "platform/net/ErroCurl.h"

#include <QFile>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// Dados refers to the response's own body, so bytes land there directly. Maximo is the byte limit.
// Excedeu lets Executar tell a stop for size from other write failures.
struct TCorpo {
    QByteArray& Dados;
    qint64 Maximo;
    bool Excedeu = false;
};

// Stops the transfer (curl's write error) once the answer passes its limit, before it fills the memory.
size_t Gravar(char* dados, size_t tamanho, size_t n, void* destino) {
    auto* corpo = static_cast<TCorpo*>(destino);
    const qint64 quanto = qint64(tamanho * n);
    // Example with a 50 MB limit: 49.9 MB held and a 200 KB chunk arriving is over the limit. The
    // buffer is emptied so no partial body is kept, and returning 0, fewer bytes than offered,
    // ends the transfer.
    if (corpo->Dados.size() + quanto > corpo->Maximo) {
        corpo->Excedeu = true;
        corpo->Dados = QByteArray();
        return 0;
    }
    corpo->Dados.append(dados, qsizetype(quanto));
    return tamanho * n;
}

size_t GravarCabecalho(char* dados, size_t tamanho, size_t n, void* destino) {
    // Latin-1 maps each byte to one character, so any header bytes decode. Trimming removes the
    // CRLF, and the blank line that ends the headers is then dropped.
    const QString linha = QString::fromLatin1(dados, qsizetype(tamanho * n)).trimmed();
    if (!linha.isEmpty()) static_cast<QStringList*>(destino)->append(linha);
    return tamanho * n;
}

// Puts the already parsed certificate, key and chain into curl's TLS context, and the trusted roots
// folder's authorities beside those curl loaded.
CURLcode PrepararContexto(CURL*, void* contexto, void* cliente) {
    // ctx is the OpenSSL context curl built for this handle. cliente is the `this` that Executar
    // passed as CURLOPT_SSL_CTX_DATA.
    auto* ctx = static_cast<SSL_CTX*>(contexto);
    const auto* https = static_cast<const TClienteHttps*>(cliente);
    // The folder's authorities go into the context's own store, beside whatever CA bundle curl has
    // already loaded into it.
    if (!https->PastaRaizes.isEmpty())
        RaizesConfiaveis::Adicionar(SSL_CTX_get_cert_store(ctx), https->PastaRaizes);
    // With no client certificate, only the roots above are added and the handshake goes on as curl
    // set it up.
    if (!https->Certificado) return CURLE_OK;
    const TCertificadoA1& c = *https->Certificado;
    // The certificate, then the key, then a check that the two match. On any failure, OpenSSL's
    // error queue is emptied so its entries do not linger for later OpenSSL calls on this thread.
    // CURLE_SSL_CERTPROBLEM then ends the transfer, and ErroCurl shows it as the client
    // certificate not accepted.
    if (SSL_CTX_use_certificate(ctx, c.Certificado()) != 1 || SSL_CTX_use_PrivateKey(ctx, c.Chave()) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        ERR_clear_error();
        return CURLE_SSL_CERTPROBLEM;
    }
    // The add1 call takes its own reference to each intermediate, so the chain stays owned by the
    // certificate object. A null chain sends only the leaf certificate.
    if (const auto& cadeia = c.Cadeia())
        for (int i = 0; i < sk_X509_num(cadeia.get()); ++i)
            SSL_CTX_add1_chain_cert(ctx, sk_X509_value(cadeia.get(), i));
    return CURLE_OK;
}

} // namespace

void TClienteHttps::Abortar() {
    // The lock pairs with the ones in Transferir, so FMulti is never read while it is being set or
    // cleared.
    std::lock_guard trava(FMutex);
    // Set before the wake-up, so the woken loop sees it at its next check. With no transfer
    // running, the next Transferir sees it before doing any work.
    FAbortar = true;
    if (FMulti) curl_multi_wakeup(FMulti);
}

// The transfer runs on a multi handle so that Abortar can wake its wait and end it at once; curl's own
// time-outs still bound each wait.
int TClienteHttps::Transferir(CURL* h) {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    // If the multi handle cannot be made or joined, FMulti is never published, and the failure is
    // reported as CURLE_OUT_OF_MEMORY.
    if (!multi || curl_multi_add_handle(multi.get(), h) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    {
        std::lock_guard trava(FMutex);
        FMulti = multi.get();
    }
    // Starts as aborted, so leaving on FAbortar reports CURLE_ABORTED_BY_CALLBACK, which ErroCurl
    // shows as "Envio interrompido".
    CURLcode resultado = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        if (FAbortar) break;
        int ativas = 0;
        // The return is a CURLcode, so a multi-level error is folded into one easy code that
        // ErroCurl can describe.
        if (curl_multi_perform(multi.get(), &ativas) != CURLM_OK) {
            resultado = CURLE_OUT_OF_MEMORY;
            break;
        }
        // With a single handle, zero running means it has finished. Its own result, OK or any
        // failure including a time-out, comes from the DONE message. With no message, the result
        // is CURLE_GOT_NOTHING.
        if (ativas == 0) {
            int restantes = 0;
            const CURLMsg* msg = curl_multi_info_read(multi.get(), &restantes);
            resultado = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_GOT_NOTHING;
            break;
        }
        // Waits for socket activity or for Abortar's wake-up, but never more than 1000 ms, so
        // FAbortar is checked again at least once a second.
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    {
        // Cleared under the lock before the multi handle is freed when this function returns, so
        // Abortar never wakes a freed handle.
        std::lock_guard trava(FMutex);
        FMulti = nullptr;
    }
    // Only detaches h; Executar still owns it and reads the response code from it afterwards.
    curl_multi_remove_handle(multi.get(), h);
    return resultado;
}

TClienteHttps::TResposta TClienteHttps::Executar(const QString& metodo, const QString& url,
                                                 const QByteArray& corpo, const QStringList& cabecalhos) {
    // Runs curl's global setup before the first easy handle is made.
    ErroCurl::GarantirIniciado();
    TResposta resposta;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lista(nullptr, curl_slist_free_all);
    // Ownership passes out through release and back through reset, so lista always holds the
    // current head of the list and frees it at the end.
    for (const QString& c : cabecalhos)
        lista.reset(curl_slist_append(lista.release(), c.toUtf8().constData()));
    // curl would otherwise add "Expect: 100-continue" to larger bodies, which some servers mishandle.
    lista.reset(curl_slist_append(lista.release(), "Expect:"));

    // curl writes the transfer's failure message here. It must outlive the transfer, and it is
    // read afterwards by ErroCurl::Detalhe.
    char erro[CURL_ERROR_SIZE] = {};
    // These byte arrays, like corpo, stay alive until the transfer ends. POSTFIELDS in particular
    // points into corpo without making a copy.
    const QByteArray urlUtf8 = url.toUtf8(), metodoUtf8 = metodo.toUpper().toUtf8();
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(h, CURLOPT_URL, urlUtf8.constData());
    // Any scheme other than https fails with CURLE_UNSUPPORTED_PROTOCOL, shown as "Somente
    // endereços https são aceitos".
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // This value is a minimum: 1.2 or later by default, or 1.3 only when ExigirTls13 is set.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, ExigirTls13 ? CURL_SSLVERSION_TLSv1_3 : CURL_SSLVERSION_TLSv1_2);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = QFile::encodeName(ArquivoCA);
    // Without ArquivoCA, curl keeps its own default CA bundle.
    if (!ArquivoCA.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    // The callback is installed only when it has something to add; otherwise the context stays
    // exactly as curl builds it.
    if (Certificado || !PastaRaizes.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, PrepararContexto);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
    }
    // A store shared between transfers would be one the folder's authorities never reach.
    // And the folder's authorities anchor only a chain that reaches a self-signed root, as the check of a
    // supplier's certificate has it: curl would otherwise take any certificate of the store as an anchor.
    if (!PastaRaizes.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NO_PARTIALCHAIN));
    }
    // Zero or negative becomes 0, which curl takes as no limit. The same value bounds both the
    // connection and the whole transfer: 5000 ms by default.
    const long limite = TempoLimiteMs > 0 ? TempoLimiteMs : 0;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limite);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limite);
    // Builds "host:port", or the host alone when no port is given, for example "proxy" and "3128"
    // giving "proxy:3128". An empty host means no proxy.
    const QByteArray proxy =
        ProxyHost.isEmpty()
            ? QByteArray()
            : (ProxyHost + (ProxyPorta.isEmpty() ? QString() : QLatin1Char(':') + ProxyPorta)).toUtf8();
    const QByteArray proxyUsuario = ProxyUsuario.toUtf8(), proxySenha = ProxySenha.toUtf8();
    if (!proxy.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
        // Proxy credentials are set only when a user is given; the password is passed as it is,
        // empty or not.
        if (!ProxyUsuario.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUsuario.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxySenha.constData());
        }
    }
    // The method was upper-cased above, so "post" counts as POST. GET uses curl's default request.
    // Any other method, for example "delete", is sent as written, carrying a body only when one is
    // given.
    if (metodoUtf8 == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
    } else if (metodoUtf8 != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metodoUtf8.constData());
        if (!corpo.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.constData());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
        }
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista.get());
    // The limit is applied twice. MAXFILESIZE lets curl stop with CURLE_FILESIZE_EXCEEDED, and
    // Gravar catches a body that passes the limit while it arrives.
    TCorpo corpoRecebido{resposta.Corpo, TamanhoMaximo};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Gravar);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpoRecebido);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(TamanhoMaximo));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, GravarCabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &resposta.Cabecalhos);

    // Transferir returns an int so that CURLcode stays out of the header; it is cast back here.
    const auto r = CURLcode(Transferir(h));
    long codigo = 0;
    // Read even on failure; the code stays 0 when no HTTP answer came.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &codigo);
    resposta.CodigoHttp = int(codigo);
    if (r != CURLE_OK) {
        resposta.CodigoErro = int(r);
        resposta.DescricaoErro = ErroCurl::Descrever(r);
        resposta.DetalheErro = ErroCurl::Detalhe(r, erro);
        // Either route to an oversized answer drops the body and reports the limit in whole MB.
        // The division truncates, so the default limit shows as 50 and a 1.5 MB limit would show
        // as 1.
        if (corpoRecebido.Excedeu || r == CURLE_FILESIZE_EXCEEDED) {
            resposta.Corpo.clear();
            resposta.DescricaoErro =
                QStringLiteral("A resposta do servidor passou do limite de %1 MB e foi descartada.")
                    .arg(TamanhoMaximo / (1024 * 1024));
        }
    }
    return resposta;
}
