// Writing a 50-item NF-e body field by field with the writing kit, and reading the whole of it back into
// the document model: documents per second of each.
#include "nfe/document/Gerador.h"
#include "nfe/document/NFe.h"
#include "platform/core/Currency.h"

#include <QDateTime>

#include "principal/Razao.h"

#include <benchmark/benchmark.h>

namespace {

// The document is written through explicit wGrupo and wCampo calls, with no model involved. Each
// opening group is matched by a "/"-prefixed call in reverse nesting order, and the function
// returns the kit's XML text.
QString EscreverNota(int itens) {
    TGerador g;
    g.SetIgnorarTagNivel("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    g.Opcoes().QuebraLinha = ";";
    g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000476051695511860\"");
    g.wGrupo("ide", "B01");
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35, "Código da UF");
    g.wCampo(tcInt, "B03", "cNF", 8, 8, 1, 69551186, "Código numérico");
    g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "Venda de mercadoria adquirida de terceiros",
             "Natureza da operação");
    g.wCampo(tcInt, "B06", "mod", 2, 2, 1, 55, "Modelo");
    g.wCampo(tcInt, "B07", "serie", 1, 3, 1, 1, "Série");
    g.wCampo(tcInt, "B08", "nNF", 1, 9, 1, 47605, "Número");
    g.wCampo(tcStr, "B09", "dhEmi", 25, 25, 1, "2018-08-15T16:16:57-03:00", "Emissão");
    g.wGrupo("/ide");
    g.wGrupo("emit", "C01");
    g.wCampoCNPJCPF("C02", "C02a", "34.128.745/0001-52");
    g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "Comércio de Alimentos São João Ltda", "Razão social");
    g.wGrupo("enderEmit", "C05");
    g.wCampo(tcStr, "C06", "xLgr", 2, 60, 1, "Rua das Flores", "Logradouro");
    g.wCampo(tcStr, "C07", "nro", 1, 60, 1, "100", "Número");
    g.wCampo(tcInt, "C10", "cMun", 7, 7, 1, 3550308, "Município");
    g.wCampo(tcStr, "C12", "UF", 2, 2, 1, "SP", "UF");
    g.wGrupo("/enderEmit");
    g.wGrupo("/emit");
    for (int i = 1; i <= itens; ++i) {
        // The item number goes into the group's opening text as an attribute, so the det groups
        // carry nItem 1 through itens.
        g.wGrupo(QString("det nItem=\"%1\"").arg(i), "H01");
        g.wGrupo("prod", "I01");
        g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, QString::number(1000 + i), "Código do produto");
        g.wCampo(tcStr, "I03", "cEAN", 0, 14, 1, "SEM GTIN", "GTIN");
        // The ampersand and the accented letters put every description through XML escaping and
        // non-ASCII encoding.
        g.wCampo(tcStr, "I04", "xProd", 1, 120, 1, QString("Produto número %1 & acessórios").arg(i),
                 "Descrição");
        g.wCampo(tcStr, "I05", "NCM", 2, 8, 1, "22030000", "NCM");
        g.wCampo(tcEsp, "I08", "CFOP", 4, 4, 1, "5102", "CFOP");
        g.wCampo(tcStr, "I09", "uCom", 1, 6, 1, "UN", "Unidade");
        // The quantity is passed as a Currency wrapped in a QVariant, while the unit price is a
        // plain double, so wCampo receives both kinds of value.
        g.wCampo(tcDe4, "I10", "qCom", 1, 15, 1, QVariant::fromValue(Currency(i)), "Quantidade");
        g.wCampo(tcDe10, "I10a", "vUnCom", 1, 21, 1, 12.5, "Valor unitário");
        // vProd is 12.5 × i, so item 50 writes 625.
        g.wCampo(tcDe2, "I11", "vProd", 1, 15, 1, QVariant::fromValue(Currency::FromDouble(12.5 * i)),
                 "Valor");
        g.wCampo(tcDe2, "I17", "vDesc", 1, 15, 0, 0.0, "Desconto");
        g.wCampo(tcInt, "I17b", "indTot", 1, 1, 1, 1, "Totaliza");
        g.wGrupo("/prod");
        g.wGrupo("imposto", "M01");
        g.wGrupo("ICMS", "N01");
        g.wGrupo("ICMS00", "N02");
        g.wCampo(tcStr, "N11", "orig", 1, 1, 1, "0", "Origem");
        g.wCampo(tcStr, "N12", "CST", 2, 2, 1, "00", "CST");
        g.wCampo(tcStr, "N13", "modBC", 1, 1, 1, "3", "Modalidade");
        // The ICMS base equals vProd, and 2.25 is 18% of 12.5, so item 50 writes vBC 625 and vICMS
        // 112.5.
        g.wCampo(tcDe2, "N15", "vBC", 1, 15, 1, 12.5 * i, "Base");
        g.wCampo(tcDe4, "N16", "pICMS", 1, 7, 1, 18.0, "Alíquota");
        g.wCampo(tcDe2, "N17", "vICMS", 1, 15, 1, 2.25 * i, "ICMS");
        g.wGrupo("/ICMS00");
        g.wGrupo("/ICMS");
        g.wGrupo("/imposto");
        g.wGrupo("/det");
    }
    g.wGrupo("total", "W01");
    g.wGrupo("ICMSTot", "W02");
    // The totals sum 12.5 × i over i = 1..itens as 12.5 × n(n+1)/2, which for 50 items is 12.5 ×
    // 1,275 = 15,937.5. Multiplying by 12.5 first makes the expression a double, so the division
    // by 2 never truncates.
    g.wCampo(tcDe2, "W03", "vBC", 1, 15, 1, 12.5 * itens * (itens + 1) / 2, "Base");
    // The ICMS total follows the same pattern: 2.25 × 1,275 = 2,868.75 for 50 items.
    g.wCampo(tcDe2, "W04", "vICMS", 1, 15, 1, 2.25 * itens * (itens + 1) / 2, "ICMS");
    g.wCampo(tcDe2, "W07", "vProd", 1, 15, 1, 12.5 * itens * (itens + 1) / 2, "Produtos");
    g.wCampo(tcDe2, "W16", "vNF", 1, 15, 1, 12.5 * itens * (itens + 1) / 2, "Nota");
    g.wGrupo("/ICMSTot");
    g.wGrupo("/total");
    g.wGrupo("/infNFe");
    g.wGrupo("/NFe");
    return g.ArquivoFormatoXML();
}

void BM_EscreverNota50Itens(benchmark::State& state) {
    // Every iteration times the whole construction: a new TGerador, every field call and the final
    // text.
    for (auto _ : state)
        benchmark::DoNotOptimize(EscreverNota(50));
    state.counters["notas/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EscreverNota50Itens);

void BM_LerNota50Itens(benchmark::State& state) {
    // The text is written once and converted to UTF-8 bytes before the loop, so only the reading
    // is timed.
    const QByteArray xml = EscreverNota(50).toUtf8();
    for (auto _ : state) {
        // A fresh model is used in each iteration, so the 50-item check judges this read alone.
        TNFe nfe;
        nfe.SetXMLString(xml);
        if (nfe.Det.Count() != 50) {
            state.SkipWithError("itens não lidos");
            // After a failed read the loop stops at once instead of timing further failing reads.
            break;
        }
        benchmark::DoNotOptimize(nfe.Total.ICMSTot.vNF);
    }
    state.counters["notas/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LerNota50Itens);

} // namespace

// The command line goes to Bench::Executar rather than to BENCHMARK_MAIN.
int main(int argc, char** argv) {
    return Bench::Executar(argc, argv);
}
