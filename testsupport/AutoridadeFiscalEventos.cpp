// The authority's situation query, event reception and number voiding, and what it keeps of them.

#include "testsupport/AssinaturaXmlTeste.h"
#include "testsupport/AutoridadeFiscalTeste.h"

#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"

#include <QDateTime>

namespace {

// The namespace goes on each answer's root and on each stored procEventoNFe, so an envelope
// replayed by SituacaoNFe carries it too.
const QString GNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString GVerAplic = QStringLiteral("AUTORIDADE-TESTE");

// Builds <nome>valor</nome> with no escaping, so callers pass free text such as xMotivo or
// descEvento through Escapar first.
QString Elem(const QString& nome, const QString& valor) {
    return QLatin1Char('<') + nome + QLatin1Char('>') + valor + QStringLiteral("</") + nome +
           QLatin1Char('>');
}

// The text of the first element of that name below the node (or in the document).
QString Valor(const TDocumentoXml& doc, const QString& nome, _xmlNode* dentroDe = nullptr) {
    // The result is trimmed, so whitespace around the text in the request never reaches the answer
    // or a comparison such as the nProt check.
    return TDocumentoXml::Texto(doc.Elemento(nome, {}, dentroDe)).trimmed();
}

// The text of the first element of that name in a fragment.
QString TrechoDe(const QString& texto, const QString& nome) {
    // Only an opening tag without attributes matches, and the text ends at the next '<'. For
    // "<xMotivo>Autorizado</xMotivo>" it yields "Autorizado"; an absent element yields an empty
    // string.
    const QString abre = QLatin1Char('<') + nome + QLatin1Char('>');
    const qsizetype i = texto.indexOf(abre);
    return i < 0 ? QString()
                 : texto.mid(i + abre.size(), texto.indexOf(QLatin1Char('<'), i + 1) - i - abre.size());
}

// The n-th element of that name as it stands in the text (1 for the first).
QString Trecho(const QString& texto, const QString& nome, int n) {
    // Each round searches past the previous start, so n=2 skips the first match. The pattern needs
    // a space after the name, so it finds only opening tags that carry attributes, such as <evento
    // versao=...>.
    qsizetype ini = -1;
    for (int i = 0; i < n; ++i) {
        ini = texto.indexOf(QLatin1Char('<') + nome + QLatin1Char(' '), ini + 1);
        if (ini < 0) return {};
    }
    const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
    // The slice runs from the opening tag through the first closing tag of that name after it,
    // both included, which keeps an enveloped Signature inside for xmlsec1.
    const qsizetype fim = texto.indexOf(fecha, ini);
    return fim < 0 ? QString() : texto.mid(ini, fim + fecha.size() - ini);
}

// The schema each event type is checked against, beyond the general one of the batch.
QString SchemaDoEvento(const QString& tipo) {
    // Only these types get a second, specific schema; any other returns empty, and RecepcaoEvento
    // then relies on the batch-level validation alone.
    if (tipo == QLatin1String("110110")) return QStringLiteral("envCCe_v1.00.xsd");
    if (tipo == QLatin1String("110111")) return QStringLiteral("envEventoCancNFe_v1.00.xsd");
    // Every type starting with 2102 shares one schema.
    if (tipo.startsWith(QLatin1String("2102"))) return QStringLiteral("envConfRecebto_v1.00.xsd");
    return {};
}

// A status code with its reason text, as placed in cStat and xMotivo; the text is UTF-8 and is
// converted with fromUtf8 where used.
struct TResultado {
    int cStat;
    const char* xMotivo;
};

const TResultado GSchema{215, "Rejeição: Falha no schema XML"};
const TResultado GAssinatura{297, "Rejeição: Assinatura difere do calculado"};
const TResultado GInexistente{217, "Rejeição: NF-e não consta na base de dados da SEFAZ"};
const TResultado GJaCancelada{218, "Rejeição: NF-e já está cancelada na base de dados da SEFAZ"};
const TResultado GDenegada{205, "Rejeição: NF-e está denegada na base de dados da SEFAZ"};

} // namespace

