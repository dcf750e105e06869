/*
 * Reads the distribution service's answer into its header fields and one item per docZip. Each
 * docZip holds base64 text that is decoded strictly and decompressed. The resulting document is
 * then classified by its root element: a summary, an event summary, a processed document or a
 * processed event. LerDocumento keeps that element, with an XML declaration, as the item's XML and
 * hands the same reader to the matching parser. FtpDFe, set at construction, supplies the document
 * family used to build the element and field names.
 */
#include "nfe/transmission/webservices/RetDistDFeInt.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "platform/core/Compactacao.h"
#include "platform/core/Excecoes.h"

#include <QFile>

namespace {

const QString GDeclaracaoDist = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString ComDeclaracao(const QString& elemento) {
    // A declaration is only prefixed when the element lacks one, so applying it twice changes
    // nothing.
    return elemento.startsWith(QLatin1String("<?xml")) ? elemento : GDeclaracaoDist + elemento;
}

QString TextoCampo(TLeitor& l, const QString& tag) {
    return l.rCampo(tcStr, tag).AsString();
}

int Inteiro(TLeitor& l, const QString& tag) {
    return l.rCampo(tcInt, tag).AsInteger();
}

QDateTime DataHora(TLeitor& l, const QString& tag) {
    return l.rCampo(tcDatHor, tag).AsDateTime();
}

} // namespace

TRetDistDFeInt::TRetDistDFeInt(const QString& tpDFe) : FtpDFe(tpDFe) {}

bool TRetDistDFeInt::LerXMLFromFile(const QString& caminhoArquivo) {
    QFile arquivo(caminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EVeloraErro(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                              .arg(caminhoArquivo, arquivo.errorString()));
    // The file's bytes are decoded as UTF-8 before parsing.
    Leitor.SetArquivo(QString::fromUtf8(arquivo.readAll()));
    return LerXml();
}

bool TRetDistDFeInt::LerXml() {
    // The raw answer is kept as UTF-8 bytes beside the parsed fields.
    XML = Leitor.Arquivo().toUtf8();
    // The whole text becomes the current group so the first extraction searches all of it.
    Leitor.SetGrupo(Leitor.Arquivo());
    if (Leitor.rExtrai(1, QStringLiteral("retDistDFeInt")).isEmpty()) return false;
    versao = Leitor.rAtributo(QStringLiteral("versao")).AsString();
    bool ok = false;
    tpAmb = StrToTipoAmbiente(ok, TextoCampo(Leitor, QStringLiteral("tpAmb")));
    verAplic = TextoCampo(Leitor, QStringLiteral("verAplic"));
    cStat = CodigoResposta::Status(Leitor);
    xMotivo = TextoCampo(Leitor, QStringLiteral("xMotivo"));
    dhResp = DataHora(Leitor, QStringLiteral("dhResp"));
    ultNSU = TextoCampo(Leitor, QStringLiteral("ultNSU"));
    maxNSU = TextoCampo(Leitor, QStringLiteral("maxNSU"));
    // docZip groups are read in order until the n-th one is missing; an answer without any leaves
    // docZip empty but still returns true.
    for (int n = 1;; ++n) {
        const QString grupo = Leitor.rExtrai(2, QStringLiteral("docZip"), {}, n);
        if (grupo.isEmpty()) break;
        TdocZipCollectionItem& item = docZip.New();
        item.NSU = Leitor.rAtributo(QStringLiteral("NSU")).AsString();
        item.schema = StrToSchemaDFe(Leitor.rAtributo(QStringLiteral("schema")).AsString());
        // The content starts after the first '>' of the opening tag. Example: for <docZip NSU="1"
        // schema="s">ABC</docZip> the content is ABC; without a closing tag it runs to the end of
        // the group.
        const qsizetype inicio = grupo.indexOf(QLatin1Char('>')) + 1;
        const qsizetype fim = grupo.indexOf(QLatin1String("</docZip"), inicio);
        item.InfZip = grupo.mid(inicio, fim < 0 ? -1 : fim - inicio).trimmed();
        // Strict decoding: any invalid character throws with the document's NSU instead of
        // yielding partial bytes.
        const auto base64 =
            QByteArray::fromBase64Encoding(item.InfZip.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!base64)
            throw EVeloraErro(QStringLiteral("Conteúdo Base64 inválido no documento NSU %1.").arg(item.NSU));
        LerDocumento(item, QString::fromUtf8(Compactacao::Descompactar(*base64)));
    }
    return true;
}

void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& item, const QString& documento) const {
    TLeitor leitor;
    leitor.SetArquivo(documento);
    // Each match overwrites item.XML, so when several kinds are present the last one tried is the
    // one kept.
    const auto achar = [&](const QString& tag) {
        const QString elemento = leitor.rExtrai(1, tag);
        if (!elemento.isEmpty()) item.XML = ComDeclaracao(elemento);
        return !elemento.isEmpty();
    };
    if (achar(QStringLiteral("res") + FtpDFe)) LerResumoNFe(leitor, item);
    if (achar(QStringLiteral("resEvento"))) LerResumoEvento(leitor, item);
    const QString familia = FtpDFe.toLower();
    // The processed root is the lower-cased family plus Proc, or OSProc; for CTe these are cteProc
    // and cteOSProc.
    if (achar(familia + QStringLiteral("Proc")) || achar(familia + QStringLiteral("OSProc")))
        LerDocumentoProcessado(leitor, item);
    if (achar(QStringLiteral("procEvento") + FtpDFe)) LerEventoProcessado(leitor, item);
}

