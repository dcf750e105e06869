// The 41-item sample's portrait DANFE written to PDF (milliseconds per page: the time of one run divided
// by its pages), and its layout alone.
#include "nfe/document/NFe.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TNFe Amostra41Itens() {
    QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                           "/nfe-samples/35180834128745000152550010000476861118934859-nfe.xml"));
    TNFe nfe;
    if (f.open(QIODevice::ReadOnly)) nfe.SetXMLString(f.readAll());
    return nfe;
}

void DanfeRetrato41Itens(benchmark::State& state) {
    const TNFe nfe = Amostra41Itens();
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
    state.counters["paginas"] = paginas;
    state.counters["paginas_por_segundo"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DanfeRetrato41Itens)->Unit(benchmark::kMillisecond);

void MontagemDanfe41Itens(benchmark::State& state) {
    const TNFe nfe = Amostra41Itens();
    TVzNFeDANFeRL danfe;
    for (auto _ : state) {
        TfrlDANFeRLRetrato form(danfe, nfe);
        benchmark::DoNotOptimize(form.Preparar());
    }
}
BENCHMARK(MontagemDanfe41Itens)->Unit(benchmark::kMillisecond);

} // namespace