// Binds each request root element to a service path; the paths match those LinhasDeEventos
// publishes, so a configured client reaches these handlers.
void TAutoridadeFiscalTeste::RegistrarServicosDeEventos() {
    RegistrarServico(QStringLiteral("consSitNFe"), QStringLiteral("NFeConsultaProtocolo4"),
                     [this](const TMensagem& msg) { return SituacaoNFe(msg); });
    RegistrarServico(QStringLiteral("envEvento"), QStringLiteral("NFeRecepcaoEvento4"),
                     [this](const TMensagem& msg) { return RecepcaoEvento(msg); });
    RegistrarServico(QStringLiteral("inutNFe"), QStringLiteral("NFeInutilizacao4"),
                     [this](const TMensagem& msg) { return Inutilizacao(msg); });
}

QStringList TAutoridadeFiscalTeste::LinhasDeEventos(const QString& prefixo) const {
    // Three config lines for the given prefix, each key followed by Url of the prefixed service
    // path; an empty prefix gives the plain paths, "SVC-AN/" the contingency ones.
    return {QStringLiteral("NfeConsultaProtocolo_4.00=") +
                Url(prefixo + QStringLiteral("NFeConsultaProtocolo4")),
            QStringLiteral("NfeInutilizacao_4.00=") + Url(prefixo + QStringLiteral("NFeInutilizacao4")),
            QStringLiteral("RecepcaoEvento_1.00=") + Url(prefixo + QStringLiteral("NFeRecepcaoEvento4"))};
}

void TAutoridadeFiscalTeste::SecoesDeEventos(QStringList& linhas) const {
    // The contingency services answer under paths of their own, so that a test sees where a message
    // went; the states (RS aside, which tests point themselves) use the SVRS.
    for (const char* letra : {"P", "H"}) {
        // For each letter, SVC-AN and SVC-RS get full sections, and each listed state gets an NFe
        // and an NFCe section that only redirects to the SVRS section of that letter. An empty
        // string ends each section, which yields 4 full sections and 104 redirects.
        const QString l = QLatin1String(letra);
        for (const char* secao : {"SVC-AN", "SVC-RS"})
            linhas << QStringLiteral("[NFe_%1_%2]").arg(QLatin1String(secao), l)
                   << LinhasDeEventos(QLatin1String(secao) + QLatin1Char('/')) << QString();
        for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG",
                               "PA", "PB", "PR", "PE", "PI", "RJ", "RN", "RO", "RR", "SC", "SP", "SE", "TO"})
            for (const char* modelo : {"NFe", "NFCe"})
                linhas << QStringLiteral("[%1_%2_%3]").arg(QLatin1String(modelo), QLatin1String(uf), l)
                       << QStringLiteral("Usar=%1_SVRS_%2").arg(QLatin1String(modelo), l) << QString();
    }
}

// Precondition: the caller holds FMutex, since the counter is shared by authorisations, events and
// voidings.
QString TAutoridadeFiscalTeste::ProximoProtocolo(const QString& cUF) {
    // Far from the authorisation's own numbers, so that no two protocols of one answer share an id.
    ++FUltimoProtocolo;
    // The protocol is '1', the first two characters of cUF padded to two digits, the two-digit
    // year, then 5000000000 plus the counter. With cUF "35..." and counter 1 that is 1, 35, the
    // year and 5000000001, 15 characters in all; a full key works as cUF because only its first
    // two characters are read.
    return QLatin1Char('1') + cUF.left(2).rightJustified(2, QLatin1Char('0')) +
           QDate::currentDate().toString(QStringLiteral("yy")) +
           QString::number(5000000000 + FUltimoProtocolo);
}

