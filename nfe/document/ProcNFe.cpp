/*
 * Builds the nfeProc envelope, which is a signed NF-e followed by its protNFe protocol. GerarXML
 * clears the generator's alerts and calls CarregarDosArquivos only when XML_NFe and XML_prot are
 * both empty. CarregarDosArquivos reads the NF-e from PathNFe and takes the protocol from one
 * source: the receipt-query answer when PathRetConsReciNFe is set, otherwise the situation-query
 * answer, otherwise the object's own fields through ProtocoloDasPropriedades. Missing files and
 * values become alerts in FGerador, and the envelope is written only when no alert is left. Values
 * are found by plain substring search, so the first occurrence of each marker wins.
 */
#include "nfe/document/ProcNFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/Leitor.h"
#include "platform/core/Excecoes.h"

#include <QFile>

namespace {

// Written as the xmlns of the nfeProc element.
const QString NamespaceProcNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString LerArquivo(const QString& caminho) {
    TLeitor leitor;
    leitor.CarregarArquivo(caminho);
    return leitor.Arquivo();
}

// The text between the first `inicio` and the following `fim`; empty when either is missing.
QString Entre(const QString& texto, const QString& inicio, const QString& fim) {
    const qsizetype a = texto.indexOf(inicio);
    if (a < 0) return {};
    // The search for `fim` starts past `inicio`, so a quote inside `inicio` is not taken as the
    // end. For example, with inicio `Id="NFe` and fim `"`, the text `Id="NFe3518" x` gives `3518`.
    const qsizetype b = texto.indexOf(fim, a + inicio.size());
    if (b < 0) return {};
    // Length is the distance from the end of `inicio` to `fim`. In the example above, a=0,
    // inicio.size()=8 and b=12, which gives mid(8, 4).
    return texto.mid(a + inicio.size(), b - a - inicio.size());
}

// "<name>", the text of the first such element, "</name>": a missing element is copied empty.
QString CopiarElemento(const QString& texto, const QString& nome) {
    // Only the bare tag `<nome>` is matched, so an element written with attributes is not found
    // and is copied empty.
    const QString abre = QLatin1Char('<') + nome + QLatin1Char('>'),
                  fecha = QStringLiteral("</") + nome + QLatin1Char('>');
    return abre + Entre(texto, abre, fecha) + fecha;
}

// For example, ("nProt", "123") gives `<nProt>123</nProt>`.
QString ElementoProcNFe(const QString& nome, const QString& valor) {
    return QLatin1Char('<') + nome + QLatin1Char('>') + valor + QStringLiteral("</") + nome +
           QLatin1Char('>');
}

} // namespace

// XML_NFe and XML_prot are copied too, so when either is non-empty a later GerarXML on the copy
// does not read the files.
void TProcNFe::Assign(const TProcNFe& origem) {
    PathNFe = origem.PathNFe;
    PathRetConsReciNFe = origem.PathRetConsReciNFe;
    PathRetConsSitNFe = origem.PathRetConsSitNFe;
    tpAmb = origem.tpAmb;
    verAplic = origem.verAplic;
    chNFe = origem.chNFe;
    dhRecbto = origem.dhRecbto;
    nProt = origem.nProt;
    digVal = origem.digVal;
    cStat = origem.cStat;
    xMotivo = origem.xMotivo;
    Versao = origem.Versao;
    cMsg = origem.cMsg;
    xMsg = origem.xMsg;
    Id = origem.Id;
    XML_retEvento = origem.XML_retEvento;
    XML_NFe = origem.XML_NFe;
    XML_prot = origem.XML_prot;
}

