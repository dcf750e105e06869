/*
 * Builds the distribution request (distDFeInt) and reads its answer. TDistDFeInt writes the
 * request XML in one of three modes. TDistribuicaoDFe fills it from its own fields and looks up
 * the national service address. When the answer arrives, it names each returned document, picks
 * its folder, saves it when the file settings allow, and lists the name in FListaArqs. Clear must
 * run before each new call: it resets the file list and swaps in a new answer reader.
 */
#include "nfe/transmission/webservices/DistribuicaoDFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Texto.h"

#include <QDateTime>

namespace {

// An NSU as the service wants it: the number, zero-filled to 15 digits.
QString NSU15(const QString& texto) {
    // Example: "123" becomes "000000000000123".
    return Texto::IntToStrZero(Texto::TextoParaInteiro64(texto), 15);
}

} // namespace

// ---- TDistDFeInt

TDistDFeInt::TDistDFeInt(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg,
                         const QString& tagconsChDFe, const QString& tagchDFe, bool gerarcUFAutor)
    : FVersao(versao), FNameSpace(nameSpace), FtagGrupoMsg(tagGrupoMsg), FtagconsChDFe(tagconsChDFe),
      FtagchDFe(tagchDFe), FGerarcUFAutor(gerarcUFAutor) {}

// Only one query mode is written, chosen in this order: a specific NSU first, then a key, and
// otherwise everything after ultNSU. Returns false when any alert was raised, such as an invalid
// key. The XML is still built in that case.
bool TDistDFeInt::GerarXML() {
    // Empties the output so a second call does not append to the first request.
    Gerador.SetArquivoFormatoXML({});
    // The optional outer group wraps the whole request. It is closed at the end only under the
    // same condition.
    if (!FtagGrupoMsg.isEmpty()) Gerador.wGrupo(FtagGrupoMsg);
    Gerador.wGrupo(QStringLiteral("distDFeInt ") + FNameSpace + QStringLiteral(" versao=\"") + FVersao +
                   QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    if (FGerarcUFAutor)
        Gerador.wCampo(tcInt, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2, 2, 0, cUFAutor,
                       QStringLiteral("Sigla da UF"));
    Gerador.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), CNPJCPF);
    if (!NSU.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("consNSU"));
        Gerador.wCampo(tcStr, QStringLiteral("A10"), QStringLiteral("NSU"), 1, 15, 1, NSU15(NSU),
                       QStringLiteral("NSU específico"));
        Gerador.wGrupo(QStringLiteral("/consNSU"));
    } else if (!Chave.isEmpty()) {
        Gerador.wGrupo(FtagconsChDFe);
        Gerador.wCampo(tcStr, QStringLiteral("A12"), FtagchDFe, 44, 44, 1, Chave,
                       QStringLiteral("Chave do DFe"));
        // An invalid key is still written. The alert only makes the return value false.
        if (!ValidarChaveAcesso(Chave))
            Gerador.wAlerta(QStringLiteral("A12"), FtagchDFe, FtagchDFe,
                            QStringLiteral("Chave do DFe inválida"));
        Gerador.wGrupo(QLatin1Char('/') + FtagconsChDFe);
    } else {
        Gerador.wGrupo(QStringLiteral("distNSU"));
        Gerador.wCampo(tcStr, QStringLiteral("A08"), QStringLiteral("ultNSU"), 1, 15, 1, NSU15(ultNSU),
                       QStringLiteral("Último NSU recebido pela Empresa"));
        Gerador.wGrupo(QStringLiteral("/distNSU"));
    }
    Gerador.wGrupo(QStringLiteral("/distDFeInt"));
    if (!FtagGrupoMsg.isEmpty()) Gerador.wGrupo(QLatin1Char('/') + FtagGrupoMsg);
    return Gerador.ListaDeAlertas().isEmpty();
}

// Uses 14 digits of local time down to the second, so two calls within the same second give the
// same name.
QString TDistDFeInt::ObterNomeArquivo() const {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("-con-dist-dfe.xml");
}

// ---- TDistribuicaoDFe

TDistribuicaoDFe::TDistribuicaoDFe(TVzNFe& owner) : TNFeWebService(owner) {
    // The qualified call makes it explicit that this class's Clear runs, which also resets the
    // base fields.
    TDistribuicaoDFe::Clear();
}

void TDistribuicaoDFe::Clear() {
    TNFeWebService::Clear();
    Status = stDistDFeInt;
    Layout = LayDistDFeInt;
    ArqEnv = QStringLiteral("con-dist-dfe");
    ArqResp = QStringLiteral("dist-dfe");
    BodyElement = QStringLiteral("nfeDistDFeInteresse");
    // An empty header element means the envelope carries no SOAP header for this service.
    HeaderElement.clear();
    // A fresh answer object replaces the old one. Any reference taken earlier from retDistDFeInt()
    // no longer points to a live object after Clear.
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    FListaArqs.clear();
    FNomeArq.clear();
}

// Fields are cleared first so that values from an earlier call cannot remain if the lookup does
// not fill them.
void TDistribuicaoDFe::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    // The model prefix comes from chNFe, and the lookup always uses the "AN" environment rather
    // than a state. For example, a version of 1.0 gives VersaoServico "1.00".
    FPVzNFe.LerServicoDeParams(ModeloDFToPrefixo(ModeloDaChave(chNFe)), QStringLiteral("AN"),
                               FPConfiguracoesNFe.WebServices().Ambiente,
                               QStringLiteral("NFeDistribuicaoDFe"), versao, URL, Servico, SoapAction);
    VersaoServico = QString::number(versao, 'f', 2);
}

