/*
 * Builds the event batch request (envEvento) and reads events back from answer XML or from INI
 * text. GerarXML writes the batch header and then one event element per item in Evento. Each
 * element holds the common fields, a detail section chosen by event type, and an embedded
 * signature when the item has one. While generating, each event's Id is computed and stored back
 * into the item. Generation reports failure through the generator's alert list, not through
 * exceptions. ObterNomeArquivo, by contrast, throws for event types it does not handle.
 */
#include "nfe/transmission/webservices/EventoNFe.h"

#include "nfe/document/EnumsNFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/IniNFeValores.h"
#include "nfe/transmission/webservices/RetEventoNFe.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

namespace {

const QString GNameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// These four recipient-manifestation types keep a 14-digit author number as CNPJ; they are
// excluded from the series-based CPF trimming below.
bool EhManifestacao(TdfTpEvento tipo) {
    return tipo == teManifDestConfirmacao || tipo == teManifDestCiencia ||
           tipo == teManifDestDesconhecimento || tipo == teManifDestOperNaoRealizada;
}

// The date-time with the offset of the state of the body code.
QString DataHoraComFuso(const QDateTime& dh, int codigoUF) {
    // The state code decides which offset is added to the date-time.
    return DataHoraParaXML(dh) + ObterFusoHorarioUF(CodigoParaUF(codigoUF), dh);
}

// 14 digits as CNPJ, 11 as CPF, each with its validity alert; any other length writes nothing.
void CNPJouCPF(TGerador& g, const QString& idCNPJ, const QString& idCPF, const QString& numero) {
    // The length check runs on the number as given, so a number still containing punctuation
    // matches neither length and writes nothing.
    const bool cnpj = numero.size() == 14;
    if (!cnpj && numero.size() != 11) return;
    const QString& id = cnpj ? idCNPJ : idCPF;
    const QString tag = cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    const QString descricao = cnpj ? QStringLiteral("CNPJ(MF)") : QStringLiteral("CPF");
    g.wCampo(tcStr, id, tag, numero.size(), numero.size(), 1, numero, descricao);
    // An invalid number is still written. The alert only makes GerarXML return false.
    if (!(cnpj ? CNPJValido(numero) : CPFValido(numero)))
        g.wAlerta(id, tag, descricao, QStringLiteral("Conteúdo inválido"));
}

QDateTime DataHoraIni(const QString& texto) {
    QDateTime dh;
    // A date that cannot be read gives a null QDateTime instead of an error.
    if (!IniNFe::TextoParaDataHora(texto.trimmed(), dh)) return {};
    return dh;
}

Currency MoedaIni(const QString& texto) {
    bool valido = true;
    const std::optional<Currency> v = IniNFe::TextoParaMoeda(texto, valido);
    // Unreadable text gives a default Currency value.
    return valido && v ? *v : Currency();
}

} // namespace

// Returns true only when no event raised an alert. An empty Evento collection writes the batch
// with just idLote.
bool TEventoNFe::GerarXML() {
    Gerador.SetArquivoFormatoXML({});
    Gerador.wGrupo(QStringLiteral("envEvento xmlns=\"") + GNameSpaceNFe + QStringLiteral("\" versao=\"") +
                   Versao + QLatin1Char('"'));
    Gerador.wCampo(tcInt, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote,
                   QStringLiteral("Numero do Lote"));
    for (int i = 0; i < Evento.Count(); ++i)
        GerarEvento(Evento.Items(i));
    Gerador.wGrupo(QStringLiteral("/envEvento"));
    return Gerador.ListaDeAlertas().isEmpty();
}

