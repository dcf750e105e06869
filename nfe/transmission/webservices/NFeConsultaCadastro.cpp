/*
 * Builds, sends and reads the taxpayer registry query. TNFeConsultaCadastro copies its UF and the
 * single key left by SetIE, SetCNPJ or SetCPF into a TConsCad, whose GerarXML writes the ConsCad
 * message. DefinirURL and DefinirServicoEAction pick the address, service and SOAP action from the
 * configured layout version and state. TRetConsCad reads the answer's infCons header and one
 * TInfCadCollectionItem per infCad, and TratarResposta copies that header into the service's own
 * fields. For MT under version 4.00 the message is wrapped in nfeDadosMsg and the body element is
 * renamed, and FinalizarServico puts the saved body element back.
 */
#include "nfe/transmission/webservices/NFeConsultaCadastro.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"

namespace {

// A CNPJ (CPF) read with its leading zeros lost gets them back.
QString Preenchido(const QString& texto, int tamanho) {
    // Trimming first makes a blank reading stay empty instead of being padded into a string of
    // zeros.
    const QString t = texto.trimmed();
    // Short values are padded on the left to tamanho, so a CNPJ read as 12 digits comes back with
    // 14. An empty value stays empty, so an absent key stays absent.
    return t.isEmpty() ? t : Texto::ZerosEsquerda(t, tamanho);
}

} // namespace

// ---- TConsCad

bool TConsCad::GerarXML() {
    // Empties the generated text so each call writes a fresh request.
    Gerador.SetArquivoFormatoXML({});
    // Versao must be set beforehand; DefinirDadosMsg fixes it at 2.00.
    Gerador.wGrupo(QStringLiteral("ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") + Versao +
                   QLatin1Char('"'));
    Gerador.wGrupo(QStringLiteral("infCons"));
    // xServ is a fixed 8-character literal, so its minimum and maximum lengths are both 8.
    Gerador.wCampo(tcStr, QStringLiteral("GP04"), QStringLiteral("xServ"), 8, 8, 1,
                   QStringLiteral("CONS-CAD"), QStringLiteral("Descrição do serviço"));
    Gerador.wCampo(tcStr, QStringLiteral("GP05"), QStringLiteral("UF"), 2, 2, 1, UF,
                   QStringLiteral("Sigla da UF"));
    // Only one key is written: IE wins over CNPJ and CNPJ over CPF. With all three empty, no key
    // field appears.
    bool escrito = false;
    if (!IE.isEmpty()) {
        Gerador.wCampo(tcStr, QStringLiteral("GP06"), QStringLiteral("IE"), 2, 14, 1, IE,
                       QStringLiteral("Inscrição Estadual"));
        escrito = true;
    }
    if (!escrito && !CNPJ.isEmpty()) {
        Gerador.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("GP07"), CNPJ);
        escrito = true;
    }
    if (!escrito && !CPF.isEmpty())
        Gerador.wCampoCNPJCPF(QStringLiteral("GP08"), QStringLiteral("GP08"), CPF);
    Gerador.wGrupo(QStringLiteral("/infCons"));
    Gerador.wGrupo(QStringLiteral("/ConsCad"));
    // The XML is produced either way; the result is true only when the writer recorded no alerts.
    return Gerador.ListaDeAlertas().isEmpty();
}

// ---- TRetConsCad

