/*
 * Sends the engine's event batch (Lote) to the event reception service. DefinirURL chooses the
 * layout, the target (state, SVC contingency or the national environment AN) and the environment
 * from the first event. DefinirDadosMsg copies the events into a fresh TEventoNFe, writes them and
 * signs each event on its own, then wraps them in the batch frame. It validates the whole message
 * and each detEvento, and copies the generated ids back to the engine's events. TratarResposta
 * reads the answer and, when the batch status is 128, matches each event to its answer by access
 * key; MontarProcEvento then builds and optionally saves procEventoNFe for events with an accepted
 * status.
 */
#include "nfe/transmission/webservices/NFeEnvEvento.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "nfe/transmission/webservices/TrechoXml.h"
#include "platform/core/Texto.h"

namespace {

// Event types the state's own service receives; the others go to the national environment.
bool VaiParaOEstado(TdfTpEvento tipo) {
    // Only these seven types return true; every other type, the recipient manifestations and EPEC
    // among them, returns false.
    switch (tipo) {
    case teCCe:
    case teCancelamento:
    case tePedProrrog1:
    case tePedProrrog2:
    case teCanPedProrrog1:
    case teCanPedProrrog2:
    case teCancSubst:
        return true;
    default:
        return false;
    }
}

// The schema of each event type's detail; a batch is checked against that of its last typed event.
struct TSchemaDetalhe {
    TdfTpEvento Tipo;
    TSchemaNFe Schema;
};

// If no event in a batch has a type listed here, the schema stays at schErro, and DefinirDadosMsg
// then refuses the batch.
const TSchemaDetalhe GSchemasDetalhe[] = {{teCCe, schEnvCCe},
                                          {teCancelamento, schcancNFe},
                                          {teManifDestConfirmacao, schManifDestConfirmacao},
                                          {teManifDestCiencia, schManifDestCiencia},
                                          {teManifDestDesconhecimento, schManifDestDesconhecimento},
                                          {teManifDestOperNaoRealizada, schManifDestOperNaoRealizada},
                                          {teEPECNFe, schEnvEPEC},
                                          {tePedProrrog1, schPedProrrog1},
                                          {tePedProrrog2, schPedProrrog2},
                                          {teCanPedProrrog1, schCanPedProrrog1},
                                          {teCanPedProrrog2, schCanPedProrrog2},
                                          {teCancSubst, schCancSubst}};

// The events of a written batch, each from "<evento " to its "</evento>".
QStringList EventosDoLote(const QString& lote) {
    // The trailing space in "<evento " keeps the search off other tags whose names merely start
    // with "evento".
    const qsizetype ini = lote.indexOf(QLatin1String("<evento "));
    const qsizetype fim = lote.lastIndexOf(QLatin1String("</envEvento>"));
    // Keeps the text from the first event up to the last closing envEvento, or to the end when
    // that tag is absent. With no event, the list is empty.
    QString resto = ini < 0 ? QString() : lote.mid(ini, (fim < 0 ? lote.size() : fim) - ini);
    QStringList eventos;
    while (!resto.isEmpty()) {
        const qsizetype f = resto.indexOf(QLatin1String("</evento>"));
        if (f < 0) break;
        // 9 is the length of "</evento>", so each piece ends with its own closing tag: "<evento
        // a>x</evento><evento b>y</evento>" gives two pieces. Anything after the last closing tag
        // is dropped.
        eventos.append(resto.left(f + 9));
        resto = resto.mid(f + 9);
    }
    return eventos;
}

} // namespace

TNFeEnvEvento::TNFeEnvEvento(TVzNFe& owner) : TNFeWebService(owner) {
    TNFeEnvEvento::Clear();
}

// Returns the engine's batch itself, so changes made here are seen by the caller.
TEventoNFe& TNFeEnvEvento::Lote() const {
    return FPVzNFe.EventoNFe();
}

