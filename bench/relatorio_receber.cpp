// The receivables report over the titles of one company (1,000,000 by default): the time until its first
// page is laid out and written (rows read as the pages need them), the time until the print preview has
// its first page (offscreen), the whole PDF with its peak memory, the user's click ("Imprimir" on the filter
// screen, the preview until its last page), and beside them the anchor: a bare QPdfWriter loop drawing the
// same texts and lines on as many pages.
//   bench/encher-receber.sh /tmp/receber.fdb          (about a minute)
//   VELORA_BENCH_BANCO=/tmp/receber.fdb build/bench/bench_relatorio_receber
// Without VELORA_BENCH_BANCO the program fills a database of its own (principal/BancoReceber.h).
#include "principal/BancoReceber.h"
#include "principal/Razao.h"

#include "app/Global.h"
#include "business/reports/FrmRelCtaReceber.h"
#include "business/reports/RelatoriosReceber.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

Bench::TBancoReceber& Banco() {
    return Bench::BancoReceber();
}

TFiltroReceber Filtro() {
    TFiltroReceber f;
    f.Tipo = TFiltroReceber::Receber;
    f.DataIni = QDate(2030, 1, 1);
    f.DataFim = QDate(2030, 12, 31);
    return f;
}

struct TPrimeiraPagina {};

void BM_PrimeiraPagina(benchmark::State& state) {
    Banco();
    QTemporaryDir dir;
    for (auto _ : state) {
        try {
            CriarRelatorioReceber(Filtro())->SalvarPDF(dir.filePath(QStringLiteral("a.pdf")),
                                                       [](int) { throw TPrimeiraPagina(); });
        } catch (const TPrimeiraPagina&) {
        }
    }
}

// Opens the listing's preview (offscreen) and runs the event loop until the window sends `sinal`; then
// `medir` runs and the window closes, stopping the layout. Returns the pages it had.
template <typename Sinal, typename Medir> int VisualizarAte(Sinal sinal, Medir medir) {
    auto listagem = CriarRelatorioReceber(Filtro());
    TRelatorio relatorio;
    listagem->Construir(relatorio);
    TJanelaVisualizacao janela(relatorio);
    QEventLoop laco;
    QObject::connect(&janela, sinal, &laco, &QEventLoop::quit);
    janela.show();
    laco.exec();
    medir();
    janela.close();
    return janela.QuantidadePaginas();
}

// From the listing's statement to page 1 in the preview window; closing it then stops the layout (not
// timed).
void BM_PrimeiraPaginaVisualizacao(benchmark::State& state) {
    Banco();
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        VisualizarAte(&TJanelaVisualizacao::PaginaRecebida,
                      [&] { state.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9); });
    }
}

// The preview laid out to the last page, as a user leaving it open sees it: its peak memory (pages are
// kept as compressed drawing in a temporary file) beside the PDF's.
void BM_VisualizacaoCompleta(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    int paginas = 0;
    double pico = 0;
    for (auto _ : state)
        pico =
            Bench::PicoMB([&] { paginas = VisualizarAte(&TJanelaVisualizacao::ProducaoEncerrada, [] {}); });
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
    state.SetItemsProcessed(state.iterations() * titulos);
}

// What a user's click costs: the filter screen filled in ("Contas a Receber" of the year), "Imprimir", and
// the preview it opens until its last page is laid out; the preview is then closed (not timed apart: the
// layout has ended by then).
void BM_CliqueVisualizacao(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    TFrmRelCtaReceber tela(nullptr);
    tela.MskDataIni->setText(QStringLiteral("01/01/2030"));
    tela.MskDataFim->setText(QStringLiteral("31/12/2030"));
    tela.RadioG->button(TFiltroReceber::Receber)->setChecked(true);
    tela.show();
    QApplication::processEvents();
    int paginas = 0;
    for (auto _ : state) {
        // Runs inside the preview's modal loop; anything else there (an error's message) ends the run.
        QTimer::singleShot(0, &tela, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* janela = qobject_cast<TJanelaVisualizacao*>(modal);
            if (!janela) {
                state.SkipWithError("o clique não abriu a visualização");
                if (modal) modal->close();
                return;
            }
            const auto fechar = [janela, &paginas] {
                paginas = janela->QuantidadePaginas();
                janela->close();
            };
            if (janela->Completa())
                fechar();
            else
                QObject::connect(janela, &TJanelaVisualizacao::ProducaoEncerrada, janela, fechar);
        });
        tela.Btn_ImprimirClick();
    }
    state.counters["paginas"] = paginas;
    state.SetItemsProcessed(state.iterations() * titulos);
}

