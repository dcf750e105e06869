#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One message as the test SMTP server received it: the envelope, the session's facts and the raw text,
// with the MIME reading a test needs (decoded headers, the text body and the attachments).
struct TEmailRecebido {
    struct TAnexo {
        QString Nome;
        QString Tipo;
        QByteArray Conteudo;
        bool EmLinha = false; // Content-Disposition inline
    };

    QString Remetente;         // MAIL FROM, without brackets
    QStringList Destinatarios; // RCPT TO, in order
    QString Usuario;           // the user authenticated, empty when none
    bool Tls = false;          // the message travelled inside TLS
    QByteArray Dados;          // the DATA text, dot-stuffing removed

    // A header's value, unfolded and with its encoded words decoded; empty when absent.
    QString Cabecalho(const QString& nome) const;
    QString Assunto() const { return Cabecalho(QStringLiteral("Subject")); }
    // The first text part, decoded (the whole body of a single-part message).
    QString Corpo() const;
    // The parts that carry a file: attached, or inline with a file name.
    QList<TAnexo> Anexos() const;
};