QString TAutoridadeFiscalTeste::RegistrarAutorizacao(const QString& chave, const QString& digVal, int cStat) {
    QString nProt;
    {
        // The lock covers only the numbering and is released before the five-argument overload,
        // which takes FMutex on its own.
        std::lock_guard trava(FMutex);
        nProt = ProximoProtocolo(chave);
    }
    // Use denied is answered with the protocol of its denial.
    const QString xMotivo = cStat == 100   ? QStringLiteral("Autorizado o uso da NF-e")
                            : cStat == 301 ? QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente")
                            : cStat == 302
                                ? QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatário")
                                : QStringLiteral("Uso Denegado");
    // The protocol's Id is "ID" plus nProt, and dhRecbto comes from Agora(); the overload below
    // reads dhRecbto back out of this text.
    const QString protNFe = QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID") + nProt +
                            QStringLiteral("\">") + Elem(QStringLiteral("tpAmb"), QStringLiteral("2")) +
                            Elem(QStringLiteral("verAplic"), GVerAplic) +
                            Elem(QStringLiteral("chNFe"), chave) + Elem(QStringLiteral("dhRecbto"), Agora()) +
                            Elem(QStringLiteral("nProt"), nProt) + Elem(QStringLiteral("digVal"), digVal) +
                            Elem(QStringLiteral("cStat"), QString::number(cStat)) +
                            Elem(QStringLiteral("xMotivo"), xMotivo) + QStringLiteral("</infProt></protNFe>");
    RegistrarAutorizacao(chave, digVal, nProt, protNFe, cStat);
    return protNFe;
}

void TAutoridadeFiscalTeste::RegistrarCancelamento(const QString& chave) {
    std::lock_guard trava(FMutex);
    // A key never authorised is ignored; for a known key only the flag changes, and its protocol
    // and events stay as they were.
    if (FAutorizadas.contains(chave)) FAutorizadas[chave].Cancelada = true;
}

void TAutoridadeFiscalTeste::RegistrarAutorizacao(const QString& chave, const QString& digVal,
                                                  const QString& nProt, const QString& protNFe, int cStat) {
    std::lock_guard trava(FMutex);
    TNotaAutorizada nota;
    nota.Chave = chave;
    nota.cStat = cStat;
    nota.nProt = nProt;
    nota.DigVal = digVal;
    // The stored time is copied out of the protocol text, so it matches the dhRecbto inside
    // ProtNFe exactly.
    nota.DhRecbto = TrechoDe(protNFe, QStringLiteral("dhRecbto"));
    nota.ProtNFe = protNFe;
    FAutorizadas.insert(chave, nota);
}

std::optional<TAutoridadeFiscalTeste::TNotaAutorizada>
TAutoridadeFiscalTeste::NotaAutorizada(const QString& chave) const {
    std::lock_guard trava(FMutex);
    // Returns a copy taken under the lock, so the caller can read it while other handlers keep
    // changing the entry.
    const auto it = FAutorizadas.constFind(chave);
    if (it == FAutorizadas.cend()) return std::nullopt;
    return *it;
}

// A key that differs from a stored one only outside the compared span still returns the stored
// key.
QString TAutoridadeFiscalTeste::ChaveAutorizadaDoNumero(const QString& chave) const {
    std::lock_guard trava(FMutex);
    // Issuer, model, series and number: the key's digits 7 to 34.
    for (auto it = FAutorizadas.cbegin(); it != FAutorizadas.cend(); ++it)
        if (it.key().mid(6, 28) == chave.mid(6, 28)) return it.key();
    // Empty when no authorised key shares that span; with several matches, the first in the
    // container's iteration order wins.
    return {};
}

QList<TAutoridadeFiscalTeste::TFaixaInutilizada> TAutoridadeFiscalTeste::Inutilizadas() const {
    std::lock_guard trava(FMutex);
    // Copied under the lock so the list can be read while Inutilizacao appends to it.
    return FInutilizadas;
}

