// Reading 100,000 rows: through Dataset (fields by name, exact numerics) against the bare client API
// (fetch into the message buffer, each column read from it into a usable value), on one embedded database;
// the ratio of the two at the end. Code that walks memory runs at one speed or at about half of it for
// seconds at a time on the same machine (see bench/pesquisa.cpp), so each iteration reads the rows both ways,
// one after the other and first one then the other in turn, and the ratio is of the two medians of the same
// run (`razao_api`); a repetition reads for five seconds through the data layer, tens of iterations.
#include "platform/db/Dataset.h"
#include "platform/core/Currency.h"
#include "principal/AnexoFirebird.h"
#include "principal/EmPares.h"
#include "principal/Razao.h"
#include "testsupport/BancoTeste.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <cstring>
#include <vector>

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

// The rows through the data layer; returns what was read, summed.
qint64 LerDataset(Connection& con) {
    Dataset ds(&con);
    ds.SetSQL(QStringLiteral("SELECT ID, DESCRICAO, VALOR, DATA FROM ITEM"));
    ds.Open();
    Field& id = ds.FieldByName(QStringLiteral("ID"));
    Field& descricao = ds.FieldByName(QStringLiteral("DESCRICAO"));
    Field& valor = ds.FieldByName(QStringLiteral("VALOR"));
    Field& data = ds.FieldByName(QStringLiteral("DATA"));
    qint64 soma = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        soma += id.AsInteger() + descricao.AsString().size() + valor.AsCurrency().Raw() + data.AsDate().day();
    return soma;
}

// The same rows through the bare client API, each column made the value the data layer hands over: the
// number, the text as a QString, the money's raw value, the date.
qint64 LerApi(Bench::TAnexoFirebird& api) {
    using namespace Firebird;
    ThrowStatusWrapper& st = api.St;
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
    qint64 soma = 0;
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
        const int id = nula(0) ? 0 : Ler<int>(b + dado[0]);
        const QString descricao = nula(1) ? QString()
                                          : QString::fromUtf8(reinterpret_cast<const char*>(b + dado[1] + 2),
                                                              Ler<unsigned short>(b + dado[1]));
        const qint64 valor = nula(2) ? 0 : Ler<qint64>(b + dado[2]);
        const QDate data = nula(3) ? QDate() : BaseData.addDays(Ler<int>(b + dado[3]));
        soma += id + descricao.size() + valor + data.day();
    }
    rs->close(&st);
    meta->release();
    tra->commit(&st);
    return soma;
}

// The data layer's reading is the iteration's time; the anchor's runs in the same iteration, before or after
// it in turn.
void BM_Dataset(benchmark::State& state) {
    Connection& con = Banco().Conexao();
    Bench::TAnexoFirebird api(Banco().Arquivo().toUtf8());
    Bench::TEmPares pares;
    qint64 somaCamada = 0, somaApi = 0;
    for (auto _ : state)
        pares.Iteracao(
            state, [&] { somaCamada = LerDataset(con); }, [&] { somaApi = LerApi(api); });
    if (somaCamada != somaApi) state.SkipWithError("a camada e a âncora leram valores diferentes");
    state.SetItemsProcessed(state.iterations() * Linhas);
    pares.Contadores(state, "razao_api");
}

// Both sides warm up first: the first reads of a new database pay for its pages reaching the caches.
BENCHMARK(BM_Dataset)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->MinTime(5)->UseManualTime();
const bool GRazao = Bench::Meta("BM_Dataset", "razao_api", 1.2);

} // namespace