void TNFeEnvEvento::Clear() {
    TNFeWebService::Clear();
    Status = stNFeEvento;
    Layout = LayNFeEvento;
    ArqEnv = QStringLiteral("ped-eve");
    ArqResp = QStringLiteral("eve");
    FcStat = 0;
    FxMotivo.clear();
    // Starts from the configured environment; DefinirURL replaces it with the first event's tpAmb.
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    // A fresh answer object, so no earlier answer's events remain.
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

QString TNFeEnvEvento::GerarPrefixoArquivo() const {
    // Files of this service are named after the batch number, e.g. idLote 12 gives "12".
    return QString::number(idLote);
}

void TNFeEnvEvento::DefinirURL() {
    const TEventoNFe& lote = Lote();
    // An empty batch is refused before any address is looked up.
    if (lote.Evento.Count() == 0) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return;
    }
    const TInfEvento& e0 = lote.Evento.Items(0).InfEvento;
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    Layout = LayNFeEvento;
    double versao = VersaoDFToDbl(geral.VersaoDF);
    // Environment, model and state all come from the first event; later events are not consulted.
    FTpAmb = e0.tpAmb;
    const QString modelo = ModeloDFToPrefixo(ModeloDaChave(e0.chNFe));
    // Under SVC-AN or SVC-RS contingency, the target is the contingency service; otherwise it is
    // the state coded in the first event's access key.
    QString uf = geral.FormaEmissao == teSVCAN   ? QStringLiteral("SVC-AN")
                 : geral.FormaEmissao == teSVCRS ? QStringLiteral("SVC-RS")
                                                 : CodigoUFToUF(ExtrairCodigoUFChave(e0.chNFe));
    // EPEC for NFC-e with configured state code 35 uses its own layout and keeps the target chosen
    // above. Other types outside VaiParaOEstado go to AN, overriding any contingency target.
    if (e0.tpEvento == teEPECNFe && FPConfiguracoesNFe.WebServices().UFCodigo() == 35 &&
        geral.ModeloDF() == moNFCe) {
        Layout = LayNFCeEPEC;
    } else if (!VaiParaOEstado(e0.tpEvento)) {
        Layout = LayNFeEventoAN;
        uf = QStringLiteral("AN");
    }
    URL.clear();
    // The parameters fill URL, Servico and SoapAction and may adjust versao, whose two-decimal
    // form becomes VersaoServico.
    FPOwner.LerServicoDeParams(modelo, uf, FTpAmb, LayOutToServico(Layout), versao, URL, Servico, SoapAction);
    VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeEnvEvento::DefinirServicoEAction() {
    // Below 4.00, both values are always built. From 4.00 on, values from the parameters are kept
    // and only blanks are built, e.g. prefix + "NFeRecepcaoEvento4/nfeRecepcaoEvento".
    if (FPConfiguracoesNFe.Geral().VersaoDF < ve400) {
        Servico = GerarPrefixoWsdl() + QStringLiteral("RecepcaoEvento");
        SoapAction = Servico;
        return;
    }
    if (Servico.isEmpty()) Servico = GerarPrefixoWsdl() + QStringLiteral("NFeRecepcaoEvento4");
    if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeRecepcaoEvento");
}

void TNFeEnvEvento::DefinirDadosMsg() {
    TEventoNFe& origem = Lote();
    // Writing happens on a copy, so the engine's batch only gains the generated ids at the end.
    TEventoNFe lote;
    lote.idLote = idLote;
    TSchemaNFe esquema = schErro;
    for (int i = 0; i < origem.Evento.Count(); ++i) {
        const TInfEvento& o = origem.Evento.Items(i).InfEvento;
        // The writer takes only the detail fields of the event's own type.
        TInfEvento& e = lote.Evento.New().InfEvento;
        e = o;
        // Cleared so that the writer produces the id; after writing, those ids are copied back to
        // the engine's events.
        e.id.clear();
        // Every event is sent in the environment DefinirURL chose, whatever its own tpAmb.
        e.tpAmb = FTpAmb;
        e.SetcOrgao(o.cOrgao());
        e.detEvento.SetxCondUso(o.detEvento.xCondUso());
        // Each event whose type is in the table overwrites the schema, so the last such event
        // decides it for the whole batch.
        for (const TSchemaDetalhe& s : GSchemasDetalhe)
            if (s.Tipo == o.tpEvento) esquema = s.Schema;
    }
    // The batch version is the service version found by DefinirURL.
    lote.Versao = VersaoServico;
    ConfigurarOpcoesGerador(lote.Gerador);
    lote.GerarXML();
    const QString xml = lote.Gerador.ArquivoFormatoXML();

    // Each event is signed on its own; the batch frame goes around the signed events.
    const QString abertura = xml.left(std::max<qsizetype>(0, xml.indexOf(QLatin1String("<evento "))));
    const QStringList eventos = EventosDoLote(QString::fromUtf8(xml.toUtf8()));
    QString assinados;
    for (const QString& evento : eventos) {
        // AssinarXML leaves each signed event in DadosMsg, so it is collected here before the next
        // event overwrites it.
        AssinarXML(evento, QStringLiteral("evento"), QStringLiteral("infEvento"),
                   QStringLiteral("Falha ao assinar o Envio de Evento "));
        assinados += DadosMsg;
    }
    // When the signed text holds an XML declaration, the frame goes right after its first "?>",
    // giving "<?xml …?>" + frame + events + "</envEvento>". Without one, the frame simply comes
    // first.
    const qsizetype declaracao = assinados.indexOf(QLatin1String("?>"));
    DadosMsg = declaracao >= 0 ? assinados.left(declaracao + 2) + abertura + assinados.mid(declaracao + 2) +
                                     QStringLiteral("</envEvento>")
                               : abertura + assinados + QStringLiteral("</envEvento>");

    Msg.clear();
    const double versao = VersaoServico.toDouble();
    QString erro;
    // The whole message is checked against the layout's schema, and Msg receives the error text,
    // which is empty when there is none.
    const bool valido = FPOwner.SSL().Validar(DadosMsg, FPVzNFe.GerarNomeArqSchema(Layout, versao), erro);
    Msg = erro;
    // A batch with no known detail schema is refused even when the message itself validates.
    if (!valido || esquema == schErro) {
        if (esquema == schErro && Msg.isEmpty()) Msg = QStringLiteral("Schema do Evento não foi definido");
        throw EVzNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + Msg);
    }
    const QString arquivoDetalhe = FPVzNFe.GerarNomeArqSchemaEvento(esquema, versao);
    for (const QString& evento : eventos) {
        // Each event's detEvento content is rebuilt as a root element with versao and namespace so
        // it can be validated alone against the detail schema.
        const QString detalhe =
            QStringLiteral("<detEvento versao=\"") + VersaoServico + QStringLiteral("\" xmlns=\"") +
            FPOwner.GetNameSpaceURI() + QStringLiteral("\">") +
            TrechoXml::Conteudo(evento, QStringLiteral("detEvento")) + QStringLiteral("</detEvento>");
        if (!FPOwner.SSL().Validar(detalhe, arquivoDetalhe, erro)) {
            Msg = erro;
            throw EVzNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + Msg);
        }
    }
    // Both counts bound the loop; ids are copied by position, event i of the copy to event i of
    // the engine's batch.
    for (int i = 0; i < origem.Evento.Count() && i < lote.Evento.Count(); ++i)
        origem.Evento.Items(i).InfEvento.id = lote.Evento.Items(i).InfEvento.id;
}

