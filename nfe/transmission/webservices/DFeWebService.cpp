/*
 * Drives one web service exchange, for subclasses that supply the URL, service, action, message
 * and answer handling. Executar runs InicializarServico, DefinirDadosMsg, DefinirEnvelopeSoap and
 * SalvarEnvio, then EnviarDados and TratarResposta, logging and saving the answer whether the
 * reading succeeded or not, and FinalizarServico on every exit after initialisation. The base
 * versions of the Definir steps, TratarResposta and GerarVersaoDadosSoap only raise an error
 * naming the class, so a subclass overrides each one it reaches. DadosMsg, EnvelopeSoap, RetornoWS
 * and RetWS carry the data from step to step, and ExtrairRetorno turns the raw answer into the
 * text a subclass parses.
 */
#include "nfe/transmission/webservices/DFeWebService.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/Configuracoes.h"
#include "nfe/transmission/VzDFe.h"

#include <QDateTime>
#include <QRegularExpression>

#include <typeinfo>

namespace {

// The accented letters' named entities, which XML without a DTD does not know.
const char* const GEntidadesAcentos[][2] = {
    {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"},
    {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"},
    {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"}, {"&Iacute;", "Í"}, {"&oacute;", "ó"},
    {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},  {"&Ocirc;", "Ô"},
    {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},   {"&ccedil;", "ç"},
    {"&Ccedil;", "Ç"}};

// Looks only at the first 50 characters, lower-cased, for 'encoding' followed later by 'utf-8';
// '<?xml version="1.0" encoding="UTF-8"?>' qualifies, while a declaration that starts further in
// is not seen.
bool DeclaraUTF8(const QString& texto) {
    const QString inicio = texto.left(50).toLower();
    const qsizetype enc = inicio.indexOf(QLatin1String("encoding"));
    return enc >= 0 && inicio.indexOf(QLatin1String("utf-8"), enc) > enc;
}

} // namespace

TDFeWebService::TDFeWebService(TVzDFe& owner) : FPOwner(owner), FPConfiguracoes(owner.Configuracoes()) {
    // The SOAP 1.2 namespace is bound only to the soap12 prefix, and DefinirEnvelopeSoap writes
    // SoapVersion as the prefix of every envelope element.
    SoapEnvelopeAtributtes = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
}

void TDFeWebService::Clear() {
    // Only message and answer texts are cleared; URL, service and action are set again on each
    // initialisation.
    DadosMsg.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
}

bool TDFeWebService::Executar() {
    FazerLog(QStringLiteral("Inicio ") + NomeClasse(), false);
    InicializarServico();
    // The guard is built only after initialisation, so FinalizarServico runs on every later exit,
    // exception or not, but not when initialisation itself throws.
    struct TFinalizar {
        TDFeWebService& s;
        ~TFinalizar() { s.FinalizarServico(); }
    } finalizar{*this};
    DefinirDadosMsg();
    DefinirEnvelopeSoap();
    SalvarEnvio();
    bool resultado = false;
    try {
        EnviarDados();
        // The log line and the answer file follow the reading whether it succeeded or not.
        try {
            resultado = TratarResposta();
        } catch (...) {
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
            throw;
        }
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
    } catch (const EVeloraErro& e) {
        resultado = false;
        const QString msgErro = GerarMsgErro(e);
        GerarException(msgErro, &e);
    }
    return resultado;
}

void TDFeWebService::FazerLog(const QString& msg, bool exibir) {
    // Empty messages are dropped; a message the owner did not handle is shown only when display is
    // asked for, Visualizar is on and a display handler is set.
    if (msg.isEmpty()) return;
    bool tratado = false;
    FPOwner.FazerLog(msg, tratado);
    if (!tratado && exibir && FPConfiguracoes.WebServices().Visualizar && FPOwner.OnExibirMensagem)
        FPOwner.OnExibirMensagem(msg);
}

void TDFeWebService::GerarException(const QString& msg, const std::exception* e) {
    FPOwner.GerarException(msg, e);
}

void TDFeWebService::InicializarServico() {
    Clear();
    DefinirURL();
    if (URL.isEmpty()) GerarException(QStringLiteral("URL não definida para: ") + NomeClasse());
    DefinirServicoEAction();
    if (Servico.isEmpty()) GerarException(QStringLiteral("Servico não definido para: ") + NomeClasse());
    if (SoapAction.isEmpty()) GerarException(QStringLiteral("SoapAction não definido para: ") + NomeClasse());
    // '*' passes the emptiness check above and is cleared here, so the request goes with an empty
    // action.
    if (SoapAction == QLatin1String("*")) SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
    Servico.clear();
    SoapAction.clear();
    GerarException(QStringLiteral("DefinirServicoEAction não implementado para: ") + NomeClasse());
}

void TDFeWebService::DefinirURL() {
    GerarException(QStringLiteral("DefinirURL não implementado para: ") + NomeClasse());
}

void TDFeWebService::DefinirDadosMsg() {
    DadosMsg.clear();
    GerarException(QStringLiteral("DefinirDadosMsg não implementado para: ") + NomeClasse());
}

void TDFeWebService::DefinirEnvelopeSoap() {
    const QString& p = SoapVersion;
    QString texto =
        QLatin1Char('<') + p + QStringLiteral(":Envelope ") + SoapEnvelopeAtributtes + QLatin1Char('>');
    // The header is written only when HeaderElement is set, holding GerarCabecalhoSoap's text in
    // the service namespace.
    if (!HeaderElement.isEmpty())
        texto += QLatin1Char('<') + p + QStringLiteral(":Header><") + HeaderElement +
                 QStringLiteral(" xmlns=\"") + Servico + QStringLiteral("\">") + GerarCabecalhoSoap() +
                 QStringLiteral("</") + HeaderElement + QStringLiteral("></") + p +
                 QStringLiteral(":Header>");
    texto += QLatin1Char('<') + p + QStringLiteral(":Body><") + BodyElement + QStringLiteral(" xmlns=\"") +
             Servico + QStringLiteral("\">") + DadosMsg + QStringLiteral("</") + BodyElement +
             QStringLiteral("></") + p + QStringLiteral(":Body></") + p + QStringLiteral(":Envelope>");
    EnvelopeSoap = texto;
}

void TDFeWebService::SalvarEnvio() {
    // Nothing is saved without ArqEnv; the files are named by the yyyyMMddHHmmss prefix followed
    // by -ArqEnv.xml and -ArqEnv-soap.xml.
    if (ArqEnv.isEmpty()) return;
    const QString prefixo = GerarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar)
        FPOwner.Gravar(prefixo + QLatin1Char('-') + ArqEnv + QStringLiteral(".xml"), DadosMsg, {},
                       DadosMsg.toLower().contains(QLatin1String("<signature")));
    if (FPConfiguracoes.WebServices().Salvar)
        FPOwner.Gravar(prefixo + QLatin1Char('-') + ArqEnv + QStringLiteral("-soap.xml"), EnvelopeSoap, {},
                       EnvelopeSoap.toLower().contains(QLatin1String("<signature")));
}

void TDFeWebService::SalvarResposta() {
    if (ArqResp.isEmpty()) return;
    const QString prefixo = GerarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar)
        FPOwner.Gravar(prefixo + QLatin1Char('-') + ArqResp + QStringLiteral(".xml"), RetWS, {}, true);
    if (FPConfiguracoes.WebServices().Salvar)
        FPOwner.Gravar(prefixo + QLatin1Char('-') + ArqResp + QStringLiteral("-soap.xml"), RetornoWS, {},
                       true);
}

void TDFeWebService::EnviarDados() {
    RetWS.clear();
    RetornoWS.clear();
    const TCertificadosConf& cert = FPConfiguracoes.Certificados();
    TDFeSSL& ssl = FPOwner.SSL();
    // Expiry is checked only when some certificate is configured and VerificarValidade is on; an
    // invalid date from the SSL layer skips the check.
    if ((!cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty()) &&
        cert.VerificarValidade) {
        const QDateTime vencimento = ssl.CertDataVenc();
        if (vencimento.isValid() && vencimento < QDateTime::currentDateTime())
            throw EVzDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                                  vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    QString envelope = EnvelopeSoap;
    // Only the sent copy gets the declaration, and only for an XML or unset MIME type, an envelope
    // without a signature element and one that does not declare UTF-8 already; EnvelopeSoap stays
    // as built.
    if ((MimeType.isEmpty() || MimeType.toLower().contains(QLatin1String("xml"))) &&
        !envelope.toLower().contains(QLatin1String("<signature")) && !DeclaraUTF8(envelope))
        envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + envelope;
    bool repetir = false;
    // Each attempt starts with empty answers; the loop repeats only while OnTransmitError sets
    // repetir.
    do {
        repetir = false;
        RetWS.clear();
        RetornoWS.clear();
        int httpCodigo = 0, erroInterno = 0;
        try {
            // A custom transmitter takes the place of the SSL layer and reports a failure through
            // a non-zero internal code.
            if (FPOwner.OnTransmit) {
                FPOwner.OnTransmit(envelope, URL, SoapAction, MimeType, RetornoWS, httpCodigo, erroInterno);
                if (erroInterno != 0) throw EVzDFeException(QStringLiteral("Erro ao Transmitir"));
            } else {
                try {
                    RetornoWS = ssl.Enviar(envelope, URL, SoapAction, MimeType);
                } catch (...) {
                    // The codes are captured before rethrowing, so the error handler below
                    // receives them.
                    httpCodigo = ssl.HTTPResultCode();
                    erroInterno = ssl.InternalErrorCode();
                    throw;
                }
            }
        } catch (const std::exception&) {
            // Without an error handler the failure propagates; with one, it is kept back only when
            // the handler asks to repeat or marks it handled, and a handled failure leaves the
            // answers empty for VerificarSemResposta to report.
            if (!FPOwner.OnTransmitError) throw;
            bool tratado = false;
            FPOwner.OnTransmitError(httpCodigo, erroInterno, URL, envelope, SoapAction, repetir, tratado);
            if (!repetir && !tratado) throw;
        }
    } while (repetir);
}

bool TDFeWebService::TratarResposta() {
    GerarException(QStringLiteral("TratarResposta não implementado para: ") + NomeClasse());
    return false;
}

void TDFeWebService::VerificarSemResposta() {
    // RetWS is empty when ExtrairRetorno found none of its elements; the raw answer is appended to
    // the message when there is one.
    if (RetWS.isEmpty())
        throw EVzDFeException(QStringLiteral("Erro ao obter resposta do webservice.") +
                              (RetornoWS.isEmpty() ? QString() : QStringLiteral("\r\n") + RetornoWS));
}

QString TDFeWebService::GerarPrefixoWsdl() const {
    return FPOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/");
}

void TDFeWebService::AssinarXML(const QString& xml, const QString& docElement, const QString& infElement,
                                const QString& msg, const QString& signatureNode,
                                const QString& selectionNamespaces, const QString& idSignature) {
    try {
        DadosMsg = FPOwner.SSL().Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces,
                                         idSignature);
    } catch (const EVeloraErro& e) {
        // The caller's message comes first when given, followed by the signing error on a new
        // line.
        GerarException(msg.isEmpty() ? e.Mensagem() : msg + QStringLiteral("\r\n") + e.Mensagem());
    }
}

QString TDFeWebService::GerarCabecalhoSoap() {
    // The version part is computed first, but the UF element comes first in the text.
    const QString versao = GerarVersaoDadosSoap();
    return GerarUFSoap() + versao;
}

QString TDFeWebService::GerarVersaoDadosSoap() {
    GerarException(QStringLiteral("GerarVersaoDadosSoap não implementado para: ") + NomeClasse());
    return {};
}

QString TDFeWebService::GerarUFSoap() const {
    return QStringLiteral("<cUF>") + QString::number(FPConfiguracoes.WebServices().UFCodigo()) +
           QStringLiteral("</cUF>");
}

QString TDFeWebService::GerarPrefixoArquivo() const {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Tries each name in order, with or without a namespace prefix and attributes, ignoring case and
// across lines; the first non-empty trimmed content becomes RetWS, which stays empty when none
// matches.
QString TDFeWebService::ExtrairRetorno(const QStringList& elementos) {
    RetWS.clear();
    for (const QString& nome : elementos) {
        const QRegularExpression re(
            QStringLiteral("<(?:[\\w.-]+:)?%1(?:\\s[^>]*)?>(.*?)</(?:[\\w.-]+:)?%1\\s*>")
                .arg(QRegularExpression::escape(nome)),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QString conteudo = re.match(RetornoWS).captured(1).trimmed();
        if (!conteudo.isEmpty()) {
            RetWS = conteudo;
            break;
        }
    }
    // The accent entities are replaced only in the returned text, so RetWS keeps the content as it
    // arrived.
    QString texto = RetWS;
    for (const auto& par : GEntidadesAcentos)
        texto.replace(QLatin1String(par[0]), QString::fromUtf8(par[1]));
    // An answer escaped inside the result element is unescaped once; an answer that already is XML is
    // handed to the parser as it is, so that no entity turns into markup.
    if (!texto.contains(QLatin1Char('<')) && texto.contains(QLatin1String("&lt;"))) {
        texto.replace(QLatin1String("&lt;"), QLatin1String("<"));
        texto.replace(QLatin1String("&gt;"), QLatin1String(">"));
        texto.replace(QLatin1String("&quot;"), QLatin1String("\""));
        texto.replace(QLatin1String("&#39;"), QLatin1String("'"));
        texto.replace(QLatin1String("&apos;"), QLatin1String("'"));
        // '&amp;' goes last, so '&amp;lt;' becomes '&lt;' and not '<'.
        texto.replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    return texto;
}
