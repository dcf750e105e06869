/*
 * Holds the SMTP settings and the message being composed for the engine's mail interface. The
 * overridden methods only fill strings and lists, and Send reads them all at once. A file
 * attachment is stored as its path, while a device's contents are copied when it is added.
 */
#pragma once

#include "nfe/transmission/VzDFe.h"

#include <QStringList>

// The data module's mail component: the SMTP settings SetEmailConfig gives it and the message the engine
// composes through the engine's mail interface.
class TMailNFe : public TDAVuRode {
public:
    QString Host = QStringLiteral("127.0.0.1");
    QString Port = QStringLiteral("25");
    QString Username;
    QString Password;
    QString From;
    QString FromName;
    // The total number of tries Send makes.
    int Attempts = 3;
    bool ReadingConfirmation = false;
    bool UseThread = false;
    QString DefaultCharset = QStringLiteral("UTF-8");
    QString IDECharset = QStringLiteral("CP1252");
    // CA bundle the server's certificate is checked against; the system's store when empty.
    QString ArquivoCA;

    // Send takes SSL or TLS, so setting either one has the same effect.
    bool SSL() const { return FSSL; }
    bool TLS() const { return FTLS; }
    void SetSSL(bool valor) { FSSL = valor; }
    void SetTLS(bool valor) { FTLS = valor; }

    void Clear() override;
    // No duplicate check: each address is sent as many times as it is added.
    void AddAddress(const QString& endereco) override { FPara << endereco; }
    void SetSubject(const QString& assunto) override { FAssunto = assunto; }
    void SetBody(const QString& html, const QString& textoPlano) override;
    void ClearAttachments() override;
    void AddAttachment(QIODevice& dados, const QString& nome) override;
    // Only the path is kept here; a missing file fails later, in Send.
    void AddAttachmentFile(const QString& arquivo, bool emLinha = false) override {
        FArquivos << arquivo;
        if (emLinha) FEmLinha << arquivo;
    }
    void AddCC(const QString& endereco) override { FCC << endereco; }
    void AddReplyTo(const QString& endereco) override { FResponderPara << endereco; }
    void Send() override;

    const QStringList& Para() const { return FPara; }
    const QString& Assunto() const { return FAssunto; }
    const QString& Texto() const { return FTexto; }
    const QStringList& Arquivos() const { return FArquivos; }

private:
    struct TAnexo {
        QByteArray Dados;
        QString Nome;
    };
    bool FSSL = false, FTLS = false;
    // FEmLinha lists the paths from FArquivos that go inline, matched by the exact path string.
    QStringList FPara, FCC, FResponderPara, FArquivos, FEmLinha;
    QString FAssunto, FHtml, FTexto;
    // Filled by AddAttachment with the bytes read from the device at that moment.
    QList<TAnexo> FAnexos;
};