bool TNFeEnvEvento::TratarResposta() {
    TEventoNFe& lote = Lote();
    // The engine's batch takes the number of this sending.
    lote.idLote = idLote;
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeRecepcaoEventoResult"),
                        QStringLiteral("nfeRecepcaoEventoNFResult"), QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    FEventoRetorno->Leitor.SetArquivo(texto);
    FEventoRetorno->LerXml();
    FcStat = FEventoRetorno->cStat;
    FxMotivo = FEventoRetorno->xMotivo;
    FTpAmb = FEventoRetorno->tpAmb;
    Msg = FxMotivo;
    // Only batch status 128 has per-event answers to process; any other status returns false with
    // Msg set to xMotivo.
    if (FcStat != 128) return false;
    // Each event takes the first answer carrying its access key; an event with no matching answer
    // is left untouched.
    for (int i = 0; i < lote.Evento.Count(); ++i) {
        const QString& chave = lote.Evento.Items(i).InfEvento.chNFe;
        for (int j = 0; j < FEventoRetorno->retEvento.Count(); ++j)
            if (FEventoRetorno->retEvento.Items(j).RetInfEvento.chNFe == chave) {
                MontarProcEvento(i, j);
                break;
            }
    }
    return true;
}

// The processed event: the event as signed and sent followed by its answer, as the authority keeps it.
void TNFeEnvEvento::MontarProcEvento(int i, int j) {
    TInfEventoCollectionItem& evento = Lote().Evento.Items(i);
    TRetInfEvento& resposta = FEventoRetorno->retEvento.Items(j).RetInfEvento;
    TRetInfEvento& ret = evento.RetInfEvento;
    // The answer fields are copied to the event whatever its status.
    ret.tpAmb = resposta.tpAmb;
    ret.nProt = resposta.nProt;
    ret.dhRegEvento = resposta.dhRegEvento;
    ret.cStat = resposta.cStat;
    ret.xMotivo = resposta.xMotivo;
    // Only statuses 135, 136 and 155 yield a procEventoNFe. For any other status, the XML and file
    // name of both the event and the answer are emptied.
    if (resposta.cStat != 135 && resposta.cStat != 136 && resposta.cStat != 155) {
        resposta.XML.clear();
        ret.XML.clear();
        ret.NomeArquivo.clear();
        return;
    }
    // The procEventoNFe version comes from the parameters for LayNFeEvento, not from
    // VersaoServico.
    const QString v = FPVzNFe.LerVersaoDeParams(LayNFeEvento);
    const QString ns = FPOwner.GetNameSpaceURI();
    // TrechoXml::Elemento takes a 1-based occurrence. Event i (e.g. i = 0, the first) maps to the
    // (i+1)-th infEvento and signature parts of the sent DadosMsg, and answer j to the (j+1)-th
    // infEvento of RetWS. This pairing holds only while DadosMsg keeps the events in batch order.
    const int n = i + 1;
    const QString proc =
        QStringLiteral("<procEventoNFe versao=\"") + v + QStringLiteral("\" xmlns=\"") + ns +
        QStringLiteral("\"><evento versao=\"") + v + QStringLiteral("\">") +
        TrechoXml::Elemento(DadosMsg, QStringLiteral("infEvento"), n) +
        QStringLiteral("<Signature xmlns=\"") + QLatin1String(NamespaceAssinatura) + QStringLiteral("\">") +
        TrechoXml::Elemento(DadosMsg, QStringLiteral("SignedInfo"), n) +
        TrechoXml::Elemento(DadosMsg, QStringLiteral("SignatureValue"), n) +
        TrechoXml::Elemento(DadosMsg, QStringLiteral("KeyInfo"), n) +
        QStringLiteral("</Signature></evento><retEvento versao=\"") + v + QStringLiteral("\">") +
        TrechoXml::Elemento(RetWS, QStringLiteral("infEvento"), j + 1) +
        QStringLiteral("</retEvento></procEventoNFe>");
    ret.NomeArquivo.clear();
    resposta.NomeArquivo.clear();
    // The file is written only when saving is on. The folder uses the first event's type with this
    // event's CNPJ and IE and the current time.
    if (FPConfiguracoesNFe.Arquivos().Salvar) {
        const TInfEvento& e = evento.InfEvento;
        const QString pasta = TrechoXml::ComBarra(FPConfiguracoesNFe.Arquivos().GetPathEvento(
            Lote().Evento.Items(0).InfEvento.tpEvento, e.CNPJ, e.detEvento.IE, QDateTime::currentDateTime()));
        // Named after the event id as ChaveLimpa returns it, followed by "-procEventoNFe.xml".
        const QString nome = ChaveLimpa(e.id) + QStringLiteral("-procEventoNFe.xml");
        FPOwner.Gravar(nome, proc, pasta);
        resposta.NomeArquivo = pasta + nome;
        ret.NomeArquivo = pasta + nome;
    }
    // The built XML is kept on both the event and the answer even when nothing is saved.
    resposta.XML = proc;
    ret.XML = proc;
}

QString TNFeEnvEvento::GerarMsgLog() const {
    const TRetEventoNFe& r = *FEventoRetorno;
    QString log =
        QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                       "Status Código: %4 \r\nStatus Descrição: %5 \r\n")
            .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo);
    // The reception time is logged only when the answer has at least one event, and it is taken
    // from the first one.
    if (r.retEvento.Count() > 0)
        log += QStringLiteral("Recebimento: %1 \r\n")
                   .arg(DataHoraLog(r.retEvento.Items(0).RetInfEvento.dhRegEvento));
    return log;
}
