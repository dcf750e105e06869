// An NFC-e receipt of 20 items on 80 mm roll paper written to PDF, and its layout alone (milliseconds
// per receipt).
#include "nfe/document/NFe.h"
#include "nfe/issuing/danfe/VzNFeDANFCeFortes.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The one-item sample as a consumer invoice of 20 items, paid in cash.
TNFe Recibo20Itens() {
    QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                           "/nfe-samples/35180834128745000152550010000476121675985748-nfe.xml"));
    TNFe nfe;
    if (f.open(QIODevice::ReadOnly)) nfe.SetXMLString(f.readAll());
    nfe.Ide.modelo = 65;
    nfe.Dest = TDest();
    nfe.infNFeSupl.qrCode = QStringLiteral("https://127.0.0.1/nfce/qrcode?p=") + nfe.infNFe.ID.mid(3) +
                            QStringLiteral("|2|1|1|ABCDEF0123456789");
    const TDetCollectionItem modelo = nfe.Det[0];
    for (int i = 2; i <= 20; ++i) {
        TDetCollectionItem& item = nfe.Det.New();
        item = modelo;
        item.Prod.nItem = i;
    }
    nfe.pag.Clear();
    nfe.pag.New().vPag = nfe.Total.ICMSTot.vNF;
    return nfe;
}

void ReciboNFCe20ItensPDF(benchmark::State& state) {
    const TNFe nfe = Recibo20Itens();
    QTemporaryDir pasta;
    TVzNFeDANFCeFortes recibo;
    recibo.SetPathPDF(pasta.path() + QLatin1Char('/'));
    for (auto _ : state)
        recibo.ImprimirDANFEPDF(&nfe);
}
BENCHMARK(ReciboNFCe20ItensPDF)->Unit(benchmark::kMillisecond);

void MontagemReciboNFCe20Itens(benchmark::State& state) {
    const TNFe nfe = Recibo20Itens();
    TVzNFeDANFCeFortes recibo;
    recibo.FpNFe = &nfe;
    for (auto _ : state)
        benchmark::DoNotOptimize(recibo.Preparar(false, false));
}
BENCHMARK(MontagemReciboNFCe20Itens)->Unit(benchmark::kMillisecond);

} // namespace
