/*
 * Builds the situation query for one access key and reads the answer into three parts: the
 * protocol, the old cancellation group and the event records. It then decides which protocol
 * stands for the invoice. DefinirURL takes the state and service version from the key,
 * DefinirServicoEAction names the service, DefinirDadosMsg writes the request and TratarResposta
 * reads the answer. A cancellation group or a cancellation event takes precedence over the
 * authorisation protocol. When the invoice with the same key is loaded, AtualizarNota fills its
 * nfeProc, completes its stored XML with the protocol and rewrites its files; the event records
 * can also be kept one file each.
 */
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFeRAssinaturaProtocolo.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/webservices/TrechoXml.h"
#include "platform/core/Texto.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString GDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// These are the cStat values whose answer is searched for a protNFe. For any other value, protNFe
// and XMLprotNFe stay empty.
bool TemProtocolo(int cStat) {
    switch (cStat) {
    case 100:
    case 101:
    case 104:
    case 110:
    case 150:
    case 151:
    case 155:
    case 301:
    case 302:
    case 303:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- TConsSitNFe

bool TConsSitNFe::GerarXML() {
    Gerador.SetArquivoFormatoXML({});
    Gerador.wGrupo(QStringLiteral("consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") +
                   Versao + QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcStr, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1,
                   QStringLiteral("CONSULTAR"), QStringLiteral("Descrição do serviço"));
    Gerador.wCampoChave(QStringLiteral("EP05"), QStringLiteral("chNFe"), chNFe,
                        QStringLiteral("Chave da NFe"));
    Gerador.wGrupo(QStringLiteral("/consSitNFe"));
    // DefinirDadosMsg does not look at this result: it sends the text either way.
    return Gerador.ListaDeAlertas().isEmpty();
}

QString TConsSitNFe::ObterNomeArquivo() const {
    // The name is the key digits plus a fixed suffix, giving "<44 digits>-ped-sit.xml".
    return ChaveLimpa(chNFe) + QStringLiteral("-ped-sit.xml");
}

// ---- TRetConsSitNFe

bool TRetConsSitNFe::LerXml() {
    try {
        TLeitor& l = Leitor;
        // An answer without a retConsSitNFe root returns false before any field is assigned.
        if (!l.Localizar(1, QStringLiteral("retConsSitNFe"))) return false;
        bool ok = false;
        versao = l.rAtributo(QStringLiteral("versao")).AsString();
        tpAmb = StrToTipoAmbiente(ok, l.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
        verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        nRec = l.rCampo(tcStr, QStringLiteral("nRec")).AsString();
        // CodigoResposta::Status and CodigoResposta::Protocolo may raise ECodigoResposta. That
        // exception reaches the caller, while any other EVeloraErro makes the read return false.
        cStat = CodigoResposta::Status(l);
        xMotivo = l.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        cUF = l.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
        dhRecbto = l.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDateTime();
        chNfe = l.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
        // The protocol is read only when both hold: the cStat is one listed by TemProtocolo, and a
        // protNFe element is actually present.
        if (TemProtocolo(cStat) && l.Localizar(1, QStringLiteral("protNFe"))) {
            // The exact text received: it goes into the invoice's nfeProc as it is.
            XMLprotNFe = TrechoXml::Elemento(l.Arquivo(), QStringLiteral("protNFe"));
            protNFe.Versao = l.rAtributo(QStringLiteral("versao")).AsString();
            LerProtNFe(l, protNFe);
            // Cleared whatever LerProtNFe left in it: the protocol of a situation query carries no
            // event answer.
            protNFe.XML_retEvento.clear();
        }
        // Reset before the conditional read, so that TratarResposta can test cStat > 0 to learn
        // whether a cancellation group was found.
        retCancNFe.cStat = 0;
        if ((cStat == 101 || cStat == 151 || cStat == 155) && l.Localizar(1, QStringLiteral("infCanc"))) {
            TRetCancNFe& c = retCancNFe;
            c.tpAmb = StrToTipoAmbiente(ok, l.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
            c.verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
            c.cStat = CodigoResposta::Status(l);
            c.xMotivo = l.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
            c.cUF = l.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
            c.chNFE = l.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
            c.dhRecbto = l.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDateTime();
            c.nProt = CodigoResposta::Protocolo(l);
        }
        procEventoNFe.Clear();
        // rExtrai returns the nth procEventoNFe, counting from 1, and an empty text once past the
        // last one; with two events the loop reads n = 1 and 2 and stops at 3. Each event is
        // parsed by its own reader, which holds only that event's text.
        for (int n = 1;; ++n) {
            const QString evento = l.rExtrai(1, QStringLiteral("procEventoNFe"), {}, n);
            if (evento.isEmpty()) break;
            TRetEventoNFe& r = procEventoNFe.New().RetEventoNFe;
            r.Leitor.SetArquivo(evento);
            r.XML = evento;
            r.LerXml();
        }
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// ---- TNFeConsulta

TNFeConsulta::TNFeConsulta(TVzNFe& owner) : TNFeWebService(owner) {
    // Called here so that Status, Layout, the file suffixes, the defaults taken from configuration
    // and the three owned objects all exist before first use.
    TNFeConsulta::Clear();
}

void TNFeConsulta::SetNFeChave(const QString& valor) {
    // A value equal to the stored one returns without being checked. An invalid key throws and
    // leaves the previous key in place.
    if (valor == FNFeChave) return;
    const QString digitos = ChaveLimpa(valor);
    if (!ValidarChaveAcesso(digitos))
        throw EVzNFeException(QStringLiteral("Chave \"") + valor + QStringLiteral("\" inválida."));
    FNFeChave = digitos;
}

void TNFeConsulta::Clear() {
    TNFeWebService::Clear();
    Status = stNFeConsulta;
    Layout = LayNfeConsulta;
    ArqEnv = QStringLiteral("ped-sit");
    ArqResp = QStringLiteral("sit");
    FverAplic.clear();
    FXMotivo.clear();
    FProtocolo.clear();
    Fversao.clear();
    FRetNFeDFe.clear();
    FcStat = 0;
    FDhRecbto = {};
    // These defaults only last until DefinirURL replaces them from the key and from the loaded
    // invoices.
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    // The getters dereference these three without a null check, so every Clear must recreate them.
    FprotNFe = std::make_unique<TProcNFe>();
    FretCancNFe = std::make_unique<TRetCancNFe>();
    FprocEventoNFe = std::make_unique<TRetEventoNFeCollection>();
}

void TNFeConsulta::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    // The state code comes from the key and not from the configuration, so a key issued in another
    // state queries that state's service. The SVC contingency forms replace that state.
    const QString modelo = ModeloDFToPrefixo(ModeloDaChave(FNFeChave));
    FcUF = ExtrairCodigoUFChave(FNFeChave);
    double versao = VersaoDFToDbl(geral.VersaoDF);
    const TNotasFiscais& notas = FPVzNFe.NotasFiscais();
    // The environment follows the first loaded invoice when there is one; otherwise it comes from
    // the configuration.
    FTpAmb = notas.Count() > 0 ? notas.Items(0).NFe().Ide.tpAmb : FPConfiguracoesNFe.WebServices().Ambiente;
    const QString uf = geral.FormaEmissao == teSVCAN   ? QStringLiteral("SVC-AN")
                       : geral.FormaEmissao == teSVCRS ? QStringLiteral("SVC-RS")
                                                       : CodigoUFToUF(FcUF);
    // versao is passed in and may be changed by LerServicoDeParams. Its final value is formatted
    // with two decimals, so 4 becomes "4.00".
    FPOwner.LerServicoDeParams(modelo, uf, FTpAmb, LayOutToServico(Layout), versao, URL, Servico, SoapAction);
    VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeConsulta::DefinirServicoEAction() {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    // For 4.00, the names already read from the parameters are kept and only filled in when empty.
    // Older layouts always overwrite them.
    if (geral.VersaoDF == ve400) {
        if (Servico.isEmpty()) Servico = GerarPrefixoWsdl() + QStringLiteral("NFeConsultaProtocolo4");
        if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeConsultaNF");
        return;
    }
    // This test uses the configured state, not the key's: 29 with model NFe, layout 3.10 and
    // normal emission selects the service name without the "2".
    const bool bahia = FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe &&
                       geral.VersaoDF == ve310 && geral.FormaEmissao == teNormal;
    Servico = GerarPrefixoWsdl() + (bahia ? QStringLiteral("NfeConsulta") : QStringLiteral("NfeConsulta2"));
    SoapAction = Servico;
}

// Depends on VersaoServico having been set by DefinirURL; if it is empty, the request goes out
// with versao="".
void TNFeConsulta::DefinirDadosMsg() {
    TConsSitNFe cons;
    cons.tpAmb = FTpAmb;
    cons.chNFe = FNFeChave;
    cons.Versao = VersaoServico;
    ConfigurarOpcoesGerador(cons.Gerador);
    cons.GerarXML();
    DadosMsg = cons.Gerador.ArquivoFormatoXML();
}

QString TNFeConsulta::GerarUFSoap() const {
    // A state code of 35 gives "<cUF>35</cUF>".
    return QStringLiteral("<cUF>") + QString::number(FcUF) + QStringLiteral("</cUF>");
}

QString TNFeConsulta::GerarPrefixoArquivo() const {
    return FNFeChave.trimmed();
}

bool TNFeConsulta::TratarResposta() {
    const QString texto =
        ExtrairRetorno({QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"),
                        QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    TRetConsSitNFe ret;
    ret.Leitor.SetArquivo(texto);
    ret.LerXml();
    Fversao = ret.versao;
    FTpAmb = ret.tpAmb;
    FverAplic = ret.verAplic;
    FcStat = ret.cStat;
    FXMotivo = ret.xMotivo;
    FcUF = ret.cUF;
    Msg = FXMotivo;
    bool achouProtocolo = false;
    // Order of precedence: the cancellation group comes first, then any cancellation event
    // overrides it, the last such event winning. Only when neither exists does the authorisation
    // protocol supply Protocolo, DhRecbto and Msg.
    if (ret.retCancNFe.cStat > 0) {
        *FretCancNFe = ret.retCancNFe;
        achouProtocolo = true;
        FProtocolo = ret.retCancNFe.nProt;
        FDhRecbto = ret.retCancNFe.dhRecbto;
        Msg = ret.xMotivo;
    }
    // Copied even when empty, so protNFe() always reflects this answer and never an earlier one.
    FprotNFe->Assign(ret.protNFe);
    if (ret.procEventoNFe.Count() > 0) {
        *FprocEventoNFe = std::move(ret.procEventoNFe);
        ret.procEventoNFe.Clear();
        for (int i = 0; i < FprocEventoNFe->Count(); ++i) {
            const TRetInfEventoCollection& entradas = FprocEventoNFe->Items(i).RetEventoNFe.retEvento;
            for (int j = 0; j < entradas.Count(); ++j) {
                const TRetInfEvento& r = entradas.Items(j).RetInfEvento;
                // Only cancellation and cancellation-by-substitution events supply the protocol;
                // other events are kept but not used for it.
                if (r.tpEvento != teCancelamento && r.tpEvento != teCancSubst) continue;
                achouProtocolo = true;
                FProtocolo = r.nProt;
                FDhRecbto = r.dhRegEvento;
                Msg = r.xMotivo;
            }
        }
    }
    if (!achouProtocolo && !FprotNFe->nProt.isEmpty()) {
        FProtocolo = FprotNFe->nProt;
        FDhRecbto = FprotNFe->dhRecbto;
        Msg = FprotNFe->xMotivo;
    }
    // An answer that is neither processed nor cancelled stops here, but the fields above have
    // already been set from it.
    if (!TVzNFe::CstatProcessado(FcStat) && !TVzNFe::CstatCancelada(FcStat)) return false;

    TNotasFiscais& notas = FPVzNFe.NotasFiscais();
    // Only the loaded invoice whose NumID equals the key is updated. If invoices are loaded but
    // none matches, nothing is written. With none loaded, the events are still written when
    // ExtrairEventos and saving are both on.
    if (notas.Count() > 0) {
        for (int i = 0; i < notas.Count(); ++i)
            if (notas.Items(i).NumID() == FNFeChave) {
                AtualizarNota(notas.Items(i), ret);
                break;
            }
    } else if (ExtrairEventos && FPConfiguracoesNFe.Arquivos().Salvar &&
               RetWS.contains(QLatin1String("<procEventoNFe"))) {
        SalvarEventos(TextoDosEventos());
    }
    return true;
}

// The answer's event records as received, from the first procEventoNFe to the
// end of the answer.
QString TNFeConsulta::TextoDosEventos() const {
    // Returns the text from the first "<procEventoNFe" up to, but not including,
    // "</retConsSitNFe". Without that closing tag it runs to the end of the answer, and without
    // any event it is empty.
    const qsizetype ini = RetWS.indexOf(QLatin1String("<procEventoNFe"));
    if (ini < 0) return {};
    const qsizetype fim = RetWS.indexOf(QLatin1String("</retConsSitNFe"), ini);
    return RetWS.mid(ini, fim < 0 ? -1 : fim - ini);
}

void TNFeConsulta::AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& ret) {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    const bool cancelada = TVzNFe::CstatCancelada(FcStat);
    // Worked case: the answer is cancelled, a protocol text is present and AtualizarXMLCancelado
    // is off, so atualizar turns false. A processed protNFe.cStat turns it back on, and the
    // else-branch below then runs and marks the invoice as cancelled.
    bool atualizar = !ret.XMLprotNFe.isEmpty();
    if (atualizar && cancelada && !geral.AtualizarXMLCancelado) atualizar = false;
    if (!atualizar && TVzNFe::CstatProcessado(ret.protNFe.cStat)) atualizar = true;

    TNFe& nfe = nota.NFe();
    // The digest is compared case-insensitively, and only when the check is enabled and both
    // values are present. A mismatch throws before anything in the invoice changes.
    if (geral.ValidarDigest && !ret.protNFe.digVal.isEmpty() && !nfe.signature.DigestValue.isEmpty() &&
        ret.protNFe.digVal.toUpper() != nfe.signature.DigestValue.toUpper())
        throw EVzNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() +
                              QStringLiteral(" não confere."));
    TProcNFe& proc = nfe.procNFe;
    // Set even when atualizar ends false.
    proc.cStat = FcStat;
    // An authorised document is kept as it was stored: one read from its plain NFe gets its nfeProc with the
    // authorisation protocol of the answer, whatever the invoice became since; one already holding its
    // nfeProc keeps it.
    bool completada = false;
    const auto completarComAutorizacao = [&] {
        // Nothing can be added without a protocol text. A cancelled invoice whose stored XML
        // already holds an nfeProc is left untouched.
        if (ret.XMLprotNFe.isEmpty()) return;
        if (cancelada && !TrechoXml::Conteudo(nota.XMLOriginal(), QStringLiteral("nfeProc")).isEmpty())
            return;
        TProcNFe novo;
        QString original = nota.XMLOriginal();
        // Drops the XML declaration, so "<?xml ...?><NFe>" becomes "<NFe>" and the declaration
        // does not end up inside the nfeProc wrapper.
        if (original.startsWith(QLatin1String("<?")))
            original = original.mid(original.indexOf(QLatin1String("?>")) + 2);
        novo.XML_NFe = original;
        novo.XML_prot = ret.XMLprotNFe;
        // When the protocol has no version of its own, the service version is used.
        novo.Versao = ret.protNFe.Versao.isEmpty() ? VersaoServico : ret.protNFe.Versao;
        ConfigurarOpcoesGerador(novo.Gerador());
        novo.GerarXML();
        nota.SetXMLOriginal(novo.Gerador().ArquivoFormatoXML());
        completada = true;
    };
    if (atualizar && cancelada && geral.AtualizarXMLCancelado) {
        // Date and protocol number come from the cancellation protocol chosen in TratarResposta;
        // the digest comes from the authorisation.
        proc.tpAmb = ret.tpAmb;
        proc.verAplic = ret.verAplic;
        proc.chNFe = ret.chNfe;
        proc.dhRecbto = FDhRecbto;
        proc.nProt = FProtocolo;
        proc.digVal = ret.protNFe.digVal;
        proc.cStat = ret.cStat;
        proc.xMotivo = ret.xMotivo;
        proc.Versao = ret.protNFe.Versao;
        // In memory it carries the cancellation; its document keeps the authorisation.
        completarComAutorizacao();
    } else if (atualizar) {
        proc.tpAmb = ret.protNFe.tpAmb;
        proc.verAplic = ret.protNFe.verAplic;
        proc.chNFe = ret.protNFe.chNFe;
        proc.dhRecbto = ret.protNFe.dhRecbto;
        proc.nProt = ret.protNFe.nProt;
        proc.digVal = ret.protNFe.digVal;
        proc.cStat = ret.protNFe.cStat;
        proc.xMotivo = ret.protNFe.xMotivo;
        proc.Versao = ret.protNFe.Versao;
        proc.cMsg = ret.protNFe.cMsg;
        proc.xMsg = ret.protNFe.xMsg;
        // A cancelled invoice reads as cancelled in memory.
        if (cancelada) {
            proc.cStat = FcStat;
            proc.xMotivo = FXMotivo;
        }
        completarComAutorizacao();
    }

    // Built after completarComAutorizacao so that the nfeProc content of the stored XML is already
    // present. It stays empty when the answer holds no events.
    FRetNFeDFe.clear();
    const QString eventos = TextoDosEventos();
    if (!eventos.isEmpty())
        FRetNFeDFe = GDeclaracao + QStringLiteral("<NFeDFe><procNFe versao=\"") + ret.versao +
                     QStringLiteral("\">") +
                     TrechoXml::Conteudo(nota.XMLOriginal(), QStringLiteral("nfeProc")) +
                     QStringLiteral("</procNFe><procEventoNFe versao=\"") + ret.versao +
                     QStringLiteral("\">") + eventos + QStringLiteral("</procEventoNFe></NFeDFe>");

    // Files are written only when saving is on and the invoice was updated. RetNFeDFe is still
    // kept in memory either way.
    if (!arquivos.Salvar || !atualizar) return;
    const QDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : QDateTime::currentDateTime();
    const QString pasta =
        TrechoXml::ComBarra(arquivos.GetPathNFe(data, nfe.Emit.CNPJCPF, nfe.Emit.IE, nfe.Ide.modelo));
    if (!FRetNFeDFe.isEmpty()) FPOwner.Gravar(FNFeChave + QStringLiteral("-NFeDFe.xml"), FRetNFeDFe, pasta);
    // A cancelled invoice's file is written only when its document was completed here: one already holding
    // its nfeProc stays byte for byte.
    if (!cancelada || completada) {
        QString regravado;
        // The file the invoice was loaded from is rewritten when it still exists. The computed
        // name is also written unless it is that same path, so an invoice loaded from elsewhere
        // ends up with both files.
        if (!nota.NomeArq().isEmpty() && QFile::exists(nota.NomeArq())) {
            FPOwner.Gravar(nota.NomeArq(), nota.XMLOriginal());
            regravado = nota.NomeArq();
        }
        if (regravado != nota.CalcularNomeArquivoCompleto()) nota.GravarXML();
    }
    // The events are written whether or not the invoice file was.
    if (ExtrairEventos) SalvarEventos(eventos);
}

void TNFeConsulta::SalvarEventos(const QString& eventos) {
    QString resto = eventos;
    const QString fecha = QStringLiteral("</procEventoNFe>");
    // Each pass cuts one record, from "<procEventoNFe" through its closing tag, and drops it from
    // the remaining text. A record without a closing tag ends the loop.
    while (resto.contains(QLatin1String("<procEventoNFe"))) {
        const qsizetype ini = resto.indexOf(QLatin1String("<procEventoNFe"));
        const qsizetype fim = resto.indexOf(fecha, ini);
        if (fim < 0) break;
        const QString registro = resto.mid(ini, fim + fecha.size() - ini);
        resto = resto.mid(fim + fecha.size());
        const QString conteudo = TrechoXml::Conteudo(registro, QStringLiteral("procEventoNFe"));
        // The event's own layout version: the answer's (4.00) is no version of an event.
        static const QRegularExpression versaoRegistro(
            QStringLiteral("^<procEventoNFe[^>]*\\sversao=\"([^\"]*)\""));
        // When the record has no version, the answer's version is used.
        const QString versaoEvento = versaoRegistro.match(registro).captured(1);
        const QString arquivo = QStringLiteral("<procEventoNFe versao=\"") +
                                (versaoEvento.isEmpty() ? Fversao : versaoEvento) +
                                QStringLiteral("\" xmlns=\"") + FPOwner.GetNameSpaceURI() +
                                QStringLiteral("\">") + conteudo + QStringLiteral("</procEventoNFe>");
        // The name is taken from the 52 characters after `Id="ID` (six characters). Without such
        // an id, the current time to the second names the file.
        const qsizetype id = conteudo.indexOf(QLatin1String("Id=\"ID"));
        // The id names the file; it comes from the answer, so only its digits are
        // used.
        const QString idEvento =
            id >= 0 ? ChaveLimpa(conteudo.mid(id + 6, 52))
                    : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        bool ok = false;
        // The first tpEvento and the first CNPJ in the record choose the event folder.
        const TdfTpEvento tipo =
            StrToTpEventoNFe(ok, TrechoXml::Conteudo(registro, QStringLiteral("tpEvento")).trimmed());
        const QString autor = TrechoXml::Conteudo(registro, QStringLiteral("CNPJ"));
        const QString pasta =
            TrechoXml::ComBarra(FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, autor, {}, {}));
        FPOwner.Gravar(idEvento + QStringLiteral("-procEventoNFe.xml"), arquivo, pasta);
    }
}

QString TNFeConsulta::GerarMsgLog() const {
    // The key fills both the Identificador line and the Chave Acesso line. The protocol and the
    // digest are appended by a second format call.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: "
                          "%3 \r\nVersão Aplicativo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 "
                          "\r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\n")
               .arg(Fversao, FNFeChave, TipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat),
                    FXMotivo, CodigoParaUF(FcUF), FNFeChave, DataHoraLog(FDhRecbto)) +
           QStringLiteral("Protocolo: %1 \r\nDigest Value: %2 \r\n").arg(FProtocolo, FprotNFe->digVal);
}