QStringList TAutoridadeFiscalTeste::UltimosErrosAssinatura() const {
    std::lock_guard trava(FMutex);
    return FErrosAssinatura;
}

QStringList TAutoridadeFiscalTeste::VerificarAssinaturas(const QString& xml, const QString& documento,
                                                         const QString& assinado) {
    QStringList erros;
    // n counts occurrences of the element in the raw text, and each one is checked separately with
    // xmlsec1 against the signed child's Id. An occurrence without <Signature is reported without
    // running xmlsec1.
    for (int n = 1;; ++n) {
        const QString trecho = Trecho(xml, documento, n);
        if (trecho.isEmpty()) break;
        const QString erro = trecho.contains(QLatin1String("<Signature"))
                                 ? ErroAssinaturaXmlSec(trecho, assinado)
                                 : QStringLiteral("%1 sem assinatura").arg(documento);
        if (!erro.isEmpty()) erros << erro;
    }
    // When no occurrence was found at all, the loop ends with no errors, so this reports the
    // element as missing, using the same "<" name and space test as Trecho.
    if (erros.isEmpty() && !xml.contains(QLatin1Char('<') + documento + QLatin1Char(' ')))
        erros << QStringLiteral("%1 ausente").arg(documento);
    // xmlsec1 runs outside the lock; only storing the result for UltimosErrosAssinatura is
    // guarded, and each call replaces the previous list.
    std::lock_guard trava(FMutex);
    FErrosAssinatura = erros;
    return erros;
}

void TAutoridadeFiscalTeste::ProgramarCancelamentoForaDoPrazo(bool sim) {
    std::lock_guard trava(FMutex);
    // Read by RecepcaoEvento when a cancellation would otherwise be accepted, turning it into 155
    // and marking the note as cancelled out of time.
    FCancelamentoForaDoPrazo = sim;
}

void TAutoridadeFiscalTeste::ProgramarSituacao(int cStat, const QString& xMotivo) {
    std::lock_guard trava(FMutex);
    // A non-zero cStat overrides every later situation query until it is set back to 0. It also
    // skips the note lookup, so the answer carries no protocol or events.
    FSituacaoCStat = cStat;
    FSituacaoMotivo = xMotivo;
}

