/*
 * Sends a built MIME message over SMTP with libcurl for TClienteSmtp. Enviar renders the message
 * once and passes the bytes to one or two Sessao calls. Each call is a fresh easy handle that
 * feeds the bytes through Ler. The first call requires TLS unless the security is Oportunista and
 * no user is set. Only under Oportunista with a login does a refused STARTTLS lead to a second
 * call that neither requires TLS nor sends a login. Failures become EVeloraErroDetalhado with a
 * Portuguese message and the detail from libcurl and the server.
 */
#include "platform/net/ClienteSmtp.h"

#include "platform/core/ErroDetalhado.h"
#include "platform/net/ErroCurl.h"

#include <QFile>
#include <QRegularExpression>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace {

// Dados borrows the MIME bytes held by Sessao's caller. Posicao records how far curl has read into
// them.
struct TLeitura {
    const QByteArray* Dados;
    qsizetype Posicao = 0;
};

size_t Ler(char* destino, size_t tamanho, size_t n, void* origem) {
    auto* l = static_cast<TLeitura*>(origem);
    const qsizetype resta = l->Dados->size() - l->Posicao;
    // Example with 10 000 bytes: curl asking for 4096 at a time gets 4096, 4096, 1808 and then 0,
    // and the 0 ends the upload.
    const qsizetype quanto = std::min<qsizetype>(resta, qsizetype(tamanho * n));
    std::memcpy(destino, l->Dados->constData() + l->Posicao, size_t(quanto));
    l->Posicao += quanto;
    return size_t(quanto);
}

} // namespace

TClienteSmtp::TSeguranca TClienteSmtp::SegurancaDaOpcao(bool usarSslTls, int porta) {
    // For example, (true, 465) gives TlsImplicito, (true, 587) gives StartTls, and false gives
    // Oportunista on any port.
    if (!usarSslTls) return TSeguranca::Oportunista;
    return porta == 465 ? TSeguranca::TlsImplicito : TSeguranca::StartTls;
}

struct TClienteSmtp::TSessao {
    // CodigoSmtp and Detalhe are filled in only when the session fails.
    CURLcode Resultado = CURLE_OK;
    long CodigoSmtp = 0;
    QString Detalhe; // libcurl's words and the server's answer, for the log
};

void TClienteSmtp::Enviar(const TMensagemEmail& mensagem) const {
    // A server made only of blanks counts as missing, and nothing is built or sent.
    if (Servidor.trimmed().isEmpty())
        throw EVeloraErro(QStringLiteral("Servidor de e-mail (SMTP) não configurado."));
    // Rendered once, so a second session sends exactly the same bytes.
    const QByteArray dados = mensagem.MontarMime();
    const bool comLogin = !Usuario.isEmpty();
    const bool opcional = Seguranca == TSeguranca::Oportunista;
    // A user's password goes only over TLS, whatever the security chosen.
    TSessao s = Sessao(dados, mensagem, !opcional || comLogin, comLogin);
    // This branch applies only when TLS was required solely because of the login, under
    // Oportunista, and the server refused STARTTLS.
    if (s.Resultado == CURLE_USE_SSL_FAILED && opcional && comLogin) {
        // A server without encryption may take mail without a login: the message goes, the password does not.
        // Refused for want of the login (530), it is the server without TLS that the user is told of.
        const TSessao semLogin = Sessao(dados, mensagem, false, false);
        // The server took the mail without the login, so the message counts as sent even though
        // the password was never used.
        if (semLogin.Resultado == CURLE_OK) return;
        // A 530 on the retry means the server wanted the login. The error then stays the missing
        // STARTTLS, with the retry's answer as detail. Any other failure of the retry replaces the
        // first.
        if (semLogin.CodigoSmtp == 530)
            s.Detalhe = semLogin.Detalhe;
        else
            s = semLogin;
    } else if (s.Resultado == CURLE_OK) {
        return;
    }
    // Covers StartTls toward a server with no STARTTLS, and the Oportunista case above. The clause
    // about the password is added only when a user is set.
    if (s.Resultado == CURLE_USE_SSL_FAILED)
        throw EVeloraErroDetalhado(
            QStringLiteral(
                "Não foi possível enviar o e-mail: o servidor de e-mail %1 não oferece conexão segura "
                "(STARTTLS)%2")
                .arg(Servidor.trimmed(), comLogin
                                             ? QStringLiteral(", e a senha só é enviada com criptografia.")
                                             : QStringLiteral(".")),
            s.Detalhe);
    // Other failures give the Portuguese description and, when the server answered, its code, as
    // in "... [SMTP 550]".
    QString texto = QStringLiteral("Não foi possível enviar o e-mail: ") + ErroCurl::Descrever(s.Resultado);
    if (s.CodigoSmtp > 0) texto += QStringLiteral(" [SMTP %1]").arg(s.CodigoSmtp);
    throw EVeloraErroDetalhado(texto, s.Detalhe);
}

