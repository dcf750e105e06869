#include "RotinasNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Rotinas.h"
#include "app/Sistema.h"
#include "business/masterdata/RegistroCliente.h"
#include "nfe/issuing/MailNFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QFile>

namespace {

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
    TGeralConfNFe& geral = nfe.Configuracoes().Geral();
    geral.SetSSLLib(libNone);
    geral.SetSSLCryptLib(cryNone);
    geral.SetSSLHttpLib(httpNone);
    geral.SetSSLXmlSignLib(xsNone);
    for (const TBibliotecas& b : GBibliotecas)
        if (tipo == QLatin1String(b.Tipo)) {
            geral.SetSSLLib(b.Lib);
            geral.SetSSLCryptLib(b.Crypt);
            geral.SetSSLHttpLib(b.Http);
            geral.SetSSLXmlSignLib(b.XmlSign);
        }
}

void ConfigurarTipoTLS(TVzNFe& nfe, const QString& tipo) {
    nfe.Configuracoes().WebServices().SetSSLType(tipo == QLatin1String("LT_TLSV1_2") ? LT_TLSv1_2 : LT_all);
}

void EnviarXMLNFePorEmail(int venda, TVzNFe& nfe, bool forcar) {
    const bool pedido = forcar || (GParametros && GParametros->NFE.EnviarEmail);
    const auto* mail = dynamic_cast<const TMailNFe*>(nfe.MAIL);
    if (!pedido || !mail || mail->Host.trimmed().isEmpty()) return;

    auto query =
        AbrirQuery(QStringLiteral("SELECT * FROM VENDAS WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"),
                   {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("CODIGO"), venda}});
    const int cliente = query->FieldByName(QStringLiteral("CLIENTE")).AsInteger();
    const QString email = CampoCliente(cliente, QStringLiteral("EMAIL"));
    if (email.isEmpty()) {
        MensagemAlerta(
            QStringLiteral("Cliente não tem email cadastrado. \r\n\r\nNão foi possivel enviar XML da "
                           "NF-e por email."));
        return;
    }
    const QString numero =
        Texto::ZerosEsquerda(query->FieldByName(QStringLiteral("NOTAFISCAL")).AsString(), 6);
    const QString assunto = QStringLiteral("Nota Fiscal: ") + numero;
    QFile arquivo(query->FieldByName(QStringLiteral("NFE_ARQUIVO")).AsString().trimmed());
    LiberarQuery(query);
    if (arquivo.fileName().isEmpty() || !arquivo.exists()) {
        MensagemAlerta(QStringLiteral("Arquivo XML não foi gerado para enviar por e-mail."));
        return;
    }
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromFile(arquivo.fileName());

    MostrarStatusNFe(
        QStringLiteral("Enviando Nota Fiscal por email"),
        QStringLiteral("Aguarde.... enviando XML da NF: \"%1\" para o email: \"%2\"").arg(numero, email),
        true);
    try {
        const QStringList mensagem{assunto};
        nfe.NotasFiscais()[0].EnviarEmail(email, assunto, &mensagem, true);
    } catch (...) {
        MostrarStatusNFe({}, {}, false);
        throw;
    }
    MostrarStatusNFe({}, {}, false);
}