QString TProcNFe::ProtocoloDasPropriedades() const {
    // An authority serving several states ("SV...") says nothing of the state: the key does.
    const QString uf =
        verAplic.left(2) == QLatin1String("SV") ? CodigoParaUF(chNFe.left(2).toInt()) : verAplic.left(2);
    QString recebimento = DataHoraParaXML(dhRecbto);
    // This is a text comparison, so "4.00" gets the state's offset at dhRecbto and "2.00" gets
    // none.
    if (Versao >= QLatin1String("3.10")) recebimento += ObterFusoHorarioUF(uf, dhRecbto);
    // The Id is nProt with "ID" prefixed unless nProt already contains "ID", so "135..." becomes
    // "ID135...". The Id field takes no part here.
    return QStringLiteral("<protNFe versao=\"") + Versao + QStringLiteral("\">") +
           QStringLiteral("<infProt Id=\"") +
           (nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt) +
           QStringLiteral("\">") + ElementoProcNFe(QStringLiteral("tpAmb"), TipoAmbienteToStr(tpAmb)) +
           ElementoProcNFe(QStringLiteral("verAplic"), verAplic) + ElementoProcNFe(QStringLiteral("chNFe"), chNFe) +
           ElementoProcNFe(QStringLiteral("dhRecbto"), recebimento) + ElementoProcNFe(QStringLiteral("nProt"), nProt) +
           ElementoProcNFe(QStringLiteral("digVal"), digVal) +
           ElementoProcNFe(QStringLiteral("cStat"), QString::number(cStat)) +
           ElementoProcNFe(QStringLiteral("xMotivo"), xMotivo) +
           ElementoProcNFe(QStringLiteral("cMsg"), QString::number(cMsg)) + ElementoProcNFe(QStringLiteral("xMsg"), xMsg) +
           QStringLiteral("</infProt></protNFe>");
}

