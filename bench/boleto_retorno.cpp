// Time to read a Bradesco CNAB 400 return of 100,000 titles from disk into the component.
#include "boleto/VzBoleto.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include "principal/Razao.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int Quantidade = 100'000;

void Retorno400(benchmark::State& state) {
    using namespace RetornoCNABTeste;
    QTemporaryDir pasta;
    TVzBoleto boleto;
    // One default cedente both prepares the component and heads the file built below, so the
    // return's account data matches the component's.
    const TCedenteRetorno cedente;
    PrepararBoleto(boleto, cedente);

    std::vector<TTituloRetorno> titulos(Quantidade);
    for (int i = 0; i < Quantidade; ++i) {
        TTituloRetorno& t = titulos[std::size_t(i)];
        t.nossoNumero = QString::number(i + 1);
        t.seuNumero = QStringLiteral("CR-%1").arg(i + 1);
        t.numeroDocumento = QString::number(i + 1);
        // Confirmations, settlements and refusals with reasons, as a busy day's return holds them.
        t.ocorrencia = i % 3 == 0 ? 2 : i % 3 == 1 ? 6 : 3;
        // Only occurrence 3 carries a reason code; the other titles get ten blanks, so the field
        // is always ten characters wide.
        t.motivos = t.ocorrencia == 3 ? QStringLiteral("0824      ") : QString(10, QLatin1Char(' '));
        t.dataOcorrencia = QDate(2025, 3, 11);
        t.vencimento = QDate(2025, 3, 10).addDays(i % 60);
        // The value cycles from 100 to 999: title 1,000 (i = 999) is back at 100.
        t.valor = Currency(100 + i % 900);
        // Only settlements (occurrence 6) have a paid value and a credit date; the rest leave both
        // empty.
        t.valorPago = t.ocorrencia == 6 ? t.valor : Currency();
        t.despesa = Currency::Parse(QStringLiteral("2.45"));
        t.dataCredito = t.ocorrencia == 6 ? QDate(2025, 3, 12) : QDate();
    }
    const QString arquivo = pasta.filePath(QStringLiteral("CB120301.RET"));
    QFile f(arquivo);
    // A failed open or write skips the case before any timed round.
    if (!f.open(QIODevice::WriteOnly) || f.write(Arquivo(Retorno400(cedente, titulos))) < 0) {
        state.SkipWithError("could not write the return file");
        return;
    }
    f.close();
    boleto.SetNomeArqRetorno(arquivo);

    // Each round reads the whole 100,000-line file again; DoNotOptimize keeps the count from being
    // discarded.
    for (auto _ : state) {
        boleto.LerRetorno();
        benchmark::DoNotOptimize(boleto.ListadeBoletos().Count());
    }
    // After the last read the list must hold one title per line written, or the run is marked as
    // failed.
    if (boleto.ListadeBoletos().Count() != Quantidade) state.SkipWithError("titles missing");
    state.SetItemsProcessed(state.iterations() * Quantidade);
}

} // namespace

BENCHMARK(Retorno400)->Unit(benchmark::kMillisecond)->Iterations(5);
int main(int argc, char** argv) {
    return Bench::Executar(argc, argv);
}
