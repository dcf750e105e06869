// The receivables report over the titles of one company (1,000,000 by default): the time until its first
// page is laid out and written (rows read as the pages need them), the time until the print preview has
// its first page (offscreen), the whole PDF with its peak memory, the preview to its last page with its
// peak memory, and the user's click ("Imprimir" on the filter screen, the preview until its last page).
// Each is compared with an anchor making the same pages (the same rows on each, the same texts and lines):
// the PDF with a bare QPdfWriter loop, the click with a bare preview (the rows read with the client API,
// each page recorded as drawing and kept compressed in a temporary file).
//   bench/encher-receber.sh /tmp/receber.fdb          (about a minute)
//   VELORA_BENCH_BANCO=/tmp/receber.fdb build/bench/bench_relatorio_receber
// Without VELORA_BENCH_BANCO the program fills a database of its own (principal/BancoReceber.h).
#include "principal/AnexoFirebird.h"
#include "principal/BancoReceber.h"
#include "principal/EmPares.h"
#include "principal/Razao.h"

#include "app/Global.h"
#include "business/reports/FrmRelCtaReceber.h"
#include "business/reports/RelatoriosReceber.h"
#include "platform/core/ArquivoAtomico.h"
#include "platform/db/Params.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

Bench::TBancoReceber& Banco() {
    return Bench::BancoReceber();
}

TFiltroReceber Filtro() {
    TFiltroReceber f;
    f.Tipo = TFiltroReceber::Receber;
    f.DataIni = QDate(2030, 1, 1);
    f.DataFim = QDate(2030, 12, 31);
    return f;
}

struct TPrimeiraPagina {};

void BM_PrimeiraPagina(benchmark::State& state) {
    Banco();
    QTemporaryDir dir;
    for (auto _ : state) {
        try {
            CriarRelatorioReceber(Filtro())->SalvarPDF(dir.filePath(QStringLiteral("a.pdf")),
                                                       [](int) { throw TPrimeiraPagina(); });
        } catch (const TPrimeiraPagina&) {
        }
    }
}

// Opens the listing's preview (offscreen) and runs the event loop until the window sends `sinal`; then
// `medir` runs and the window closes, stopping the layout. Returns the pages it had.
template <typename Sinal, typename Medir> int VisualizarAte(Sinal sinal, Medir medir) {
    auto listagem = CriarRelatorioReceber(Filtro());
    TRelatorio relatorio;
    listagem->Construir(relatorio);
    TJanelaVisualizacao janela(relatorio);
    QEventLoop laco;
    QObject::connect(&janela, sinal, &laco, &QEventLoop::quit);
    janela.show();
    laco.exec();
    medir();
    janela.close();
    return janela.QuantidadePaginas();
}

// From the listing's statement to page 1 in the preview window; closing it then stops the layout (not
// timed).
void BM_PrimeiraPaginaVisualizacao(benchmark::State& state) {
    Banco();
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        VisualizarAte(&TJanelaVisualizacao::PaginaRecebida,
                      [&] { state.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9); });
    }
}

// The preview laid out to the last page, as a user leaving it open sees it: its peak memory (pages are
// kept as compressed drawing in a temporary file) beside the PDF's.
void BM_VisualizacaoCompleta(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    int paginas = 0;
    double pico = 0;
    for (auto _ : state)
        pico =
            Bench::PicoMB([&] { paginas = VisualizarAte(&TJanelaVisualizacao::ProducaoEncerrada, [] {}); });
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
    state.SetItemsProcessed(state.iterations() * titulos);
}

// One click: "Imprimir", then the preview until its last page is laid out. Returns its pages, or -1 when the
// click opened no preview (an error's message instead).
int Clique(TFrmRelCtaReceber& tela) {
    int paginas = -1;
    // Runs inside the preview's modal loop; anything else there (an error's message) ends the run.
    QTimer::singleShot(0, &tela, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* janela = qobject_cast<TJanelaVisualizacao*>(modal);
        if (!janela) {
            if (modal) modal->close();
            return;
        }
        const auto fechar = [janela, &paginas] {
            paginas = janela->QuantidadePaginas();
            janela->close();
        };
        if (janela->Completa())
            fechar();
        else
            QObject::connect(janela, &TJanelaVisualizacao::ProducaoEncerrada, janela, fechar);
    });
    tela.Btn_ImprimirClick();
    return paginas;
}

void BM_PdfCompleto(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    QTemporaryDir dir;
    int paginas = 0;
    double pico = 0;
    for (auto _ : state)
        pico = Bench::PicoMB([&] {
            paginas = CriarRelatorioReceber(Filtro())->SalvarPDF(dir.filePath(QStringLiteral("b.pdf")));
        });
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
    state.SetItemsProcessed(state.iterations() * titulos);
}

