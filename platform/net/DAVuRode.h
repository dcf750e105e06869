#pragma once

#include <QIODevice>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The mail component a document is sent through: the message is composed through these calls and sent
// as one piece by Send (the program's mailers implement it; the NF-e engine and the boleto component
// use it).
class TDAVuRode {
public:
    virtual ~TDAVuRode() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const QString& endereco) = 0;
    virtual void SetSubject(const QString& assunto) = 0;
    virtual void SetBody(const QString& html, const QString& textoPlano) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(QIODevice& dados, const QString& nome) = 0;
    // `emLinha`: shown in the message (inline) rather than only attached.
    virtual void AddAttachmentFile(const QString& arquivo, bool emLinha = false) = 0;
    virtual void AddCC(const QString& endereco) = 0;
    virtual void AddReplyTo(const QString& endereco) = 0;
    virtual void Send() = 0;
};

// The message lines as the body: the lines as they are (HTML when they hold markup) and, for the plain
// alternative, their text with the markup tags removed.
inline void DefinirCorpo(TDAVuRode& mail, const QStringList& linhas) {
    const QString corpo = linhas.join(QStringLiteral("\r\n"));
    mail.SetBody(corpo, QString(corpo).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
}
