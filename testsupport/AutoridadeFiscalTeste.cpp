/*
 * Implements the test tax authority that answers the program's web service calls over the test
 * HTTPS server. The constructor registers the status service and the event services, then installs
 * Atender as the server's handler. Atender pulls the message out of the SOAP body, unzips it when
 * needed, parses it and validates it against a schema. It then records the message and its
 * complaints and hands it to the service registered for its root element, wrapping that service's
 * result in a SOAP 1.2 envelope. The programmed answers and the records are guarded by FMutex,
 * because the server's thread runs the services while tests program them.
 */
#include "testsupport/AutoridadeFiscalTeste.h"

#include "platform/core/Compactacao.h"
#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Namespace of every answer, and also the base of each answer's wsdl namespace.
const QString GNameSpace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Wraps a service's result XML in a SOAP 1.2 envelope, e.g. wsdl NFeStatusServico4 gives the
// result element the namespace GNameSpace + "/wsdl/NFeStatusServico4".
QByteArray EnvelopeResposta(const QString& resultado, const QString& wsdl, const QString& conteudo) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><") +
            resultado + QStringLiteral(" xmlns=\"") + GNameSpace + QStringLiteral("/wsdl/") + wsdl +
            QStringLiteral("\">") + conteudo + QStringLiteral("</") + resultado +
            QStringLiteral("></soap:Body></soap:Envelope>"))
        .toUtf8();
}

// Text of the first element written exactly as <tag>text</tag>, with no attributes or children,
// and empty when there is none; e.g. "<a><tpAmb>2</tpAmb></a>" with tpAmb gives "2".
QString Campo(const QString& xml, const QString& tag) {
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(tag));
    return re.match(xml).captured(1);
}

// The schema of a message by its root and version, letter case aside (ConsCad's file is consCad_v2.00.xsd);
// messages the official package has no schema for are checked against the project's test schemas.
QString ArquivoSchema(const QString& raiz, const QString& versao) {
    const QString nome = raiz + QStringLiteral("_v") + versao + QStringLiteral(".xsd");
    // The official folder is searched first, so a message it has a schema for is never checked
    // against a test schema.
    for (const QString& pasta : {TAutoridadeFiscalTeste::PastaSchemas(),
                                 QStringLiteral(VELORA_SOURCE_ROOT "/testsupport/fixtures/schemas")}) {
        const QStringList achados = QDir(pasta).entryList({nome}, QDir::Files);
        if (!achados.isEmpty()) return pasta + QLatin1Char('/') + achados.first();
    }
    // When neither folder has the file, the official folder's path is returned anyway, so the
    // caller still receives a schema path.
    return TAutoridadeFiscalTeste::PastaSchemas() + QLatin1Char('/') + nome;
}

} // namespace

// Function-local static: built on the first call, and C++ makes that first construction
// thread-safe.
TAutoridadeFiscalTeste& TAutoridadeFiscalTeste::Instancia() {
    static TAutoridadeFiscalTeste autoridade;
    return autoridade;
}

namespace {
// Stops the authority's server once every test has run, while everything it may still call is alive.
class TParaAutoridadeNoFim : public ::testing::Environment {
public:
    // The constructor registers this environment, and gtest owns it and runs TearDown after the
    // last test.
    void TearDown() override { TAutoridadeFiscalTeste::Instancia().Servidor().Parar(); }
};
} // namespace

TAutoridadeFiscalTeste::~TAutoridadeFiscalTeste() {
    // Members go after this body: the server's thread must not be left answering into them.
    FServidor.Parar();
}

// Services are registered before the handler is installed, so the first request can already find
// them.
TAutoridadeFiscalTeste::TAutoridadeFiscalTeste() : FServidor(true, true, 60 * 60 * 1000) {
    RegistrarServico(QStringLiteral("consStatServ"), QStringLiteral("NFeStatusServico4"),
                     [this](const TMensagem& msg) { return StatusServico(msg); });
    RegistrarServicosDeEventos();
    FServidor.SetTratador([this](const TServidorHttpsTeste::TRequisicao& req) { return Atender(req); });
    ::testing::AddGlobalTestEnvironment(new TParaAutoridadeNoFim);
}

QString TAutoridadeFiscalTeste::PastaSchemas() {
    return QStringLiteral(VELORA_SOURCE_ROOT "/resources/schemas");
}

