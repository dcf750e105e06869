/*
 * Builds, sends and reads the NFC-e CSC administration exchange. TAdministrarCSCNFCe copies its
 * public fields into a TAdmCSCNFCe, which writes the admCscNFCe message; after sending, the
 * extracted answer is read into its own TRetAdmCSCNFCe, which collects each returned dadosCsc. The
 * request and answer files are saved with every codigoCsc replaced by asterisks, and the unmasked
 * texts are put back right after, so the rest of the exchange keeps the real values.
 */
#include "nfe/transmission/webservices/AdministrarCSCNFCe.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/transmission/VzNFe.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Matches an opening codigoCsc tag, raw or escaped and with any prefix, then the text up to the
// next '<' or '&', which must open a closing tag; only that text is replaced, always by sixteen
// asterisks. Example: '&lt;codigoCsc&gt;ABC&lt;/' becomes
// '&lt;codigoCsc&gt;****************&lt;/'.
QString MascararCodigos(QString texto) {
    // The answer may come escaped inside the SOAP result element.
    static const QRegularExpression re(
        QStringLiteral("((?:<|&lt;)(?:\\w+:)?codigoCsc(?:>|&gt;))[^<&]*((?:<|&lt;)/)"));
    return texto.replace(re, QStringLiteral("\\1****************\\2"));
}

} // namespace

// ---- TAdmCSCNFCe

