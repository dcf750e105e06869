// The engine's operations on issued invoices: situation query, events and number voiding.

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzDFeDANFeReport.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "platform/core/Texto.h"

#include <QBuffer>
#include <QFileDevice>

// The owned event batch is created here, so CCe() can dereference FCCe without a check.
TCartaCorrecao::TCartaCorrecao() : FCCe(std::make_unique<TEventoNFe>()) {}

TCartaCorrecao::~TCartaCorrecao() = default;

// With a key, the loaded invoices are dropped and only that key is queried; without one, each
// loaded invoice is queried in turn through the one shared query object, which afterwards holds
// only the last invoice's answer.
bool TVzNFe::Consultar(const QString& aChave, bool aExtrairEventos) {
    TNFeConsulta& consulta = WebServices().Consulta();
    if (NotasFiscais().Count() == 0 && aChave.isEmpty())
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    if (!aChave.isEmpty()) {
        // Clearing here means a later call without a key finds no invoices and raises at the check
        // above.
        NotasFiscais().Clear();
        consulta.SetNFeChave(aChave);
        consulta.ExtrairEventos = aExtrairEventos;
        consulta.Executar();
        return true;
    }
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        consulta.SetNFeChave(NotasFiscais().Items(i).NumID());
        consulta.ExtrairEventos = aExtrairEventos;
        consulta.Executar();
    }
    return true;
}

bool TVzNFe::Inutilizar(const QString& aCNPJ, const QString& aJustificativa, int aAno, int aSerie,
                        int aNumInicial, int aNumFinal) {
    WebServices().Inutiliza(aCNPJ, aJustificativa, aAno, Configuracoes().Geral().ModeloDFCodigo(), aSerie,
                            aNumInicial, aNumFinal);
    return true;
}