QString TAutoridadeFiscalTeste::SituacaoNFe(const TMensagem& msg) {
    // Defaults survive a parse failure: the key stays empty, tpAmb stays 2, and the lookup below
    // runs with an empty key.
    QString chave, tpAmb = QStringLiteral("2");
    try {
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        chave = Valor(doc, QStringLiteral("chNFe"));
        tpAmb = Valor(doc, QStringLiteral("tpAmb"));
    } catch (const EVeloraErro&) {
    }
    int programado = 0;
    QString motivoProgramado;
    {
        std::lock_guard trava(FMutex);
        programado = FSituacaoCStat;
        motivoProgramado = FSituacaoMotivo;
    }
    std::optional<TNotaAutorizada> nota;
    // No lookup happens with schema errors or a programmed answer, which keeps the stored protocol
    // out of those replies.
    if (msg.ErrosSchema.isEmpty() && programado == 0) nota = NotaAutorizada(chave);
    const bool foraDoPrazo = nota && nota->CanceladaForaDoPrazo;
    // A note authorised with 100 and later cancelled in time answers 101, and cancelled out of
    // time 151. Not cancelled, it answers its own stored cStat, such as 301 for a denial; an
    // unknown key answers 217.
    int cStat = nota ? (nota->Cancelada ? (foraDoPrazo ? 151 : 101) : nota->cStat) : GInexistente.cStat;
    // A denied note's reason is read back from its stored protocol; the fixed authorisation text
    // is the fallback when none can be read.
    const QString motivoDoProtocolo = nota ? TrechoDe(nota->ProtNFe, QStringLiteral("xMotivo")) : QString();
    QString xMotivo = !nota ? QString::fromUtf8(GInexistente.xMotivo)
                      : nota->Cancelada
                          ? (foraDoPrazo ? QStringLiteral("Cancelamento de NF-e homologado fora de prazo")
                                         : QStringLiteral("Cancelamento de NF-e homologado"))
                      : motivoDoProtocolo.isEmpty() ? QStringLiteral("Autorizado o uso da NF-e")
                                                    : motivoDoProtocolo;
    // Schema errors win over a programmed answer, and both win over whatever the note says.
    if (!msg.ErrosSchema.isEmpty()) {
        cStat = GSchema.cStat;
        xMotivo = QString::fromUtf8(GSchema.xMotivo);
    } else if (programado != 0) {
        cStat = programado;
        xMotivo = motivoProgramado;
    }
    // cUF is the key's first two characters, and tpAmb is cut to one character whatever the
    // request held.
    QString ret = QStringLiteral("<retConsSitNFe xmlns=\"") + GNs + QStringLiteral("\" versao=\"4.00\">") +
                  Elem(QStringLiteral("tpAmb"), tpAmb.left(1)) + Elem(QStringLiteral("verAplic"), GVerAplic) +
                  Elem(QStringLiteral("cStat"), QString::number(cStat)) +
                  Elem(QStringLiteral("xMotivo"), Escapar(xMotivo)) +
                  Elem(QStringLiteral("cUF"), chave.left(2)) + Elem(QStringLiteral("dhRecbto"), Agora()) +
                  Elem(QStringLiteral("chNFe"), Escapar(chave));
    // The stored protocol and every accepted event envelope follow chNFe, in the order the events
    // were accepted.
    if (nota) ret += nota->ProtNFe + nota->Eventos.join(QString());
    return ret + QStringLiteral("</retConsSitNFe>");
}

