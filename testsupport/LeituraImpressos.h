#pragma once

// Whether a printout reads cleanly, judged from its PDF as a reader's tools see it (pdftotext -bbox of
// poppler-utils): no two words overlap, no two texts run into one word, and no text was cut to fit.
#include "testsupport/FerramentasPdf.h"

#include "platform/report/Documento.h"
#include "platform/report/SaidaRelatorio.h"

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// A word's box as "(x1–x2, y1–y2 mm)", for a failure message.
inline QString EmMilimetros(const TPalavraPdf& p) {
    const auto mm = [](double pt) { return QString::number(pt * 25.4 / 72, 'f', 1); };
    return QStringLiteral("(%1–%2, %3–%4 mm)").arg(mm(p.xMin), mm(p.xMax), mm(p.yMin), mm(p.yMax));
}

// What spoils the reading of a prepared document, one line per fault, empty when it reads cleanly:
// words whose boxes overlap (by more than a hair: 0.5 pt across, 1 pt down), words that are no part of
// any one text the page prints (two texts that touch read as one word), and texts cut at their cell
// that did not ask to be cut. Watermarks lie over the page on purpose and are left out of the reading.
inline QStringList FalhasDeLeitura(TDocumento documento) {
    for (TPaginaImpressa& pagina : documento.Paginas)
        for (TBandaImpressa& banda : pagina.Bandas)
            std::erase_if(banda.Itens, [](const TItemImpresso& item) { return item.Elemento.MarcaDagua; });
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("impresso.pdf"));
    SaidaRelatorio::SalvarPDF(documento, pdf);
    QStringList falhas;
    std::vector<QStringList> linhas(documento.Paginas.size());
    for (std::size_t p = 0; p < documento.Paginas.size(); ++p)
        for (const TBandaImpressa& banda : documento.Paginas[p].Bandas)
            for (const TItemImpresso& item : banda.Itens) {
                linhas[p] << item.Linhas;
                if (item.Cortado && !item.Elemento.CortarNaArea)
                    falhas << QStringLiteral("página %1: \"%2\" não coube na célula e foi cortado")
                                  .arg(p + 1)
                                  .arg(item.Elemento.TextoAtual().isEmpty()
                                           ? item.Linhas.join(QLatin1Char(' '))
                                           : item.Elemento.TextoAtual());
            }
    for (std::size_t p = 0; p < documento.Paginas.size(); ++p) {
        const int pagina = int(p) + 1;
        const QList<TPalavraPdf> palavras = PalavrasPdf(pdf, pagina);
        for (qsizetype i = 0; i < palavras.size(); ++i) {
            const TPalavraPdf& a = palavras[i];
            if (std::none_of(linhas[p].begin(), linhas[p].end(),
                             [&](const QString& l) { return l.contains(a.Texto); }))
                falhas << QStringLiteral("página %1: \"%2\" junta textos vizinhos").arg(pagina).arg(a.Texto);
            for (qsizetype j = i + 1; j < palavras.size(); ++j) {
                const TPalavraPdf& b = palavras[j];
                // More than a hair in common: 0.5 pt across and 1 pt down.
                const double largura = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                const double altura = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                if (largura > 0.5 && altura > 1)
                    falhas << QStringLiteral("página %1: \"%2\" %3 e \"%4\" %5 se sobrepõem")
                                  .arg(pagina)
                                  .arg(a.Texto, EmMilimetros(a), b.Texto, EmMilimetros(b));
            }
        }
    }
    return falhas;
}
