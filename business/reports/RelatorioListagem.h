#pragma once

#include "ConsultaRelatorio.h"

#include "platform/core/Currency.h"
#include "platform/report/Documento.h"
#include "platform/report/Relatorio.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Cursor;
class QWidget;

// How a listing column prints its value.
enum class TFormatoColuna {
    Texto,
    Data,      // dd/mm/yyyy
    Valor,     // "###,##0.00"
    Quantidade // "###,##0"
};

// One column of a listing: caption, the query column it prints and its width; optionally a value of its
// own (a situation label), a colour and a condition that hides the value on a row.
struct TColunaListagem {
    TColunaListagem(QString titulo, QString campo, double largura,
                    TFormatoColuna formato = TFormatoColuna::Texto, std::function<QString()> texto = {},
                    std::function<QColor()> cor = {}, std::function<bool()> mostrar = {})
        : Titulo(std::move(titulo)), Campo(std::move(campo)), Largura(largura), Formato(formato),
          Texto(std::move(texto)), Cor(std::move(cor)), Mostrar(std::move(mostrar)) {}

    QString Titulo;
    QString Campo;
    double Largura = 20; // mm
    TFormatoColuna Formato = TFormatoColuna::Texto;
    std::function<QString()> Texto;
    std::function<QColor()> Cor;
    std::function<bool()> Mostrar;
};

// A line of a totals box: caption and value.
struct TLinhaCaixa {
    QString Rotulo;
    std::function<QString()> Valor;
};

// The listing-report pattern: a report object that the filter screen creates from its choices. It builds
// its statement (TConsultaRelatorio), reads the rows through a forward cursor as the pages are laid out,
// and previews, prints or writes PDF. A report names its title, page and statement and lays out its
// bands with the helpers below (page header with "Emissão:" and "Pagina:", columns, groups, sums, boxes).
class TRelatorioListagem {
public:
    virtual ~TRelatorioListagem();
    TRelatorioListagem(const TRelatorioListagem&) = delete;
    TRelatorioListagem& operator=(const TRelatorioListagem&) = delete;

    const QString& Titulo() const { return FTitulo; }
    // Every page, for the preview and the printer.
    TDocumento Preparar();
    // Writes the PDF page by page as the rows arrive; `paginaPronta` hears each page number once written.
    int SalvarPDF(const QString& arquivo, const std::function<void(int)>& paginaPronta = {});
    // The print preview (print, save as PDF): the first page shows while the rest are laid out; returns
    // when it is closed.
    void Visualizar(QWidget* pai = nullptr);
    // Builds the report into `r` and opens its statement; the rows are read as the pages are laid out, so
    // the report is prepared once per call.
    void Construir(TRelatorio& r);

    // The statement the report runs, for tests and logs.
    TConsultaRelatorio Consulta() const { return MontarConsulta(); }

protected:
    TRelatorioListagem(QString titulo, TConfigPagina pagina);

    // The page header's captions before the print date and the page number.
    QString FRotuloEmissao = QStringLiteral("Emissão:");
    QString FRotuloPagina = QStringLiteral("Pagina:");
    // Lines under the title (the filter's choices), and the print job's title when it differs.
    QStringList FSubtitulos;
    QString FTituloImpressao;

    virtual TConsultaRelatorio MontarConsulta() const = 0;
    // The bands below the page header.
    virtual void Montar(TRelatorio& r) = 0;

    // The current row.
    QVariant Campo(const QString& nome) const;
    QString TextoCampo(const QString& nome, TFormatoColuna formato = TFormatoColuna::Texto) const;
    Currency Dinheiro(const QString& nome) const;
    static QString Formatar(const Currency& valor, const QString& mascara = QStringLiteral("###,##0.00"));
    static QFont Fonte(double pontos = 7, bool negrito = false);

    double Largura() const { return FPagina.LarguraUtil(); }
    // The column captions (column header band) and the detail band with one field per column; the
    // columns' places are kept for the totals lines.
    TBanda& Colunas(TRelatorio& r, std::vector<TColunaListagem> colunas, double pontos = 7);
    // Sums of these columns, kept per group (from each group's first row) and for the whole report.
    void Somar(const QStringList& campos) { FCamposSoma = campos; }
    Currency SomaGrupo(const QString& campo) const { return FSomaGrupo.value(campo); }
    // For a group header of a report's own: its group's sums start over.
    void ZerarSomasGrupo() { FSomaGrupo.clear(); }
    Currency SomaTotal(const QString& campo) const { return FSomaTotal.value(campo); }
    // Called for each row before it prints, after the sums took it (running totals of the report).
    std::function<void()> AoImprimirLinha;
    // A group breaking on a column; `cabecalho` gives its header line (none: nothing printed). The
    // group sums restart with each group.
    int Grupo(TRelatorio& r, const QString& campo, std::function<QString()> cabecalho);
    // A group footer or summary line: the caption, then each value under its column (`valor` of the column
    // name, formatted with `mascara`).
    TBanda& LinhaTotais(TBanda& banda, const QString& rotulo, const QStringList& campos,
                        const std::function<Currency(const QString&)>& valor,
                        const QString& mascara = QStringLiteral("###,##0.00"));
    // Running totals of value and paid, for the report and for the current group, kept by the reports'
    // row handlers (Acumular); all zero before the report prints, the group's when ZerarGrupo says.
    struct TTotais {
        Currency Total, Pago, TotalGrupo, PagoGrupo;
    } FTotais;
    void Acumular(const Currency& valor, const Currency& pago);
    // A listing of titles: the column SALDO_CONTADO of each row of `c`, a statement over `visao`, is "S" on
    // a balance title whose title of origin is a row of the same statement (CondicaoSaldoContado), or of
    // the same group with `parte`, the party column it groups by. TotaisDeTitulos then keeps the running
    // totals of each row's payment and, unless it is such a balance, counted already as part of that
    // title, of its value: the balance is what is still owed, once.
    static void SaldosContados(TConsultaRelatorio& c, const QString& visao, const QString& parte = {});
    void TotaisDeTitulos();
    void ZerarGrupoApos(TBanda& rodape);
    // A running total's value, formatted each time its element prints.
    static std::function<QString()> Exibir(const Currency& valor);
    // Label/value lines one under another from `topo`, starting at `x` (mm); labels `rotulos` mm wide.
    void Caixa(TBanda& banda, double x, double topo, const std::vector<TLinhaCaixa>& linhas,
               double rotulos = 30);

private:
    // The next row: from the statement, or from its slices one after another.
    bool Proxima();
    bool AbrirProximaFatia();

    QString FTitulo;
    TConfigPagina FPagina;
    std::unique_ptr<Cursor> FCursor;
    std::optional<TConsultaRelatorio> FConsulta; // a sliced statement being read
    QDate FProximaFatia;
    int FDiasFatia = 1;
    int FLinhasFatia = 0;
    std::vector<TColunaListagem> FColunas;
    std::vector<double> FPosicoes;
    QStringList FCamposSoma;
    QMap<QString, Currency> FSomaGrupo, FSomaTotal;
};
