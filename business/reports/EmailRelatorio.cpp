/*
 * Mails a report as a PDF. ConfigurarEmailRelatorio stores the recipient and the sender's name on
 * the shared report components. EnviarRelatorioPorEmail needs those components and the loaded
 * company parameters: it saves the document to a temporary PDF, builds the message from the
 * components' subject and body, sends it over SMTP with the company's mail account, and appends
 * the outcome to the components' log file.
 */
#include "EmailRelatorio.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "platform/core/Excecoes.h"
#include "platform/net/ClienteSmtp.h"
#include "platform/report/ComponentesRelatorio.h"
#include "platform/report/SaidaRelatorio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TdmBaseComponentes& Componentes() {
    if (!dmBaseComponentes) throw EVeloraErro(QStringLiteral("Componentes de relatório não criados."));
    return *dmBaseComponentes;
}

// Logging never raises. The log's folder is created when missing, and a log that cannot be opened
// for appending is skipped, so it cannot fail a send.
void RegistrarEnvio(const QString& arquivoLog, const QString& texto) {
    QDir().mkpath(QFileInfo(arquivoLog).absolutePath());
    QFile log(arquivoLog);
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
               QStringLiteral(" - ") + texto + QLatin1Char('\n'))
                  .toUtf8());
}

} // namespace

void ConfigurarEmailRelatorio(const QString& email) {
    if (!dmBaseComponentes) return; // no report components, nothing to send with
    TdmBaseComponentes& c = *dmBaseComponentes;
    c.Destinatario = email.trimmed().toLower();
    c.NomeRemetente = GParametros ? GParametros->Empresa.NomeFantasia : QString();
}

void EnviarRelatorioPorEmail(const TDocumento& documento, const QString& nomeArquivo) {
    TdmBaseComponentes& c = Componentes();
    if (!GParametros) throw EVeloraErro(QStringLiteral("Parâmetros da empresa não carregados."));
    const TEmail& conta = GParametros->Email;
    const QString nome = QFileInfo(nomeArquivo).fileName();

    // The temporary folder and the PDF in it are removed when pasta goes out of scope, after the
    // attachment's bytes have been read into the message.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    SaidaRelatorio::SalvarPDF(documento, pdf);
    QFile arquivo(pdf);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo %1").arg(pdf));

    TMensagemEmail m;
    // The account's login is its address; a login that is not one leaves the company's address.
    m.Remetente = conta.Usuario.contains(QLatin1Char('@')) ? conta.Usuario : GParametros->Empresa.Email;
    m.NomeRemetente = c.NomeRemetente;
    m.Para = {c.Destinatario};
    m.Assunto = c.AssuntoEmail;
    m.Corpo = c.MensagemEmail.join(QStringLiteral("\r\n"));
    m.Anexos = {{nome, arquivo.readAll(), QStringLiteral("application/pdf")}};

    TClienteSmtp smtp;
    smtp.Servidor = conta.SMTPHost;
    // When the account's port is zero or less, the components' default port is used. The security
    // mode is then chosen from the account's option together with that port.
    smtp.Porta = conta.SMTPPorta > 0 ? conta.SMTPPorta : c.PortaSMTP;
    smtp.Seguranca = TClienteSmtp::SegurancaDaOpcao(conta.SSLTSL, smtp.Porta);
    smtp.Usuario = conta.Usuario;
    smtp.Senha = conta.Senha;
    smtp.ArquivoCA = c.ArquivoCA;
    try {
        smtp.Enviar(m);
    } catch (const EVeloraErro& e) {
        // A failure is logged and then rethrown unchanged, so the caller still sees the sending
        // error. Only EVeloraErro is caught here.
        RegistrarEnvio(
            c.ArquivoLog,
            QStringLiteral("Falha ao enviar %1 para %2: %3").arg(nome, c.Destinatario, e.Mensagem()));
        throw;
    }
    RegistrarEnvio(c.ArquivoLog, QStringLiteral("Enviado %1 para %2").arg(nome, c.Destinatario));
}
