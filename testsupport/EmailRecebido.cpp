/*
 * Reads the raw DATA of a received message as MIME for tests. Separar splits headers from body at
 * the first blank line and unfolds the headers into a map keyed by lower-case name. Partes applies
 * Separar recursively through multipart boundaries, giving a flat list of leaf parts.
 * TEmailRecebido then takes the first non-attachment part as the body and the attachment parts as
 * files, decoding encoded words and transfer encodings on the way; all of it is recomputed from
 * Dados on each call.
 */
#include "testsupport/EmailRecebido.h"

#include <QRegularExpression>

namespace {

struct TParte {
    QMap<QString, QByteArray> Cabecalhos; // names in lower case, folded lines joined
    QByteArray Corpo;
};

TParte Separar(const QByteArray& texto) {
    TParte parte;
    // Only a CRLF blank line ends the headers; with bare LF line ends the whole text is read as
    // headers and the body is empty.
    qsizetype fim = texto.indexOf("\r\n\r\n");
    const QByteArray cabecalhos = fim < 0 ? texto : texto.left(fim);
    parte.Corpo = fim < 0 ? QByteArray() : texto.mid(fim + 4);
    QString ultimo;
    for (const QByteArray& linha : cabecalhos.split('\n')) {
        const QByteArray l = linha.endsWith('\r') ? linha.chopped(1) : linha;
        // A continuation line is appended with its leading blank kept, so the folded value stays
        // separated by whitespace.
        if ((l.startsWith(' ') || l.startsWith('\t')) && !ultimo.isEmpty()) {
            parte.Cabecalhos[ultimo] += l;
            continue;
        }
        const qsizetype dp = l.indexOf(':');
        // Lines with no colon, or starting with one, are skipped; a repeated header keeps only its
        // last value.
        if (dp <= 0) continue;
        ultimo = QString::fromLatin1(l.left(dp)).trimmed().toLower();
        parte.Cabecalhos[ultimo] = l.mid(dp + 1).trimmed();
    }
    return parte;
}

QByteArray DecodificarQ(QByteArray texto, bool cabecalho) {
    // In header words an underscore stands for a space; in bodies it stays as it is.
    if (cabecalho) texto.replace('_', ' ');
    // Soft line breaks are removed before the =XX hex pairs are decoded.
    texto.replace("=\r\n", "");
    return QByteArray::fromPercentEncoding(texto, '=');
}

// RFC 2047 words (B and Q, UTF-8 or Latin-1); blanks between two words vanish.
QString DecodificarCabecalho(const QByteArray& valor) {
    static const QRegularExpression palavra(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString texto = QString::fromLatin1(valor);
    QString saida;
    qsizetype pos = 0;
    bool anteriorPalavra = false;
    auto it = palavra.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString entre = texto.mid(pos, m.capturedStart() - pos);
        // Blank-only text between two encoded words is dropped, so "=?utf-8?Q?a?= =?utf-8?Q?b?="
        // yields "ab".
        if (!(anteriorPalavra && entre.trimmed().isEmpty())) saida += entre;
        const QByteArray dados = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).toUpper() == QLatin1String("B") ? QByteArray::fromBase64(dados)
                                                                               : DecodificarQ(dados, true);
        // Any charset other than utf-8 is read as Latin-1.
        saida += m.captured(1).toLower() == QLatin1String("utf-8") ? QString::fromUtf8(bytes)
                                                                   : QString::fromLatin1(bytes);
        pos = m.capturedEnd();
        anteriorPalavra = true;
    }
    return saida + texto.mid(pos);
}

