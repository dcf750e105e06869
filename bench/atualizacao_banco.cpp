// Bringing an earlier release's database up to this version (scripts/preparar-instalacao.sh on a copy of
// it) at two sizes of an office: N purchases, each with two payables and a freight payable stored before
// payables carried their purchase, and N sales with three instalments each stored before the instalments
// kept the surcharge they were split by; in one office every purchase has its invoice number, in the other
// three in ten were typed without one (none, or blank: the purchase screen does not ask for it). The upgrade
// ties each payable to its purchase and gives each sale what its instalments bill: in each office twice
// the rows must take at most about twice the time (ratio <= 2.2; a fixed part, the reference database the
// script makes, keeps it well below). The payables' tie had used no index: 6,000 purchases took 128 s
// against 48 s for 3,000. A correction that found a sale's instalments through the company's index too read
// every row of the company for each sale: 12,000 took 29 s against 8 s for 6,000, a ratio of 3.6. The tie
// through the index of the number alone read, for each payable without a number, every purchase without one,
// twice.
//   build/bench/bench_atualizacao_banco
#include "principal/Razao.h"

#include "platform/db/Connection.h"
#include "testsupport/BancoTeste.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int Menor = 6000;

// The earlier release's database (its demo rows) with `compras` purchases, `semNumero` in ten of them without
// an invoice number, and as many sales, once per office.
const QString& Banco(int compras, int semNumero) {
    static std::map<std::pair<int, int>, std::unique_ptr<TBancoTeste>> bancos;
    static std::map<std::pair<int, int>, QString> arquivos;
    const std::pair escritorio{compras, semNumero};
    if (!bancos.count(escritorio)) {
        auto banco = TBancoTeste::Anterior();
        banco->Conexao().ExecSQL(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE NF VARCHAR(15); BEGIN "
                "WHILE (I < %1) DO BEGIN "
                "I = I + 1; NF = IIF(MOD(I, 10) < %2, IIF(MOD(I, 2) = 0, NULL, ''), "
                "CAST(100000 + I AS VARCHAR(15))); "
                "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, TRANSPORTADORA) "
                "VALUES (1000 + :I, 1, :NF, '1', 4 + MOD(:I, 2), 6); "
                "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, "
                "VALOR) "
                "VALUES (1, 'COMPRA', 4 + MOD(:I, 2), :NF, '1', :I || '/001', 10); "
                "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, "
                "VALOR) "
                "VALUES (1, 'COMPRA', 4 + MOD(:I, 2), :NF, '1', :I || '/002', 10); "
                "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, "
                "VALOR) "
                "VALUES (1, 'FRETE', 6, :NF, '1', 'FRETE-' || :I, 5); "
                "INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, VENDEDOR, FORMAPAGTO, "
                "TOTAL_NF) "
                "VALUES (1000 + :I, 1, 'VENDAEXPRESSA', 'S', 3, 1, 3, 30); "
                "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, VALOR, FORMA_PAGTO, PARCELA, "
                "DOCUMENTO) "
                "VALUES (1, 1000 + :I, 3, 10.30, 3, 1, :I || '/001'); "
                "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, VALOR, FORMA_PAGTO, PARCELA, "
                "DOCUMENTO) "
                "VALUES (1, 1000 + :I, 3, 10.30, 3, 2, :I || '/002'); "
                "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, VALOR, FORMA_PAGTO, PARCELA, "
                "DOCUMENTO) "
                "VALUES (1, 1000 + :I, 3, 10.30, 3, 3, :I || '/003'); "
                "END END")
                .arg(compras)
                .arg(semNumero));
        banco->Conexao().Close();
        arquivos[escritorio] = banco->Arquivo();
        bancos[escritorio] = std::move(banco);
    }
    return arquivos[escritorio];
}

void BM_AtualizarBanco(benchmark::State& state) {
    const QString& modelo = Banco(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("ANTERIOR.fdb"));
        QFile::copy(modelo, arquivo);
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        state.ResumeTiming();
        QProcess preparar;
        preparar.start(QStringLiteral("bash"),
                       {QStringLiteral(VELORA_SOURCE_DIR "/scripts/preparar-instalacao.sh"), arquivo});
        if (!preparar.waitForFinished(-1) || preparar.exitCode() != 0) {
            state.SkipWithError(preparar.readAllStandardError().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_AtualizarBanco)
    ->ArgNames({"compras", "sem_numero"})
    ->ArgsProduct({{Menor, 2 * Menor}, {0, 3}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

const bool razao = Bench::Razao("BM_AtualizarBanco/compras:12000/sem_numero:0",
                                "BM_AtualizarBanco/compras:6000/sem_numero:0", 2.2);
const bool razaoSemNumero = Bench::Razao("BM_AtualizarBanco/compras:12000/sem_numero:3",
                                         "BM_AtualizarBanco/compras:6000/sem_numero:3", 2.2);

} // namespace