void TRetDistDFeInt::LerResumoNFe(TLeitor& l, TdocZipCollectionItem& item) const {
    TresDFe& r = item.resDFe;
    bool ok = false;
    // The key tag follows the family, for example chNFe or chCTe, but the situation is always read
    // from cSitNFe.
    r.chDFe = TextoCampo(l, QStringLiteral("ch") + FtpDFe);
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.xNome = TextoCampo(l, QStringLiteral("xNome"));
    r.IE = TextoCampo(l, QStringLiteral("IE"));
    r.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
    r.tpNF = StrTotpNF(ok, TextoCampo(l, QStringLiteral("tpNF")));
    r.vNF = l.rCampo(tcDe2, QStringLiteral("vNF")).AsCurrency();
    r.digVal = TextoCampo(l, QStringLiteral("digVal"));
    r.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
    r.nProt = TextoCampo(l, QStringLiteral("nProt"));
    r.cSitDFe = StrToSituacaoDFe(ok, TextoCampo(l, QStringLiteral("cSitNFe")));
}

void TRetDistDFeInt::LerResumoEvento(TLeitor& l, TdocZipCollectionItem& item) const {
    TresEvento& r = item.resEvento;
    bool ok = false;
    r.cOrgao = Inteiro(l, QStringLiteral("cOrgao"));
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.chDFe = TextoCampo(l, QStringLiteral("ch") + FtpDFe);
    r.dhEvento = DataHora(l, QStringLiteral("dhEvento"));
    r.tpEvento = StrToTpEventoDFe(ok, TextoCampo(l, QStringLiteral("tpEvento")), FtpDFe);
    r.nSeqEvento = qint8(Inteiro(l, QStringLiteral("nSeqEvento")));
    r.xEvento = TextoCampo(l, QStringLiteral("xEvento"));
    r.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
    r.nProt = TextoCampo(l, QStringLiteral("nProt"));
}

void TRetDistDFeInt::LerDocumentoProcessado(TLeitor& l, TdocZipCollectionItem& item) const {
    TresDFe& r = item.resDFe;
    bool ok = false;
    const QString grupoInf =
        FtpDFe == QLatin1String("CTe") ? QStringLiteral("infCte") : QStringLiteral("inf") + FtpDFe;
    // The Id starts with the family name; for NFe followed by 44 digits, mid(3, 44) keeps only the
    // key.
    r.chDFe = l.rAtributo(QStringLiteral("Id"), grupoInf).AsString().mid(FtpDFe.size(), 44);
    if (!l.rExtrai(2, QStringLiteral("emit")).isEmpty()) {
        r.CNPJCPF = l.rCampoCNPJCPF();
        r.xNome = TextoCampo(l, QStringLiteral("xNome"));
        r.IE = TextoCampo(l, QStringLiteral("IE"));
    }
    if (!l.rExtrai(2, QStringLiteral("ide")).isEmpty()) {
        r.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
        // Documents with only a date of issue fall back to dEmi when dhEmi was not read.
        if (DataZero(r.dhEmi)) r.dhEmi = l.rCampo(tcDat, QStringLiteral("dEmi")).AsDateTime();
        r.tpNF = StrTotpNF(ok, TextoCampo(l, QStringLiteral("tpNF")));
    }
    if (!l.rExtrai(2, QStringLiteral("total")).isEmpty())
        r.vNF = l.rCampo(tcDe2, QStringLiteral("vNF")).AsCurrency();
    // When the total gave no value, the service total vTPrest is used instead.
    if (r.vNF == Currency() && !l.rExtrai(2, QStringLiteral("vPrest")).isEmpty())
        r.vNF = l.rCampo(tcDe2, QStringLiteral("vTPrest")).AsCurrency();
    if (!l.rExtrai(2, QStringLiteral("infProt")).isEmpty()) {
        r.digVal = TextoCampo(l, QStringLiteral("digVal"));
        r.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        r.nProt = TextoCampo(l, QStringLiteral("nProt"));
        // Only these four status codes set the situation; any other leaves it as it was.
        switch (Inteiro(l, QStringLiteral("cStat"))) {
        case 100:
            r.cSitDFe = snAutorizado;
            break;
        case 101:
            r.cSitDFe = snCancelado;
            break;
        case 110:
            r.cSitDFe = snDenegado;
            break;
        case 132:
            r.cSitDFe = snEncerrado;
            break;
        default:
            break;
        }
    }
}

