// Barcodes and digitable lines built per second by the bank-layout base.
#include "boleto/VzBoleto.h"
#include "platform/core/Texto.h"

#include <benchmark/benchmark.h>

namespace {

// The base layout with a free field made of the title's nosso número, as a bank builds its own.
class TBancoBench : public TVzBancoClass {
public:
    explicit TBancoBench(TVzBanco& banco) : TVzBancoClass(banco, 237, 2, QStringLiteral("BANCO")) {}

protected:
    QString MontarCampoLivre(const TVzTitulo& titulo) override {
        return QStringLiteral("12340900000000") + Texto::ZerosEsquerda(titulo.NossoNumero(), 11);
    }
};

void CodigoDeBarrasELinhaDigitavel(benchmark::State& state) {
    TVzBoleto boleto;
    TBancoBench banco(boleto.Banco());
    TVzTitulo& titulo = boleto.CriarTituloNaLista();
    titulo.SetVencimento(QDate(2025, 3, 10));
    titulo.SetValorDocumento(Currency::Parse(QStringLiteral("123.45")));
    std::int64_t n = 0;
    for (auto _ : state) {
        titulo.SetNossoNumero(QString::number(++n));
        const QString codigo = banco.MontarCodigoBarras(titulo);
        benchmark::DoNotOptimize(banco.MontarLinhaDigitavel(codigo, titulo));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(CodigoDeBarrasELinhaDigitavel)->Iterations(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
