// Writing whole NF-e documents with TNFeW: a 41-item sample from the test fixtures, and synthetic
// documents of 1, 50 and 990 items; documents and items per second.
#include "nfe/document/NFe.h"
#include "nfe/document/NFeW.h"

#include <QFile>

#include "principal/Razao.h"

#include <benchmark/benchmark.h>

namespace {

// Read at run time from the fixtures directory; if it cannot be opened, BM_EscreverAmostra skips
// before its loop and reports the error.
const QString Amostra =
    QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/35180834128745000152550010000476861118934859-nfe.xml");

// A new writer for every document, so that no run inherits anything from the one before.
void Escrever(benchmark::State& state, TNFe& nfe) {
    for (auto _ : state) {
        // Each iteration times the writer's construction, GerarXml and the size read. The model
        // was filled before the first iteration, and every iteration writes that same model.
        TNFeW w(nfe);
        w.GerarXml();
        // Using the text's size keeps the compiler from discarding the generation as unused.
        benchmark::DoNotOptimize(w.Gerador().ArquivoFormatoXML().size());
    }
    // The item count is iterations times the model's line count, so 1,000 iterations of the
    // 990-line document count 990,000 items.
    state.SetItemsProcessed(state.iterations() * nfe.Det.Count());
    state.counters["documentos/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EscreverAmostra(benchmark::State& state) {
    QFile f(Amostra);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("amostra ausente");
        return;
    }
    TNFe nfe;
    // The model is filled once from the sample's bytes, and its 41 lines then set the item rate.
    nfe.SetXMLString(f.readAll());
    Escrever(state, nfe);
}
BENCHMARK(BM_EscreverAmostra)->Unit(benchmark::kMicrosecond);

void BM_EscreverNotaSintetica(benchmark::State& state) {
    TNFe nfe;
    nfe.infNFe.SetVersao(4.00);
    nfe.Ide.cUF = 35;
    nfe.Ide.cNF = 20192019;
    nfe.Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    nfe.Ide.modelo = 55;
    nfe.Ide.serie = 1;
    nfe.Ide.nNF = 4321;
    nfe.Ide.dEmi = QDateTime(QDate(2019, 5, 6), QTime(10, 11, 12));
    nfe.Ide.cMunFG = 3550308;
    nfe.Emit.CNPJCPF = QStringLiteral("34128745000152");
    nfe.Emit.xNome = QStringLiteral("COMERCIO DE ALIMENTOS SAO JOAO LTDA");
    nfe.Emit.IE = QStringLiteral("110042490114");
    nfe.Dest.CNPJCPF = QStringLiteral("75335849000115");
    nfe.Dest.xNome = QStringLiteral("CLIENTE");
    // state.range(0) is the Arg given at registration, so the document holds 1, 50 or 990 lines.
    for (int i = 1; i <= state.range(0); ++i) {
        TDetCollectionItem& item = nfe.Det.New();
        TProd& p = item.Prod;
        p.nItem = i;
        p.cProd = QString::number(1000 + i);
        p.cEAN = QStringLiteral("7897846902086");
        // The ampersand in every description has to be escaped in XML text.
        p.xProd = QStringLiteral("PRODUTO NUMERO %1 & ACESSORIOS").arg(i);
        p.NCM = QStringLiteral("22030000");
        p.CFOP = QStringLiteral("5102");
        p.uCom = p.uTrib = QStringLiteral("UN");
        p.qCom = p.qTrib = Currency(i);
        p.vUnCom = p.vUnTrib = 12.5;
        // vProd is the quantity times the unit price, so item 50 gets 50 × 12.5 = 625.
        p.vProd = Currency::FromDouble(12.5 * i);
        item.Imposto.IPI.CST = ipi53;
        item.Imposto.PIS.vBC = item.Imposto.COFINS.vBC = p.vProd;
        item.Imposto.PIS.pPIS = Currency::FromDouble(1.65);
        item.Imposto.COFINS.pCOFINS = Currency::FromDouble(7.6);
    }
    Escrever(state, nfe);
}
BENCHMARK(BM_EscreverNotaSintetica)->Arg(1)->Arg(50)->Arg(990)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return Bench::Executar(argc, argv);
}