void BM_PdfCompleto(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    QTemporaryDir dir;
    int paginas = 0;
    double pico = 0;
    for (auto _ : state)
        pico = Bench::PicoMB([&] {
            paginas = CriarRelatorioReceber(Filtro())->SalvarPDF(dir.filePath(QStringLiteral("b.pdf")));
        });
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
    state.SetItemsProcessed(state.iterations() * titulos);
}

// The anchor: the same page furniture and, on each of as many pages, 57 rows of the seven columns in the
// report's font, drawn straight with QPainter (the texts made as the fill script made the rows).
void BM_QPdfWriterPuro(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    constexpr int LinhasPorPagina = 57;
    const QFont titulo = FontesRelatorio::Fonte(QStringLiteral("Arial"), 12, true);
    const QFont negrito = FontesRelatorio::Fonte(QStringLiteral("Arial"), 7, true);
    const QFont normal = FontesRelatorio::Fonte(QStringLiteral("Arial"), 7);
    const double larguras[] = {22, 50, 25, 35, 16, 14, 28};
    const char* colunas[] = {"DOC/NF.",  "Cliente", "Tipo de Pagamento", "Histórico:", "Data",
                             "Borderô:", "Valor"};
    QTemporaryDir dir;
    int paginas = 0;
    double pico = 0;
    for (auto _ : state)
        pico = Bench::PicoMB([&] {
            QPdfWriter pdf(dir.filePath(QStringLiteral("c.pdf")));
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&pdf);
            const double k = pdf.logicalDpiX() / 25.4;
            const auto caixa = [k](double x, double y, double l, double a) {
                return QRectF(x * k, y * k, l * k, a * k);
            };
            paginas = 0;
            for (int linha = 0; linha < titulos; ++paginas) {
                if (paginas > 0) pdf.newPage();
                p.setFont(titulo);
                p.drawText(caixa(10, 10, 190, 6), Qt::AlignCenter, QStringLiteral("Contas a Receber"));
                p.setFont(normal);
                p.drawText(caixa(10, 16.5, 95, 4.5), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("Emissão: 01/01/2030 10:00:00"));
                p.drawText(caixa(105, 16.5, 95, 4.5), Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("Pagina: %1").arg(paginas + 1));
                p.drawLine(QPointF(10 * k, 21.5 * k), QPointF(200 * k, 21.5 * k));
                p.setFont(negrito);
                double x = 10;
                for (int c = 0; c < 7; ++c) {
                    p.drawText(caixa(x, 22, larguras[c] - 1, 4.5), Qt::AlignLeft | Qt::AlignVCenter,
                               QString::fromUtf8(colunas[c]));
                    x += larguras[c];
                }
                p.drawLine(QPointF(10 * k, 26.5 * k), QPointF(200 * k, 26.5 * k));
                p.setFont(normal);
                for (int l = 0; l < LinhasPorPagina && linha < titulos; ++l, ++linha) {
                    const double y = 28 + l * 4.5;
                    const QString textos[] = {QStringLiteral("B-%1").arg(linha),
                                              QStringLiteral("CLIENTE DEMONSTRAÇÃO %1").arg(2 + linha % 3),
                                              QStringLiteral("BOLETO"),
                                              QStringLiteral("PARCELA %1").arg(linha),
                                              QStringLiteral("01/01/2030"),
                                              QStringLiteral("N"),
                                              QString::number(10 + (linha % 1000) * 0.37, 'f', 2)};
                    x = 10;
                    for (int c = 0; c < 7; ++c) {
                        p.drawText(caixa(x, y, larguras[c] - 1, 4.5),
                                   (c == 6 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, textos[c]);
                        x += larguras[c];
                    }
                }
            }
            p.end();
        });
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
    state.SetItemsProcessed(state.iterations() * titulos);
}

} // namespace

BENCHMARK(BM_PrimeiraPagina)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PrimeiraPaginaVisualizacao)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_VisualizacaoCompleta)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CliqueVisualizacao)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PdfCompleto)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QPdfWriterPuro)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
const bool GRazaoPdf = Bench::Razao("BM_PdfCompleto", "BM_QPdfWriterPuro", 2);
const bool GRazaoClique = Bench::Razao("BM_CliqueVisualizacao", "BM_QPdfWriterPuro", 2);
// The first page on screen or in the PDF within half a second; memory flat however many rows: the peak
// of either stays under the 100 MB the search dialog is held to on the same million titles.
const bool GMetas[] = {Bench::Meta("BM_PrimeiraPagina", {}, 0.5),
                       Bench::Meta("BM_PrimeiraPaginaVisualizacao", {}, 0.5),
                       Bench::Meta("BM_PdfCompleto", "pico_MB", 100),
                       Bench::Meta("BM_VisualizacaoCompleta", "pico_MB", 100)};

int main(int argc, char** argv) {
    return Bench::ExecutarComObjetosGlobais(argc, argv);
}