// Checks that the batch holds 1 to 20 events, fills each event's gaps from the loaded invoices,
// then sends all of them in one request.
bool TVzNFe::EnviarEvento(int idLote) {
    TInfEventoCollection& eventos = EventoNFe().Evento;
    if (eventos.Count() == 0) GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (eventos.Count() > 20)
        GerarException(
            QStringLiteral(
                "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
            QString::number(eventos.Count()));
    WebServices().EnvEvento().idLote = idLote;
    TNotasFiscais& notas = NotasFiscais();
    for (int i = 0; i < eventos.Count(); ++i) {
        TInfEvento& e = eventos.Items(i).InfEvento;
        // A sequence of 0 counts as unset, so such an event goes out as the first of its type; the
        // environment is always the configured one, whatever the caller set.
        if (e.nSeqEvento == 0) e.nSeqEvento = 1;
        e.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no invoices loaded, the events go out as the caller filled them: no key match, CNPJ
        // or protocol lookup takes place.
        if (notas.Count() == 0) continue;
        const QString chave = ChaveLimpa(e.chNFe);
        // An event without a key takes the first loaded invoice; otherwise its cleaned key must
        // equal a loaded invoice's NumID. With two invoices loaded and an empty chNFe, the event
        // gets invoice 0's key, and its issuer CNPJ if the event's own CNPJ is blank.
        NotaFiscal* nota = chave.isEmpty() ? &notas.Items(0) : nullptr;
        for (int n = 0; !nota && n < notas.Count(); ++n)
            if (notas.Items(n).NumID() == chave) nota = &notas.Items(n);
        if (!nota) {
            GerarException(QStringLiteral("Não existe NFe com a chave [") + chave +
                           QStringLiteral("] carregada"));
            continue;
        }
        if (e.CNPJ.trimmed().isEmpty()) e.CNPJ = nota->NFe().Emit.CNPJCPF;
        if (chave.isEmpty()) e.chNFe = nota->NumID();
        // Only a cancellation still lacking a protocol goes on: first the invoice's stored
        // authorisation protocol is tried, then, if that is blank too, a situation query whose
        // failure raises its message.
        if (e.tpEvento != teCancelamento || !e.detEvento.nProt.trimmed().isEmpty()) continue;
        e.detEvento.nProt = nota->NFe().procNFe.nProt;
        if (!e.detEvento.nProt.trimmed().isEmpty()) continue;
        // The shared query object is reused, so whatever answer it held from an earlier call is
        // replaced.
        TNFeConsulta& consulta = WebServices().Consulta();
        consulta.SetNFeChave(e.chNFe);
        if (!consulta.Executar()) GerarException(consulta.Msg);
        e.detEvento.nProt = consulta.Protocolo();
    }
    // A refused batch raises the service's message; true means the request was executed.
    TNFeEnvEvento& envio = WebServices().EnvEvento();
    const bool resultado = envio.Executar();
    if (!resultado) GerarException(envio.Msg);
    return resultado;
}

bool TVzNFe::EnviarCartaCorrecao(int idLote) {
    TInfEventoCollection& eventos = EventoNFe().Evento;
    // The event batch is rebuilt from the staged letters only, so events added to it directly
    // before this call are discarded.
    eventos.Clear();
    const TInfEventoCollection& cartas = CartaCorrecao().CCe().Evento;
    for (int i = 0; i < cartas.Count(); ++i) {
        const TInfEvento& o = cartas.Items(i).InfEvento;
        TInfEvento& e = eventos.New().InfEvento;
        e = o;
        e.SetcOrgao(o.cOrgao());
        e.detEvento.SetxCondUso(o.detEvento.xCondUso());
        // Each copy is forced to the correction-letter type, whatever type the staged event had.
        e.tpEvento = teCCe;
    }
    return EnviarEvento(idLote);
}

// Each loaded invoice gets its own batch of one cancellation event under the same lot number. Its
// key and protocol come from a fresh situation query, so EnviarEvento finds the protocol already
// set unless the authority returned none.
bool TVzNFe::Cancelamento(const QString& aJustificativa, int aLote) {
    TNotasFiscais& notas = NotasFiscais();
    if (notas.Count() == 0) GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
    for (int i = 0; i < notas.Count(); ++i) {
        TNFeConsulta& consulta = WebServices().Consulta();
        consulta.SetNFeChave(notas.Items(i).NumID());
        if (!consulta.Executar()) GerarException(consulta.Msg);
        TInfEventoCollection& eventos = EventoNFe().Evento;
        eventos.Clear();
        TInfEvento& e = eventos.New().InfEvento;
        e.CNPJ = notas.Items(i).NFe().Emit.CNPJCPF;
        bool ok = false;
        // The issuing state is the key's first two digits: a key beginning with 35 gives cOrgao
        // 35, and a non-numeric start gives 0.
        const int uf = consulta.NFeChave().left(2).toInt(&ok);
        e.SetcOrgao(ok ? uf : 0);
        e.dhEvento = QDateTime::currentDateTime();
        e.tpEvento = teCancelamento;
        e.chNFe = consulta.NFeChave();
        e.detEvento.nProt = consulta.Protocolo();
        e.detEvento.xJust = aJustificativa;
        // A failed event is raised again with the authority's stated reason when the send's answer
        // carries one.
        try {
            EnviarEvento(aLote);
        } catch (const EVeloraErro& erro) {
            // A failure before the authority answered has no reason of its own: its message stays.
            const QString motivo = WebServices().EnvEvento().EventoRetorno().xMotivo;
            GerarException(motivo.isEmpty() ? erro.Mensagem() : motivo);
        }
    }
    return true;
}

void TVzNFe::EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                               const QStringList* sCC, const QStringList* anexos,
                               const QStringList* sReplyTo) {
    QStringList lista;
    if (anexos) lista = *anexos;
    // The XML is written into a memory buffer and rewound, so the mail path reads it from its
    // first byte.
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    GravarStream(xml);
    xml.seek(0);
    // The event printout is produced before its PDF path is read; when RelatorioDANFE gives null,
    // only the XML and the caller's attachments go out.
    ImprimirEventoPDF();
    if (TVzDFeDANFeReport* relatorio = RelatorioDANFE()) lista << relatorio->ArquivoPDF();
    // With an empty batch the id is empty, and the file is named by the suffix alone.
    const QString id = EventoNFe().Evento.Count() > 0 ? EventoNFe().Evento[0].InfEvento.id : QString();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &lista, &xml,
                ChaveLimpa(id) + QStringLiteral("-procEventoNFe.xml"), sReplyTo);
}

bool TVzNFe::GravarStream(QIODevice& aStream) {
    // XML is generated only when none exists yet, so a batch generated earlier is written as it
    // stood then, even if its events have changed since.
    if (EventoNFe().Gerador.ArquivoFormatoXML().isEmpty()) EventoNFe().GerarXML();
    // A buffer or file is emptied and rewound first, so the stream ends up holding this XML alone;
    // any other device is written at its current position.
    if (auto* buffer = qobject_cast<QBuffer*>(&aStream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* arquivo = qobject_cast<QFileDevice*>(&aStream)) {
        arquivo->resize(0);
        arquivo->seek(0);
    }
    aStream.write(EventoNFe().Gerador.ArquivoFormatoXML().toUtf8());
    return true;
}