// A row of the listing as the anchors draw it.
struct TLinhaAncora {
    QDate Vencimento;
    QString Documento, Cliente, Forma, Historico, Data, Descontado;
    qint64 Centavos = 0;
};
using TLinhasAncora = std::function<bool(TLinhaAncora&)>;

// The report's rows made as the fill script made them, in the report's order (by due date, then by
// customer), with the names of the customers and of the payment form read from the database once.
class TLinhasGeradas {
public:
    TLinhasGeradas() {
        Connection& c = Banco().Conexao;
        // The filled titles the report lists (the demo's own are of other years).
        FTitulos = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE EMPRESA=1 AND "
                                               "QUITADO='N' AND VENCIMENTO BETWEEN DATE '2030-01-01' AND "
                                               "DATE '2030-12-31'"))
                       .toInt();
        for (int cliente = 2; cliente <= 4; ++cliente)
            FClientes.push_back(
                {cliente,
                 c.QueryValue(QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO=%1").arg(cliente))
                     .toString()
                     .trimmed()});
        std::stable_sort(FClientes.begin(), FClientes.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        FForma = c.QueryValue(QStringLiteral("SELECT NOME FROM CAD_FORMAPAGTO WHERE CODIGO=2"))
                     .toString()
                     .trimmed();
    }

    int Titulos() const { return FTitulos; }

    TLinhasAncora Linhas() const {
        return [this, dia = 0, cliente = std::size_t(0), i = 0](TLinhaAncora& l) mutable {
            for (; dia < 365 && dia < FTitulos; ++dia, cliente = 0, i = dia) {
                for (; cliente < FClientes.size(); ++cliente, i = dia) {
                    for (; i < FTitulos; i += 365) {
                        if (2 + i % 3 != FClientes[cliente].first) continue;
                        l.Vencimento = QDate(2030, 1, 1).addDays(dia);
                        l.Documento = QStringLiteral("B-%1").arg(i);
                        l.Cliente = FClientes[cliente].second;
                        l.Forma = FForma;
                        l.Historico = QStringLiteral("PARCELA %1").arg(i);
                        l.Data = QStringLiteral("01/01/2030");
                        l.Descontado = QStringLiteral("N");
                        l.Centavos = 1000 + (i % 1000) * 37;
                        i += 365;
                        return true;
                    }
                }
            }
            return false;
        };
    }

private:
    int FTitulos = 0;
    std::vector<std::pair<int, QString>> FClientes; // code and name, in the report's order
    QString FForma;
};

// The report's rows read with the bare client API: the report's own statement over the whole period, one
// cursor, each value taken from the message buffer.
class TLinhasLidas {
public:
    TLinhasLidas()
        : FApi(Banco().Conexao.Parameters().Database.toUtf8()),
          FTransacao(FApi.Anexo->startTransaction(&FApi.St, 0, nullptr)) {
        const TConsultaRelatorio consulta = CriarRelatorioReceber(Filtro())->Consulta();
        const QByteArray sql = ComValores(consulta.Sql(), consulta.Parametros()).toUtf8();
        FCursor = FApi.Anexo->openCursor(&FApi.St, FTransacao, 0, sql.constData(), 3, nullptr, nullptr,
                                         nullptr, nullptr, 0);
        Firebird::IMessageMetadata* meta = FCursor->getMetadata(&FApi.St);
        FBuffer.resize(meta->getMessageLength(&FApi.St));
        for (unsigned i = 0; i < meta->getCount(&FApi.St); ++i)
            FCampos[QString::fromUtf8(meta->getAlias(&FApi.St, i))] = {meta->getOffset(&FApi.St, i),
                                                                       meta->getNullOffset(&FApi.St, i)};
        meta->release();
    }
    ~TLinhasLidas() {
        FCursor->close(&FApi.St);
        FTransacao->commit(&FApi.St);
    }
    TLinhasLidas(const TLinhasLidas&) = delete;
    TLinhasLidas& operator=(const TLinhasLidas&) = delete;

