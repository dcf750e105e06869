// Importing a supplier's NF-e of 500 lines as a purchase: supplier look-up, 500 product look-ups, 500
// items and the payables, in one transaction, on an embedded copy of the demo database. Each round imports
// the invoice under a new number; in the first case every line is a product the company does not have yet
// (500 products registered too), in the second the products are already registered.
#include "app/Global.h"
#include "business/purchases/ImportaCompraXML.h"
#include "nfe/document/NFe.h"
#include "testsupport/BancoTeste.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int Linhas = 500;

struct TAmbiente {
    std::unique_ptr<TBancoTeste> banco = TBancoTeste::Demo();
    TNFe nfe;
    TAmbiente() {
        CriarObjetosGlobais();
        GConexao = &banco->Conexao();
        QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                               "/nfe-samples/35180834128745000152550010000474281920007498-nfe.xml"));
        f.open(QIODevice::ReadOnly);
        nfe.SetXMLString(f.readAll());
        const TDetCollectionItem modelo = nfe.Det[0];
        nfe.Det.Clear();
        for (int i = 0; i < Linhas; ++i) {
            TDetCollectionItem& d = nfe.Det.New();
            d = modelo;
            d.Prod.nItem = i + 1;
            d.Prod.cProd = QStringLiteral("BENCH-%1").arg(i);
        }
    }
};

TAmbiente& Ambiente() {
    static TAmbiente a;
    return a;
}

void Importar(benchmark::State& state, bool produtosNovos) {
    TAmbiente& a = Ambiente();
    static int numero = 900000;
    for (auto _ : state) {
        a.nfe.Ide.nNF = ++numero;
        if (produtosNovos)
            for (int i = 0; i < Linhas; ++i)
                a.nfe.Det[i].Prod.cProd = QStringLiteral("N%1-%2").arg(numero).arg(i);
        benchmark::DoNotOptimize(TImportaCompraXML::Importar(a.nfe));
    }
    state.SetItemsProcessed(state.iterations() * Linhas);
}

void BM_ImportarNFe500ItensProdutosNovos(benchmark::State& state) {
    Importar(state, true);
}
void BM_ImportarNFe500ItensProdutosCadastrados(benchmark::State& state) {
    Importar(state, false);
}

} // namespace

BENCHMARK(BM_ImportarNFe500ItensProdutosNovos)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ImportarNFe500ItensProdutosCadastrados)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
