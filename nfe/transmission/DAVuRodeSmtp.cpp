/*
 * Builds one TMensagemEmail through the address, subject, body and attachment calls and hands it
 * to the SMTP client on Send. Clear resets the whole message, while ClearAttachments drops only
 * the attachments. Sender and sender name are copied in at Send, so they may be set at any time
 * before it.
 */
#include "nfe/transmission/DAVuRodeSmtp.h"

#include "platform/core/Excecoes.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString TipoMime(const QString& nome) {
    const QString sufixo = QFileInfo(nome).suffix().toLower();
    if (sufixo == QLatin1String("xml")) return QStringLiteral("application/xml");
    if (sufixo == QLatin1String("pdf")) return QStringLiteral("application/pdf");
    return QStringLiteral("application/octet-stream");
}

} // namespace

void TDAVuRodeSmtp::Clear() {
    FMensagem = TMensagemEmail();
}

void TDAVuRodeSmtp::AddAddress(const QString& endereco) {
    FMensagem.Para << endereco;
}

void TDAVuRodeSmtp::SetSubject(const QString& assunto) {
    FMensagem.Assunto = assunto;
}

void TDAVuRodeSmtp::SetBody(const QString& html, const QString& textoPlano) {
    // HTML is kept only when it is non-empty and differs from the plain text: SetBody("", "Olá")
    // sends plain "Olá", and two identical texts are sent as plain text.
    FMensagem.CorpoHtml = !html.isEmpty() && html != textoPlano;
    FMensagem.Corpo = FMensagem.CorpoHtml ? html : textoPlano;
}

void TDAVuRodeSmtp::ClearAttachments() {
    FMensagem.Anexos.clear();
}

void TDAVuRodeSmtp::AddAttachment(QIODevice& dados, const QString& nome) {
    // Rewinds so the whole device is read even if it was already read. The MIME type follows the
    // name's suffix.
    dados.seek(0);
    FMensagem.Anexos.append({nome, dados.readAll(), TipoMime(nome)});
}

void TDAVuRodeSmtp::AddAttachmentFile(const QString& arquivo, bool emLinha) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o anexo: %1").arg(arquivo));
    AddAttachment(f, QFileInfo(arquivo).fileName());
    // last() is the attachment AddAttachment just appended.
    FMensagem.Anexos.last().EmLinha = emLinha;
}

void TDAVuRodeSmtp::AddCC(const QString& endereco) {
    FMensagem.Copia << endereco;
}

void TDAVuRodeSmtp::AddReplyTo(const QString& endereco) {
    FMensagem.ResponderPara = endereco;
}

void TDAVuRodeSmtp::Send() {
    FMensagem.Remetente = Remetente;
    FMensagem.NomeRemetente = NomeRemetente;
    Smtp.Enviar(FMensagem);
}
