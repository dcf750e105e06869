// The search dialog over the receivables of one company (1,000,000 by default) with no criteria and no
// limit: the time from "Pesquisa" until the grid holds its first screenful, and the memory the search
// takes; beside it the anchor, the bare client API preparing the same statement and fetching one
// screenful. `pacote:0` fetches every row at once, as the dialog did before it fetched on demand.
// Neither side paints: the dialog's updates are off once it is shown (the grid still lays out and asks
// for the rows it shows), and the anchor draws nothing. The fixed part of the dialog's cost shows on few
// rows, so each size is measured on a database of its own:
//   for n in 10000 100000 1000000; do bench/encher-receber.sh /tmp/receber-$n.fdb $n
//     VELORA_BENCH_BANCO=/tmp/receber-$n.fdb build/bench/bench_pesquisa; done
#include "principal/AnexoFirebird.h"
#include "principal/BancoReceber.h"
#include "principal/Razao.h"

#include "platform/db/Dataset.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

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

void BM_Pesquisa(benchmark::State& state) {
    Referencia();
    TTelaPesquisa tela(int(state.range(0)));
    int linhas = 0;
    for (auto _ : state)
        linhas = tela.Pesquisar();
    state.counters["linhas_buscadas"] = linhas;
    state.counters["linhas_na_tela"] = tela.LinhasNaTela();
    if (linhas < Referencia().Linhas) state.SkipWithError("a grade não recebeu uma tela de linhas");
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
}

void BM_ApiDoCliente(benchmark::State& state) {
    using namespace Firebird;
    const TReferencia& ref = Referencia();
    const QByteArray sql = ref.Sql.toUtf8();
    Bench::TAnexoFirebird api(Bench::BancoReceber().Conexao.Parameters().Database.toUtf8());
    ThrowStatusWrapper& st = api.St;
    // A read-only transaction, as the dialog's: committing one writes nothing.
    IXpbBuilder* tpb = api.Master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    for (const unsigned char tag : {isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version})
        tpb->insertTag(&st, tag);
    for (auto _ : state) {
        ITransaction* tra = api.Anexo->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        IStatement* stmt =
            api.Anexo->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        int n = 0;
        while (n < ref.Linhas && rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
            ++n;
        benchmark::DoNotOptimize(n);
        rs->close(&st);
        stmt->free(&st);
        meta->release();
        tra->commit(&st);
    }
    tpb->dispose();
    state.counters["linhas_na_tela"] = ref.Linhas;
    state.counters["titulos"] = Bench::BancoReceber().Titulos;
}

} // namespace

BENCHMARK(BM_Pesquisa)->ArgName("pacote")->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApiDoCliente)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PesquisaMemoria)
    ->ArgName("pacote")
    ->Arg(50)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Fetching every row (pacote:0) is not how the dialog searches: its time is shown, with no ratio.
const bool GRazao = Bench::Razao("BM_Pesquisa/pacote:50", "BM_ApiDoCliente", 1.5);

int main(int argc, char** argv) {
    return Bench::ExecutarComObjetosGlobais(argc, argv);
}
