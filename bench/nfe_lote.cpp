// A batch of 50 invoices of 50 items each, signed, validated against the schema and sent to the local tax
// authority (mutual TLS on 127.0.0.1, asynchronous batch and receipt query, no waits), and the signing and
// validation of one such invoice alone. Time per invoice; compare with `openssl speed rsa2048`.
#include "nfe/document/tests/NFeWTeste.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/tests/MotorTeste.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/AutorizacaoTeste.h"
#include "testsupport/PkiTeste.h"

#include <QTemporaryDir>

#include "principal/Razao.h"

#include <benchmark/benchmark.h>

namespace {

void Configurar(TVzNFe& nfe, const QString& pasta) {
    ConfigurarMotorTeste(nfe, QStringLiteral("SP"), pasta);
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.WebServices().Params = QStringList{QStringLiteral("[NFe_SP_H]"), QStringLiteral("Usar=NFe_SVRS_H")} +
                             TAutoridadeFiscalTeste::Instancia().TabelaServicos().split(QLatin1Char('\n'));
    c.WebServices().AguardarConsultaRet = 0;
    c.Arquivos().PathNFe = pasta;
    c.Arquivos().Salvar = false;
    c.Geral().Salvar = false;
    GetTimeZoneConf().SetModoDeteccao(tzManual);
    GetTimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    nfe.WebServices().Retorno().Dormir = [](unsigned) {};
}

// A clean sale of the test company with 50 product lines.
void Preencher(TNFe& d, int numero) {
    const TNFe base = NFeWTeste::NotaMinima();
    d.Ide = base.Ide;
    d.Emit = base.Emit;
    d.Dest = base.Dest;
    d.Ide.nNF = numero;
    d.Ide.tpAmb = taHomologacao;
    // Its buyer is no ICMS contributor: a final consumer, as the program's invoices state it (the
    // authority refuses it otherwise, 696).
    d.Ide.indFinal = cfConsumidorFinal;
    d.Emit.CNPJCPF = QString::fromLatin1(TPkiTeste::CNPJ);
    for (int i = 0; i < 50; ++i) {
        TDetCollectionItem& item = NFeWTeste::NovoItem(d);
        item.Prod.cProd = QString::number(1000 + i);
        item.Imposto.ICMS.vBC = item.Prod.vProd;
        item.Imposto.ICMS.pICMS = Currency(18);
        item.Imposto.ICMS.vICMS = Currency::FromRaw(27000);
        d.Total.ICMSTot.vProd += item.Prod.vProd;
        d.Total.ICMSTot.vBC += item.Prod.vProd;
        d.Total.ICMSTot.vICMS += item.Imposto.ICMS.vICMS;
    }
    d.Total.ICMSTot.vNF = d.Total.ICMSTot.vProd;
    TpagCollectionItem& pag = d.pag.New();
    pag.tPag = fpDinheiro;
    pag.vPag = d.Total.ICMSTot.vNF;
}

void LoteDe50(benchmark::State& estado) {
    QTemporaryDir pasta;
    TVzNFe nfe;
    Configurar(nfe, pasta.path());
    // Each repetition numbers its invoices from 1 again: the authority forgets the numbers it authorised.
    TAutoridadeFiscalTeste::Instancia().Reiniciar();
    TAutorizacaoTeste::Instancia().Reiniciar();
    int numero = 1;
    for (auto _ : estado) {
        estado.PauseTiming();
        nfe.NotasFiscais().Clear();
        for (int i = 0; i < 50; ++i)
            Preencher(nfe.NotasFiscais().Add().NFe(), numero++);
        estado.ResumeTiming();
        // Fifty such invoices pass the 500-kilobyte limit only zipped.
        try {
            if (!nfe.Enviar(numero, false, false, true)) estado.SkipWithError("lote não autorizado");
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
            break;
        }
    }
    estado.counters["s/nota"] = benchmark::Counter(double(estado.iterations()) * 50,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoteDe50)->Unit(benchmark::kMillisecond)->UseRealTime();

void AssinarEValidarUma(benchmark::State& estado) {
    QTemporaryDir pasta;
    TVzNFe nfe;
    Configurar(nfe, pasta.path());
    NotaFiscal& n = nfe.NotasFiscais().Add();
    Preencher(n.NFe(), 1);
    n.Assinar();
    for (auto _ : estado) {
        n.Assinar();
        n.Validar();
    }
}
BENCHMARK(AssinarEValidarUma)->Unit(benchmark::kMillisecond);

// The steps of signing and validating, apart.
void Passo(benchmark::State& estado, int passo) {
    QTemporaryDir pasta;
    TVzNFe nfe;
    Configurar(nfe, pasta.path());
    NotaFiscal& n = nfe.NotasFiscais().Add();
    Preencher(n.NFe(), 1);
    n.Assinar();
    const QString xml = n.GerarXML();
    for (auto _ : estado) {
        switch (passo) {
        case 0:
            benchmark::DoNotOptimize(n.GerarXML());
            break;
        case 1:
            benchmark::DoNotOptimize(nfe.SSL().Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
            break;
        case 2:
            n.Validar();
            break;
        }
    }
}
BENCHMARK_CAPTURE(Passo, GerarXML, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Passo, AssinarFachada, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Passo, Validar, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return Bench::Executar(argc, argv);
}
