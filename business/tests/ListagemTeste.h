#pragma once

#include "business/reports/RelatorioListagem.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/LeituraImpressos.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <initializer_list>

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

// A case of a table of reports over a period of their own.
struct TCasoPeriodo {
    QDate De, Ate;
    TCasoListagem Caso;
};
// Each case checked on the listing of its kind that `criar` makes of `filtro` over its period.
template <class Filtro, class Criar>
void ConferirNosPeriodos(Filtro filtro, Criar criar, std::initializer_list<TCasoPeriodo> casos) {
    for (const TCasoPeriodo& c : casos) {
        SCOPED_TRACE(c.De.toString(Qt::ISODate).toStdString());
        filtro.Tipo = c.Caso.Tipo;
        filtro.DataIni = c.De;
        filtro.DataFim = c.Ate;
        ConferirListagem(TextoListagem(*criar(filtro)), c.Caso);
    }
}
