#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A file sent with a message.
struct TAnexoEmail {
    QString NomeArquivo; // the name the recipient sees; only its last path part is used
    QByteArray Conteudo;
    QString TipoMime = QStringLiteral("application/octet-stream");
    // Shown in the message (inline), not only offered to be saved.
    bool EmLinha = false;
};

// One e-mail as the program composes it: addresses, subject, a plain or HTML body and attachments.
// Bcc addresses are only envelope recipients, never written in the headers.
struct TMensagemEmail {
    QString Remetente;     // address
    QString NomeRemetente; // shown before the address; may be empty
    // Each an address, or a name and the address in angle brackets ("Silva, Ana" <ana@exemplo.com>).
    QStringList Para, Copia, CopiaOculta;
    QString ResponderPara;
    QString Assunto;
    QString Corpo;
    bool CorpoHtml = false;
    QList<TAnexoEmail> Anexos;

    // Every recipient of the envelope, the address alone: To, Cc and Bcc, each once. Raises EVeloraErro
    // for a malformed address.
    QStringList Destinatarios() const;
    // The MIME text (RFC 5322 with CRLF line ends): UTF-8 headers as encoded words, body and attachments
    // in base64. Raises EVeloraErro for a missing sender or recipient or a malformed address (a control
    // character in it included), so that no header can be split or garbled by what an address hides.
    QByteArray MontarMime(const QDateTime& data = QDateTime::currentDateTime()) const;
};