// Only & and < are escaped, which is enough for element text, and & must go first: "A&B<C" gives
// "A&amp;B&lt;C", whereas the reverse order would turn the &lt; into &amp;lt;.
QString TAutoridadeFiscalTeste::Escapar(QString texto) {
    return texto.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

// The machine's local time with a fixed -03:00 suffix appended, whatever the machine's own zone
// is.
QString TAutoridadeFiscalTeste::Agora() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("-03:00");
}

// Four sections, NFe and NFCe each with the letters P and H, all listing the same addresses on
// this server. Two [NFe_AN_*] sections follow, then whatever SecoesDeEventos appends, all joined
// with newlines.
QString TAutoridadeFiscalTeste::TabelaServicos() const {
    QStringList linhas;
    for (const char* modelo : {"NFe", "NFCe"})
        for (const char* letra : {"P", "H"}) {
            linhas << QStringLiteral("[%1_SVRS_%2]").arg(QLatin1String(modelo), QLatin1String(letra))
                   << QStringLiteral("NfeStatusServico_4.00=") + Url(QStringLiteral("NFeStatusServico4"))
                   << QStringLiteral("NfeAutorizacao_4.00=") + Url(QStringLiteral("NFeAutorizacao4"))
                   << QStringLiteral("NfeRetAutorizacao_4.00=") + Url(QStringLiteral("NFeRetAutorizacao4"))
                   << QStringLiteral("NfeConsultaCadastro_2.00=") +
                          Url(QStringLiteral("CadConsultaCadastro4"))
                   << QStringLiteral("AdministrarCSCNFCe_1.00=") + Url(QStringLiteral("CscNFCe"))
                   << LinhasDeEventos(QString());
            // The consumer invoice's QR code and consultation addresses it prints.
            if (QLatin1String(modelo) == QLatin1String("NFCe"))
                linhas << QStringLiteral("URL-QRCode=https://127.0.0.1/qrcode?p=")
                       << QStringLiteral("URL-ConsultaNFCe=https://127.0.0.1/consulta");
            // The empty entry becomes a blank line after the join, separating this section from
            // the next.
            linhas << QString();
        }
    // The national environment's distribution and events.
    for (const char* letra : {"P", "H"})
        linhas << QStringLiteral("[NFe_AN_%1]").arg(QLatin1String(letra))
               << QStringLiteral("NFeDistribuicaoDFe_1.01=") + Url(QStringLiteral("NFeDistribuicaoDFe"))
               << LinhasDeEventos(QStringLiteral("AN/")) << QString();
    SecoesDeEventos(linhas);
    return linhas.join(QLatin1Char('\n'));
}

// Takes effect from the next status request, because StatusServico copies FStatus once per
// request.
void TAutoridadeFiscalTeste::ProgramarStatus(const TStatusServico& status) {
    std::lock_guard trava(FMutex);
    FStatus = status;
}

// FServicos and FUltimoProtocolo are kept, so the registered services stay in place and protocol
// numbers keep increasing across tests.
void TAutoridadeFiscalTeste::Reiniciar() {
    std::lock_guard trava(FMutex);
    FStatus = {};
    FSituacaoCStat = 0;
    FSituacaoMotivo.clear();
    FCancelamentoForaDoPrazo = false;
    FUltimaMensagem.clear();
    FUltimosErros.clear();
    FAutorizadas.clear();
    FInutilizadas.clear();
    FErrosAssinatura.clear();
}

// Returned as a copy under the lock, because the server's thread overwrites it on each request.
QString TAutoridadeFiscalTeste::UltimaMensagem() const {
    std::lock_guard trava(FMutex);
    return FUltimaMensagem;
}

QStringList TAutoridadeFiscalTeste::UltimosErrosSchema() const {
    std::lock_guard trava(FMutex);
    return FUltimosErros;
}

// QMap::insert replaces any earlier service registered for the same root.
void TAutoridadeFiscalTeste::RegistrarServico(const QString& raiz, const QString& wsdl,
                                              const TServico& servico) {
    std::lock_guard trava(FMutex);
    FServicos.insert(raiz, {wsdl, servico});
}