QString TAutoridadeFiscalTeste::RecepcaoEvento(const TMensagem& msg) {
    QStringList errosSchema = msg.ErrosSchema;
    // Defaults used when parsing fails: idLote 0, tpAmb 2, cOrgao 91.
    QString idLote = QStringLiteral("0"), tpAmb = QStringLiteral("2"), cOrgaoLote = QStringLiteral("91");
    struct TEvento {
        QString Texto, Tipo, Chave, nSeq, nProt, cOrgao, CNPJ, Desc;
    };
    QList<TEvento> eventos;
    try {
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        idLote = Valor(doc, QStringLiteral("idLote"));
        int n = 0;
        // Values are read inside each evento node, while the raw text comes from the n-th "<evento
        // " in the message. DOM order and text order must agree for Texto to belong to the same
        // event.
        for (_xmlNode* evento : doc.Elementos(QStringLiteral("evento"))) {
            TEvento e;
            e.Texto = Trecho(msg.Xml, QStringLiteral("evento"), ++n);
            e.Tipo = Valor(doc, QStringLiteral("tpEvento"), evento);
            e.Chave = Valor(doc, QStringLiteral("chNFe"), evento);
            e.nSeq = Valor(doc, QStringLiteral("nSeqEvento"), evento);
            e.nProt = Valor(doc, QStringLiteral("nProt"), evento);
            e.cOrgao = Valor(doc, QStringLiteral("cOrgao"), evento);
            e.CNPJ = Valor(doc, QStringLiteral("CNPJ"), evento);
            e.Desc = Valor(doc, QStringLiteral("descEvento"), evento);
            // tpAmb is overwritten per event, so the last event's value answers for the whole
            // batch.
            tpAmb = Valor(doc, QStringLiteral("tpAmb"), evento);
            eventos << e;
        }
        if (!eventos.isEmpty()) cOrgaoLote = eventos.first().cOrgao;
        // Every event type is checked against the schema of its own kind as well.
        if (errosSchema.isEmpty() && !eventos.isEmpty()) {
            // Only the first event's type picks the specific schema, and only when the general
            // validation found nothing.
            const QString especifico = SchemaDoEvento(eventos.first().Tipo);
            if (!especifico.isEmpty())
                errosSchema << SchemaXml::Validar(doc, PastaSchemas() + QLatin1Char('/') + especifico);
        }
    } catch (const EVeloraErro& e) {
        // A parse failure counts as a schema error, so the batch is rejected with 215.
        errosSchema << e.Mensagem();
    }
    {
        std::lock_guard trava(FMutex);
        // Kept for tests before signatures are checked, and including any errors from the specific
        // schema.
        FUltimosErros = errosSchema;
    }
    // Signatures are checked only on a schema-clean batch, each evento against the Id of its
    // infEvento.
    const QStringList errosAssinatura =
        errosSchema.isEmpty()
            ? VerificarAssinaturas(msg.Xml, QStringLiteral("evento"), QStringLiteral("infEvento"))
            : QStringList();
    const TResultado lote = !errosSchema.isEmpty()       ? GSchema
                            : !errosAssinatura.isEmpty() ? GAssinatura
                                                         : TResultado{128, "Lote de Evento Processado"};
    QString ret = QStringLiteral("<retEnvEvento xmlns=\"") + GNs + QStringLiteral("\" versao=\"1.00\">") +
                  Elem(QStringLiteral("idLote"), idLote) + Elem(QStringLiteral("tpAmb"), tpAmb.left(1)) +
                  Elem(QStringLiteral("verAplic"), GVerAplic) + Elem(QStringLiteral("cOrgao"), cOrgaoLote) +
                  Elem(QStringLiteral("cStat"), QString::number(lote.cStat)) +
                  Elem(QStringLiteral("xMotivo"), QString::fromUtf8(lote.xMotivo));
    // A rejected batch answers with its status alone: no retEvento per event, and nothing is
    // stored.
    if (lote.cStat != 128) return ret + QStringLiteral("</retEnvEvento>");

    // The lock is held to the end, so the iterator into FAutorizadas stays valid while events are
    // appended, and ProximoProtocolo runs under it as required.
    std::lock_guard trava(FMutex);
    for (const TEvento& e : eventos) {
        auto nota = FAutorizadas.find(e.Chave);
        TResultado r{135, "Evento registrado e vinculado a NF-e"};
        // The marker includes the <xEvento> tag that follows tpEvento in the retEvento built
        // below, so it matches the type as written in a stored answer.
        const QString marca = QStringLiteral("<tpEvento>") + e.Tipo + QStringLiteral("</tpEvento><xEvento>");
        const QString sequencia = QStringLiteral("<nSeqEvento>") + e.nSeq + QStringLiteral("</nSeqEvento>");
        // Checks run in order, and the first that applies decides. An unknown key gives 217, a
        // note not authorised with 100 gives 205, a type starting with 1101 on a cancelled note
        // gives 218, and a 110111 with a different nProt gives 222; otherwise a stored event with
        // the same type and sequence gives 573.
        if (nota == FAutorizadas.end())
            r = GInexistente;
        else if (nota->cStat != 100)
            r = GDenegada;
        else if (nota->Cancelada && e.Tipo.startsWith(QLatin1String("1101")))
            r = GJaCancelada;
        else if (e.Tipo == QLatin1String("110111") && e.nProt != nota->nProt)
            r = {222, "Rejeição: Protocolo de Autorização de Uso difere do cadastrado"};
        else
            for (const QString& registrado : std::as_const(nota->Eventos))
                if (registrado.contains(marca) && registrado.contains(sequencia))
                    r = {573, "Rejeição: Duplicidade de Evento"};
        // A cancellation after the first 24 hours, where the state takes it, is registered out of time.
        if (r.cStat == 135 && e.Tipo == QLatin1String("110111") && FCancelamentoForaDoPrazo)
            r = {155, "Cancelamento homologado fora de prazo"};
        // An accepted event is stored before the next one is judged, so the same type and sequence
        // twice in one batch rejects the second with 573.
        QString inf = Elem(QStringLiteral("tpAmb"), tpAmb.left(1)) +
                      Elem(QStringLiteral("verAplic"), GVerAplic) + Elem(QStringLiteral("cOrgao"), e.cOrgao) +
                      Elem(QStringLiteral("cStat"), QString::number(r.cStat)) +
                      Elem(QStringLiteral("xMotivo"), QString::fromUtf8(r.xMotivo)) +
                      Elem(QStringLiteral("chNFe"), e.Chave) + Elem(QStringLiteral("tpEvento"), e.Tipo) +
                      Elem(QStringLiteral("xEvento"), Escapar(e.Desc)) +
                      Elem(QStringLiteral("nSeqEvento"), e.nSeq);
        // Accepted events (135, or 155 out of time) get a protocol that also forms their Id;
        // rejected ones get an infEvento with no Id and no nProt.
        if (r.cStat == 135 || r.cStat == 155) {
            const QString nProt = ProximoProtocolo(e.Chave);
            inf += Elem(QStringLiteral("dhRegEvento"), Agora()) + Elem(QStringLiteral("nProt"), nProt);
            const QString retEvento = QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"ID") +
                                      nProt + QStringLiteral("\">") + inf +
                                      QStringLiteral("</infEvento></retEvento>");
            // The stored envelope is the request's own evento text plus this answer, which
            // SituacaoNFe returns later.
            nota->Eventos << QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"") + GNs +
                                 QStringLiteral("\">") + e.Texto + retEvento +
                                 QStringLiteral("</procEventoNFe>");
            // Accepting 110111 marks the note cancelled. Later situation queries then answer 101
            // or 151, and later 1101-type events get 218.
            if (e.Tipo == QLatin1String("110111")) {
                nota->Cancelada = true;
                nota->CanceladaForaDoPrazo = r.cStat == 155;
                nota->nProtCancelamento = nProt;
            }
            ret += retEvento;
        } else {
            ret += QStringLiteral("<retEvento versao=\"1.00\"><infEvento>") + inf +
                   Elem(QStringLiteral("dhRegEvento"), Agora()) + QStringLiteral("</infEvento></retEvento>");
        }
    }
    return ret + QStringLiteral("</retEnvEvento>");
}

