#include "MailNFe.h"

#include "platform/core/Excecoes.h"

void TMailNFe::Clear() {
    FPara.clear();
    FCC.clear();
    FResponderPara.clear();
    FAssunto.clear();
    FHtml.clear();
    FTexto.clear();
    ClearAttachments();
}

void TMailNFe::SetBody(const QString& html, const QString& textoPlano) {
    FHtml = html;
    FTexto = textoPlano;
}

void TMailNFe::ClearAttachments() {
    FArquivos.clear();
    FAnexos.clear();
}

void TMailNFe::AddAttachment(QIODevice& dados, const QString& nome) {
    FAnexos.append({dados.readAll(), nome});
}

void TMailNFe::Send() {
    throw EVeloraErro(QStringLiteral("Envio de e-mail indisponível."));
}
