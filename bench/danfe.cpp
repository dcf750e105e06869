// The portrait DANFE of a 19-page invoice (the 41-item sample's lines repeated) written to PDF, pages per
// second, beside the anchor: a bare QPdfWriter loop drawing the same texts, lines and boxes at the same
// places (the pages laid out once beforehand); the ratio of the two at the end. The layout alone too.
#include "principal/Razao.h"

#include "nfe/document/NFe.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int Paginas = 19;

// Handed to SalvarPDF as the factory that builds a portrait form for the given DANFE settings and
// invoice.
std::unique_ptr<TfrlDANFeRL> Retrato(TVzNFeDANFeRL& d, const TNFe& n) {
    return std::make_unique<TfrlDANFeRLRetrato>(d, n);
}

// The sample with its lines repeated until the DANFE takes 19 pages.
const TNFe& Nota() {
    // Built once, on first call, and shared by all three cases below.
    static const TNFe nota = [] {
        QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                               "/nfe-samples/35180834128745000152550010000476861118934859-nfe.xml"));
        TNFe nfe;
        if (f.open(QIODevice::ReadOnly)) nfe.SetXMLString(f.readAll());
        // The guard on originais stops an unreadable or empty sample from looping forever or
        // taking a modulo by zero.
        const int originais = nfe.Det.Count();
        TVzNFeDANFeRL danfe;
        // The whole layout is redone after each batch of 10 lines and stops at the first count of
        // 19 or more, so it can end a little past 19 pages.
        while (originais > 0 && TfrlDANFeRLRetrato(danfe, nfe).Preparar().QuantidadePaginas() < Paginas)
            for (int i = 0; i < 10; ++i) {
                TDetCollectionItem& item = nfe.Det.New();
                // New() has already counted the new line, so with 41 originals the first copy gets
                // Count 42, copies Det[42 % 41] = Det[1] and is numbered 42.
                item = nfe.Det[nfe.Det.Count() % originais];
                item.Prod.nItem = nfe.Det.Count();
            }
        return nfe;
    }();
    return nota;
}

void DanfeRetrato(benchmark::State& state) {
    const TNFe& nfe = Nota();
    TVzNFeDANFeRL danfe;
    ConfigurarDANFE(danfe, QString());
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("danfe.pdf"));
    // Pages are counted once, from a separate layout outside the timed loop.
    const int paginas = TfrlDANFeRLRetrato(danfe, nfe).Preparar().QuantidadePaginas();
    for (auto _ : state)
        TfrlDANFeRL::SalvarPDF(Retrato, danfe, nfe, arquivo);
    state.counters["paginas"] = paginas;
    // Pages times rounds over the elapsed time: 19 pages × 10 rounds in 2 s give 95 pages per
    // second.
    state.counters["paginas_por_segundo"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DanfeRetrato)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: what the pages hold, drawn straight on a QPdfWriter with QPainter's own calls.
void QPdfWriterPuro(benchmark::State& state) {
    TVzNFeDANFeRL danfe;
    ConfigurarDANFE(danfe, QString());
    // The pages are laid out once, before the loop, so this case times only the drawing.
    const TDocumento doc = TfrlDANFeRLRetrato(danfe, Nota()).Preparar();
    QTemporaryDir pasta;
    for (auto _ : state) {
        QPdfWriter pdf(pasta.filePath(QStringLiteral("puro.pdf")));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        // Millimetres to device units: at 1200 dpi, k = 1200 / 25.4 ≈ 47.24 per mm.
        const double k = pdf.logicalDpiX() / 25.4;
        for (const TPaginaImpressa& pagina : doc.Paginas) {
            // The size is set before begin() or newPage(), so each page opens with its own size;
            // only the first page begins the painter.
            pdf.setPageSize(QPageSize(pagina.Tamanho, QPageSize::Millimeter));
            if (!p.isActive())
                p.begin(&pdf);
            else
                pdf.newPage();
            for (const TBandaImpressa& banda : pagina.Bandas)
                for (const TItemImpresso& item : banda.Itens) {
                    const TElemento& e = item.Elemento;
                    const QRectF area(e.Area.left() * k, e.Area.top() * k, e.Area.width() * k,
                                      e.Area.height() * k);
                    p.setPen(QPen(e.Cor, e.Espessura * k));
                    switch (e.Tipo) {
                    case TTipoElemento::Texto:
                    case TTipoElemento::CampoSistema: {
                        p.setFont(item.Fonte);
                        const bool girado = e.Rotacao != 0;
                        // Rotations whose sine exceeds 0.5 in magnitude are treated as sideways:
                        // at 90° width and height are swapped.
                        const bool deitado = std::abs(std::sin(qDegreesToRadians(e.Rotacao))) > 0.5;
                        const QSizeF s = deitado ? area.size().transposed() : area.size();
                        QPointF origem = area.topLeft();
                        // The painter turns about the area's centre, and the text box is centred
                        // on that new origin.
                        if (girado) {
                            p.save();
                            p.translate(area.center());
                            p.rotate(-e.Rotacao);
                            origem = QPointF(-s.width() / 2, -s.height() / 2);
                        }
                        double y = origem.y();
                        // Lines are stacked one AlturaLinha apart, each centred vertically and
                        // keeping the element's horizontal alignment.
                        for (const QString& linha : item.Linhas) {
                            p.drawText(QRectF(origem.x(), y, s.width(), item.AlturaLinha * k),
                                       int(e.Alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                                       linha);
                            y += item.AlturaLinha * k;
                        }
                        // Restored only when it was saved, so an unrotated text leaves the painter
                        // state as it found it.
                        if (girado) p.restore();
                        break;
                    }
                    case TTipoElemento::Linha:
                        // A line runs corner to corner of its area; a horizontal rule has zero
                        // height.
                        p.drawLine(area.topLeft(), area.bottomRight());
                        break;
                    case TTipoElemento::Retangulo:
                        p.drawRect(area);
                        break;
                    case TTipoElemento::Imagem:
                        p.drawImage(area, e.Figura);
                        break;
                    case TTipoElemento::CodigoBarras:
                        item.Codigo.Pintar(p, area);
                        break;
                    }
                }
        }
        // Ending the painter finishes and closes the round's PDF file.
        p.end();
    }
    state.counters["paginas"] = doc.QuantidadePaginas();
}
BENCHMARK(QPdfWriterPuro)->Unit(benchmark::kMillisecond)->UseRealTime();
// Held in a namespace-scope bool, so the call runs during static initialization, before any
// benchmark starts.
const bool GRazao = Bench::Razao("DanfeRetrato", "QPdfWriterPuro", 2);

void MontagemDanfe(benchmark::State& state) {
    const TNFe& nfe = Nota();
    TVzNFeDANFeRL danfe;
    for (auto _ : state) {
        // The form is built inside the loop, so its construction counts toward the layout time.
        TfrlDANFeRLRetrato form(danfe, nfe);
        benchmark::DoNotOptimize(form.Preparar());
    }
}
BENCHMARK(MontagemDanfe)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
