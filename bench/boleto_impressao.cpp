// 1,000 Bradesco boletos laid out and written to one PDF: boletos per second.
#include "boleto/VzBoleto.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "boleto/testsupport/BoletoTeste.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Boletos = 1000;

void MilBoletosEmPdf(benchmark::State& state) {
    // The temporary directory and the PDF inside it are removed when the function returns; every
    // iteration rewrites the same file.
    QTemporaryDir pasta;
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, Boletos);
    TVzBoletoFCFortes fc;
    boleto.SetVzBoletoFC(&fc);
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("boletos.pdf")));
    for (auto _ : state)
        boleto.GerarPDF();
    // Boletos times the iteration count, marked as a rate, is divided by the measured time: 5
    // iterations over 2 s give 2,500 boletos per second.
    state.counters["boletos_por_segundo"] =
        benchmark::Counter(double(Boletos) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MilBoletosEmPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