void TProcNFe::CarregarDosArquivos() {
    const QString arquivoNaoEncontrado = QStringLiteral("Arquivo não encontrado");
    QString textoNFe;
    // A missing file leaves textoNFe empty, so the key search below also fails and an XR01 alert
    // follows the XR04.
    if (QFile::exists(PathNFe))
        textoNFe = LerArquivo(PathNFe);
    else
        FGerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                         arquivoNaoEncontrado);
    // This replaces any key set by the caller with the one in the file's Id attribute, empty when
    // the file has none.
    chNFe = Entre(textoNFe, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
    if (chNFe.trimmed().isEmpty())
        FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"),
                         QStringLiteral("Numero da chave da NFe"), QStringLiteral("Nenhum valor informado"));

    QString protocolo;
    // With no answer file, the protocol is built from the fields, which needs the key just read or
    // an nProt set by the caller.
    if (PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty()) {
        if (!chNFe.isEmpty() || !nProt.isEmpty())
            protocolo = ProtocoloDasPropriedades();
        else
            FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"),
                             QStringLiteral("RECIBO/SITUAÇÃO"), arquivoNaoEncontrado);
    } else if (!PathRetConsReciNFe.isEmpty()) {
        if (!QFile::exists(PathRetConsReciNFe)) {
            FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"),
                             arquivoNaoEncontrado);
        } else {
            TLeitor leitor;
            leitor.CarregarArquivo(PathRetConsReciNFe);
            // Walks the protNFe groups one by one from the first until rExtrai returns empty,
            // reading chNFe and nProt with rCampo after each extraction.
            for (int i = 1;; ++i) {
                const QString prot = leitor.rExtrai(1, QStringLiteral("protNFe"), {}, i);
                if (prot.isEmpty()) break;
                if (leitor.rCampo(tcStr, QStringLiteral("chNFe")).AsString() == chNFe)
                    nProt = leitor.rCampo(tcStr, QStringLiteral("nProt")).AsString();
                // Any non-empty nProt accepts the current group, whether it was just read for a
                // matching key or was already set before the loop.
                if (!nProt.trimmed().isEmpty()) {
                    protocolo = prot;
                    // The whole list is cleared, so alerts raised earlier in this method,
                    // including the XR01 of each group checked before, are dropped.
                    FGerador.ListaDeAlertas().clear();
                    break;
                }
                // Each group that does not supply nProt adds one XR01, so when none matches there
                // is one alert per group.
                FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                                 QStringLiteral("Numero do protocolo"),
                                 QStringLiteral("Nenhum valor informado"));
            }
        }
    } else if (!QFile::exists(PathRetConsSitNFe)) {
        FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"),
                         arquivoNaoEncontrado);
    } else {
        const QString resposta = LerArquivo(PathRetConsSitNFe);
        const QString situacao =
            Entre(resposta, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
        // For these three cStat values, the protocol number and receipt time are taken from
        // infCanc instead of infProt.
        const bool cancelada = situacao == QLatin1String("101") || situacao == QLatin1String("151") ||
                               situacao == QLatin1String("155");
        // The opening marker has no `>`, so the block begins with the element's attributes, and
        // the copies below search within it.
        const QString bloco = cancelada
                                  ? Entre(resposta, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                  : Entre(resposta, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
        // dhRecbto and nProt come from the chosen block, and every other element comes from its
        // first occurrence anywhere in the answer. The Id is always "ID" plus the block's nProt.
        protocolo = QStringLiteral("<protNFe versao=\"") + Versao + QStringLiteral("\"><infProt Id=\"ID") +
                    Entre(bloco, QStringLiteral("<nProt>"), QStringLiteral("</nProt>")) +
                    QStringLiteral("\">") + CopiarElemento(resposta, QStringLiteral("tpAmb")) +
                    CopiarElemento(resposta, QStringLiteral("verAplic")) +
                    CopiarElemento(resposta, QStringLiteral("chNFe")) +
                    CopiarElemento(bloco, QStringLiteral("dhRecbto")) +
                    CopiarElemento(bloco, QStringLiteral("nProt")) +
                    CopiarElemento(resposta, QStringLiteral("digVal")) +
                    CopiarElemento(resposta, QStringLiteral("cStat")) +
                    CopiarElemento(resposta, QStringLiteral("xMotivo")) +
                    CopiarElemento(resposta, QStringLiteral("cMsg")) +
                    CopiarElemento(resposta, QStringLiteral("xMsg")) + QStringLiteral("</infProt></protNFe>");
    }
    // Both texts are replaced even when empty, and GerarXML then writes nothing for an empty one.
    XML_NFe = textoNFe;
    XML_prot = protocolo;
}

bool TProcNFe::GerarXML() {
    FGerador.ListaDeAlertas().clear();
    if (XML_NFe.isEmpty() && XML_prot.isEmpty()) CarregarDosArquivos();
    if (FGerador.ListaDeAlertas().isEmpty() && !XML_NFe.isEmpty() && !XML_prot.isEmpty()) {
        // Resets the output so each call holds only this envelope.
        FGerador.SetArquivoFormatoXML({});
        FGerador.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), {}, false);
        FGerador.wGrupo(QStringLiteral("nfeProc versao=\"") + Versao + QStringLiteral("\" xmlns=\"") +
                        NamespaceProcNFe + QLatin1Char('"'));
        // Only the NFe element: a declaration or anything else around it is dropped.
        const QString fim = QStringLiteral("</NFe>");
        // An `<NFe` with a namespace is preferred. The fallback takes the first `<NFe` of any
        // form, and without a closing `</NFe>` the whole text is written as it is.
        qsizetype a = XML_NFe.indexOf(QLatin1String("<NFe xmlns"));
        if (a < 0) a = XML_NFe.indexOf(QLatin1String("<NFe"));
        const qsizetype b = a >= 0 ? XML_NFe.indexOf(fim, a) : -1;
        FGerador.wTexto(a >= 0 && b >= 0 ? XML_NFe.mid(a, b + fim.size() - a) : XML_NFe);
        // The protocol comes right after the NF-e, then the event answers, which are empty unless
        // set.
        FGerador.wTexto(XML_prot);
        FGerador.wTexto(XML_retEvento);
        FGerador.wGrupo(QStringLiteral("/nfeProc"));
    }
    return FGerador.ListaDeAlertas().isEmpty();
}
