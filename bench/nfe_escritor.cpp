// Writing a 50-item NF-e 4.00 with the NF-e writer, from the model to the XML text: documents per second.
#include "nfe/document/NFeW.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// Turns decimal text into Currency through Currency::Parse. Every money field below is set this
// way except the unit prices, which are doubles.
Currency C(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// Lines differ only in their number, code, description and ICMS CST. Each line is 2 × 10.5 = 21,
// so the totals, the invoice and the payment are 21 × itens, which is 1,050 for 50 lines.
TNFe NotaComItens(int itens) {
    TNFe nfe;
    nfe.infNFe.SetVersao(4.00);
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 20192019;
    ide.natOp = "VENDA DE MERCADORIA";
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 4321;
    ide.dEmi = QDateTime(QDate(2019, 5, 6), QTime(10, 11, 12));
    ide.tpNF = tnSaida;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.verProc = "Velora 1.0";
    nfe.Emit.CNPJCPF = "34128745000152";
    nfe.Emit.xNome = "EMPRESA EMITENTE LTDA";
    nfe.Emit.EnderEmit = {"RUA DAS FLORES", "10", "",       "CENTRO", 3550308, "SAO PAULO", "SP",
                          1001000,          1058, "BRASIL", ""};
    nfe.Emit.IE = "110042490114";
    nfe.Dest.CNPJCPF = "75335849000115";
    nfe.Dest.xNome = "CLIENTE DESTINATARIO SA";
    nfe.Dest.EnderDest = {"AVENIDA BRASIL", "200", "",       "JARDIM", 3550308, "SAO PAULO", "SP",
                          1311000,          1058,  "BRASIL", ""};
    nfe.Dest.indIEDest = inNaoContribuinte;
    for (int i = 1; i <= itens; ++i) {
        TDetCollectionItem& det = nfe.Det.New();
        TProd& p = det.Prod;
        p.nItem = i;
        p.cProd = QString::number(1000 + i);
        p.cEAN = "SEM GTIN";
        p.xProd = QString("PRODUTO DE TESTE NUMERO %1").arg(i);
        p.NCM = "21069090";
        p.CFOP = "5102";
        p.uCom = "UN";
        p.qCom = C("2");
        p.vUnCom = 10.5;
        p.vProd = C("21");
        p.cEANTrib = "SEM GTIN";
        p.uTrib = "UN";
        p.qTrib = C("2");
        p.vUnTrib = 10.5;
        TICMS& icms = det.Imposto.ICMS;
        // Odd lines take cst00 and even lines take cst60, so 50 lines write 25 of each.
        icms.CST = i % 2 ? cst00 : cst60;
        icms.vBC = C("21");
        icms.pICMS = C("18");
        // 18% of 21 is 3.78.
        icms.vICMS = C("3.78");
        det.Imposto.PIS.CST = pis01;
        det.Imposto.PIS.vBC = C("21");
        det.Imposto.PIS.pPIS = C("1.65");
        // PIS at 1.65% of 21 is 0.3465, written 0.35. COFINS at 7.6% of 21 is 1.596, written 1.6.
        det.Imposto.PIS.vPIS = C("0.35");
        det.Imposto.COFINS.CST = cof01;
        det.Imposto.COFINS.vBC = C("21");
        det.Imposto.COFINS.pCOFINS = C("7.6");
        det.Imposto.COFINS.vCOFINS = C("1.6");
    }
    nfe.Total.ICMSTot.vProd = C("21") * itens;
    nfe.Total.ICMSTot.vNF = C("21") * itens;
    nfe.Transp.modFrete = mfContaEmitente;
    nfe.Transp.Vol.New() = {itens, "CAIXA", "", "", C("10"), C("11"), {}};
    nfe.Cobr.Fat = {"4321", C("21") * itens, {}, C("21") * itens};
    // Two instalments of 10.5 × itens each (525 for 50 lines) add up to the invoice's 1,050.
    for (int i = 0; i < 2; ++i)
        nfe.Cobr.Dup.New() = {QString("00%1").arg(i + 1), QDateTime(QDate(2019, 6 + i, 6), QTime(0, 0)),
                              C("10.5") * itens};
    TpagCollectionItem& pag = nfe.pag.New();
    pag.tPag = fpBoletoBancario;
    pag.vPag = C("21") * itens;
    nfe.InfAdic.infCpl = "Documento emitido por ME ou EPP optante pelo Simples Nacional";
    return nfe;
}

void EscreverNota50Itens(benchmark::State& state) {
    TNFe nfe = NotaComItens(50);
    // The model and a single writer are built before the loop, and GerarXml runs on that same
    // writer in every iteration.
    TNFeW w(nfe);
    for (auto _ : state) {
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador().ArquivoFormatoXML().size());
    }
    state.counters["documentos/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // This is read after the loop from the last generation's UTF-8 text, so it is not timed.
    // Without kIsRate it is reported as a plain byte count, not a rate.
    state.counters["bytes"] = double(w.Gerador().ArquivoFormatoXML().toUtf8().size());
}
BENCHMARK(EscreverNota50Itens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
