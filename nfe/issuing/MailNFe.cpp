/*
 * Collects the recipients, subject, body and attachments between Clear and Send, then Send builds
 * one SMTP client and one message from them. An in-memory attachment is read from its device when
 * added, but a file attachment is read only at Send, so a file that cannot be opened throws there
 * before any attempt. Send retries the whole message on the client's error until Attempts runs
 * out, then rethrows.
 */
#include "MailNFe.h"

#include "platform/core/Excecoes.h"
#include "platform/net/ClienteSmtp.h"

#include <QFile>
#include <QFileInfo>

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
    FEmLinha.clear();
    FAnexos.clear();
}

void TMailNFe::AddAttachment(QIODevice& dados, const QString& nome) {
    FAnexos.append({dados.readAll(), nome});
}

void TMailNFe::Send() {
    TClienteSmtp cliente;
    cliente.Servidor = Host.trimmed();
    // A port that is not a number becomes 0.
    cliente.Porta = Port.trimmed().toInt();
    cliente.Seguranca = TClienteSmtp::SegurancaDaOpcao(FSSL || FTLS, cliente.Porta);
    cliente.Usuario = Username;
    cliente.Senha = Password;
    cliente.ArquivoCA = ArquivoCA;

    TMensagemEmail m;
    m.Remetente = From;
    m.NomeRemetente = FromName;
    m.Para = FPara;
    m.Copia = FCC;
    m.ResponderPara = FResponderPara.join(QStringLiteral(", "));
    m.Assunto = FAssunto;
    // The body goes as HTML only when it differs from the plain text; equal strings, both empty
    // included, go as plain text.
    m.CorpoHtml = FHtml != FTexto;
    m.Corpo = m.CorpoHtml ? FHtml : FTexto;
    for (const TAnexo& a : FAnexos)
        m.Anexos.append({QFileInfo(a.Nome).fileName(), a.Dados});
    for (const QString& arquivo : FArquivos) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw EVeloraErro(QStringLiteral("Não foi possível ler o anexo \"%1\".").arg(arquivo));
        TAnexoEmail anexo{QFileInfo(arquivo).fileName(), f.readAll()};
        anexo.EmLinha = FEmLinha.contains(arquivo);
        m.Anexos.append(anexo);
    }
    // A server that fails once is tried again, up to the set number of attempts.
    for (int tentativa = 1;; ++tentativa) {
        try {
            cliente.Enviar(m);
            return;
        } catch (const EVeloraErro&) {
            // An Attempts value below 1 still allows one try.
            if (tentativa >= std::max(Attempts, 1)) throw;
        }
    }
}
