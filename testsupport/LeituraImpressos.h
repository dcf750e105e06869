#pragma once

// Whether a printout reads cleanly, judged from its PDF as a reader's tools see it (pdftotext -bbox of
// poppler-utils): no two words overlap, no two texts run into one word, and no text was cut to fit.
#include "testsupport/FerramentasPdf.h"

#include "platform/report/Documento.h"
#include "platform/report/SaidaRelatorio.h"

#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

struct TPalavraPdf {
    int Pagina = 0; // from 1
    QRectF Caixa;   // points, from the page's top-left corner
    QString Texto;
};

// A box in points as "(x1–x2, y1–y2 mm)", for a failure message.
inline QString EmMilimetros(const QRectF& r) {
    const auto mm = [](double pt) { return QString::number(pt * 25.4 / 72, 'f', 1); };
    return QStringLiteral("(%1–%2, %3–%4 mm)").arg(mm(r.left()), mm(r.right()), mm(r.top()), mm(r.bottom()));
}

// Every word of the PDF with its box.
inline QList<TPalavraPdf> PalavrasPdf(const QString& pdf) {
    const QString html =
        QString::fromUtf8(SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression marca(
        QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<TPalavraPdf> palavras;
    int pagina = 0;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page "))) {
            ++pagina;
            continue;
        }
        QString texto = m.captured(5);
        texto.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF de(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF ate(m.captured(3).toDouble(), m.captured(4).toDouble());
        palavras.append({pagina, QRectF(de, ate), texto});
    }
    return palavras;
}

// What spoils the reading of a prepared document, one line per fault, empty when it reads cleanly:
// words whose boxes overlap (by more than a hair: 0.5 pt across, 1 pt down), words that are no part of
// any one text the page prints (two texts that touch read as one word), and texts cut at their cell.
inline QStringList FalhasDeLeitura(const TDocumento& documento) {
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("impresso.pdf"));
    SaidaRelatorio::SalvarPDF(documento, pdf);
    QStringList falhas;
    std::vector<QStringList> linhas(documento.Paginas.size());
    for (std::size_t p = 0; p < documento.Paginas.size(); ++p)
        for (const TBandaImpressa& banda : documento.Paginas[p].Bandas)
            for (const TItemImpresso& item : banda.Itens) {
                linhas[p] << item.Linhas;
                if (item.Cortado)
                    falhas << QStringLiteral("página %1: \"%2\" não coube na célula e foi cortado")
                                  .arg(p + 1)
                                  .arg(item.Elemento.TextoAtual().isEmpty() ? item.Linhas.join(QLatin1Char(' '))
                                                                            : item.Elemento.TextoAtual());
            }
    const QList<TPalavraPdf> palavras = PalavrasPdf(pdf);
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        const TPalavraPdf& a = palavras[i];
        const QStringList& daPagina = linhas.at(std::size_t(std::max(a.Pagina, 1) - 1));
        if (std::none_of(daPagina.begin(), daPagina.end(), [&](const QString& l) { return l.contains(a.Texto); }))
            falhas << QStringLiteral("página %1: \"%2\" junta textos vizinhos").arg(a.Pagina).arg(a.Texto);
        for (qsizetype j = i + 1; j < palavras.size(); ++j) {
            const TPalavraPdf& b = palavras[j];
            if (b.Pagina != a.Pagina) continue;
            const QRectF comum = a.Caixa.intersected(b.Caixa);
            if (comum.width() > 0.5 && comum.height() > 1)
                falhas << QStringLiteral("página %1: \"%2\" %3 e \"%4\" %5 se sobrepõem")
                              .arg(a.Pagina)
                              .arg(a.Texto, EmMilimetros(a.Caixa), b.Texto, EmMilimetros(b.Caixa));
        }
    }
    return falhas;
}