bool TRetConsCad::LerXml() {
    try {
        // Reads from the whole answer, so the versao attribute comes from its root element.
        Leitor.SetGrupo(Leitor.Arquivo());
        versao = Leitor.rAtributo(QStringLiteral("versao")).AsString();
        // Without infCons there is nothing to read, and the answer counts as unreadable.
        if (Leitor.rExtrai(1, QStringLiteral("infCons")).isEmpty()) return false;
        // The key echoed by infCons, not the first one of the registrations that follow it.
        const QString parada = QStringLiteral("infCad");
        CNPJ = Preenchido(Leitor.rCampo(tcStr, QStringLiteral("CNPJ"), parada).AsString(), 14);
        CPF = Preenchido(Leitor.rCampo(tcStr, QStringLiteral("CPF"), parada).AsString(), 11);
        verAplic = Leitor.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        // CodigoResposta::Status may throw ECodigoResposta, which the first handler below passes
        // through to the caller.
        cStat = CodigoResposta::Status(Leitor);
        xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        UF = Leitor.rCampo(tcStr, QStringLiteral("UF"), parada).AsString();
        IE = Leitor.rCampo(tcStr, QStringLiteral("IE"), parada).AsString();
        dhCons = Leitor.rCampo(tcDatHor, QStringLiteral("dhCons")).AsDateTime();
        cUF = Leitor.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
        // n counts 1, 2, 3… and stops at the first n with no infCad. Each extraction sets the
        // reader's group to that registration, so the lambdas below read only inside it.
        for (int n = 1; !Leitor.rExtrai(2, QStringLiteral("infCad"), {}, n).isEmpty(); ++n) {
            TInfCadCollectionItem& item = InfCad.New();
            const auto texto = [this](const char* tag) {
                return Leitor.rCampo(tcStr, QLatin1String(tag)).AsString();
            };
            const auto inteiro = [this](const char* tag) {
                return Leitor.rCampo(tcInt, QLatin1String(tag)).AsInteger();
            };
            const auto data = [this](const char* tag) {
                return Leitor.rCampo(tcDat, QLatin1String(tag)).AsDate();
            };
            item.CNPJ = Preenchido(texto("CNPJ"), 14);
            item.CPF = Preenchido(texto("CPF"), 11);
            item.IE = texto("IE");
            item.UF = texto("UF");
            item.cSit = inteiro("cSit");
            item.indCredNFe = inteiro("indCredNFe");
            item.indCredCTe = inteiro("indCredCTe");
            item.xNome = texto("xNome");
            item.xFant = texto("xFant");
            item.xRegApur = texto("xRegApur");
            item.CNAE = inteiro("CNAE");
            item.dIniAtiv = data("dIniAtiv");
            item.dUltSit = data("dUltSit");
            item.dBaixa = data("dBaixa");
            item.IEUnica = texto("IEUnica");
            item.IEAtual = texto("IEAtual");
            item.xLgr = texto("xLgr");
            item.nro = texto("nro");
            item.xCpl = texto("xCpl");
            item.xBairro = texto("xBairro");
            item.cMun = inteiro("cMun");
            item.xMun = texto("xMun");
            item.CEP = inteiro("CEP");
        }
        // An answer with no registration still gets one empty item, so Items(0) can be read
        // without a count check.
        if (InfCad.Count() == 0) InfCad.New();
        return true;
    } catch (const ECodigoResposta&) {
        // Status-code errors reach the caller; any other library error only makes the reading
        // return false.
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// ---- TNFeConsultaCadastro

TNFeConsultaCadastro::TNFeConsultaCadastro(TVzNFe& owner) : TNFeWebService(owner) {
    // Qualified so the call is plainly this class's Clear, which runs the base Clear and then sets
    // this service's defaults.
    TNFeConsultaCadastro::Clear();
}

// An empty value leaves the other keys as they are; only a non-empty one displaces them.
void TNFeConsultaCadastro::SetIE(const QString& valor) {
    FIE = valor;
    if (!valor.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCNPJ(const QString& valor) {
    FCNPJ = valor;
    if (!valor.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCPF(const QString& valor) {
    FCPF = valor;
    if (!valor.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
}

// The search keys and UF are not reset here; only the answer fields and the service settings are.
void TNFeConsultaCadastro::Clear() {
    TNFeWebService::Clear();
    Status = stNFeCadastro;
    Layout = LayNfeCadastro;
    ArqEnv = QStringLiteral("ped-cad");
    ArqResp = QStringLiteral("cad");
    FverAplic.clear();
    FxMotivo.clear();
    Fversao.clear();
    FcStat = 0;
    FDhCons = {};
    // Until an answer arrives, cUF holds the configured state's code.
    FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    // A new answer object drops the registrations of any earlier answer.
    FRetConsCad = std::make_unique<TRetConsCad>();
}

bool TNFeConsultaCadastro::EhMT400() const {
    // Compares the UF in upper case, so "mt" also matches; an empty UF never does.
    return FPConfiguracoesNFe.Geral().VersaoDF == ve400 && UF.toUpper() == QLatin1String("MT");
}

void TNFeConsultaCadastro::InicializarServico() {
    TNFeWebService::InicializarServico();
    // Saved before any change so that FinalizarServico can undo the MT renaming.
    FOldBodyElement = BodyElement;
    // MT's service names its body element after the operation.
    if (EhMT400()) BodyElement = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::FinalizarServico() {
    TNFeWebService::FinalizarServico();
    // Only a saved, non-empty name is put back.
    if (!FOldBodyElement.isEmpty()) BodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    // An empty UF is filled from configuration and stays filled for later calls and for
    // GerarUFSoap.
    if (UF.isEmpty()) UF = FPConfiguracoesNFe.WebServices().UF();
    // The lookup can change versao. The value it leaves, formatted with two decimals (4.0 becomes
    // "4.00"), becomes VersaoServico.
    FPVzNFe.LerServicoDeParams(FPVzNFe.GetNomeModeloDFe(), UF, FPConfiguracoesNFe.WebServices().Ambiente,
                               LayOutToServico(Layout), versao, URL, Servico, SoapAction);
    VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
    const QString p = GerarPrefixoWsdl();
    // Under 4.00, values already found in the parameters are kept and only blanks are built, e.g.
    // prefix + "CadConsultaCadastro4" with action prefix +
    // "CadConsultaCadastro4/consultaCadastro". Older versions always overwrite both.
    if (FPConfiguracoesNFe.Geral().VersaoDF == ve400) {
        if (Servico.isEmpty()) Servico = p + QStringLiteral("CadConsultaCadastro4");
        if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/consultaCadastro");
    } else {
        Servico = p + QStringLiteral("CadConsultaCadastro2");
        SoapAction = Servico;
    }
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
    TConsCad cons;
    cons.UF = UF;
    cons.IE = FIE;
    cons.CNPJ = FCNPJ;
    cons.CPF = FCPF;
    // The registry message keeps its own version whatever the layout.
    cons.Versao = QStringLiteral("2.00");
    // Writer options are applied before writing so that they shape the generated text.
    ConfigurarOpcoesGerador(cons.Gerador);
    cons.GerarXML();
    DadosMsg = cons.Gerador.ArquivoFormatoXML();
    // For MT under 4.00, the ConsCad element travels inside an nfeDadosMsg element.
    if (EhMT400()) DadosMsg = QStringLiteral("<nfeDadosMsg>") + DadosMsg + QStringLiteral("</nfeDadosMsg>");
}

QString TNFeConsultaCadastro::GerarUFSoap() const {
    return QStringLiteral("<cUF>") + QString::number(UFParaCodigo(UF)) + QStringLiteral("</cUF>");
}

bool TNFeConsultaCadastro::TratarResposta() {
    // Any of these three result element names is accepted.
    const QString texto =
        ExtrairRetorno({QStringLiteral("consultaCadastro2Result"), QStringLiteral("nfeResultMsg"),
                        QStringLiteral("consultaCadastro4Result")});
    VerificarSemResposta();
    FRetConsCad->Leitor.SetArquivo(texto);
    FRetConsCad->LerXml();
    Fversao = FRetConsCad->versao;
    FverAplic = FRetConsCad->verAplic;
    FcStat = FRetConsCad->cStat;
    FxMotivo = FRetConsCad->xMotivo;
    FDhCons = FRetConsCad->dhCons;
    FcUF = FRetConsCad->cUF;
    Msg = FxMotivo;
    // Only status 111 or 112 counts as success. Any other status still fills the fields, and Msg
    // with xMotivo, but returns false.
    return FcStat == 111 || FcStat == 112;
}

QString TNFeConsultaCadastro::GerarMsgLog() const {
    // Reads the parsed answer itself rather than the copied fields, turning cUF back into a state
    // sign.
    const TRetConsCad& r = *FRetConsCad;
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\n"
                          "Status Descrição: %4 \r\nUF: %5 \r\nConsulta: %6 \r\n")
        .arg(r.versao, r.verAplic, QString::number(r.cStat), r.xMotivo, CodigoParaUF(r.cUF),
             DataHoraLog(r.dhCons));
}
