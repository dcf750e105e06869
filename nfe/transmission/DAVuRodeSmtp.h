#pragma once

#include "nfe/transmission/VzDFe.h"
#include "platform/net/ClienteSmtp.h"
#include "platform/net/MensagemEmail.h"

// The engine's mail component over the program's SMTP client: the message is composed through the
// component's calls and sent as one piece by Send.
class TDAVuRodeSmtp : public TDAVuRode {
public:
    TClienteSmtp Smtp;
    QString Remetente, NomeRemetente;

    void Clear() override;
    void AddAddress(const QString& endereco) override;
    void SetSubject(const QString& assunto) override;
    void SetBody(const QString& html, const QString& textoPlano) override;
    void ClearAttachments() override;
    void AddAttachment(QIODevice& dados, const QString& nome) override;
    // Raises EVeloraErro when the file cannot be read.
    void AddAttachmentFile(const QString& arquivo, bool emLinha = false) override;
    void AddCC(const QString& endereco) override;
    void AddReplyTo(const QString& endereco) override;
    void Send() override;

    const TMensagemEmail& Mensagem() const { return FMensagem; }

private:
    TMensagemEmail FMensagem;
};
