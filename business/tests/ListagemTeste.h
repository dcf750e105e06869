#pragma once

#include "business/reports/RelatorioListagem.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/LeituraImpressos.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// A listing as its reader sees it: the PDF's text, all pages; and one case of a table of reports.
struct TCasoListagem {
    int Tipo;
    QString Titulo;
    QStringList Esperados; // regular expressions
    QStringList Ausentes;  // plain texts
};

// Every listing a test reads is also checked to read cleanly (LeituraImpressos.h).
inline QString TextoListagem(TRelatorioListagem& relatorio) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    relatorio.SalvarPDF(pdf);
    const QStringList falhas = FalhasDeLeitura(relatorio.Preparar());
    EXPECT_TRUE(falhas.isEmpty()) << relatorio.Titulo().toStdString() << ":\n"
                                  << falhas.join(QLatin1Char('\n')).toStdString();
    return PaginasPdf(pdf).join(QLatin1Char('\n'));
}

inline void ConferirListagem(const QString& texto, const TCasoListagem& caso) {
    SCOPED_TRACE(caso.Tipo);
    EXPECT_TRUE(texto.contains(caso.Titulo)) << caso.Titulo.toStdString();
    for (const QString& e : caso.Esperados)
        EXPECT_TRUE(texto.contains(QRegularExpression(e))) << e.toStdString() << "\n" << texto.toStdString();
    for (const QString& a : caso.Ausentes)
        EXPECT_FALSE(texto.contains(a)) << a.toStdString();
}