void TRetDistDFeInt::LerEventoProcessado(TLeitor& l, TdocZipCollectionItem& item) const {
    TprocEvento& p = item.procEvento;
    bool ok = false;
    p.Id = l.rAtributo(QStringLiteral("Id")).AsString();
    p.cOrgao = Inteiro(l, QStringLiteral("cOrgao"));
    p.tpAmb = StrToTipoAmbiente(ok, TextoCampo(l, QStringLiteral("tpAmb")));
    p.CNPJ = TextoCampo(l, QStringLiteral("CNPJ"));
    p.chDFe = TextoCampo(l, QStringLiteral("ch") + FtpDFe);
    p.dhEvento = DataHora(l, QStringLiteral("dhEvento"));
    p.tpEvento = StrToTpEventoDFe(ok, TextoCampo(l, QStringLiteral("tpEvento")), FtpDFe);
    p.nSeqEvento = Inteiro(l, QStringLiteral("nSeqEvento"));
    p.verEvento = TextoCampo(l, QStringLiteral("verEvento"));
    // The event detail's subgroups sit one level deeper, hence level 3 for CTe, emit and
    // itensAverbados.
    if (!l.rExtrai(2, QStringLiteral("detEvento")).isEmpty()) {
        TprocEvento_DetEvento& d = p.detEvento;
        d.versao = l.rAtributo(QStringLiteral("versao")).AsString();
        d.nProt = TextoCampo(l, QStringLiteral("nProt"));
        d.xJust = TextoCampo(l, QStringLiteral("xJust"));
        d.xCorrecao = TextoCampo(l, QStringLiteral("xCorrecao"));
        d.descEvento = TextoCampo(l, QStringLiteral("descEvento"));
        d.tpAutor = Inteiro(l, QStringLiteral("tpAutor"));
        d.verAplic = TextoCampo(l, QStringLiteral("verAplic"));
        if (!l.rExtrai(3, QStringLiteral("CTe")).isEmpty()) {
            d.CTe.chCTe = TextoCampo(l, QStringLiteral("chCTe"));
            d.CTe.modal = StrToTpModal(ok, TextoCampo(l, QStringLiteral("modal")));
            d.CTe.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
            d.CTe.nProt = TextoCampo(l, QStringLiteral("nProt"));
            d.CTe.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        }
        if (!l.rExtrai(3, QStringLiteral("emit")).isEmpty()) {
            d.Emit.CNPJ = TextoCampo(l, QStringLiteral("CNPJ"));
            d.Emit.IE = TextoCampo(l, QStringLiteral("IE"));
            d.Emit.xNome = TextoCampo(l, QStringLiteral("xNome"));
        }
        // One collection item per itensAverbados group, read in order until the m-th is missing.
        for (int m = 1; !l.rExtrai(3, QStringLiteral("itensAverbados"), {}, m).isEmpty(); ++m) {
            TitensAverbadosCollectionItem& i = d.itensAverbados.New();
            i.dhEmbarque = DataHora(l, QStringLiteral("dhEmbarque"));
            i.dhAverbacao = DataHora(l, QStringLiteral("dhAverbacao"));
            i.nDue = TextoCampo(l, QStringLiteral("nDue"));
            i.nItem = Inteiro(l, QStringLiteral("nItem"));
            i.nItemDue = Inteiro(l, QStringLiteral("nItemDue"));
            i.qItem = Inteiro(l, QStringLiteral("qItem"));
            i.motAlteracao = Inteiro(l, QStringLiteral("motAlteracao"));
        }
    }
    // The authority's answer may be named retEvento or retEvento plus the family suffix; the first
    // found is read.
    if (!l.rExtrai(2, QStringLiteral("retEvento")).isEmpty() ||
        !l.rExtrai(2, QStringLiteral("retEvento") + FtpDFe).isEmpty()) {
        TprocEvento_RetInfEvento& r = p.RetinfEvento;
        r.Id = l.rAtributo(QStringLiteral("Id")).AsString();
        r.tpAmb = StrToTipoAmbiente(ok, TextoCampo(l, QStringLiteral("tpAmb")));
        r.verAplic = TextoCampo(l, QStringLiteral("verAplic"));
        r.cOrgao = Inteiro(l, QStringLiteral("cOrgao"));
        r.cStat = Inteiro(l, QStringLiteral("cStat"));
        r.xMotivo = TextoCampo(l, QStringLiteral("xMotivo"));
        r.chDFe = TextoCampo(l, QStringLiteral("ch") + FtpDFe);
        r.tpEvento = StrToTpEventoDFe(ok, TextoCampo(l, QStringLiteral("tpEvento")), FtpDFe);
        r.xEvento = TextoCampo(l, QStringLiteral("xEvento"));
        r.nSeqEvento = Inteiro(l, QStringLiteral("nSeqEvento"));
        r.CNPJDest = TextoCampo(l, QStringLiteral("CNPJDest"));
        r.dhRegEvento = DataHora(l, QStringLiteral("dhRegEvento"));
        r.nProt = TextoCampo(l, QStringLiteral("nProt"));
    }
}
