/*
 * Fakes the national distribution of documents (distDFeInt). Tests add documents per CNPJ or CPF;
 * each is stored with its Base64 gzip content and, when that decodes, its plain XML, and
 * Distribuir answers queries from that list. NSUs are the list position plus one, so they count
 * across all companies and restart only through Reiniciar. A request is answered by NSU, by a key
 * found in the XML, or with the NSUs after ultNSU, and the list is read and written only under
 * FMutex.
 */
#include "testsupport/DistribuicaoDFeTeste.h"

#include "platform/core/Compactacao.h"
#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"

namespace {

// Caps only the ultNSU mode; queries by NSU or by key return every match.
constexpr int GMaximoPorResposta = 50;

// NSU 42 becomes "000000000000042".
QString NSU15(qint64 nsu) {
    return QString::number(nsu).rightJustified(15, QLatin1Char('0'));
}

} // namespace

TDistribuicaoDFeTeste& TDistribuicaoDFeTeste::Instancia() {
    static TDistribuicaoDFeTeste distribuicao;
    return distribuicao;
}

TDistribuicaoDFeTeste::TDistribuicaoDFeTeste() {
    TAutoridadeFiscalTeste::Instancia().RegistrarServico(
        QStringLiteral("distDFeInt"), QStringLiteral("NFeDistribuicaoDFe"),
        [this](const TAutoridadeFiscalTeste::TMensagem& msg) { return Distribuir(msg); });
}

QString TDistribuicaoDFeTeste::Incluir(const QString& cnpjCpf, const QString& schema, const QString& xml) {
    return IncluirConteudo(cnpjCpf, schema, Compactacao::CompactarGzip(xml.toUtf8()).toBase64());
}

QString TDistribuicaoDFeTeste::IncluirConteudo(const QString& cnpjCpf, const QString& schema,
                                               const QByteArray& conteudo) {
    std::lock_guard trava(FMutex);
    TDocumento doc;
    // The NSU is the count so far plus one, so the third document added gets 3, whatever its
    // company.
    doc.NSU = FDocumentos.size() + 1;
    doc.CnpjCpf = cnpjCpf;
    doc.Schema = schema;
    doc.Conteudo = conteudo;
    // The key search looks into the document as it was handed over.
    const auto xml = QByteArray::fromBase64Encoding(conteudo);
    // Bad Base64 or a failed decompression leaves Xml empty, so such a document is never found by
    // key, only by NSU or ultNSU.
    if (xml) {
        try {
            doc.Xml = QString::fromUtf8(Compactacao::Descompactar(*xml));
        } catch (const EVeloraErro&) {
        }
    }
    FDocumentos.append(doc);
    return NSU15(doc.NSU);
}

void TDistribuicaoDFeTeste::Reiniciar() {
    std::lock_guard trava(FMutex);
    FDocumentos.clear();
}

QString TDistribuicaoDFeTeste::Distribuir(const TAutoridadeFiscalTeste::TMensagem& msg) {
    QString tpAmb, cnpjCpf, ultNSU, nsu, chave;
    try {
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        const auto texto = [&doc](const char* tag) {
            return TDocumentoXml::Texto(doc.Elemento(QLatin1String(tag)));
        };
        tpAmb = texto("tpAmb");
        // CNPJ and CPF are joined, so whichever one the request carries becomes the company
        // filter.
        cnpjCpf = texto("CNPJ") + texto("CPF");
        ultNSU = texto("ultNSU");
        nsu = texto("NSU");
        chave = texto("chNFe");
    } catch (const EVeloraErro&) {
    }
    int cStat = 0;
    QString xMotivo, lote;
    // ultimo starts at the requested ultNSU and, in ultNSU mode, ends as the last NSU returned.
    qint64 ultimo = ultNSU.toLongLong(), maximo = 0;
    if (!msg.ErrosSchema.isEmpty()) {
        cStat = 215;
        xMotivo = QStringLiteral("Rejeição: Falha no schema XML");
    } else {
        std::lock_guard trava(FMutex);
        int achados = 0;
        for (const TDocumento& d : std::as_const(FDocumentos)) {
            if (d.CnpjCpf != cnpjCpf) continue;
            // maxNSU is the company's highest NSU, whether or not that document goes into the
            // answer.
            maximo = qMax(maximo, d.NSU);
            // A non-empty NSU takes precedence over the key, and the key over ultNSU; the key is a
            // plain substring search in the XML.
            const bool serve = !nsu.isEmpty() ? d.NSU == nsu.toLongLong()
                               : !chave.isEmpty()
                                   ? d.Xml.contains(chave)
                                   : d.NSU > ultNSU.toLongLong() && achados < GMaximoPorResposta;
            if (!serve) continue;
            ++achados;
            // With 120 documents, all for one company, and ultNSU 0, the first answer carries NSUs
            // 1 to 50 with ultNSU 50, and the third carries 101 to 120.
            if (nsu.isEmpty() && chave.isEmpty()) ultimo = d.NSU;
            lote += QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">").arg(NSU15(d.NSU), d.Schema) +
                    QString::fromLatin1(d.Conteudo) + QStringLiteral("</docZip>");
        }
        cStat = achados > 0 ? 138 : 137;
        xMotivo = achados > 0 ? QStringLiteral("Documento localizado")
                              : QStringLiteral("Nenhum documento localizado");
        // After an empty ultNSU answer, ultNSU rises to maxNSU; queries by NSU or key return
        // ultNSU as it was sent.
        if (achados == 0 && nsu.isEmpty() && chave.isEmpty()) ultimo = qMax(ultimo, maximo);
    }
    return QStringLiteral(
               "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>") +
           tpAmb + QStringLiteral("</tpAmb><verAplic>AUTORIDADE-TESTE</verAplic><cStat>") +
           QString::number(cStat) + QStringLiteral("</cStat><xMotivo>") + xMotivo +
           QStringLiteral("</xMotivo><dhResp>") + TAutoridadeFiscalTeste::Agora() +
           QStringLiteral("</dhResp><ultNSU>") + NSU15(ultimo) + QStringLiteral("</ultNSU><maxNSU>") +
           NSU15(maximo) + QStringLiteral("</maxNSU>") +
           (lote.isEmpty()
                ? QString()
                : QStringLiteral("<loteDistDFeInt>") + lote + QStringLiteral("</loteDistDFeInt>")) +
           QStringLiteral("</retDistDFeInt>");
}