TClienteSmtp::TSessao TClienteSmtp::Sessao(const QByteArray& dados, const TMensagemEmail& mensagem,
                                           bool exigirTls, bool comLogin) const {
    ErroCurl::GarantirIniciado();
    // Each session has its own handle, so nothing from a failed first try carries into the second.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinatarios(nullptr, curl_slist_free_all);
    // Each recipient is wrapped in angle brackets, as the RCPT command takes it.
    for (const QString& d : mensagem.Destinatarios())
        destinatarios.reset(curl_slist_append(destinatarios.release(), ('<' + d.toUtf8() + '>').constData()));

    const bool implicito = Seguranca == TSeguranca::TlsImplicito;
    // The host is a setting: brackets keep an IPv6 literal whole, and nothing in it can add a path, a user
    // or a query to the address.
    QString host = Servidor.trimmed();
    // Only letters, digits, '.', '_', ':' and '-' are allowed. Anything holding '/', '@', '?' or a
    // blank is refused before a URL is made.
    static const QRegularExpression nomeHost(QStringLiteral(R"(^[A-Za-z0-9._:-]+$)"));
    if (!nomeHost.match(host).hasMatch())
        throw EVeloraErro(QStringLiteral("Servidor de e-mail (SMTP) inválido: \"%1\"").arg(host));
    // An IPv6 literal given without brackets gets them, so its colons are not read as the port
    // separator.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))) host = '[' + host + ']';
    const QByteArray url =
        QStringLiteral("%1://%2:%3").arg(implicito ? "smtps" : "smtp", host).arg(Porta).toUtf8();
    const QByteArray de = '<' + mensagem.Remetente.trimmed().toUtf8() + '>';
    const QByteArray usuario = Usuario.toUtf8(), senha = Senha.toUtf8();
    const QByteArray ca = QFile::encodeName(ArquivoCA);
    char erro[CURL_ERROR_SIZE] = {};
    TLeitura leitura{&dados};

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // ALL fails with CURLE_USE_SSL_FAILED when the server offers no STARTTLS. TRY goes on in plain
    // text in that case.
    curl_easy_setopt(h, CURLOPT_USE_SSL, exigirTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ArquivoCA.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    // Credentials are set only when comLogin is true, and Enviar asks for required TLS in every
    // call where it is.
    if (comLogin) {
        curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, destinatarios.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, Ler);
    curl_easy_setopt(h, CURLOPT_READDATA, &leitura);
    // The full size is given up front, matching the bytes Ler will hand out.
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(dados.size()));
    const long limite = TempoLimiteMs > 0 ? TempoLimiteMs : 0;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limite);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limite);

    TSessao s;
    s.Resultado = curl_easy_perform(h);
    // On success the code and detail are left empty, since Enviar reads them only after a failure.
    if (s.Resultado == CURLE_OK) return s;
    // The server's last reply code; it stays 0 when the server never answered.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &s.CodigoSmtp);
    s.Detalhe = ErroCurl::Detalhe(s.Resultado, erro);
    return s;
}
