// Time to write a CNAB 400 Bradesco remittance of 100,000 titles to disk.
#include "boleto/VzBoleto.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int Quantidade = 100'000;

void Remessa400(benchmark::State& state) {
    QTemporaryDir pasta;
    TVzBoleto boleto;
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    boleto.SetDirArqRemessa(pasta.path());
    boleto.SetNomeArqRemessa(QStringLiteral("remessa.rem"));
    TVzCedente& c = boleto.Cedente();
    c.SetNome(QStringLiteral("Comércio de Peças Ltda"));
    c.SetCodigoCedente(QStringLiteral("1234567"));
    c.SetAgencia(QStringLiteral("1234"));
    c.SetAgenciaDigito(QStringLiteral("5"));
    c.SetConta(QStringLiteral("12345"));
    c.SetContaDigito(QStringLiteral("6"));
    for (int i = 1; i <= Quantidade; ++i) {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(QStringLiteral("09"));
        t.SetNossoNumero(QString::number(i));
        t.SetNumeroDocumento(QString::number(i));
        t.SetVencimento(QDate(2025, 3, 10).addDays(i % 60));
        t.SetDataDocumento(QDate(2025, 3, 5));
        t.SetValorDocumento(Currency(100 + i % 900));
        t.SetPercentualMulta(2);
        t.SetValorMoraJuros(Currency::Parse(QStringLiteral("0.33")));
        TVzSacado& s = t.Sacado();
        s.NomeSacado = QStringLiteral("José da Conceição %1").arg(i);
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Avenida São João");
        s.Numero = QString::number(i % 2000);
        s.CEP = QStringLiteral("13015-904");
        t.Mensagem() << QStringLiteral("Não receber após 30 dias");
    }
    for (auto _ : state) {
        const QString arquivo = boleto.GerarRemessa(1);
        state.PauseTiming();
        QFile::remove(arquivo);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Quantidade);
}

} // namespace

BENCHMARK(Remessa400)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
