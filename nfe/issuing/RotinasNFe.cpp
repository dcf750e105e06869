/*
 * Sets the engine's SSL libraries from a type text through a fixed table, and e-mails an invoice's
 * XML to its customer. Both e-mail entry points pass the same gate (the parameters or forcar, plus
 * a mail host). The shared sender then checks the address and the file, reloads the engine's
 * invoice list from the XML and sends its first invoice under the status window. That window is
 * closed both on success and on any exception.
 */
#include "RotinasNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/masterdata/RegistroCliente.h"
#include "nfe/issuing/MailNFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QFile>

namespace {

// One row of library choices for a type text; Tipo is compared with the text exactly, case
// included.
struct TBibliotecas {
    const char* Tipo;
    TSSLLib Lib;
    TSSLCryptLib Crypt;
    TSSLHttpLib Http;
    TSSLXmlSignLib XmlSign;
};

constexpr TBibliotecas GBibliotecas[] = {
    {"OPENSSL", libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {"CAPICOM", libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {"WINCRYPT", libWinCrypt, cryWinCrypt, httpWinHttp, xsMsXml},
};

} // namespace

void ConfigurarBibliotecaSSL(TVzNFe& nfe, const QString& tipo) {
    // Set straight to the chosen libraries: passing through "none" would drop the loaded certificate.
    TBibliotecas escolha{"", libNone, cryNone, httpNone, xsNone};
    // An empty type is the Windows default row, whose libraries this platform serves with its own.
    const QString tipoTabela = tipo.isEmpty() ? QStringLiteral("WINCRYPT") : tipo;
    // The loop does not stop at a match, but the three Tipo texts differ, so at most one row is
    // taken; an unknown type keeps every choice at none.
    for (const TBibliotecas& b : GBibliotecas)
        if (tipoTabela == QLatin1String(b.Tipo)) escolha = b;
    TGeralConfNFe& geral = nfe.Configuracoes().Geral();
    geral.SetSSLLib(escolha.Lib);
    geral.SetSSLCryptLib(escolha.Crypt);
    geral.SetSSLHttpLib(escolha.Http);
    geral.SetSSLXmlSignLib(escolha.XmlSign);
}

namespace {

bool EmailNFePedido(TVzNFe& nfe, bool forcar) {
    // GParametros may be null, and then only forcar asks for the e-mail. A host of only spaces
    // counts as no host, and a mail object that is not a TMailNFe also stops it.
    const bool pedido = forcar || (GParametros && GParametros->NFE.EnviarEmail);
    const auto* mail = dynamic_cast<const TMailNFe*>(nfe.MAIL);
    return pedido && mail && !mail->Host.trimmed().isEmpty();
}

void EnviarEmailNFe(const TDestinoEmailNFe& destino, TVzNFe& nfe) {
    if (destino.Email.isEmpty()) {
        MensagemAlerta(
            QStringLiteral("Cliente não tem email cadastrado. \r\n\r\nNão foi possivel enviar XML da "
                           "NF-e por email."));
        return;
    }
    const QString numero = Texto::ZerosEsquerda(QString::number(destino.NotaFiscal), 6);
    const QString assunto = QStringLiteral("Nota Fiscal: ") + numero;
    const QString arquivo = destino.Arquivo.trimmed();
    if (arquivo.isEmpty() || !QFile::exists(arquivo)) {
        MensagemAlerta(QStringLiteral("Arquivo XML não foi gerado para enviar por e-mail."));
        return;
    }
    // Clearing first makes the loaded file the only invoice in the list, so index 0 below is this
    // one.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromFile(arquivo);

    MostrarStatusNFe(QStringLiteral("Enviando Nota Fiscal por email"),
                     QStringLiteral("Aguarde.... enviando XML da NF: \"%1\" para o email: \"%2\"")
                         .arg(numero, destino.Email),
                     true);
    // The status window is closed on either path, and the catch rethrows so the caller still sees
    // the failure.
    try {
        const QStringList mensagem{assunto};
        nfe.NotasFiscais()[0].EnviarEmail(destino.Email, assunto, &mensagem, true);
    } catch (...) {
        MostrarStatusNFe({}, {}, false);
        throw;
    }
    MostrarStatusNFe({}, {}, false);
}

} // namespace

void EnviarXMLNFePorEmail(int venda, TVzNFe& nfe, bool forcar) {
    if (!EmailNFePedido(nfe, forcar)) return;
    const ResultSet rs = ConexaoSessao().Query(
        QStringLiteral("SELECT CLIENTE, NOTAFISCAL, NFE_ARQUIVO FROM VENDAS WHERE EMPRESA=:EMPRESA AND "
                       "CODIGO=:CODIGO"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("CODIGO"), venda}});
    TDestinoEmailNFe destino;
    // A sale or customer not found leaves the e-mail empty, so the sender shows the warning that
    // the customer has no e-mail.
    if (!rs.Linhas.empty()) {
        const auto& linha = rs.Linhas.front();
        if (const auto cliente = LerCliente(ConexaoSessao(), linha[0].toInt()))
            destino.Email = cliente->Email;
        destino.NotaFiscal = linha[1].toInt();
        destino.Arquivo = linha[2].toString();
    }
    EnviarEmailNFe(destino, nfe);
}

void EnviarXMLNFePorEmail(const TDestinoEmailNFe& destino, TVzNFe& nfe, bool forcar) {
    if (EmailNFePedido(nfe, forcar)) EnviarEmailNFe(destino, nfe);
}

QString NumeroSeisDigitos(int numero) {
    return Texto::ZerosEsquerda(QString::number(numero), 6);
}