// Runs on the server's thread for each request.
TServidorHttpsTeste::TResposta TAutoridadeFiscalTeste::Atender(const TServidorHttpsTeste::TRequisicao& req) {
    TServidorHttpsTeste::TResposta resposta;
    // Group 1 catches the Zip suffix and group 2 the content; any namespace prefix and any
    // attributes are accepted, and the dot also matches newlines.
    const QRegularExpression reDados(
        QStringLiteral("<(?:\\w+:)?nfeDadosMsg(Zip)?(?:\\s[^>]*)?>(.*)</(?:\\w+:)?nfeDadosMsg(?:Zip)?>"),
        QRegularExpression::DotMatchesEverythingOption);
    TMensagem msg;
    // With no match both groups are empty, so the empty text is what gets parsed.
    const QRegularExpressionMatch dados = reDados.match(QString::fromUtf8(req.Corpo));
    msg.Xml = dados.captured(2);
    try {
        // A zipped message is the gzip of the XML in Base64.
        if (!dados.captured(1).isEmpty())
            msg.Xml = QString::fromUtf8(
                Compactacao::Descompactar(QByteArray::fromBase64(msg.Xml.trimmed().toLatin1())));
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        msg.Raiz = TDocumentoXml::Nome(doc.Raiz());
        msg.Versao = TDocumentoXml::Atributo(doc.Raiz(), QStringLiteral("versao"));
        // Schema complaints do not stop dispatch; each service decides how to answer them, as
        // StatusServico does with 215.
        msg.ErrosSchema = SchemaXml::Validar(doc, ArquivoSchema(msg.Raiz, msg.Versao));
    } catch (const EVeloraErro& e) {
        // A failed unzip or parse is recorded as a complaint and leaves Raiz empty, so normally no
        // service matches and the request gets the 500 fault.
        msg.ErrosSchema << e.Mensagem();
    }
    TRegistro registro;
    {
        std::lock_guard trava(FMutex);
        FUltimaMensagem = msg.Xml;
        FUltimosErros = msg.ErrosSchema;
        // For an unknown root, value() returns a default TRegistro whose Servico is empty.
        registro = FServicos.value(msg.Raiz);
    }
    if (!registro.Servico) {
        resposta.Status = 500;
        resposta.Corpo =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
            "<soap:Reason><soap:Text xml:lang=\"pt\">Serviço desconhecido</soap:Text></soap:Reason>"
            "</soap:Fault></soap:Body></soap:Envelope>";
        return resposta;
    }
    // The service runs outside the lock because services such as StatusServico take FMutex
    // themselves, and std::mutex is not recursive.
    resposta.Corpo = EnvelopeResposta(QStringLiteral("nfeResultMsg"), registro.Wsdl, registro.Servico(msg));
    return resposta;
}

// Works on a copy, so a test reprogramming the status mid-request cannot change this answer.
QString TAutoridadeFiscalTeste::StatusServico(const TMensagem& msg) {
    TStatusServico status;
    {
        std::lock_guard trava(FMutex);
        status = FStatus;
    }
    // Any complaint overrides the programmed answer with 215 and drops its xObs.
    if (!msg.ErrosSchema.isEmpty()) {
        status.cStat = 215;
        status.xMotivo = QStringLiteral("Rejeição: Falha no schema XML");
        status.xObs.clear();
    }
    const QString dh = status.dhRecbto.isEmpty() ? Agora() : status.dhRecbto;
    // tpAmb and cUF are echoed from the request and come out empty when it lacks them.
    QString ret = QStringLiteral("<retConsStatServ xmlns=\"") + GNameSpace +
                  QStringLiteral("\" versao=\"4.00\"><tpAmb>") + Campo(msg.Xml, QStringLiteral("tpAmb")) +
                  QStringLiteral("</tpAmb><verAplic>AUTORIDADE-TESTE</verAplic><cStat>") +
                  QString::number(status.cStat) + QStringLiteral("</cStat><xMotivo>") +
                  Escapar(status.xMotivo) + QStringLiteral("</xMotivo><cUF>") +
                  Campo(msg.Xml, QStringLiteral("cUF")) + QStringLiteral("</cUF><dhRecbto>") + dh +
                  QStringLiteral("</dhRecbto>");
    // tMed is written only with 107; the default status gives <cStat>107</cStat> with
    // <tMed>1</tMed>.
    if (status.cStat == 107)
        ret += QStringLiteral("<tMed>") + QString::number(status.tMed) + QStringLiteral("</tMed>");
    if (!status.xObs.isEmpty())
        ret += QStringLiteral("<xObs>") + Escapar(status.xObs) + QStringLiteral("</xObs>");
    return ret + QStringLiteral("</retConsStatServ>");
}
