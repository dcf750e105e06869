// A remittance of 100,000 titles (Bradesco CNAB 400; Caixa CNAB 240 with 24,000, about the most one batch
// holds) against its anchor, the bare write of the same bytes to a file (written, flushed to the disk,
// renamed, as the remittance is). Each round runs both, interleaved; the counters give the median times,
// their ratio ("razao"), the remittance's time without the disk ("sem_disco_ms") and the memory the
// remittance took beyond its titles ("memoria_extra_MB", against "arquivo_MB"). VELORA_BENCH_TITULOS sets
// a smaller count (for a run under callgrind).
#include "boleto/VzBoleto.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "platform/core/ArquivoAtomico.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int Quantidade = 100'000;
// A CNAB 240 batch numbers its records in five digits: Caixa's four segments a title leave room for 24,999.
constexpr int Quantidade240 = 24'000;

double PicoMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F>
double Milissegundos(F&& f) {
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

void Remessa(benchmark::State& state, TVzTipoCobranca banco, TVzLayoutRemessa layout, const char* carteira,
             int quantidade) {
    bool informada = false;
    const int pedida = qEnvironmentVariableIntValue("VELORA_BENCH_TITULOS", &informada);
    if (informada && pedida > 0) quantidade = std::min(quantidade, pedida);
    QTemporaryDir pasta;
    TVzBoleto boleto;
    BoletoTeste::PrepararBanco(boleto, banco);
    boleto.SetLayoutRemessa(layout);
    boleto.SetDirArqRemessa(pasta.path());
    boleto.SetNomeArqRemessa(QStringLiteral("remessa.rem"));
    for (int i = 1; i <= quantidade; ++i) {
        TVzTitulo& t = BoletoTeste::AdicionarTitulo(boleto, i, QString::fromLatin1(carteira));
        t.SetVencimento(QDate(2025, 3, 10).addDays(i % 60));
        t.SetPercentualMulta(2);
        t.SetValorMoraJuros(Currency::Parse(QStringLiteral("0.33")));
        t.Sacado().NomeSacado = QStringLiteral("José da Conceição %1").arg(i);
    }

    // The first run measures the memory the remittance takes beyond the titles.
    const double antes = PicoMemoriaMB();
    QString arquivo = boleto.GerarRemessa(1);
    const double extra = PicoMemoriaMB() - antes;
    QFile lido(arquivo);
    lido.open(QIODevice::ReadOnly);
    const QByteArray conteudo = lido.readAll();
    lido.close();
    QFile::remove(arquivo);
    const QString ancora = pasta.filePath(QStringLiteral("ancora.rem"));

    // The same remittance written to /dev/null: the time spent building the records, without the disk.
    std::vector<double> tempos, ancoras, semDisco;
    QFile nulo(QStringLiteral("/dev/null"));
    nulo.open(QIODevice::WriteOnly);
    for (auto _ : state) {
        const double a = Milissegundos([&] { TArquivoAtomico::Gravar(ancora, conteudo); });
        const double r = Milissegundos([&] { arquivo = boleto.GerarRemessa(1); });
        state.SetIterationTime(r / 1000.0);
        state.PauseTiming();
        QFile::remove(arquivo);
        QFile::remove(ancora);
        state.ResumeTiming();
        tempos.push_back(r);
        semDisco.push_back(Milissegundos([&] { boleto.GerarRemessaStream(1, nulo); }));
        ancoras.push_back(a);
    }
    state.counters["remessa_ms"] = Mediana(tempos);
    state.counters["sem_disco_ms"] = Mediana(semDisco);
    state.counters["ancora_ms"] = Mediana(ancoras);
    state.counters["razao"] = Mediana(tempos) / Mediana(ancoras);
    state.counters["arquivo_MB"] = double(conteudo.size()) / (1024.0 * 1024.0);
    state.counters["memoria_extra_MB"] = extra;
    state.SetItemsProcessed(state.iterations() * quantidade);
}

void RemessaBradesco400(benchmark::State& state) {
    Remessa(state, TVzTipoCobranca::cobBradesco, TVzLayoutRemessa::c400, "09", Quantidade);
}

void RemessaCaixa240(benchmark::State& state) {
    Remessa(state, TVzTipoCobranca::cobCaixaEconomica, TVzLayoutRemessa::c240, "RG", Quantidade240);
}

} // namespace

BENCHMARK(RemessaBradesco400)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(RemessaCaixa240)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK_MAIN();