    TLinhasAncora Linhas() {
        const TCampo vencimento = FCampos.value(QStringLiteral("VENCIMENTO")),
                     documento = FCampos.value(QStringLiteral("DOCUMENTO")),
                     cliente = FCampos.value(QStringLiteral("NOME_CLIENTE")),
                     forma = FCampos.value(QStringLiteral("FORMAPAGAMENTO")),
                     historico = FCampos.value(QStringLiteral("HISTORICO")),
                     data = FCampos.value(QStringLiteral("DATA")),
                     descontado = FCampos.value(QStringLiteral("DESCONTADO")),
                     valor = FCampos.value(QStringLiteral("VALOR"));
        return [=, this](TLinhaAncora& l) {
            if (FCursor->fetchNext(&FApi.St, FBuffer.data()) != Firebird::IStatus::RESULT_OK) return false;
            l.Vencimento = Data(vencimento);
            l.Documento = Texto(documento);
            l.Cliente = Texto(cliente);
            l.Forma = Texto(forma);
            l.Historico = Texto(historico);
            l.Data = Data(data).toString(QStringLiteral("dd/MM/yyyy"));
            l.Descontado = Texto(descontado);
            l.Centavos = Nulo(valor) ? 0 : Ler<qint64>(valor.Dado) / 100; // NUMERIC(18,4)
            return true;
        };
    }

private:
    struct TCampo {
        unsigned Dado = 0, Nulo = 0;
    };

    // The statement with its parameters written in as literals.
    static QString ComValores(const QString& sql, const Params& parametros) {
        const SqlPreparado preparado = PrepararSql(sql);
        QString texto;
        int n = 0;
        for (const QChar c : preparado.Texto) {
            if (c != QLatin1Char('?')) {
                texto += c;
                continue;
            }
            const QVariant v = parametros.ValorDe(preparado.Nomes.at(n++));
            if (v.metaType().id() == QMetaType::QDate)
                texto += QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
            else if (v.metaType().id() == QMetaType::QString)
                texto += QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) +
                         QLatin1Char('\'');
            else
                texto += v.toString();
        }
        return texto;
    }

    template <typename T> T Ler(unsigned deslocamento) const {
        T v;
        std::memcpy(&v, FBuffer.data() + deslocamento, sizeof v);
        return v;
    }
    bool Nulo(const TCampo& c) const { return Ler<short>(c.Nulo) != 0; }
    QString Texto(const TCampo& c) const {
        if (Nulo(c)) return {};
        return QString::fromUtf8(reinterpret_cast<const char*>(FBuffer.data() + c.Dado + 2),
                                 Ler<unsigned short>(c.Dado))
            .trimmed();
    }
    // Firebird counts days from 17 Nov 1858.
    QDate Data(const TCampo& c) const {
        return Nulo(c) ? QDate() : QDate(1858, 11, 17).addDays(Ler<int>(c.Dado));
    }

    Bench::TAnexoFirebird FApi;
    Firebird::ITransaction* FTransacao;
    Firebird::IResultSet* FCursor = nullptr;
    std::vector<unsigned char> FBuffer;
    QHash<QString, TCampo> FCampos;
};