void TEventoNFe::GerarEvento(TInfEventoCollectionItem& item) {
    TInfEvento& e = item.InfEvento;
    // Example: "ID", the 6-digit event type, the 44-digit key and the 2-digit sequence make 2 + 6
    // + 44 + 2 = 54 characters. A shorter key gives a shorter Id and raises the alert below.
    e.id = QStringLiteral("ID") + e.TipoEvento() + ChaveLimpa(e.chNFe) +
           QString::number(e.nSeqEvento).rightJustified(2, QLatin1Char('0'));
    Gerador.wGrupo(QStringLiteral("evento xmlns=\"") + GNameSpaceNFe + QStringLiteral("\" versao=\"") +
                   Versao + QLatin1Char('"'));
    Gerador.wGrupo(QStringLiteral("infEvento Id=\"") + e.id + QLatin1Char('"'));
    if (e.id.size() < 54)
        Gerador.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), {},
                        QStringLiteral("ID de Evento inválido"));
    // The body code is used both for the cOrgao field and for the time offset of dhEvento.
    const int cOrgao = e.cOrgao();
    Gerador.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, cOrgao);
    Gerador.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1,
                   TipoAmbienteToStr(e.tpAmb), QStringLiteral("Identificação do Ambiente"));
    // Keys of series 910 to 969 carry the issuer's CPF in the CNPJ positions.
    QString autor = Validador::DocumentoLimpo(e.CNPJ);
    // When no author number is given, it is taken from the key.
    if (autor.isEmpty()) autor = ExtrairCNPJChave(e.chNFe);
    const int serie = ExtrairSerieChave(e.chNFe);
    // Dropping the first 3 characters turns 14 into 11, so CNPJouCPF writes the author as CPF.
    if (autor.size() == 14 && serie >= 910 && serie <= 969 && !EhManifestacao(e.tpEvento))
        autor = autor.mid(3);
    CNPJouCPF(Gerador, QStringLiteral("HP10"), QStringLiteral("HP11"), autor);
    Gerador.wCampo(tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, e.chNFe,
                   QStringLiteral("Chave do DFe"));
    if (!ValidarChaveAcesso(e.chNFe))
        Gerador.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave do DFe"),
                        QStringLiteral("Chave de NFe inválida"));
    Gerador.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1,
                   DataHoraComFuso(e.dhEvento, cOrgao));
    Gerador.wCampo(tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, e.TipoEvento());
    Gerador.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, e.nSeqEvento);
    Gerador.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, Versao);
    Gerador.wGrupo(QStringLiteral("detEvento versao=\"") + Versao + QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 4, 60, 1, e.DescEvento());
    GerarDetalhe(e);
    Gerador.wGrupo(QStringLiteral("/detEvento"));
    Gerador.wGrupo(QStringLiteral("/infEvento"));
    // The signature is only written when it has a URI. It copies the main generator's indent
    // option so that the embedded XML is laid out the same way.
    if (!item.signature.URI.isEmpty()) {
        item.signature.Gerador().Opcoes().IdentarXML = Gerador.Opcoes().IdentarXML;
        item.signature.GerarXML();
        Gerador.wTexto(item.signature.Gerador().ArquivoFormatoXML());
    }
    Gerador.wGrupo(QStringLiteral("/evento"));
}