bool TAdmCSCNFCe::GerarXML() {
    // Starts the output from empty, so that the message holds only what this call writes.
    Gerador.SetArquivoFormatoXML({});
    Gerador.wGrupo(QStringLiteral("admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") +
                   Versao + QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("AP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcStr, QStringLiteral("AP04"), QStringLiteral("indOp"), 1, 1, 1, IndOperacaoToStr(indOP),
                   QStringLiteral("Indicador de Operação"));
    Gerador.wCampo(tcStr, QStringLiteral("AP05"), QStringLiteral("raizCNPJ"), 8, 8, 1, raizCNPJ,
                   QStringLiteral("Raiz do CNPJ"));
    // The dadosCsc block is written only when revoking; idCsc is zero-filled to six digits there,
    // so 2 becomes 000002.
    if (indOP == ioRevogaCSC) {
        Gerador.wGrupo(QStringLiteral("dadosCsc"));
        Gerador.wCampo(tcStr, QStringLiteral("AP07"), QStringLiteral("idCsc"), 6, 6, 1,
                       QString::number(idCsc).rightJustified(6, QLatin1Char('0')),
                       QStringLiteral("Identificador do CSC"));
        Gerador.wCampo(tcStr, QStringLiteral("AP08"), QStringLiteral("codigoCsc"), 16, 16, 1, codigoCsc,
                       QStringLiteral("Código do CSC"));
        Gerador.wGrupo(QStringLiteral("/dadosCsc"));
    }
    Gerador.wGrupo(QStringLiteral("/admCscNFCe"));
    // Success means the generator raised no alerts; the XML is produced either way, and
    // DefinirDadosMsg uses it without checking this result.
    return Gerador.ListaDeAlertas().isEmpty();
}

QString TAdmCSCNFCe::ObterNomeArquivo() const {
    // The name is taken from the clock to the second, so two requests made in the same second get
    // the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("-ped-csc.xml");
}

// ---- TRetAdmCSCNFCe

bool TRetAdmCSCNFCe::LerXml() {
    try {
        Leitor.SetGrupo(Leitor.Arquivo());
        // Without a retAdmCscNFCe element, nothing is filled and the reading fails.
        if (Leitor.rExtrai(1, QStringLiteral("retAdmCscNFCe")).isEmpty()) return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).AsString();
        bool ok = false;
        tpAmb = StrToTipoAmbiente(ok, Leitor.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
        indOP = StrToIndOperacao(ok, Leitor.rCampo(tcStr, QStringLiteral("indOp")).AsString());
        // The status goes through CodigoResposta, which throws ECodigoResposta on a code that is
        // not all digits.
        cStat = CodigoResposta::Status(Leitor);
        xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        // Each dadosCsc group is taken by its occurrence number, starting at 1, until one is not
        // found.
        for (int n = 1; !Leitor.rExtrai(2, QStringLiteral("dadosCsc"), {}, n).isEmpty(); ++n) {
            TRetdadosCscCollectionItem& item = dadosCsc.New();
            item.idCsc = Leitor.rCampo(tcInt, QStringLiteral("idCsc")).AsInteger();
            item.codigoCsc = Leitor.rCampo(tcStr, QStringLiteral("codigoCsc")).AsString();
        }
        // An answer without codes still gets one empty item, so callers can read the first item
        // without checking the count.
        if (dadosCsc.Count() == 0) dadosCsc.New();
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// ---- TAdministrarCSCNFCe

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TVzNFe& owner) : TNFeWebService(owner) {
    // The qualified call makes sure this class's Clear runs, and the answer object exists from
    // construction on.
    TAdministrarCSCNFCe::Clear();
}

void TAdministrarCSCNFCe::Clear() {
    TNFeWebService::Clear();
    Status = stAdmCSCNFCe;
    Layout = LayAdministrarCSCNFCe;
    ArqEnv = QStringLiteral("ped-csc");
    ArqResp = QStringLiteral("csc");
    // A fresh answer object on every Clear, so nothing read in a previous run remains.
    FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
    // The service namespace is the WSDL prefix plus CscNFCe, and the action appends the operation
    // name to it.
    Servico = GerarPrefixoWsdl() + QStringLiteral("CscNFCe");
    SoapAction = Servico + QStringLiteral("/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
    TAdmCSCNFCe adm;
    adm.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    adm.raizCNPJ = RaizCNPJ;
    adm.indOP = indOP;
    adm.idCsc = idCsc;
    adm.codigoCsc = codigoCsc;
    adm.Versao = VersaoServico;
    // The generator takes the service's options before the message is built.
    ConfigurarOpcoesGerador(adm.Gerador);
    adm.GerarXML();
    DadosMsg = adm.Gerador.ArquivoFormatoXML();
}

bool TAdministrarCSCNFCe::TratarResposta() {
    // The answer is taken from the first of the two result elements that has content.
    const QString texto = ExtrairRetorno({QStringLiteral("cscNFCeResult"), QStringLiteral("nfeResultMsg")});
    // An empty result throws here, before any reading.
    VerificarSemResposta();
    FretAdmCSCNFCe->Leitor.SetArquivo(texto);
    FretAdmCSCNFCe->LerXml();
    Msg = FretAdmCSCNFCe->xMotivo;
    // Only cStat from 150 to 153 counts as success; any other code, including 0 for a missing
    // status, returns false with the motive left in Msg.
    return FretAdmCSCNFCe->cStat >= 150 && FretAdmCSCNFCe->cStat <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog() const {
    const TRetAdmCSCNFCe& r = *FretAdmCSCNFCe;
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), QString::number(r.cStat), r.xMotivo);
}

QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception&) const {
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// Both texts are masked in place for the save call, and the destructor of TRestaurar puts the
// originals back, even when saving throws.
void TAdministrarCSCNFCe::SalvarMascarado(const std::function<void()>& salvar, QString& texto,
                                          QString& soap) {
    const QString textoOriginal = texto, soapOriginal = soap;
    texto = MascararCodigos(texto);
    soap = MascararCodigos(soap);
    struct TRestaurar {
        QString &t, &s;
        const QString &ot, &os;
        ~TRestaurar() {
            t = ot;
            s = os;
        }
    } restaurar{texto, soap, textoOriginal, soapOriginal};
    salvar();
}

void TAdministrarCSCNFCe::SalvarEnvio() {
    // For the request, the message and its SOAP envelope are masked.
    SalvarMascarado([this] { TNFeWebService::SalvarEnvio(); }, DadosMsg, EnvelopeSoap);
}

void TAdministrarCSCNFCe::SalvarResposta() {
    // For the answer, the extracted result and the raw SOAP answer are masked.
    SalvarMascarado([this] { TNFeWebService::SalvarResposta(); }, RetWS, RetornoWS);
}