// Example: a prefix P gives Servico "PNFeDistribuicaoDFe" and SoapAction
// "PNFeDistribuicaoDFe/nfeDistDFeInteresse".
void TDistribuicaoDFe::DefinirServicoEAction() {
    Servico = GerarPrefixoWsdl() + QStringLiteral("NFeDistribuicaoDFe");
    SoapAction = Servico + QStringLiteral("/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt dist(VersaoServico, QStringLiteral("xmlns=\"") + FPOwner.GetNameSpaceURI() + QLatin1Char('"'),
                     QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"), QStringLiteral("chNFe"),
                     true);
    dist.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    dist.cUFAutor = cUFAutor;
    dist.CNPJCPF = CNPJCPF;
    // Trimming means a value made only of spaces counts as empty, so the query falls through to
    // the next mode in GerarXML.
    dist.ultNSU = ultNSU.trimmed();
    dist.NSU = NSU.trimmed();
    dist.Chave = chNFe.trimmed();
    // The generator options must be applied before GerarXML; otherwise the request ignores the
    // configured output options.
    ConfigurarOpcoesGerador(dist.Gerador);
    dist.GerarXML();
    DadosMsg = dist.Gerador.ArquivoFormatoXML();
}

// Returns an empty name for any schema not listed. The caller then skips that document.
QString TDistribuicaoDFe::NomeDocumento(const TdocZipCollectionItem& item) const {
    QString nome;
    switch (item.schema) {
    case schresNFe:
        nome = item.resDFe.chDFe + QStringLiteral("-resNFe.xml");
        break;
    case schresEvento:
        // Example: sequence 1 is padded to "01" after the event type and key.
        nome = ChaveLimpa(TpEventoToStr(item.resEvento.tpEvento) + item.resEvento.chDFe +
                          QString::number(item.resEvento.nSeqEvento).rightJustified(2, QLatin1Char('0'))) +
               QStringLiteral("-resEventoNFe.xml");
        break;
    case schprocNFe:
        nome = item.resDFe.chDFe + QStringLiteral("-nfe.xml");
        break;
    case schprocEventoNFe:
        nome = ChaveLimpa(item.procEvento.Id) + QStringLiteral("-procEventoNFe.xml");
        break;
    default:
        return {};
    }
    // The key comes from the downloaded document: it names a file in the download folder and nothing else.
    return Caminhos::NomeArquivoSeguro(nome);
}

// Uses the current time unless the emission-path option is on. In that case it tries the emission
// date, then the event dates, taking the first one that is not zero.
QString TDistribuicaoDFe::PastaDocumento(const TdocZipCollectionItem& item) const {
    TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    QDateTime data = QDateTime::currentDateTime();
    if (arquivos.EmissaoPathNFe) {
        data = item.resDFe.dhEmi;
        if (DataZero(data)) data = item.resEvento.dhEvento;
        if (DataZero(data)) data = item.procEvento.dhEvento;
    }
    switch (item.schema) {
    case schresNFe:
    case schprocNFe:
        return arquivos.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE, data);
    case schresEvento:
        return arquivos.GetPathDownloadEvento(item.resEvento.tpEvento, item.resDFe.xNome,
                                              item.resEvento.CNPJCPF, item.resDFe.IE, data);
    case schprocEventoNFe:
        return arquivos.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome,
                                              item.procEvento.CNPJ, item.resDFe.IE, data);
    default:
        return {};
    }
}

// Succeeds only for cStat 137 or 138. Msg always receives xMotivo, including on failure.
bool TDistribuicaoDFe::TratarResposta() {
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    // One reading of the answer as the caller sees it, so that an answer escaped inside the result
    // element saves its documents too, and each document keeps the name it was saved under.
    FretDistDFeInt->Leitor.SetArquivo(texto);
    FretDistDFeInt->LerXml();
    const TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    for (int i = 0; i < FretDistDFeInt->docZip.Count(); ++i) {
        TdocZipCollectionItem& item = FretDistDFeInt->docZip.Items(i);
        // Cleared for each item, so after the loop FNomeArq holds the last item's name, or is
        // empty if that last item was skipped.
        FNomeArq.clear();
        // Documents with no XML or no known schema are neither listed nor saved.
        if (item.XML.isEmpty()) continue;
        FNomeArq = NomeDocumento(item);
        if (FNomeArq.isEmpty()) continue;
        FListaArqs.append(FNomeArq);
        const QString pasta = PastaDocumento(item);
        // Adds a slash only when the folder lacks one. Example: "dl" and "k-nfe.xml" become
        // "dl/k-nfe.xml".
        item.NomeArq = (pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/')) + FNomeArq;
        const bool evento = item.schema == schresEvento || item.schema == schprocEventoNFe;
        // The file name and NomeArq are recorded even when saving is turned off. Event documents
        // also need SalvarEvento.
        if (arquivos.Salvar && (!evento || arquivos.SalvarEvento)) FPOwner.Gravar(FNomeArq, item.XML, pasta);
    }
    Msg = FretDistDFeInt->xMotivo;
    return FretDistDFeInt->cStat == 137 || FretDistDFeInt->cStat == 138;
}

// Each line shows one field of the last answer read. The lines are separated by CR LF.
QString TDistribuicaoDFe::GerarMsgLog() const {
    const TRetDistDFeInt& r = *FretDistDFeInt;
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
               "Status Descrição: %5 \r\nResposta: %6 \r\nÚltimo NSU: %7 \r\nMáximo NSU: %8 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo,
             DataHoraLog(r.dhResp), r.ultNSU, r.maxNSU);
}

// The exception is ignored: the same service-down text is shown for every error.
QString TDistribuicaoDFe::GerarMsgErro(const std::exception&) const {
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}
