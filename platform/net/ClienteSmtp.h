#pragma once

#include "platform/net/MensagemEmail.h"

#include <QString>

// Sends one message to the configured SMTP server over libcurl. TLS, when used, is 1.2 or later and the
// server's certificate and host name are verified against the CA bundle given (the system's store when
// none is). Authentication (the server's choice of PLAIN or LOGIN) only when a user is set, and only over
// TLS, whatever the security chosen: the password never travels in the clear.
class TClienteSmtp {
public:
    enum class TSeguranca {
        Oportunista, // upgraded with STARTTLS whenever the server offers it; plain, and without the
                     // password, only when it offers none
        StartTls,    // plain connection upgraded with STARTTLS; refused when the server does not offer it
        TlsImplicito // TLS from the first byte (smtps, usually port 465)
    };

    QString Servidor;
    int Porta = 25;
    TSeguranca Seguranca = TSeguranca::Oportunista;
    QString Usuario, Senha;
    QString ArquivoCA;
    int TempoLimiteMs = 30000;

    // The security of a single "SSL/TLS" option: implicit TLS on port 465, STARTTLS on any other port.
    static TSeguranca SegurancaDaOpcao(bool usarSslTls, int porta);

    // Raises EVeloraErro (Portuguese, with the server's answer as detail) when the message is not accepted; a
    // server that offers no TLS to a user with a password is named in it.
    void Enviar(const TMensagemEmail& mensagem) const;

private:
    struct TSessao;
    // One SMTP session: TLS required or only taken when offered, the user's credentials or none.
    TSessao Sessao(const QByteArray& dados, const TMensagemEmail& mensagem, bool exigirTls,
                   bool comLogin) const;
};
