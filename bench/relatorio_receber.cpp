// The receivables report over 1,000,000 titles of one company: the time until its first page is laid out
// and written (rows read from a cursor as the pages need them) and the time to write the whole PDF.
#include "app/Global.h"
#include "business/reports/RelatoriosReceber.h"
#include "testsupport/BancoTeste.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Titulos = 1000000;

TBancoTeste& Banco() {
    static std::unique_ptr<TBancoTeste> banco = [] {
        auto b = TBancoTeste::Demo();
        b->Executar(
            {QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                 "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DOCUMENTO, DATA, VENCIMENTO, "
                 "VALOR, "
                 "FORMA_PAGTO, HISTORICO) VALUES (1, 2 + MOD(:I, 3), 1, 'B-' || :I, DATE '2030-01-01', "
                 "DATE '2030-01-01' + MOD(:I, 365), 10 + MOD(:I, 1000) * 0.37, 2, 'PARCELA ' || :I); "
                 "I = I + 1; END END")
                 .arg(Titulos)});
        GConexao = &b->Conexao();
        return b;
    }();
    return *banco;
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

void BM_PdfCompleto(benchmark::State& state) {
    Banco();
    QTemporaryDir dir;
    int paginas = 0;
    for (auto _ : state)
        paginas = CriarRelatorioReceber(Filtro())->SalvarPDF(dir.filePath(QStringLiteral("b.pdf")));
    state.counters["paginas"] = paginas;
    state.SetItemsProcessed(state.iterations() * Titulos);
}

} // namespace

BENCHMARK(BM_PrimeiraPagina)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PdfCompleto)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CriarObjetosGlobais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GConexao = nullptr;
    LiberarObjetosGlobais();
    return 0;
}