QByteArray Parametro(const QByteArray& valor, const QByteArray& nome) {
    for (const QByteArray& p : valor.split(';')) {
        const QByteArray t = p.trimmed();
        if (t.toLower().startsWith(nome + '=')) {
            QByteArray v = t.mid(nome.size() + 1).trimmed();
            // The name match ignores case but the value keeps its own; quotes are removed only
            // when both ends carry one.
            if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2) v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

QByteArray DecodificarCorpo(const TParte& parte) {
    const QByteArray codificacao =
        parte.Cabecalhos.value(QStringLiteral("content-transfer-encoding")).toLower();
    if (codificacao == "base64") return QByteArray::fromBase64(parte.Corpo);
    if (codificacao == "quoted-printable") return DecodificarQ(parte.Corpo, false);
    return parte.Corpo;
}

QList<TParte> Partes(const QByteArray& dados) {
    const TParte raiz = Separar(dados);
    const QByteArray tipo = raiz.Cabecalhos.value(QStringLiteral("content-type"));
    if (!tipo.toLower().startsWith("multipart/")) return {raiz};
    // Each piece starts after the CRLF ending a "--boundary" line and stops before the CRLF of the
    // next one, so text before the first boundary and after the closing line is ignored.
    const QByteArray limite = "--" + Parametro(tipo, "boundary");
    QList<TParte> partes;
    const QList<QByteArray> pedacos = [&] {
        QList<QByteArray> p;
        qsizetype inicio = raiz.Corpo.indexOf(limite);
        while (inicio >= 0) {
            const qsizetype proximo = raiz.Corpo.indexOf("\r\n" + limite, inicio + limite.size());
            if (proximo < 0) break;
            p << raiz.Corpo.mid(inicio + limite.size() + 2, proximo - inicio - limite.size() - 2);
            inicio = proximo + 2;
        }
        return p;
    }();
    for (const QByteArray& p : pedacos)
        partes += Partes(p);
    return partes;
}

QString NomeAnexo(const TParte& parte) {
    const QByteArray disposicao = parte.Cabecalhos.value(QStringLiteral("content-disposition"));
    const QByteArray estendido = Parametro(disposicao, "filename*");
    if (!estendido.isEmpty())
        return QString::fromUtf8(QByteArray::fromPercentEncoding(estendido.mid(estendido.indexOf("''") + 2)));
    const QByteArray nome = Parametro(disposicao, "filename");
    // With no filename in Content-Disposition, the name parameter of Content-Type is used instead.
    return nome.isEmpty() ? DecodificarCabecalho(
                                Parametro(parte.Cabecalhos.value(QStringLiteral("content-type")), "name"))
                          : DecodificarCabecalho(nome);
}

bool EmLinha(const TParte& parte) {
    return parte.Cabecalhos.value(QStringLiteral("content-disposition")).toLower().startsWith("inline");
}

bool EhAnexo(const TParte& parte) {
    const QByteArray disposicao = parte.Cabecalhos.value(QStringLiteral("content-disposition")).toLower();
    // An inline part counts as an attachment only when it names a file, so an inline text part
    // without a filename can still be the body.
    return disposicao.startsWith("attachment") || (EmLinha(parte) && disposicao.contains("filename"));
}

} // namespace

QString TEmailRecebido::Cabecalho(const QString& nome) const {
    return DecodificarCabecalho(Separar(Dados).Cabecalhos.value(nome.toLower()));
}

QString TEmailRecebido::Corpo() const {
    // The first leaf that is not an attachment is decoded as UTF-8 whatever its charset; for a
    // text and HTML alternative that is whichever part comes first.
    for (const TParte& p : Partes(Dados))
        if (!EhAnexo(p)) return QString::fromUtf8(DecodificarCorpo(p));
    return {};
}

QList<TEmailRecebido::TAnexo> TEmailRecebido::Anexos() const {
    QList<TAnexo> anexos;
    for (const TParte& p : Partes(Dados))
        if (EhAnexo(p))
            anexos.append(
                {NomeAnexo(p),
                 QString::fromLatin1(
                     p.Cabecalhos.value(QStringLiteral("content-type")).split(';').first().trimmed()),
                 DecodificarCorpo(p), EmLinha(p)});
    return anexos;
}
