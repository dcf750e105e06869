// A 100-page customer listing laid out and written to PDF: report pages per second.
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"
#include "platform/report/SaidaRelatorio.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 5100 rows at 51 per page give the 100 pages in the benchmark's name; changing a band's height
// changes that count.
constexpr int Linhas = 5100; // 51 detail rows fit an A4 page of this layout

// The dataset and the report's bands are built once, before the loop, so only the layout and the
// PDF writing are timed.
void Listagem100Paginas(benchmark::State& state) {
    Dataset dados;
    dados.AddFieldDef(QStringLiteral("NOME"), FieldType::String, 60);
    dados.AddFieldDef(QStringLiteral("CIDADE"), FieldType::String, 40);
    dados.AddFieldDef(QStringLiteral("VALOR"), FieldType::Float);
    dados.CreateDataSet();
    for (int i = 1; i <= Linhas; ++i) {
        dados.Append();
        dados.FieldByName(QStringLiteral("NOME"))
            .SetAsString(QStringLiteral("Cliente número %1 Ltda.").arg(i));
        dados.FieldByName(QStringLiteral("CIDADE")).SetAsString(QStringLiteral("São José dos Campos"));
        dados.FieldByName(QStringLiteral("VALOR")).SetAsFloat(i * 12.34);
        dados.Post();
    }
    const QFont normal = FontesRelatorio::Fonte(QStringLiteral("Arial"), 8);
    const QFont negrito = FontesRelatorio::Fonte(QStringLiteral("Arial"), 8, true);
    // Each field's lambda captures `dados` by reference and reads the named field only when
    // called, so the dataset must outlive `rel`.
    const auto texto = [&dados](const char* campo) {
        return [&dados, campo] { return dados.FieldByName(QLatin1String(campo)).AsString(); };
    };

    TRelatorio rel;
    rel.Titulo = QStringLiteral("Clientes");
    rel.Dados = TFonteDados(dados);
    rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 10)
        .Adicionar(TElemento::Rotulo({0, 0, 190, 8}, QStringLiteral("Relatório de clientes"),
                                     FontesRelatorio::Fonte(QStringLiteral("Arial"), 12, true),
                                     Qt::AlignCenter));
    auto& colunas = rel.AdicionarBanda(TTipoBanda::CabecalhoColunas, 6);
    colunas.Adicionar(TElemento::Rotulo({0, 0, 90, 5}, QStringLiteral("Cliente"), negrito));
    colunas.Adicionar(TElemento::Rotulo({95, 0, 60, 5}, QStringLiteral("Cidade"), negrito));
    colunas.Adicionar(TElemento::Rotulo({160, 0, 30, 5}, QStringLiteral("Valor"), negrito, Qt::AlignRight));
    colunas.Adicionar(TElemento::Linha({0, 5.5}, {190, 5.5}));
    auto& detalhe = rel.AdicionarBanda(TTipoBanda::Detalhe, 5);
    detalhe.Adicionar(TElemento::Campo({0, 0, 90, 5}, texto("NOME"), normal));
    detalhe.Adicionar(TElemento::Campo({95, 0, 60, 5}, texto("CIDADE"), normal));
    detalhe.Adicionar(TElemento::Campo(
        {160, 0, 30, 5},
        [&dados] {
            return Formatos::FormatarNumero(QStringLiteral("###,##0.00"),
                                            dados.FieldByName(QStringLiteral("VALOR")).AsFloat());
        },
        normal, Qt::AlignRight | Qt::AlignVCenter));
    rel.AdicionarBanda(TTipoBanda::RodapePagina, 6)
        .Adicionar(TElemento::Sistema({0, 1, 190, 5},
                                      QStringLiteral("Emissão: {data} {hora}   Página {pagina} de {paginas}"),
                                      normal, Qt::AlignRight | Qt::AlignVCenter));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("listagem.pdf"));
    int paginas = 0;
    // Each iteration lays the report out anew with `Preparar` and writes the result over the same
    // file in the temporary folder.
    for (auto _ : state) {
        const TDocumento doc = rel.Preparar();
        SaidaRelatorio::SalvarPDF(doc, arquivo);
        paginas += doc.QuantidadePaginas();
    }
    // `paginas` adds up the pages of every iteration, so dividing by the iterations gives the
    // pages of one document, which is 100 if the row count above holds.
    state.counters["paginas"] = benchmark::Counter(double(paginas) / double(state.iterations()));
    // `kIsRate` divides the summed pages by the elapsed time, giving pages per second over layout
    // and writing together.
    state.counters["paginas_por_segundo"] = benchmark::Counter(double(paginas), benchmark::Counter::kIsRate);
}
BENCHMARK(Listagem100Paginas)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
