/*
 * Builds the status-service request, reads its answer and exposes the result to callers. The
 * engine calls DefinirServicoEAction to pick the service and action, then DefinirDadosMsg to
 * generate a consStatServ. TratarResposta then parses the reply with TRetConsStatServ and copies
 * every field into the service's own members. That step also corrects the receipt time of one
 * shared authority and can overwrite the configured wait before receipt queries with the answer's
 * average time. Clear resets those members and takes environment and state from the configuration.
 */
#include "nfe/transmission/webservices/NFeStatusServico.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/VzNFe.h"

#include <cstdlib>

namespace {

// The shared virtual authority whose clock the status answer may report an hour ahead.
const QString GDominioSVRS = QStringLiteral("svrs.rs.gov.br");

} // namespace

// ---- TConsStatServ

TConsStatServ::TConsStatServ(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg,
                             bool gerarCUF)
    : FVersao(versao), FNameSpace(nameSpace), FtagGrupoMsg(tagGrupoMsg), FGerarcUF(gerarCUF) {}

// Clears any earlier output so repeated calls do not append to a previous request.
bool TConsStatServ::GerarXML() {
    Gerador.SetArquivoFormatoXML({});
    // The root tag carries the namespace text and version as raw attributes, so nameSpace must
    // already be a complete attribute such as xmlns="...".
    Gerador.wGrupo(QStringLiteral("consStatServ") + FtagGrupoMsg + QLatin1Char(' ') + FNameSpace +
                   QStringLiteral(" versao=\"") + FVersao + QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("FP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    // cUF is only written when the constructor was asked for it; TNFeStatusServico always asks.
    if (FGerarcUF)
        Gerador.wCampo(tcInt, QStringLiteral("FP04"), QStringLiteral("cUF"), 2, 2, 1, cUF,
                       QStringLiteral("Código do UF (Unidade da Federação)"));
    Gerador.wCampo(tcStr, QStringLiteral("FP05"), QStringLiteral("xServ"), 6, 6, 1, QStringLiteral("STATUS"),
                   QStringLiteral("Descrição do serviço"));
    Gerador.wGrupo(QStringLiteral("/consStatServ") + FtagGrupoMsg);
    // Success means the generator raised no alerts while validating sizes and occurrences of the
    // fields above.
    return Gerador.ListaDeAlertas().isEmpty();
}

QString TConsStatServ::ObterNomeArquivo() const {
    // The name is a 14-digit local time-stamp in yyyyMMddHHmmss form followed by the request
    // suffix, so two calls in the same second give the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("-ped-sta.xml");
}

// ---- TRetConsStatServ

TRetConsStatServ::TRetConsStatServ(const QString& tagGrupoMsg) : FtagGrupoMsg(tagGrupoMsg) {}

bool TRetConsStatServ::LerXml() {
    try {
        // Without the retConsStatServ element (plus the group suffix) the answer is treated as
        // unreadable and nothing is filled.
        if (Leitor.rExtrai(1, QStringLiteral("retConsStatServ") + FtagGrupoMsg).isEmpty()) return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).AsString();
        bool ok = false;
        tpAmb = StrToTipoAmbiente(ok, Leitor.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
        verAplic = Leitor.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        cStat = CodigoResposta::Status(Leitor);
        xMotivo = Leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        cUF = Leitor.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
        dhRecbto = Leitor.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDateTime();
        tMed = Leitor.rCampo(tcInt, QStringLiteral("tMed")).AsInteger();
        dhRetorno = Leitor.rCampo(tcDatHor, QStringLiteral("dhRetorno")).AsDateTime();
        xObs = Leitor.rCampo(tcStr, QStringLiteral("xObs")).AsString();
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// ---- TNFeStatusServico

TNFeStatusServico::TNFeStatusServico(TVzNFe& owner) : TNFeWebService(owner) {
    // Qualified call so this class's reset runs in full during construction.
    TNFeStatusServico::Clear();
}

void TNFeStatusServico::Clear() {
    TNFeWebService::Clear();
    Status = stNFeStatusServico;
    Layout = LayNfeStatusServico;
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FxObs.clear();
    FcStat = 0;
    FTMed = 0;
    FdhRecbto = {};
    FdhRetorno = {};
    // Environment and state start from the configuration, so accessors give sensible values before
    // any answer arrives.
    FtpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction() {
    const QString p = GerarPrefixoWsdl();
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    // For 4.00 the names found by DefinirURL in the per-state table win; only blanks get the
    // default service and action.
    if (geral.VersaoDF == ve400) {
        if (Servico.isEmpty()) Servico = p + QStringLiteral("NFeStatusServico4");
        if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeStatusServicoNF");
    } else if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe &&
               geral.VersaoDF == ve310 && geral.FormaEmissao == teNormal) {
        Servico = p + QStringLiteral("NfeStatusServico");
        SoapAction = Servico + QStringLiteral("/NfeStatusServicoNF");
    } else {
        Servico = p + QStringLiteral("NfeStatusServico2");
        SoapAction = Servico;
    }
}

void TNFeStatusServico::DefinirDadosMsg() {
    // No group suffix is passed, so the request root is plain consStatServ, and cUF is always
    // generated.
    TConsStatServ cons(VersaoServico,
                       QStringLiteral("xmlns=\"") + FPOwner.GetNameSpaceURI() + QLatin1Char('"'), {}, true);
    cons.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cons.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    ConfigurarOpcoesGerador(cons.Gerador);
    cons.GerarXML();
    DadosMsg = cons.Gerador.ArquivoFormatoXML();
}

bool TNFeStatusServico::TratarResposta() {
    // The answer element may arrive under any of these result names depending on layout and
    // authority.
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeStatusServicoNF2Result"),
                        QStringLiteral("NfeStatusServicoNFResult"), QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    TRetConsStatServ ret;
    ret.Leitor.SetArquivo(texto);
    ret.LerXml();
    Fversao = ret.versao;
    FtpAmb = ret.tpAmb;
    FverAplic = ret.verAplic;
    FcStat = ret.cStat;
    FxMotivo = ret.xMotivo;
    FcUF = ret.cUF;
    FdhRecbto = ret.dhRecbto;
    // The shared authority's clock may run an hour ahead outside summer time.
    if (URL.contains(GDominioSVRS, Qt::CaseInsensitive) && FdhRecbto.isValid() &&
        FdhRecbto != DataHoraZero()) {
        // An answer with its offset compares as an instant; a naive one by the local wall clock.
        const QDateTime agora = FdhRecbto.timeSpec() == Qt::UTC
                                    ? QDateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC)
                                    : QDateTime::currentDateTime();
        // Whole minutes between now and the reported receipt, regardless of sign.
        const qint64 minutos = std::llabs(agora.secsTo(FdhRecbto)) / 60;
        // Example: receipt 10:55, local time 10:00, gives 55 minutes; above 50 and outside summer
        // time for the answer's state, the receipt becomes 09:55.
        if (minutos > 50 && !EstaEmHorarioVerao(CodigoParaUF(FcUF), FdhRecbto))
            FdhRecbto = FdhRecbto.addSecs(-3600);
    }
    FTMed = ret.tMed;
    FdhRetorno = ret.dhRetorno;
    FxObs = ret.xObs;
    Msg = FxMotivo + QStringLiteral("\r\n") + FxObs;
    // When enabled, the average answer time overwrites the configured wait for receipt queries,
    // times 1000; a tMed of 3 gives 3000.
    if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesNFe.WebServices().AguardarConsultaRet = unsigned(FTMed) * 1000;
    // Only cStat 107 counts as the service being in operation; other codes still fill every field.
    return FcStat == 107;
}

QString TNFeStatusServico::GerarMsgLog() const {
    // The multi-argument arg fills at most nine placeholders, so %10 is filled by the second arg
    // call, which replaces the lowest remaining one.
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
               "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
               "Observação: %10\r\n")
        .arg(Fversao, TipoAmbienteToStr(FtpAmb), FverAplic, QString::number(FcStat), FxMotivo,
             CodigoParaUF(FcUF), DataHoraLog(FdhRecbto), QString::number(FTMed), DataHoraLog(FdhRetorno))
        .arg(FxObs);
}

QString TNFeStatusServico::GerarMsgErro(const std::exception&) const {
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}
