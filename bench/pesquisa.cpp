// The search dialog over the receivables of one company (1,000,000 by default) with no criteria and no
// limit: the time from "Pesquisa" until the grid holds its first screenful, and the memory the search
// takes; beside it the anchor, the bare client API preparing the same statement and fetching one
// screenful. `pacote:0` fetches every row at once, as the dialog did before it fetched on demand.
// Neither side paints: the dialog's updates are off once it is shown (the grid still lays out and asks
// for the rows it shows), and the anchor draws nothing. The fixed part of the dialog's cost shows on few
// rows, so each size is measured on a database of its own:
//   for n in 10000 100000 1000000; do bench/encher-receber.sh /tmp/receber-$n.fdb $n
//     VELORA_BENCH_BANCO=/tmp/receber-$n.fdb build/bench/bench_pesquisa; done
//
// Both sides spend most of their time in the engine before the first row: the plan reads the company's
// index (one value for every title) into a bitmap of all the records. That work, and any code that walks
// memory, runs at one speed or at about half of it for seconds at a time on the same machine (a pure
// arithmetic loop does not change; the same buffers, old or new, do), so a repetition of either side
// was 10 or 18-19 ms at 1,000,000 titles depending on when it ran, and their ratio swung from 0.6 to 1.8.
// Each iteration therefore runs the dialog's search and the anchor's fetch one after the other, first one
// then the other in turn, and the ratio is of the two medians of the same run (`razao_api`).
#include "principal/AnexoFirebird.h"
#include "principal/BancoReceber.h"
#include "principal/EmPares.h"
#include "principal/Razao.h"

#include "platform/db/Dataset.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A titles search as the settlement screen sets it up (no sort: the rows come in the table's order).
struct TTelaPesquisa {
    QTemporaryDir Registro;
    QWidget Tela;
    TIDBEditDialog* Edit = nullptr;
    TFrmEstSearchDialog* Dialogo = nullptr;

    explicit TTelaPesquisa(int pacote) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Registro.path());
        Edit = new TIDBEditDialog(&Tela);
        Edit->setObjectName(QStringLiteral("dbEditTitulo"));
        Edit->SetConnection(&Bench::BancoReceber().Conexao);
        Edit->SearchQuery =
            QStringLiteral("SELECT * FROM VIEW_FIN_CTARECEBER \r\nWHERE\r\nEMPRESA=1\r\nAND\r\n%WHERE%");
        Edit->SearchStyle = ssNormal;
        auto& f = Edit->SearchDialogFieldList;
        f.Add(QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO:"), 20, {},
              0, FieldType::String, true, scContains);
        f.Add(QStringLiteral("NOME_CLIENTE"), QStringLiteral("NOME_CLIENTE"), QStringLiteral("CLIENTE:"), 40,
              {}, 0, FieldType::String, true, scContains);
        f.Add(QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO:"), 12,
              {}, 0, FieldType::Date, false);
        f.Add(QStringLiteral("VALOR"), QStringLiteral("VALOR"), QStringLiteral("VALOR:"), 12,
              QStringLiteral("###,##0.00"), 0, FieldType::Currency, false);
        Edit->SearchQueryDataset().PacketRecords = pacote;
        Tela.resize(1366, 768);
        Tela.show();
        Edit->Execute();
        Dialogo = Edit->DialogoAberto();
        Dialogo->resize(1000, 700);
        QApplication::processEvents();
        Tela.setUpdatesEnabled(false);
        Dialogo->setUpdatesEnabled(false);
    }
    ~TTelaPesquisa() {
        Edit->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the search and lets the grid lay out and ask for the rows it shows, painting nothing; returns
    // the rows it holds.
    int Pesquisar() {
        Dialogo->Pesquisar();
        QApplication::processEvents();
        return Dialogo->grdResult->model()->rowCount();
    }
    int LinhasNaTela() const {
        QHeaderView* h = Dialogo->grdResult->verticalHeader();
        return h->visualIndexAt(Dialogo->grdResult->viewport()->height() - 1) + 1;
    }
};

// The statement the dialog runs and the rows one screen shows, from a first search.
struct TReferencia {
    QString Sql;
    int Linhas = 0;
};

