#pragma once

// What the DANFE tests share: the project's NF-e samples, and a PDF read back as one line of text.

#include "nfe/document/NFe.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "nfe/transmission/webservices/NFeInutilizacao.h"

#include "testsupport/AmostrasNFe.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QDir>
#include <QFile>

namespace DanfeTeste {

using AmostrasNFe::Pasta;

inline TNFe Ler(const QString& arquivo) {
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    TNFe nfe;
    nfe.SetXMLString(f.readAll());
    return nfe;
}

// The sample with one item, authorised.
inline TNFe NotaSimples() {
    return Ler(Pasta + QStringLiteral("/35180834128745000152550010000476121675985748-nfe.xml"));
}

inline TfrlDANFeRL::TFabrica Retrato() {
    return [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<TfrlDANFeRLRetrato>(d, n);
    };
}

// The authority's answer to the voiding of numbers 10 to 12 of series 1, model 55, in 2019.
inline TRetInutNFe& InutilizacaoDaAmostra(TinutNFe& inut) {
    inut.ID = QStringLiteral("ID35191234567800019555001000000010000000012");
    TRetInutNFe& r = inut.RetInutNFe;
    r.tpAmb = taHomologacao;
    r.cUF = 35;
    r.ano = 19;
    r.Modelo = 55;
    r.Serie = 1;
    r.nNFIni = 10;
    r.nNFFin = 12;
    r.cStat = 102;
    r.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
    r.nProt = QStringLiteral("135190000000001");
    r.dhRecbto = QDateTime(QDate(2019, 5, 2), QTime(9, 30));
    r.xJust = QStringLiteral("Numeracao pulada por falha do sistema");
    return r;
}

// The text of each page in drawing order, blanks collapsed.
inline QStringList TextoPaginas(const QString& pdf) {
    QStringList paginas = QString::fromUtf8(SaidaDe(QStringLiteral("pdftotext"),
                                                    {QStringLiteral("-raw"), pdf, QStringLiteral("-")}))
                              .split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    for (QString& p : paginas)
        p = p.simplified();
    return paginas;
}

// The page width of a PDF's first page in millimetres, from pdfinfo's points.
inline double LarguraPaginaMm(const QString& pdf) {
    return InfoPdf(pdf, QStringLiteral("Page size")).section(QLatin1Char(' '), 0, 0).toDouble() * 25.4 / 72;
}

// The words printed right under the items' "ALÍQUOTAS" caption on page 1.
inline QStringList SubtitulosAliquotas(const QString& pdf) {
    const QList<TPalavraPdf> palavras = PalavrasPdf(pdf);
    TPalavraPdf aliquotas;
    for (const TPalavraPdf& p : palavras)
        if (p.Texto == QStringLiteral("ALÍQUOTAS")) aliquotas = p;
    QStringList abaixo;
    for (const TPalavraPdf& p : palavras)
        if (p.yMin >= aliquotas.yMax - 0.3 && p.yMin < aliquotas.yMax + 8 && p.xMin >= aliquotas.xMin - 20 &&
            p.xMax <= aliquotas.xMax + 20)
            abaixo << p.Texto;
    return abaixo;
}

} // namespace DanfeTeste
