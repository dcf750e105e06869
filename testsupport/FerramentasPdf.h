#pragma once

// Reads rendered reports back with the command-line tools a reader would use: poppler-utils for PDF
// and zbar-tools for barcodes.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QByteArray SaidaDe(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) ADD_FAILURE() << programa.toStdString() << " não executou";
    return p.readAllStandardOutput();
}

// What a PDF reader complains about while reading the file (empty for a well-formed file). A reader that
// does not run or does not read the file to its end is a complaint too: the scripts install it, so its
// absence must not pass for a clean file.
inline QString AvisosPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("pdftotext não executou: ") + p.errorString();
    const QString avisos = QString::fromUtf8(p.readAllStandardError());
    if (avisos.isEmpty() && p.exitCode() != 0)
        return QStringLiteral("pdftotext terminou com o código %1").arg(p.exitCode());
    return avisos;
}

// The text of each page, in reading layout.
inline QStringList PaginasPdf(const QString& pdf) {
    QStringList paginas = QString::fromUtf8(SaidaDe(QStringLiteral("pdftotext"),
                                                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                              .split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// A value of pdfinfo's listing ("Pages", "Title", "Page size"...).
inline QString InfoPdf(const QString& pdf, const QString& chave) {
    const QString saida = QString::fromUtf8(SaidaDe(QStringLiteral("pdfinfo"), {pdf}));
    const auto achado =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(chave)),
                           QRegularExpression::MultilineOption)
            .match(saida);
    return achado.captured(1).trimmed();
}

// The top (in points from the page top) of the first word equal to `palavra` on page 1.
inline double TopoDaPalavra(const QString& pdf, const QString& palavra) {
    const QString html = QString::fromUtf8(
        SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                              QStringLiteral("1"), pdf, QStringLiteral("-")}));
    const auto achado =
        QRegularExpression(
            QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(palavra)))
            .match(html);
    return achado.hasMatch() ? achado.captured(1).toDouble() : -1;
}

// A word of a PDF page with its box, in points from the page's top-left corner.
struct TPalavraPdf {
    QString Texto;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Sobrepoe(const TPalavraPdf& o, double folga = 0.3) const {
        return xMin + folga < o.xMax && o.xMin + folga < xMax && yMin + folga < o.yMax &&
               o.yMin + folga < yMax;
    }
};

// Every word of one page (counted from 1) with its box (points from the top-left corner), in reading
// order, its text as printed (pdftotext's XML escapes undone).
inline QList<TPalavraPdf> PalavrasPdf(const QString& pdf, int pagina = 1) {
    const QString numero = QString::number(pagina);
    const QString html = QString::fromUtf8(
        SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), numero,
                                              QStringLiteral("-l"), numero, pdf, QStringLiteral("-")}));
    static const QRegularExpression palavra(QStringLiteral(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<TPalavraPdf> palavras;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString texto = m.captured(5);
        texto.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        palavras.append({texto, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return palavras;
}

// The data of every barcode zbar finds in a picture, as raw bytes.
inline QByteArray DecodificarBarras(const QString& png) {
    QByteArray saida = SaidaDe(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                           QStringLiteral("-Sbinary"), png});
    if (saida.endsWith('\n')) saida.chop(1);
    return saida;
}

// The data of the barcodes on one page (counted from 1) of a PDF, rendered by pdftoppm at `dpi` and
// read by zbar.
inline QByteArray BarrasDaPaginaPdf(const QString& pdf, int pagina, int dpi = 300) {
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("pagina"));
    const QString numero = QString::number(pagina);
    SaidaDe(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), numero,
             QStringLiteral("-l"), numero, QStringLiteral("-singlefile"), pdf, base});
    return DecodificarBarras(base + QStringLiteral(".png"));
}
