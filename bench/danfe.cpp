// The 41-item sample's portrait DANFE laid out and written to PDF: milliseconds per page.
#include "nfe/document/NFe.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void DanfeRetrato41Itens(benchmark::State& state) {
    QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                           "/nfe-samples/35180834128745000152550010000476861118934859-nfe.xml"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("amostra de 41 itens ausente");
        return;
    }
    TNFe nfe;
    nfe.SetXMLString(f.readAll());
    TVzNFeDANFeRL danfe;
    ConfigurarDANFE(danfe, QString());
    const auto retrato = [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<TfrlDANFeRLRetrato>(d, n);
    };
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("danfe.pdf"));
    const int paginas = TfrlDANFeRLRetrato(danfe, nfe).Preparar().QuantidadePaginas();
    for (auto _ : state)
        TfrlDANFeRL::SalvarPDF(retrato, danfe, nfe, arquivo);
    // Time per iteration divided by the pages gives the time per page.
    state.counters["paginas"] = paginas;
    state.counters["paginas_por_segundo"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DanfeRetrato41Itens)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