const TReferencia& Referencia() {
    static const TReferencia r = [] {
        TTelaPesquisa tela(50);
        tela.Pesquisar();
        return TReferencia{tela.Dialogo->GetResultQuery(), tela.LinhasNaTela()};
    }();
    return r;
}

// The anchor: the bare client API preparing the dialog's statement, fetching one screenful and letting go,
// in a read-only transaction as the dialog's (committing one writes nothing).
class TApiDoCliente {
public:
    TApiDoCliente() : FApi(Bench::BancoReceber().Conexao.Parameters().Database.toUtf8()) {
        using namespace Firebird;
        FTpb = FApi.Master->getUtilInterface()->getXpbBuilder(&FApi.St, IXpbBuilder::TPB, nullptr, 0);
        for (const unsigned char tag : {isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version})
            FTpb->insertTag(&FApi.St, tag);
    }
    ~TApiDoCliente() { FTpb->dispose(); }
    TApiDoCliente(const TApiDoCliente&) = delete;
    TApiDoCliente& operator=(const TApiDoCliente&) = delete;

    // The rows fetched.
    int Buscar() {
        using namespace Firebird;
        ThrowStatusWrapper& st = FApi.St;
        const TReferencia& ref = Referencia();
        ITransaction* tra =
            FApi.Anexo->startTransaction(&st, FTpb->getBufferLength(&st), FTpb->getBuffer(&st));
        IStatement* stmt =
            FApi.Anexo->prepare(&st, tra, 0, FSql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        int n = 0;
        while (n < ref.Linhas && rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
            ++n;
        rs->close(&st);
        stmt->free(&st);
        meta->release();
        tra->commit(&st);
        return n;
    }

private:
    Bench::TAnexoFirebird FApi;
    Firebird::IXpbBuilder* FTpb = nullptr;
    const QByteArray FSql = Referencia().Sql.toUtf8();
};

// The dialog's search, its time the iteration's. On a screenful (`pacote` above zero) the anchor's fetch runs
// in the same iteration, before or after the search in turn, and the ratio of the medians is a counter.
void BM_Pesquisa(benchmark::State& state) {
    Referencia();
    const int pacote = int(state.range(0));
    TTelaPesquisa tela(pacote);
    std::optional<TApiDoCliente> api;
    if (pacote > 0) api.emplace();
    Bench::TEmPares pares;
    int linhas = 0, linhasApi = 0;
    for (auto _ : state)
        pares.Iteracao(
            state, [&] { linhas = tela.Pesquisar(); },
            [&] {
                if (api) linhasApi = api->Buscar();
            });
    state.counters["linhas_buscadas"] = linhas;
    state.counters["linhas_na_tela"] = tela.LinhasNaTela();
    if (linhas < Referencia().Linhas) state.SkipWithError("a grade não recebeu uma tela de linhas");
    if (!api) return;
    if (linhasApi != Referencia().Linhas) state.SkipWithError("a âncora não buscou uma tela de linhas");
    pares.Contadores(state, "razao_api");
    state.counters["titulos"] = Bench::BancoReceber().Titulos;
}

// The memory a search takes while its rows are on screen.
void BM_PesquisaMemoria(benchmark::State& state) {
    Referencia();
    TTelaPesquisa tela(int(state.range(0)));
    double pico = 0;
    for (auto _ : state) {
        tela.Dialogo->SearchDataset->Close();
        pico = Bench::PicoMB([&] { tela.Pesquisar(); });
    }
    state.counters["pico_MB"] = pico;
    state.counters["KB_por_titulo"] = pico * 1024 / std::max(1, Bench::BancoReceber().Titulos);
}

} // namespace

BENCHMARK(BM_Pesquisa)->ArgName("pacote")->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PesquisaMemoria)
    ->ArgName("pacote")
    ->Arg(50)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Fetching every row (pacote:0) is not how the dialog searches: its time is shown, with no ratio.
const bool GRazoes[] = {Bench::Meta("BM_Pesquisa/pacote:50", "razao_api", 1.5),
                        // A screenful holds a screenful, whatever the table's size.
                        Bench::Meta("BM_PesquisaMemoria/pacote:50", "pico_MB", 2),
                        // Every row at once: its memory grows with the titles.
                        Bench::Meta("BM_PesquisaMemoria/pacote:0", "KB_por_titulo", 2)};

int main(int argc, char** argv) {
    return Bench::ExecutarComObjetosGlobais(argc, argv);
}