void TEventoNFe::GerarDetalhe(TInfEvento& e) {
    const TDetEvento& d = e.detEvento;
    TGerador& g = Gerador;
    // Types not listed here add nothing beyond descEvento.
    switch (e.tpEvento) {
    case teCCe:
        g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, d.xCorrecao);
        g.wCampo(tcStr, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, d.xCondUso());
        break;
    case teCancelamento:
        g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        g.wCampo(tcStr, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
        break;
    case teManifDestOperNaoRealizada:
        g.wCampo(tcStr, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
        break;
    case teEPECNFe:
        g.wCampo(tcInt, QStringLiteral("P20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1, d.cOrgaoAutor);
        g.wCampo(tcStr, QStringLiteral("P21"), QStringLiteral("tpAutor"), 1, 1, 1, TipoAutorToStr(d.tpAutor));
        g.wCampo(tcStr, QStringLiteral("P22"), QStringLiteral("verAplic"), 1, 20, 1, d.verAplic);
        g.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, 1,
                 DataHoraComFuso(d.dhEmi, d.cOrgaoAutor));
        g.wCampo(tcStr, QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, 1, tpNFToStr(d.tpNF));
        g.wCampo(tcStr, QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, 1, d.IE);
        GerarDestinatarioEPEC(d, e.chNFe);
        break;
    case tePedProrrog1:
    case tePedProrrog2:
        g.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        for (int i = 0; i < d.itemPedido.Count(); ++i) {
            const TitemPedidoCollectionItem& it = d.itemPedido.Items(i);
            g.wGrupo(QStringLiteral("itemPedido numItem=\"") + QString::number(it.numItem) +
                     QLatin1Char('"'));
            g.wCampo(tcDe2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1,
                     QVariant::fromValue(it.qtdeItem), QStringLiteral("***"));
            g.wGrupo(QStringLiteral("/itemPedido"));
        }
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        g.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("idPedidoCancelado"), 54, 54, 1,
                 d.idPedidoCancelado);
        g.wCampo(tcStr, QStringLiteral("P20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        break;
    case teCancSubst:
        g.wCampo(tcInt, QStringLiteral("HP20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1, d.cOrgaoAutor);
        // The author type is written as the fixed value 1 and ignores d.tpAutor.
        g.wCampo(tcInt, QStringLiteral("HP21"), QStringLiteral("tpAutor"), 1, 1, 1, 1);
        g.wCampo(tcStr, QStringLiteral("HP22"), QStringLiteral("verAplic"), 1, 20, 1, d.verAplic);
        g.wCampo(tcStr, QStringLiteral("HP23"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        g.wCampo(tcStr, QStringLiteral("HP30"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
        g.wCampo(tcStr, QStringLiteral("HP31"), QStringLiteral("chNFeRef"), 44, 44, 1, d.chNFeRef,
                 QStringLiteral("Chave do DFe"));
        if (!ValidarChaveAcesso(d.chNFeRef))
            g.wAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave de NFe Refenciada inválida"));
        break;
    default:
        break;
    }
}

// The key's model decides the layout. For model 55, dest is always written and all three totals go
// inside it. For other models, dest is written only with a UF and some document; vNF and vICMS
// then follow outside dest, and vST is not written.
void TEventoNFe::GerarDestinatarioEPEC(const TDetEvento& d, const QString& chave) {
    TGerador& g = Gerador;
    const auto documento = [&] {
        // A foreign id, or the UF "EX", selects idEstrangeiro. Otherwise the cleaned number goes
        // through CNPJouCPF, which writes nothing for lengths other than 11 or 14.
        if (!d.dest.idEstrangeiro.isEmpty() || d.dest.UF == QLatin1String("EX")) {
            g.wCampo(tcStr, QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, 1,
                     d.dest.idEstrangeiro);
            return;
        }
        CNPJouCPF(g, QStringLiteral("P28"), QStringLiteral("P29"), Validador::DocumentoLimpo(d.dest.CNPJCPF));
    };
    const auto valor = [&](const char* id, const char* tag, const Currency& v, const char* descricao) {
        g.wCampo(tcDe2, QString::fromLatin1(id), QString::fromLatin1(tag), 1, 15, 1, QVariant::fromValue(v),
                 QString::fromUtf8(descricao));
    };
    if (ExtrairModeloChave(chave) == QLatin1String("55")) {
        g.wGrupo(QStringLiteral("dest"));
        g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.dest.UF);
        documento();
        if (!d.dest.IE.isEmpty())
            g.wCampo(tcStr, QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, 1, d.dest.IE);
        valor("P32", "vNF", d.vNF, "Valor Total do DF-e");
        valor("P33", "vICMS", d.vICMS, "Valor do ICMS");
        valor("P34", "vST", d.vST, "Valor TOTAL Icms substituição Tributária");
        g.wGrupo(QStringLiteral("/dest"));
        return;
    }
    if (!d.dest.UF.isEmpty() && (!d.dest.CNPJCPF.isEmpty() || !d.dest.idEstrangeiro.isEmpty())) {
        g.wGrupo(QStringLiteral("dest"));
        g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.dest.UF);
        documento();
        g.wGrupo(QStringLiteral("/dest"));
    }
    valor("P32", "vNF", d.vNF, "Valor Total do DF-e");
    valor("P33", "vICMS", d.vICMS, "Valor do ICMS");
}

QString TEventoNFe::ObterNomeArquivo(TdfTpEvento tpEvento) const {
    // The key is taken from the first event only. It is empty when there are no events, so
    // key-based names then start with the suffix.
    const QString chave = Evento.Count() > 0 ? Evento.Items(0).InfEvento.chNFe : QString();
    switch (tpEvento) {
    case teCCe:
        return QString::number(idLote) + QStringLiteral("-cce.xml");
    case teCancelamento:
    case teCancSubst:
        return QString::number(idLote) + QStringLiteral("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
        return QString::number(idLote) + QStringLiteral("-man-des.xml");
    case teEPECNFe:
        return chave + QStringLiteral("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2:
        return chave + QStringLiteral("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        return chave + QStringLiteral("-can-prorr.xml");
    default:
        // Event types with no file name rule end here with an exception instead of an empty name.
        throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

// Loads the file text and delegates all reading to LerXMLFromString.
bool TEventoNFe::LerXML(const QString& caminhoArquivo) {
    TLeitor leitor;
    leitor.CarregarArquivo(caminhoArquivo);
    return LerXMLFromString(leitor.Arquivo());
}

// A new item is added even when reading fails. Callers must check the result, not the item count.
bool TEventoNFe::LerXMLFromString(const QString& axml) {
    TRetEventoNFe ret;
    ret.Leitor.SetArquivo(axml);
    const bool resultado = ret.LerXml();
    TInfEventoCollectionItem& item = Evento.New();
    item.XML = axml;
    item.InfEvento = ret.InfEvento;
    item.InfEvento.SetcOrgao(ret.InfEvento.cOrgao());
    item.signature.Assign(ret.signature);
    // Only the first answer of the event is kept on the item.
    if (ret.retEvento.Count() > 0) item.RetInfEvento = ret.retEvento.Items(0).RetInfEvento;
    return resultado;
}

// Replaces all events in Evento.
bool TEventoNFe::LerFromIni(const QString& aIniString, bool cce) {
    Evento.Clear();
    TIniSecionado ini;
    IniNFe::CarregarIniOuArquivo(ini, aIniString);
    // A missing section yields the default value, just as a missing key does.
    const auto texto = [&](const QString& secao, const char* chave, const QString& padrao = {}) {
        const TArquivoIni* s = ini.Secao(secao);
        return s ? s->LerTexto(secao, QString::fromLatin1(chave), padrao) : padrao;
    };
    const auto inteiro = [&](const QString& secao, const char* chave, int padrao) {
        const TArquivoIni* s = ini.Secao(secao);
        return s ? s->LerInteiro(secao, QString::fromLatin1(chave), padrao) : padrao;
    };
    idLote = inteiro(QStringLiteral("CCE"), "idLote", 0);
    // An idLote in EVENTO overrides one in CCE. With neither present, idLote is 0.
    idLote = inteiro(QStringLiteral("EVENTO"), "idLote", idLote);
    bool ok = false;
    // Reads EVENTO001, EVENTO002 and so on, stopping at the first section without chNFe. For
    // example, EVENTO001 and EVENTO003 without EVENTO002 yield one event.
    for (int n = 1;; ++n) {
        const QString secao =
            QStringLiteral("EVENTO") + QString::number(n).rightJustified(3, QLatin1Char('0'));
        const QString chave = texto(secao, "chNFe");
        if (chave.isEmpty()) break;
        TInfEvento& e = Evento.New().InfEvento;
        e.chNFe = chave;
        e.SetcOrgao(inteiro(secao, "cOrgao", 0));
        e.CNPJ = texto(secao, "CNPJ");
        e.dhEvento = DataHoraIni(texto(secao, "dhEvento"));
        // The cce flag forces a correction letter whatever tpEvento says.
        e.tpEvento = cce ? teCCe : StrToTpEventoNFe(ok, texto(secao, "tpEvento"));
        // Defaults to sequence 1 and version "1.00" when those keys are absent.
        e.nSeqEvento = inteiro(secao, "nSeqEvento", 1);
        e.versaoEvento = texto(secao, "versaoEvento", QStringLiteral("1.00"));
        TDetEvento& d = e.detEvento;
        if (e.tpEvento == teEPECNFe) {
            d.cOrgaoAutor = inteiro(secao, "cOrgaoAutor", 0);
            d.tpAutor = StrToTipoAutor(ok, texto(secao, "tpAutor", QStringLiteral("1")));
            d.verAplic = texto(secao, "verAplic", QStringLiteral("1.0"));
            d.dhEmi = DataHoraIni(texto(secao, "dhEmi"));
            d.tpNF = StrTotpNF(ok, texto(secao, "tpNF", QStringLiteral("1")));
            d.IE = texto(secao, "IE");
            // The recipient comes from the single DEST section, so every EPEC event in the text
            // gets the same recipient.
            d.dest.UF = texto(QStringLiteral("DEST"), "DestUF");
            d.dest.CNPJCPF = texto(QStringLiteral("DEST"), "DestCNPJCPF");
            d.dest.IE = texto(QStringLiteral("DEST"), "DestIE");
            d.vNF = MoedaIni(texto(secao, "vNF"));
            d.vICMS = MoedaIni(texto(secao, "vICMS"));
            d.vST = MoedaIni(texto(secao, "vST"));
        } else {
            // Every non-EPEC field is read whatever the type. GerarDetalhe later writes only the
            // fields that apply to that type.
            d.xCorrecao = texto(secao, "xCorrecao");
            d.SetxCondUso(texto(secao, "xCondUso"));
            d.nProt = texto(secao, "nProt");
            d.xJust = texto(secao, "xJust");
            d.cOrgaoAutor = inteiro(secao, "cOrgaoAutor", 0);
            d.verAplic = texto(secao, "verAplic", QStringLiteral("1.0"));
            d.chNFeRef = texto(secao, "chNFeRef");
        }
    }
    return true;
}
