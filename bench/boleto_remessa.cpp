// A remittance of 100,000 titles (Bradesco CNAB 400; Caixa CNAB 240 with 24,000, about the most one batch
// holds) against its anchor, the bare write of the same bytes to a file (written, flushed to the disk,
// renamed, as the remittance is). Each round runs both, interleaved; the counters give the median times,
// their ratio ("razao"), the remittance's time without the disk ("sem_disco_ms") and the peak memory the
// writer itself takes ("memoria_extra_MB", against "arquivo_MB": it keeps one block of the file, never
// the file).
// Then the whole click of the remittance screen (CliqueRemessa): the receivables read from the database,
// a title built for each, the file written and the marks committed, for about 100,000 titles of the
// receivables database (principal/BancoReceber.h: VELORA_BENCH_BANCO, or one filled here); its cost per
// title ("us_por_titulo") beside the file's alone ("escrita_us_por_titulo").
// VELORA_BENCH_TITULOS sets a smaller count (for a run under callgrind).
#include "principal/BancoReceber.h"
#include "principal/Razao.h"

#include "boleto/VzBoleto.h"
#include "boleto/geracao/GeracaoBoletos.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "platform/core/ArquivoAtomico.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int Quantidade = 100'000;
// A CNAB 240 batch numbers its records in five digits: Caixa's four segments a title leave room for 24,999.
constexpr int Quantidade240 = 24'000;

int Pedida(int quantidade) {
    bool informada = false;
    const int pedida = qEnvironmentVariableIntValue("VELORA_BENCH_TITULOS", &informada);
    return informada && pedida > 0 ? std::min(quantidade, pedida) : quantidade;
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
    quantidade = Pedida(quantidade);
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

    // The first run measures the peak memory of the remittance itself, the titles already in memory.
    QString arquivo;
    const double extra = Bench::PicoMB([&] { arquivo = boleto.GerarRemessa(1); });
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
    state.counters["escrita_us_por_titulo"] = Mediana(tempos) * 1000.0 / quantidade;
    state.SetItemsProcessed(state.iterations() * quantidade);
}

void RemessaBradesco400(benchmark::State& state) {
    Remessa(state, TVzTipoCobranca::cobBradesco, TVzLayoutRemessa::c400, "09", Quantidade);
}

void RemessaCaixa240(benchmark::State& state) {
    Remessa(state, TVzTipoCobranca::cobCaixaEconomica, TVzLayoutRemessa::c240, "RG", Quantidade240);
}

// A Bradesco configuration of company 1 in the receivables database, made once.
int ConfiguracaoBradesco(Connection& con) {
    constexpr int Codigo = 9001;
    if (con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                       {{QStringLiteral("C"), Codigo}})
            .toInt() == 0) {
        con.ExecSQL(QStringLiteral(
                        "INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, AGENCIA_DIG, "
                        "CTA_CORRENTE, CTA_CORRENTE_DIG) VALUES (:C, 1, 237, '1234', '5', '1234567', '6')"),
                    {{QStringLiteral("C"), Codigo}});
        con.ExecSQL(
            QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE_BOLETO (CODIGO, BANCO, BANCONOME, AGENCIA, "
                           "AGENCIADIGITO, CEDENTECODIGO, DIGITO, CARTEIRA, PROXIMONOSSONUMERO, "
                           "INSTRUCOES, TIPOINSCRICAO, NOME_CEDENTE, CONVENIO) VALUES (:C, 237, "
                           "'BRADESCO', '1234', '5', '1234567', '6', '9', '1', 'Não receber após o "
                           "vencimento.', 'J', 'VELORA COMERCIO DE FERRAGENS LTDA', '')"),
            {{QStringLiteral("C"), Codigo}});
    }
    return Codigo;
}

// The receivables due in the first days of 2030, enough for about 100,000 titles (all of them in a
// smaller database).
TFiltroBoletos PeriodoDoClique(int titulosNoBanco) {
    TFiltroBoletos f;
    f.Inicial = QDate(2030, 1, 1);
    const int dias =
        std::clamp(int(std::ceil(365.0 * Pedida(Quantidade) / std::max(titulosNoBanco, 1))), 1, 365);
    f.Final = f.Inicial.addDays(dias - 1);
    return f;
}

void CliqueRemessa(benchmark::State& state) {
    Bench::TBancoReceber& banco = Bench::BancoReceber();
    const int configuracao = ConfiguracaoBradesco(banco.Conexao);
    const TFiltroBoletos filtro = PeriodoDoClique(banco.Titulos);
    QTemporaryDir pasta;
    TEnderecoEmpresa empresa{QStringLiteral("11.222.333/0001-81"),
                             QStringLiteral("Av. Brasil"),
                             QStringLiteral("1500"),
                             QStringLiteral("Centro"),
                             QString(),
                             QStringLiteral("13073-001"),
                             QStringLiteral("Campinas"),
                             QStringLiteral("SP")};
    int titulos = 0;
    std::vector<double> tempos;
    for (auto _ : state) {
        TVzBoleto boleto;
        boleto.SetDirArqRemessa(pasta.path());
        TGeracaoBoletos geracao(banco.Conexao, boleto);
        QStringList arquivos;
        const double ms = Milissegundos([&] {
            arquivos = geracao.GerarRemessa(configuracao, filtro, empresa, TVzLayoutRemessa::c400,
                                            QStringLiteral("Pagável em qualquer banco"));
        });
        state.SetIterationTime(ms / 1000.0);
        tempos.push_back(ms);
        titulos = boleto.ListadeBoletos().Count();
        state.PauseTiming();
        for (const QString& a : arquivos)
            QFile::remove(a);
        state.ResumeTiming();
    }
    state.counters["titulos"] = titulos;
    state.counters["us_por_titulo"] = Mediana(tempos) * 1000.0 / std::max(titulos, 1);
    state.SetItemsProcessed(state.iterations() * titulos);
}

} // namespace

BENCHMARK(RemessaBradesco400)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(RemessaCaixa240)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(CliqueRemessa)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
const bool GRazao400 = Bench::Meta("RemessaBradesco400", "razao", 3);
const bool GRazao240 = Bench::Meta("RemessaCaixa240", "razao", 3);
// The writer keeps one 1 MB block of the file and a record or two: never the file (20 to 40 MB here).
const bool GMemoria400 = Bench::Meta("RemessaBradesco400", "memoria_extra_MB", 2);
const bool GMemoria240 = Bench::Meta("RemessaCaixa240", "memoria_extra_MB", 2);

int main(int argc, char** argv) {
    return Bench::ExecutarComObjetosGlobais(argc, argv);
}
