/*
 * Cuts elements out of XML by plain text search, so the piece returned is exactly the text that
 * was received. InicioTag finds the n-th opening tag. Elemento extends it to the first matching
 * closing tag, or ends it at a self-closing tag. Conteudo strips the tags off the first element.
 */
#include "nfe/transmission/webservices/TrechoXml.h"

namespace {

// Position of the n-th start tag of the element (a blank, "/" or ">" after its name).
qsizetype InicioTag(const QString& texto, const QString& nome, int n) {
    const QString abre = QLatin1Char('<') + nome;
    qsizetype pos = -1;
    // A hit counts only when the name ends there, so searching "evento" skips "<eventoX>". The
    // search resumes one character after each hit.
    for (int achados = 0; achados < n;) {
        pos = texto.indexOf(abre, pos + 1);
        if (pos < 0) return -1;
        const qsizetype apos = pos + abre.size();
        // At the end of the text the null QChar matches none of the ends, so the hit is not
        // counted.
        const QChar depois = apos < texto.size() ? texto.at(apos) : QChar();
        if (depois == QLatin1Char(' ') || depois == QLatin1Char('>') || depois == QLatin1Char('/') ||
            depois == QLatin1Char('\r') || depois == QLatin1Char('\n') || depois == QLatin1Char('\t'))
            ++achados;
    }
    return pos;
}

} // namespace

namespace TrechoXml {

QString Elemento(const QString& texto, const QString& nome, int n) {
    const qsizetype ini = InicioTag(texto, nome, n);
    if (ini < 0) return {};
    const qsizetype fimAbertura = texto.indexOf(QLatin1Char('>'), ini);
    if (fimAbertura < 0) return {};
    // A '/' just before the '>' marks a self-closing tag, which is returned whole. fimAbertura is
    // always past ini, so the index is valid.
    if (texto.at(fimAbertura - 1) == QLatin1Char('/')) return texto.mid(ini, fimAbertura + 1 - ini);
    const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
    // The first closing tag after the opening tag is taken, which is why a nested element of the
    // same name breaks the cut.
    const qsizetype fim = texto.indexOf(fecha, fimAbertura);
    return fim < 0 ? QString() : texto.mid(ini, fim + fecha.size() - ini);
}

QString Conteudo(const QString& texto, const QString& nome) {
    const QString elemento = Elemento(texto, nome);
    // A self-closing or unclosed element has no content and gives empty.
    if (!elemento.endsWith(QStringLiteral("</") + nome + QLatin1Char('>'))) return {};
    const qsizetype ini = elemento.indexOf(QLatin1Char('>')) + 1;
    // Example: "<a x='1'>bc</a>" gives ini 9 and length 15 − 9 − 1 − 3 = 2, which is "bc".
    return elemento.mid(ini, elemento.size() - ini - nome.size() - 3);
}

QString ComBarra(const QString& pasta) {
    // An empty folder stays empty instead of becoming "/".
    return pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

} // namespace TrechoXml
