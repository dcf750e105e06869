#pragma once

#include "platform/net/MensagemEmail.h"

#include <QString>

// Sends one message to the configured SMTP server over libcurl. TLS, when used, is 1.2 or later and the
// server's certificate and host name are verified against the CA bundle given (the system's store when
// none is). Authentication (the server's choice of PLAIN or LOGIN) only when a user is set.
class TClienteSmtp {
public:
    enum class TSeguranca {
        Oportunista, // upgraded with STARTTLS whenever the server offers it; plain only when it offers none
        StartTls,    // plain connection upgraded with STARTTLS; refused when the server does not offer it
        TlsImplicito // TLS from the first byte (smtps, usually port 465)
    };
    struct TEnvio {
        // The server offered no encryption, so the password went as it was typed.
        bool SenhaSemCriptografia = false;
    };

    QString Servidor;
    int Porta = 25;
    TSeguranca Seguranca = TSeguranca::Oportunista;
    QString Usuario, Senha;
    QString ArquivoCA;
    int TempoLimiteMs = 30000;

    // The security of a single "SSL/TLS" option: implicit TLS on port 465, STARTTLS on any other port.
    static TSeguranca SegurancaDaOpcao(bool usarSslTls, int porta);

    // Raises EVeloraErro (Portuguese, with the server's answer as detail) when the message is not accepted.
    TEnvio Enviar(const TMensagemEmail& mensagem) const;
};
