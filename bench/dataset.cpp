// Reading 100,000 rows: through Dataset (fields by name, exact numerics) against the bare client API
// (fetch into the message buffer, each column read from it into a usable value), on one embedded database;
// the ratio of the two at the end.
#include "platform/db/Dataset.h"
#include "platform/core/Currency.h"
#include "principal/AnexoFirebird.h"
#include "principal/Razao.h"
#include "testsupport/BancoTeste.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <cstring>

namespace {

constexpr int Linhas = 100000;

template <typename T> T Ler(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Firebird counts days from 17 Nov 1858.
const QDate BaseData(1858, 11, 17);

TBancoTeste& Banco() {
    static std::unique_ptr<TBancoTeste> banco = [] {
        auto b = TBancoTeste::Vazio();
        b->Executar(
            {QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60), "
                            "VALOR NUMERIC(18,4), DATA DATE)"),
             QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                            "INSERT INTO ITEM VALUES (:I, 'Produto de teste número ' || :I, :I * 1.2345, "
                            "DATE '2025-01-01' + MOD(:I, 365)); I = I + 1; END END")
                 .arg(Linhas)});
        return b;
    }();
    return *banco;
}

void BM_Dataset(benchmark::State& state) {
    Connection& con = Banco().Conexao();
    for (auto _ : state) {
        Dataset ds(&con);
        ds.SetSQL(QStringLiteral("SELECT ID, DESCRICAO, VALOR, DATA FROM ITEM"));
        ds.Open();
        Field& id = ds.FieldByName(QStringLiteral("ID"));
        Field& descricao = ds.FieldByName(QStringLiteral("DESCRICAO"));
        Field& valor = ds.FieldByName(QStringLiteral("VALOR"));
        Field& data = ds.FieldByName(QStringLiteral("DATA"));
        qint64 soma = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            soma +=
                id.AsInteger() + descricao.AsString().size() + valor.AsCurrency().Raw() + data.AsDate().day();
        }
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * Linhas);
}

void BM_ApiDoCliente(benchmark::State& state) {
    using namespace Firebird;
    Banco();
    Bench::TAnexoFirebird api(Banco().Arquivo().toUtf8());
    ThrowStatusWrapper& st = api.St;
    for (auto _ : state) {
        ITransaction* tra = api.Anexo->startTransaction(&st, 0, nullptr);
        IResultSet* rs = api.Anexo->openCursor(&st, tra, 0, "SELECT ID, DESCRICAO, VALOR, DATA FROM ITEM", 3,
                                               nullptr, nullptr, nullptr, nullptr, 0);
        IMessageMetadata* meta = rs->getMetadata(&st);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        unsigned dado[4], nulo[4];
        for (unsigned i = 0; i < 4; ++i) {
            dado[i] = meta->getOffset(&st, i);
            nulo[i] = meta->getNullOffset(&st, i);
        }
        const unsigned char* b = buffer.data();
        auto nula = [&](unsigned i) { return Ler<short>(b + nulo[i]) != 0; };
        // The same values the data layer hands over, each made usable: the number, the text as a QString,
        // the money's raw value, the date.
        qint64 soma = 0;
        while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            const int id = nula(0) ? 0 : Ler<int>(b + dado[0]);
            const QString descricao =
                nula(1) ? QString()
                        : QString::fromUtf8(reinterpret_cast<const char*>(b + dado[1] + 2), Ler<unsigned short>(b + dado[1]));
            const qint64 valor = nula(2) ? 0 : Ler<qint64>(b + dado[2]);
            const QDate data = nula(3) ? QDate() : BaseData.addDays(Ler<int>(b + dado[3]));
            soma += id + descricao.size() + valor + data.day();
        }
        benchmark::DoNotOptimize(soma);
        rs->close(&st);
        meta->release();
        tra->commit(&st);
    }
    state.SetItemsProcessed(state.iterations() * Linhas);
}

// Both sides warm up first: the first reads of a new database pay for its pages reaching the caches.
BENCHMARK(BM_Dataset)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
BENCHMARK(BM_ApiDoCliente)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
const bool GRazao = Bench::Razao("BM_Dataset", "BM_ApiDoCliente", 1.2);

} // namespace