QString TAutoridadeFiscalTeste::Inutilizacao(const TMensagem& msg) {
    // On a parse failure the range keeps the struct's initial values and the message joins the
    // schema errors.
    TFaixaInutilizada faixa;
    QString tpAmb = QStringLiteral("2"), cUF;
    QStringList errosSchema = msg.ErrosSchema;
    try {
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        tpAmb = Valor(doc, QStringLiteral("tpAmb"));
        cUF = Valor(doc, QStringLiteral("cUF"));
        faixa.CNPJ = Valor(doc, QStringLiteral("CNPJ"));
        // toInt on absent or non-numeric text yields 0.
        faixa.Ano = Valor(doc, QStringLiteral("ano")).toInt();
        faixa.Modelo = Valor(doc, QStringLiteral("mod")).toInt();
        faixa.Serie = Valor(doc, QStringLiteral("serie")).toInt();
        faixa.Inicio = Valor(doc, QStringLiteral("nNFIni")).toInt();
        faixa.Fim = Valor(doc, QStringLiteral("nNFFin")).toInt();
    } catch (const EVeloraErro& e) {
        errosSchema << e.Mensagem();
    }
    const QStringList errosAssinatura =
        errosSchema.isEmpty()
            ? VerificarAssinaturas(msg.Xml, QStringLiteral("inutNFe"), QStringLiteral("infInut"))
            : QStringList();
    std::lock_guard trava(FMutex);
    TResultado r{102, "Inutilização de número homologado"};
    // Precedence: schema 215, then signature 297, then the stored-range checks, then used numbers.
    if (!errosSchema.isEmpty())
        r = GSchema;
    else if (!errosAssinatura.isEmpty())
        r = GAssinatura;
    else {
        const auto mesmaSerie = [&](const TFaixaInutilizada& f) {
            return f.CNPJ == faixa.CNPJ && f.Modelo == faixa.Modelo && f.Serie == faixa.Serie;
        };
        // Only ranges with the same CNPJ, model, series and year are compared. An identical range
        // gives 563 and keeps it; any other overlap gives 256, e.g. stored 10–20 against a request
        // for 15–30, since 10 ≤ 30 and 15 ≤ 20.
        for (const TFaixaInutilizada& f : std::as_const(FInutilizadas))
            if (mesmaSerie(f) && f.Ano == faixa.Ano && f.Inicio == faixa.Inicio && f.Fim == faixa.Fim)
                r = {563, "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização"};
            else if (mesmaSerie(f) && f.Ano == faixa.Ano && f.Inicio <= faixa.Fim && faixa.Inicio <= f.Fim &&
                     r.cStat != 563)
                r = {256, "Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ"};
        // This runs even after a 563 or 256 and overrides it: any stored note, whatever its
        // status, whose number lies in the range gives 241.
        for (const TNotaAutorizada& nota : std::as_const(FAutorizadas)) {
            // Key slices: characters 7–20 CNPJ, 21–22 model, 23–25 series, 26–34 number, so
            // "000000123" reads as 123. The key's year is not compared.
            const int numero = nota.Chave.mid(25, 9).toInt();
            if (nota.Chave.mid(6, 14) == faixa.CNPJ && nota.Chave.mid(20, 2).toInt() == faixa.Modelo &&
                nota.Chave.mid(22, 3).toInt() == faixa.Serie && numero >= faixa.Inicio && numero <= faixa.Fim)
                r = {241, "Rejeição: Um número da faixa já foi utilizado"};
        }
    }
    QString nProt;
    // Only an accepted range takes a protocol and is recorded, so a later identical request meets
    // 563.
    if (r.cStat == 102) {
        nProt = ProximoProtocolo(cUF);
        faixa.nProt = nProt;
        FInutilizadas << faixa;
    }
    QString inf = Elem(QStringLiteral("tpAmb"), tpAmb.left(1)) + Elem(QStringLiteral("verAplic"), GVerAplic) +
                  Elem(QStringLiteral("cStat"), QString::number(r.cStat)) +
                  Elem(QStringLiteral("xMotivo"), QString::fromUtf8(r.xMotivo)) +
                  Elem(QStringLiteral("cUF"), cUF);
    // The echoed year is padded to two digits, so 5 answers as 05; the range details appear only
    // on acceptance.
    if (r.cStat == 102)
        inf += Elem(QStringLiteral("ano"), QString::number(faixa.Ano).rightJustified(2, QLatin1Char('0'))) +
               Elem(QStringLiteral("CNPJ"), faixa.CNPJ) +
               Elem(QStringLiteral("mod"), QString::number(faixa.Modelo)) +
               Elem(QStringLiteral("serie"), QString::number(faixa.Serie)) +
               Elem(QStringLiteral("nNFIni"), QString::number(faixa.Inicio)) +
               Elem(QStringLiteral("nNFFin"), QString::number(faixa.Fim));
    inf += Elem(QStringLiteral("dhRecbto"), Agora());
    if (!nProt.isEmpty()) inf += Elem(QStringLiteral("nProt"), nProt);
    // infInut carries an Id only when a protocol was issued.
    return QStringLiteral("<retInutNFe xmlns=\"") + GNs + QStringLiteral("\" versao=\"4.00\"><infInut") +
           (nProt.isEmpty() ? QString() : QStringLiteral(" Id=\"ID") + nProt + QLatin1Char('"')) +
           QLatin1Char('>') + inf + QStringLiteral("</infInut></retInutNFe>");
}
