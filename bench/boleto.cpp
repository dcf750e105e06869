// Time to build one Bradesco barcode and its digitable line, for titles already filled in.
#include "boleto/VzBoleto.h"

#include <benchmark/benchmark.h>

namespace {

void CodigoDeBarrasELinhaDigitavel(benchmark::State& state) {
    TVzBoleto boleto;
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    boleto.Cedente().SetAgencia(QStringLiteral("1234"));
    boleto.Cedente().SetConta(QStringLiteral("12345"));
    // Titles of different numbers, dates and values, so that no result repeats from one call to the next.
    for (int i = 1; i <= 1000; ++i) {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(QStringLiteral("09"));
        t.SetNossoNumero(QString::number(i));
        t.SetVencimento(QDate(2025, 3, 10).addDays(i % 90));
        t.SetValorDocumento(Currency(100 + i));
    }
    const TListadeBoletos& titulos = boleto.ListadeBoletos();
    TVzBanco& banco = boleto.Banco();
    int i = 0;
    for (auto _ : state) {
        const TVzTitulo& titulo = titulos[i++ % titulos.Count()];
        const QString codigo = banco.MontarCodigoBarras(titulo);
        benchmark::DoNotOptimize(banco.MontarLinhaDigitavel(codigo, titulo));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(CodigoDeBarrasELinhaDigitavel)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
