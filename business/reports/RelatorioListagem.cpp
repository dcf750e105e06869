/*
 * Implements the listing-report base. Construir checks the connection, gets the statement from
 * MontarConsulta, lays out the page header and lets the subclass add its bands through Montar,
 * then opens a cursor. The report engine pulls rows through TFonteDados, which calls Proxima. A
 * sliceable statement is read in date windows whose width adapts to the rows each window brings.
 * The column, group and totals helpers share FColunas, FPosicoes and the group and overall sum
 * maps, which the detail band's AntesImprimir fills row by row. Preparar, SalvarPDF and Visualizar
 * each build a fresh TRelatorio and drop the cursor once done.
 */
#include "RelatorioListagem.h"

#include "app/Global.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

namespace {

// The height in mm of one text line. The column header band is 6.0 mm and a printed group header
// 5.5 mm, both derived from it.
constexpr double AlturaLinha = 4.5;

// Values and quantities align right, so their digits line up, and everything else aligns left.
Qt::Alignment Alinhamento(TFormatoColuna formato) {
    return (formato == TFormatoColuna::Valor || formato == TFormatoColuna::Quantidade ? Qt::AlignRight
                                                                                      : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

} // namespace

TRelatorioListagem::TRelatorioListagem(QString titulo, TConfigPagina pagina)
    : FTitulo(std::move(titulo)), FPagina(pagina) {}

TRelatorioListagem::~TRelatorioListagem() = default;

QFont TRelatorioListagem::Fonte(double pontos, bool negrito) {
    return FontesRelatorio::Fonte(QStringLiteral("Arial"), pontos, negrito);
}

// Before a cursor is open, or after it is dropped, every field reads as null, so TextoCampo gives
// empty text and Dinheiro gives zero.
QVariant TRelatorioListagem::Campo(const QString& nome) const {
    return FCursor ? FCursor->Value(nome) : QVariant();
}

// A Currency is taken as it is. Any other value goes through double, and a null value becomes
// zero.
Currency TRelatorioListagem::Dinheiro(const QString& nome) const {
    const QVariant v = Campo(nome);
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    return v.isNull() ? Currency() : Currency::FromDouble(v.toDouble());
}

QString TRelatorioListagem::Formatar(const Currency& valor, const QString& mascara) {
    return Formatos::FormatarNumero(mascara, valor);
}

// A null value gives empty text whatever the format. A Data column also accepts a date-time and
// prints only its date.
QString TRelatorioListagem::TextoCampo(const QString& nome, TFormatoColuna formato) const {
    const QVariant v = Campo(nome);
    if (v.isNull()) return {};
    switch (formato) {
    case TFormatoColuna::Data: {
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    case TFormatoColuna::Valor:
        return Formatar(Dinheiro(nome));
    case TFormatoColuna::Quantidade:
        return Formatar(Dinheiro(nome), QStringLiteral("###,##0"));
    case TFormatoColuna::Texto:
        break;
    }
    // Trimming drops the blanks around a text value.
    return v.toString().trimmed();
}

// Widths are in mm. The box of each column is 1 mm narrower than its width, which leaves a gap.
// Widths of 20, 50 and 30 give positions 0, 20 and 70, kept in FPosicoes for LinhaTotais.
TBanda& TRelatorioListagem::Colunas(TRelatorio& r, std::vector<TColunaListagem> colunas, double pontos) {
    FColunas = std::move(colunas);
    FPosicoes.clear();
    TBanda& cabecalho = r.AdicionarBanda(TTipoBanda::CabecalhoColunas, AlturaLinha + 1.5);
    TBanda& detalhe = r.AdicionarBanda(TTipoBanda::Detalhe, AlturaLinha);
    // A value longer than its column wraps onto more lines of its row rather than being cut.
    detalhe.Cresce = true;
    double x = 0;
    for (const TColunaListagem& c : FColunas) {
        FPosicoes.push_back(x);
        const QRectF area(x, 0, c.Largura - 1, AlturaLinha);
        cabecalho.Adicionar(TElemento::Rotulo(area, c.Titulo, Fonte(pontos, true), Alinhamento(c.Formato)));
        TElemento& campo = detalhe.Adicionar(TElemento::Campo(
            area,
            [this, c] {
                // A hidden value prints empty, a column's own Texto comes next, and otherwise the
                // query field is formatted by the column's format.
                if (c.Mostrar && !c.Mostrar()) return QString();
                return c.Texto ? c.Texto() : TextoCampo(c.Campo, c.Formato);
            },
            Fonte(pontos), Alinhamento(c.Formato)));
        // The colour is worked out again for every row, just before its field prints.
        if (c.Cor)
            campo.AntesImprimir = [c](TElemento& e) {
                e.Cor = c.Cor();
                return true;
            };
        x += c.Largura;
    }
    cabecalho.Adicionar(TElemento::Linha({0, AlturaLinha + 0.5}, {Largura(), AlturaLinha + 0.5}));
    // The sums take the row first and then AoImprimirLinha runs, so the handler sees totals that
    // include this row. Returning true means every row prints.
    detalhe.AntesImprimir = [this](TBanda&) {
        for (const QString& campo : FCamposSoma) {
            const Currency v = Dinheiro(campo);
            FSomaGrupo[campo] += v;
            FSomaTotal[campo] += v;
        }
        if (AoImprimirLinha) AoImprimirLinha();
        return true;
    };
    return detalhe;
}

int TRelatorioListagem::Grupo(TRelatorio& r, const QString& campo, std::function<QString()> cabecalho) {
    // The group breaks whenever the value of `campo` changes from one row to the next.
    const int g = r.AdicionarGrupo([this, campo] { return Campo(campo); });
    const bool imprime = bool(cabecalho);
    TBanda& banda = r.AdicionarCabecalhoGrupo(g, imprime ? AlturaLinha + 1 : 0);
    if (imprime)
        banda.Adicionar(
            TElemento::Campo({0, 0.5, Largura(), AlturaLinha}, std::move(cabecalho), Fonte(8, true)));
    // Each new group clears its sums before its rows add to them. Returning `imprime` keeps a
    // header band with no line from printing, and its height is 0 anyway.
    banda.AntesImprimir = [this, imprime](TBanda&) {
        FSomaGrupo.clear();
        return imprime;
    };
    return g;
}

TBanda& TRelatorioListagem::LinhaTotais(TBanda& banda, const QString& rotulo, const QStringList& campos,
                                        const std::function<Currency(const QString&)>& valor,
                                        const QString& mascara) {
    banda.Adicionar(TElemento::Linha({0, 0.3}, {Largura(), 0.3}, 0.1));
    // Each total ends where its column's values end and may reach left over the columns with no total
    // in this line (totals are wider than the values they add up), never into its neighbour's.
    std::vector<std::pair<std::size_t, QString>> totais;
    // Columns with a Texto of their own are skipped, and totals follow column order rather than
    // the order of `campos`.
    for (std::size_t i = 0; i < FColunas.size(); ++i)
        if (!FColunas[i].Texto && campos.contains(FColunas[i].Campo)) totais.emplace_back(i, FColunas[i].Campo);
    double livre = 0;          // where the room of the next total starts
    double larguraRotulo = 60; // the caption keeps clear of the first total
    // With columns of 20, 50 and 30 mm and totals on the last two, the first total spans from
    // max(0, 12) to 69 and the caption shrinks to 11 mm. The second total spans from max(70, 62)
    // to 99.
    for (const auto& [i, campo] : totais) {
        const double fim = FPosicoes[i] + FColunas[i].Largura - 1;
        const double inicio = std::max(livre, FPosicoes[i] - 8);
        // Comparing addresses picks out the first total, the one the caption must keep clear of.
        if (&campo == &totais.front().second) larguraRotulo = std::min(larguraRotulo, inicio - 1);
        banda.Adicionar(TElemento::Campo(
            {inicio, 0.5, fim - inicio, AlturaLinha},
            [valor, campo = campo, mascara] { return Formatar(valor(campo), mascara); }, Fonte(7, true),
            Qt::AlignRight | Qt::AlignVCenter));
        livre = FPosicoes[i] + FColunas[i].Largura;
    }
    // The caption keeps at least 10 mm, even when the first total starts close to the left edge.
    banda.Adicionar(TElemento::Rotulo({0, 0.5, std::max(larguraRotulo, 10.0), AlturaLinha}, rotulo, Fonte(7, true)));
    return banda;
}

// The group totals go back to zero only through ZerarGrupoApos, while the report totals run to the
// end.
void TRelatorioListagem::Acumular(const Currency& valor, const Currency& pago) {
    FTotais.Total += valor;
    FTotais.Pago += pago;
    FTotais.TotalGrupo += valor;
    FTotais.PagoGrupo += pago;
}

void TRelatorioListagem::SaldosContados(TConsultaRelatorio& c, const QString& visao, const QString& parte) {
    QString condicoes = c.CondicoesDoPeriodo();
    // With parte CLIENTE and visao V, this adds " AND CLIENTE=V.CLIENTE" to the period's
    // conditions.
    if (!parte.isEmpty()) condicoes += QStringLiteral(" AND %1=%2.%1").arg(parte, visao);
    c.Coluna(QStringLiteral("IIF(%1, 'S', 'N') AS SALDO_CONTADO")
                 .arg(CondicaoSaldoContado(visao, visao, condicoes)));
}

void TRelatorioListagem::TotaisDeTitulos() {
    // A balance title already counted adds zero to the value but still adds its payment.
    AoImprimirLinha = [this] {
        const bool contado = Campo(QStringLiteral("SALDO_CONTADO")).toString() == QLatin1String("S");
        Acumular(contado ? Currency() : Dinheiro(QStringLiteral("VALOR")),
                 Dinheiro(QStringLiteral("VALOR_PAGO")));
    };
}

void TRelatorioListagem::ZerarGrupoApos(TBanda& rodape) {
    // The group totals reset after the footer prints, so the footer shows the group's totals
    // before they go back to zero.
    rodape.AposImprimir = [this](TBanda&) { FTotais.TotalGrupo = FTotais.PagoGrupo = Currency(); };
}

std::function<QString()> TRelatorioListagem::Exibir(const Currency& valor) {
    // `valor` is captured by reference, so it must live as long as the report, as FTotais.Total
    // does, and it shows the value held at the moment it prints.
    return [&valor] { return Formatar(valor); };
}

// Each value is 30 mm wide, right of its label. With topo 2 and three lines, y ends at 15.5 and
// the band is at least 16.5 mm high.
void TRelatorioListagem::Caixa(TBanda& banda, double x, double topo, const std::vector<TLinhaCaixa>& linhas,
                               double rotulos) {
    double y = topo;
    for (const TLinhaCaixa& l : linhas) {
        banda.Adicionar(TElemento::Rotulo({x, y, rotulos, AlturaLinha}, l.Rotulo, Fonte(7, true)));
        banda.Adicionar(TElemento::Campo({x + rotulos, y, 30, AlturaLinha}, l.Valor, Fonte(7, true),
                                         Qt::AlignRight | Qt::AlignVCenter));
        y += AlturaLinha;
    }
    banda.Altura = std::max(banda.Altura, y + 1);
}

void TRelatorioListagem::Construir(TRelatorio& r) {
    if (!GConexao) throw EVeloraErro(QStringLiteral("Sem conexão com o banco de dados."));
    r.Pagina = FPagina;
    // FTituloImpressao, when set, replaces only the title of the print job, while the page header
    // keeps FTitulo.
    r.Titulo = FTituloImpressao.isEmpty() ? FTitulo : FTituloImpressao;
    r.ImprimirSeVazio = true;
    // Clears the state left by an earlier run of the same object.
    FColunas.clear();
    FSomaGrupo.clear();
    FSomaTotal.clear();
    // The statement first: a bad code stops the report before anything is laid out.
    const TConsultaRelatorio consulta = MontarConsulta();
    const double largura = Largura();
    double y = 6.5;
    // The header is 12 mm plus one line per subtitle. With two subtitles, the date and page line
    // sits at 15.5 mm, the rule at 20.5 mm and the band is 21 mm high.
    TBanda& topo = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, 12 + FSubtitulos.size() * AlturaLinha);
    topo.Adicionar(TElemento::Rotulo({0, 0, largura, 6}, FTitulo, Fonte(12, true), Qt::AlignCenter));
    for (const QString& linha : FSubtitulos) {
        topo.Adicionar(
            TElemento::Rotulo({0, y, largura, AlturaLinha}, linha, Fonte(8, true), Qt::AlignCenter));
        y += AlturaLinha;
    }
    topo.Adicionar(TElemento::Sistema({0, y, largura / 2, AlturaLinha},
                                      FRotuloEmissao + QStringLiteral(" {data} {hora}"), Fonte()));
    topo.Adicionar(TElemento::Sistema({largura / 2, y, largura / 2, AlturaLinha},
                                      FRotuloPagina + QStringLiteral(" {pagina}"), Fonte(),
                                      Qt::AlignRight | Qt::AlignVCenter));
    topo.Adicionar(TElemento::Linha({0, y + 5}, {largura, y + 5}));
    Montar(r);
    // Wraps whatever AntesImprimir Montar set, so sums and totals restart each time the report
    // prints, before the subclass's own step runs.
    r.AntesImprimir = [this, doRelatorio = r.AntesImprimir](TRelatorio& rel) {
        FSomaGrupo.clear();
        FSomaTotal.clear();
        FTotais = {};
        if (doRelatorio) doRelatorio(rel);
    };
    FCursor.reset();
    FConsulta.reset();
    // The company is given to the database before any cursor opens.
    if (consulta.InformaEmpresaAoBanco()) InformarEmpresaAoBanco(*GConexao);
    if (consulta.Fatiavel()) {
        FConsulta = consulta;
        // Reading starts with one-day slices from the statement's first day.
        FProximaFatia = consulta.Inicio();
        FDiasFatia = 1;
        AbrirProximaFatia();
    } else {
        FCursor = GConexao->OpenCursor(consulta.Sql(), consulta.Parametros());
    }
    // The engine's argument is ignored, since each call just moves the cursor to its next row.
    r.Dados = TFonteDados([this](int) { return Proxima(); });
}

// Slices start at one day, so that the first page comes quickly, and grow while they bring fewer than some
// tens of thousands of rows: a day's rows lie scattered over the table, and a slice reads each page it
// touches once, so wide slices share those reads (on a million titles, 42 µs a row in one-day slices
// against 9 µs in slices of a month). They shrink again where the rows are denser still.
bool TRelatorioListagem::AbrirProximaFatia() {
    // The current cursor is closed first. False comes back when there is no sliced statement, no
    // valid next day, or the next day lies past the end.
    FCursor.reset();
    if (!FConsulta || !FProximaFatia.isValid() || FProximaFatia > FConsulta->Fim()) return false;
    // With FDiasFatia 4, a slice starting on day d runs through day d+3, or to the end where that
    // comes sooner, and the next slice starts on d+4.
    const QDate ate = std::min(FProximaFatia.addDays(FDiasFatia - 1), FConsulta->Fim());
    const TConsultaRelatorio fatia = FConsulta->Fatia(FProximaFatia, ate);
    FCursor = GConexao->OpenCursor(fatia.Sql(), fatia.Parametros());
    FProximaFatia = ate.addDays(1);
    FLinhasFatia = 0;
    return true;
}

bool TRelatorioListagem::Proxima() {
    // The loop moves past empty slices. An unsliced cursor ends the data at its last row.
    while (FCursor) {
        if (FCursor->Next()) {
            ++FLinhasFatia;
            return true;
        }
        if (!FConsulta) return false;
        // Under 50000 rows the next slice doubles, up to 4096 days, so sparse data reads in slices
        // of 1, 2, 4 and then 8 days. Over 200000 rows it halves, down to 1 day, and in between
        // the width stays.
        if (FLinhasFatia < 50000)
            FDiasFatia = std::min(FDiasFatia * 2, 4096);
        else if (FLinhasFatia > 200000)
            FDiasFatia = std::max(FDiasFatia / 2, 1);
        if (!AbrirProximaFatia()) return false;
    }
    return false;
}

TDocumento TRelatorioListagem::Preparar() {
    TRelatorio r;
    Construir(r);
    // Every page is laid out here, so the cursor can be dropped at once.
    TDocumento d = r.Preparar();
    FCursor.reset();
    return d;
}

int TRelatorioListagem::SalvarPDF(const QString& arquivo, const std::function<void(int)>& paginaPronta) {
    TRelatorio r;
    Construir(r);
    // Returns the number of pages written.
    const int paginas = SaidaRelatorio::SalvarPDF(r, arquivo, paginaPronta);
    FCursor.reset();
    return paginas;
}

void TRelatorioListagem::Visualizar(QWidget* pai) {
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = FTituloImpressao.isEmpty() ? FTitulo : FTituloImpressao;
    // The PDF offered for saving is named after the report's title.
    opcoes.ArquivoPdf = FTitulo + QStringLiteral(".pdf");
    opcoes.Maximizada = true;
    TRelatorio r;
    Construir(r);
    SaidaRelatorio::Visualizar(r, opcoes, pai);
    // Visualizar returns once the preview is closed, and only then is the cursor dropped.
    FCursor.reset();
}