// The anchors' pages, drawn straight with QPainter as the report lays them out: the page header, the
// column captions, a group per due date with its caption and its total, the rows, the total at the end;
// the same band heights, so the same rows on each page. `abrir(n)` gives the painter of page n (from 0),
// `fechar(n)` ends it; returns the pages drawn.
int DesenharAncora(const TLinhasAncora& proxima, const std::function<QPainter&(int)>& abrir,
                   const std::function<void(int)>& fechar) {
    constexpr double Margem = 10, Largura = 190, Limite = 297 - Margem, Folga = 0.001;
    constexpr double Larguras[] = {22, 50, 25, 35, 16, 14, 28};
    const char* const colunas[] = {"DOC/NF.",  "Cliente", "Tipo de Pagamento", "Histórico:", "Data",
                                   "Borderô:", "Valor"};
    const QFont titulo = FontesRelatorio::Fonte(QStringLiteral("Arial"), 12, true);
    const QFont grupo = FontesRelatorio::Fonte(QStringLiteral("Arial"), 8, true);
    const QFont negrito = FontesRelatorio::Fonte(QStringLiteral("Arial"), 7, true);
    const QFont normal = FontesRelatorio::Fonte(QStringLiteral("Arial"), 7);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const QString emissao = QStringLiteral("Emissão: ") +
                            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QPainter* p = nullptr;
    const QFont* fonte = nullptr; // the painter's, set again only where it changes, as the report does
    bool preta = false;           // whether the pen is the texts'
    const auto usar = [&](const QFont& f) {
        if (!preta) p->setPen(Qt::black);
        if (fonte != &f) p->setFont(f);
        fonte = &f;
        preta = true;
    };
    double k = 1, y = 0;
    int paginas = 0;
    // A text too wide for its cell is drawn smaller, half a point at a time down to 70 % of its size, as
    // the report fits it; measured once per text.
    QHash<QString, QFont> ajustadas;
    const auto ajustada = [&](const QString& texto, double largura) -> const QFont& {
        const auto it = ajustadas.constFind(texto);
        if (it != ajustadas.cend()) return *it;
        QFont f = normal;
        while (f.pointSizeF() > 5 &&
               QFontMetricsF(f, p->device()).horizontalAdvance(texto) / k > largura + Folga)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        return *ajustadas.insert(texto, f);
    };
    const auto caixa = [&](double x, double topo, double l, double a) {
        return QRectF((Margem + x) * k, (y + topo) * k, l * k, a * k);
    };
    const auto linha = [&](double topo, double espessura) {
        p->setPen(QPen(Qt::black, espessura * k, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        preta = false;
        p->drawLine(QPointF(Margem * k, (y + topo) * k), QPointF((Margem + Largura) * k, (y + topo) * k));
    };
    const auto abrirPagina = [&] {
        if (p) fechar(paginas - 1);
        p = &abrir(paginas++);
        k = p->device()->logicalDpiX() / 25.4;
        fonte = nullptr;
        preta = false;
        y = Margem;
        usar(titulo);
        p->drawText(caixa(0, 0, Largura, 6), Qt::AlignCenter, QStringLiteral("Contas a Receber"));
        usar(normal);
        p->drawText(caixa(0, 6.5, Largura / 2, 4.5), Qt::AlignLeft | Qt::AlignVCenter, emissao);
        p->drawText(caixa(Largura / 2, 6.5, Largura / 2, 4.5), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("Pagina: %1").arg(paginas));
        linha(11.5, 0.2);
        y += 12;
        usar(negrito);
        double x = 0;
        for (int c = 0; c < 7; ++c) {
            p->drawText(caixa(x, 0, Larguras[c] - 1, 4.5),
                        (c == 6 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        QString::fromUtf8(colunas[c]));
            x += Larguras[c];
        }
        linha(5, 0.2);
        y += 6;
    };
    // A body band of `altura` mm: on this page when it fits, else on the next.
    const auto banda = [&](double altura) {
        if (y + altura > Limite + Folga) abrirPagina();
    };
    const auto totais = [&](const QString& rotulo, qint64 centavos) {
        banda(5.5);
        linha(0.3, 0.1);
        usar(negrito);
        p->drawText(caixa(154, 0.5, 35, 4.5), Qt::AlignRight | Qt::AlignVCenter,
                    brasil.toString(double(centavos) / 100, 'f', 2));
        p->drawText(caixa(0, 0.5, 60, 4.5), Qt::AlignLeft | Qt::AlignVCenter, rotulo);
        y += 5.5;
    };
    abrirPagina();
    qint64 total = 0, soma = 0;
    QDate vencimento;
    TLinhaAncora l;
    while (proxima(l)) {
        if (l.Vencimento != vencimento) {
            if (vencimento.isValid()) totais(QStringLiteral("Totais =>"), soma);
            vencimento = l.Vencimento;
            soma = 0;
            banda(5.5);
            usar(grupo);
            p->drawText(caixa(0, 0.5, Largura, 4.5), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("VENCIMENTO: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy")));
            y += 5.5;
        }
        soma += l.Centavos;
        total += l.Centavos;
        const QString* textos[] = {&l.Documento, &l.Cliente, &l.Forma, &l.Historico, &l.Data, &l.Descontado};
        banda(4.5);
        double x = 0;
        for (int c = 0; c < 6; ++c) {
            usar(c == 2 ? ajustada(*textos[c], Larguras[c] - 1) : normal);
            p->drawText(caixa(x, 0, Larguras[c] - 1, 4.5), Qt::AlignLeft | Qt::AlignVCenter, *textos[c]);
            x += Larguras[c];
        }
        usar(normal);
        p->drawText(caixa(x, 0, Larguras[6] - 1, 4.5), Qt::AlignRight | Qt::AlignVCenter,
                    brasil.toString(double(l.Centavos) / 100, 'f', 2));
        y += 4.5;
    }
    if (vencimento.isValid()) totais(QStringLiteral("Totais =>"), soma);
    totais(QStringLiteral("Total =>"), total);
    fechar(paginas - 1);
    return paginas;
}

// The PDF's anchor: the report's pages written by a bare QPdfWriter, the file made whole on the disk and
// renamed as every file the program writes is.
void BM_QPdfWriterPuro(benchmark::State& state) {
    const TLinhasGeradas linhas;
    QTemporaryDir dir;
    int paginas = 0;
    double pico = 0;
    for (auto _ : state)
        pico = Bench::PicoMB([&] {
            TArquivoAtomico arquivo(dir.filePath(QStringLiteral("c.pdf")));
            {
                QPdfWriter pdf(&arquivo.Dispositivo());
                pdf.setPageSize(QPageSize(QPageSize::A4));
                pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
                QPainter p(&pdf);
                paginas = DesenharAncora(
                    linhas.Linhas(),
                    [&](int n) -> QPainter& {
                        if (n > 0) pdf.newPage();
                        return p;
                    },
                    [](int) {});
            }
            arquivo.Finalizar();
        });
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
    state.SetItemsProcessed(state.iterations() * linhas.Titulos());
}

// The preview's anchor, doing what the preview does with bare tools: the report's rows read with the client
// API, the same pages each recorded as drawing and kept compressed in a temporary file as it comes, and the
// first one painted once at the screen's resolution (what the window shows).
int VisualizacaoPura() {
    QTemporaryFile arquivo(QDir::tempPath() + QStringLiteral("/velora-ancora-XXXXXX"));
    if (!arquivo.open()) return -1;
    TLinhasLidas linhas;
    QPicture figura;
    QPainter p;
    return DesenharAncora(
        linhas.Linhas(),
        [&](int) -> QPainter& {
            figura = QPicture();
            p.begin(&figura);
            return p;
        },
        [&](int n) {
            p.end();
            arquivo.write(qCompress(QByteArray::fromRawData(figura.data(), qsizetype(figura.size())), 1));
            if (n > 0) return;
            QImage tela(794, 1123, QImage::Format_RGB32);
            tela.fill(Qt::white);
            QPainter pintor(&tela);
            pintor.drawPicture(0, 0, figura);
        });
}

// What a user's click costs beside its anchor, the two timed one after the other in the same iteration:
// each takes about a minute, and this machine runs code that walks memory at one speed or at about half of
// it for tens of seconds at a time (the anchor alone took 50 to 61 s and the PDF's anchor 58 to 80 s in
// one quiet run), so the two timed minutes apart compared two speeds (a ratio of 1.53 in one run, 2.00 in
// the next). The filter screen is filled in ("Contas a Receber" of the year) and "Imprimir" pressed; the
// preview it opens runs until its last page is laid out and is then closed (not timed apart: the layout
// has ended by then).
void BM_CliqueVisualizacao(benchmark::State& state) {
    const int titulos = Banco().Titulos;
    TFrmRelCtaReceber tela(nullptr);
    tela.MskDataIni->setText(QStringLiteral("01/01/2030"));
    tela.MskDataFim->setText(QStringLiteral("31/12/2030"));
    tela.RadioG->button(TFiltroReceber::Receber)->setChecked(true);
    tela.show();
    QApplication::processEvents();
    Bench::TEmPares pares;
    int paginas = 0, paginasAncora = 0;
    for (auto _ : state) {
        pares.Iteracao(
            state, [&] { paginas = Clique(tela); }, [&] { paginasAncora = VisualizacaoPura(); });
        if (paginas < 0) return state.SkipWithError("o clique não abriu a visualização");
        if (paginasAncora < 0) return state.SkipWithError("pasta temporária");
        if (paginas != paginasAncora) return state.SkipWithError("páginas diferentes das da âncora");
    }
    pares.Contadores(state, "razao_ancora");
    state.counters["paginas"] = paginas;
    state.SetItemsProcessed(state.iterations() * titulos);
}

} // namespace

BENCHMARK(BM_PrimeiraPagina)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PrimeiraPaginaVisualizacao)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_VisualizacaoCompleta)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CliqueVisualizacao)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_PdfCompleto)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QPdfWriterPuro)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
// Each ratio compares the same pages: the PDF with the PDF, the preview with the preview. The first page
// on screen or in the PDF within half a second; memory flat however many rows: the peak of either stays
// under the 100 MB the search dialog is held to on the same million titles.
const bool GRazoes[] = {Bench::Razao("BM_PdfCompleto", "BM_QPdfWriterPuro", 2),
                        Bench::Iguais("BM_PdfCompleto", "BM_QPdfWriterPuro", "paginas"),
                        Bench::Meta("BM_CliqueVisualizacao", "razao_ancora", 2),
                        Bench::Meta("BM_PrimeiraPagina", {}, 0.5),
                        Bench::Meta("BM_PrimeiraPaginaVisualizacao", {}, 0.5),
                        Bench::Meta("BM_PdfCompleto", "pico_MB", 100),
                        Bench::Meta("BM_VisualizacaoCompleta", "pico_MB", 100)};

int main(int argc, char** argv) {
    return Bench::ExecutarComObjetosGlobais(argc, argv);
}
