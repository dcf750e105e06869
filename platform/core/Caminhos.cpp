/*
 * Builds every install-tree path from one root: Raiz picks the root, Caminho turns a relative path
 * in the tree's notation into a path below it, and the named folders and files are fixed relative
 * paths passed through Caminho. DeCaminhoWindows sends a drive path under the install folder
 * through the same Caminho, and NomeArquivoSeguro reduces a name to its last component.
 */
#include "Caminhos.h"

#include <QDir>
#include <QRegularExpression>

namespace Caminhos {

QString Raiz() {
    const QString env = qEnvironmentVariable("VELORA_HOME");
    // An empty VELORA_HOME counts as unset, so the home folder is used.
    const QString raiz = env.isEmpty() ? QDir::homePath() + QStringLiteral("/VeloraVizevizu") : env;
    return QDir::cleanPath(raiz);
}

QString Caminho(const QString& relativo) {
    QString r = relativo;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading slashes are dropped, so "\\NFE" and "NFE" give the same path.
    while (r.startsWith(QLatin1Char('/')))
        r.remove(0, 1);
    // Windows sees "log\" and "Log\" as one folder; here both are "log".
    if (r.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0 ||
        r.startsWith(QLatin1String("log/"), Qt::CaseInsensitive))
        r.replace(0, 3, QStringLiteral("log"));
    const QString base = Raiz();
    if (r.isEmpty()) return base;
    // cleanPath drops a trailing slash, so it is noted here and put back: "NFE/" gives the root
    // plus "/NFE/".
    const bool barraFinal = r.endsWith(QLatin1Char('/'));
    QString p = QDir::cleanPath(base + QLatin1Char('/') + r);
    return barraFinal ? p + QLatin1Char('/') : p;
}

QString DeCaminhoWindows(const QString& caminhoWindows) {
    // A drive letter, one or more separators and the folder name, ending at a separator or the end
    // of text: "C:\\VeloraVizevizu\\DB" leaves "\\DB" for Caminho, while "C:\\VeloraVizevizuX"
    // does not match.
    static const QRegularExpression raizWindows(
        QStringLiteral(R"(^[A-Za-z]:[\\/]+VeloraVizevizu(?=[\\/]|$))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = raizWindows.match(caminhoWindows);
    if (m.hasMatch()) return Caminho(caminhoWindows.mid(m.capturedLength()));
    QString r = caminhoWindows;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r;
}

QString Binarios() {
    return Caminho(QStringLiteral("Binarios"));
}
QString BancoDados() {
    return Caminho(QStringLiteral("DB"));
}
QString ArquivoIni() {
    return Caminho(QStringLiteral("Binarios/VeloraVizevizu.ini"));
}
QString BancoPadrao() {
    return Caminho(QStringLiteral("DB/VELORADATABASE.fdb"));
}
QString Log() {
    return Caminho(QStringLiteral("log"));
}
QString Schemas() {
    return Caminho(QStringLiteral("SCHEMAS"));
}

QString NomeArquivoSeguro(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the text after the last separator is kept, so "../x/nota.xml" becomes "nota.xml".
    n = n.section(QLatin1Char('/'), -1);
    static const QRegularExpression proibidos(QStringLiteral(R"([\x00-\x1F<>:"|?*])"));
    n.remove(proibidos);
    n = n.trimmed();
    // Leading dots are removed, so ".." becomes empty.
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    return n;
}

} // namespace Caminhos
