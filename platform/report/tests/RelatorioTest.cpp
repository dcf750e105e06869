/*
 * Tests the report engine end to end. Each test builds a report from bands, groups, side strips
 * and data callbacks, and prepares it into a document of printed pages. The test then either
 * inspects those pages, bands and items directly, or writes them as PDF, CSV or HTML and reads the
 * output back through test helpers for page texts, PDF info fields and word positions. The
 * Listagem fixture gives four tests one shared grouped listing, whose band handlers keep running
 * totals in fixture fields. The remaining tests each build a small report in place to pin one
 * layout rule.
 */
#include "platform/report/Relatorio.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"
#include "platform/report/SaidaRelatorio.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"

#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test takes its fonts from here, 9 points and regular unless told otherwise.
QFont Arial(double pontos = 9, bool negrito = false) {
    return FontesRelatorio::Fonte(QStringLiteral("Arial"), pontos, negrito);
}

// The expected strings in the tests ("10,50", "0,00") show a comma as the decimal separator in
// this format, so Dinheiro(10.5) gives "10,50", matching the first detail row of the CSV.
QString Dinheiro(double v) {
    return Formatos::FormatarNumero(QStringLiteral("#,##0.00"), v);
}

// A customer listing grouped by city, long enough to run over several A4 pages, with running totals
// kept by the band handlers as the listing screens keep them.
class Listagem : public ::testing::Test {
protected:
    // Three cities of 40 give 120 details. The CSV row count and the per-city sums in the first
    // test are computed from this constant.
    static constexpr int PorCidade = 40;
    // Records are appended city by city in this order, so each city is one contiguous run for the
    // group on CIDADE to break on. The last city's total is the one that must come just before the
    // summary.
    const QStringList Cidades{QStringLiteral("Araraquara"), QStringLiteral("Bauru"),
                              QStringLiteral("Campinas")};

    // The dataset is filled before the report is built. The report's closures capture this and
    // read whatever record the dataset is currently on.
    void SetUp() override {
        clientes.AddFieldDef(QStringLiteral("NOME"), FieldType::String, 40);
        clientes.AddFieldDef(QStringLiteral("CIDADE"), FieldType::String, 40);
        clientes.AddFieldDef(QStringLiteral("VALOR"), FieldType::Float);
        clientes.CreateDataSet();
        // n counts customers across all cities, 1 to 120, so every name is unique and VALOR is n ×
        // 10.5: customer 1 is 10.5 and customer 40 is 420.
        int n = 0;
        for (const QString& cidade : Cidades)
            for (int i = 1; i <= PorCidade; ++i) {
                clientes.Append();
                clientes.FieldByName(QStringLiteral("NOME"))
                    .SetAsString(QStringLiteral("Cliente%1").arg(++n));
                clientes.FieldByName(QStringLiteral("CIDADE")).SetAsString(cidade);
                clientes.FieldByName(QStringLiteral("VALOR")).SetAsFloat(n * 10.5);
                clientes.Post();
            }

        rel.Titulo = QStringLiteral("Clientes por cidade");
        rel.Dados = TFonteDados(clientes);
        // Both totals are zeroed when a print run starts. Preparing the same report again, as the
        // export test does three times, therefore never carries over the previous run's sums.
        rel.AntesImprimir = [this](TRelatorio&) { totalGeral = totalCidade = 0; };
        // Only the page header is expected exactly once on every page; the first test counts its
        // text page by page.
        rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 10)
            .Adicionar(TElemento::Rotulo({0, 0, 190, 8}, QStringLiteral("Velora Cabeçalho"), Arial(12, true),
                                         Qt::AlignCenter));
        rel.AdicionarBanda(TTipoBanda::Titulo, 12)
            .Adicionar(
                TElemento::Rotulo({0, 0, 190, 10}, QStringLiteral("Título da Listagem"), Arial(14, true)));
        // Labels at x 0 and x 150 become the two fields of the CSV's first row, "Cliente;Valor",
        // in left-to-right order.
        auto& colunas = rel.AdicionarBanda(TTipoBanda::CabecalhoColunas, 6);
        colunas.Adicionar(TElemento::Rotulo({0, 0, 100, 5}, QStringLiteral("Cliente"), Arial(9, true)));
        colunas.Adicionar(TElemento::Rotulo({150, 0, 40, 5}, QStringLiteral("Valor"), Arial(9, true),
                                            Qt::AlignRight | Qt::AlignVCenter));
        // The group key is the current record's city. When it changes between records, the old
        // group's footer is printed, then the new group's header. ValorGrupo(grupo) gives the key
        // back for the band texts.
        const int grupo = rel.AdicionarGrupo([this] { return Campo(QStringLiteral("CIDADE")); });
        rel.AdicionarCabecalhoGrupo(grupo, 7).Adicionar(TElemento::Campo(
            {0, 1, 190, 5}, [this] { return QStringLiteral("Cidade: ") + Campo(QStringLiteral("CIDADE")); },
            Arial(10, true)));
        auto& detalhe = rel.AdicionarBanda(TTipoBanda::Detalhe, 5);
        detalhe.Adicionar(TElemento::Campo(
            {0, 0, 100, 5}, [this] { return Campo(QStringLiteral("NOME")); }, Arial()));
        detalhe.Adicionar(TElemento::Campo(
            {150, 0, 40, 5}, [this] { return Dinheiro(Valor()); }, Arial(),
            Qt::AlignRight | Qt::AlignVCenter));
        // Runs before each detail prints, while the dataset is on that detail's record. Returning
        // true keeps the band; returning false would suppress it, as the suppressed-band test
        // below relies on.
        detalhe.AntesImprimir = [this](TBanda&) {
            totalCidade += Valor();
            totalGeral += Valor();
            return true;
        };
        auto& rodape = rel.AdicionarRodapeGrupo(grupo, 7);
        rodape.Adicionar(TElemento::Campo(
            {0, 1, 190, 5},
            [this, grupo] {
                // Evaluated when the footer prints, while totalCidade still holds the closing
                // city's sum. For Araraquara, customers 1 to 40 sum to 820, and 820 × 10.5 gives a
                // total of 8610.
                return QStringLiteral("Total %1: %2")
                    .arg(rel.ValorGrupo(grupo).toString(), Dinheiro(totalCidade));
            },
            Arial(9, true)));
        // Reset only after the footer has printed, so the next city starts from zero while the
        // grand total keeps growing.
        rodape.AposImprimir = [this](TBanda&) { totalCidade = 0; };
        rel.AdicionarBanda(TTipoBanda::Resumo, 8)
            .Adicionar(TElemento::Campo(
                {0, 1, 190, 6}, [this] { return QStringLiteral("Total geral: ") + Dinheiro(totalGeral); },
                Arial(10, true)));
        // {pagina} and {paginas} are filled per page. Because {paginas} needs the final page
        // count, this footer blocks streamed output, as the second test checks.
        rel.AdicionarBanda(TTipoBanda::RodapePagina, 6)
            .Adicionar(TElemento::Sistema({0, 1, 190, 5}, QStringLiteral("Página {pagina} de {paginas}"),
                                          Arial(), Qt::AlignRight | Qt::AlignVCenter));
        clientes.First();
    }

    QString Campo(const QString& nome) const { return clientes.FieldByName(nome).AsString(); }
    double Valor() const { return clientes.FieldByName(QStringLiteral("VALOR")).AsFloat(); }
    QString Pdf(const QString& nome) const { return dir.filePath(nome); }

    QTemporaryDir dir;
    Dataset clientes;
    TRelatorio rel;
    double totalCidade = 0;
    double totalGeral = 0;
};

TEST_F(Listagem, CabecalhosTituloGruposResumoENumeracaoDePaginas) {
    const QString pdf = Pdf(QStringLiteral("listagem.pdf"));
    SaidaRelatorio::SalvarPDF(rel.Preparar(), pdf);
    const QStringList paginas = PaginasPdf(pdf);
    const int total = paginas.size();
    // 120 details of 5 mm, plus group bands, cannot fit on fewer than three A4 pages.
    ASSERT_GE(total, 3);
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Pages")).toInt(), total);

    for (int i = 0; i < total; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& texto = paginas[i];
        EXPECT_EQ(texto.count(QStringLiteral("Velora Cabeçalho")), 1);
        EXPECT_EQ(texto.count(QStringLiteral("Título da Listagem")), i == 0 ? 1 : 0);
        // The trailing space tells the column header apart from detail names such as "Cliente1",
        // which have no space before the digit.
        EXPECT_EQ(texto.count(QStringLiteral("Cliente ")), 1) << "cabeçalho de colunas";
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(total)));
        // Fails only if the summary text shows up on a page before the last.
        EXPECT_FALSE(texto.contains(QStringLiteral("Total geral")) && i + 1 < total);
    }

    // Each group's total follows its last customer and precedes the next group; the summary comes
    // once, after the last detail of the last page.
    const QString tudo = paginas.join(QString());
    // Recomputes each city's expected sum with the same n × 10.5 rule as SetUp, without relying on
    // the report's totals.
    int n = 0;
    double geral = 0;
    for (const QString& cidade : Cidades) {
        SCOPED_TRACE(cidade.toStdString());
        double soma = 0;
        for (int i = 0; i < PorCidade; ++i)
            soma += ++n * 10.5;
        geral += soma;
        const QString linhaTotal = QStringLiteral("Total %1: %2").arg(cidade, Dinheiro(soma));
        EXPECT_EQ(tudo.count(linhaTotal), 1);
        EXPECT_EQ(tudo.count(QStringLiteral("Cidade: ") + cidade), 1);
        // Word boundaries keep "Cliente4" from matching inside "Cliente40". The last customer of
        // the k-th city is Cliente(40·k).
        const QRegularExpression ultimo(QStringLiteral("\\bCliente%1\\b").arg(n));
        EXPECT_GT(tudo.indexOf(linhaTotal), tudo.indexOf(ultimo));
        if (cidade != Cidades.last()) {
            // Here the trailing space serves the same purpose: for Araraquara it looks for
            // "Cliente41 ", the first Bauru customer.
            EXPECT_LT(tudo.indexOf(linhaTotal), tudo.indexOf(QStringLiteral("Cliente%1 ").arg(n + 1)));
        }
    }
    const QString resumo = QStringLiteral("Total geral: ") + Dinheiro(geral);
    EXPECT_EQ(tudo.count(resumo), 1);
    EXPECT_TRUE(paginas.last().contains(resumo));
    // The summary comes after the last group's footer, and both sit on the last page.
    EXPECT_GT(paginas.last().indexOf(resumo), paginas.last().indexOf(QStringLiteral("Total Campinas")));
}

// Streamed, each page reaches the output as soon as it is laid out, before the later records are read, and
// the PDF holds the same pages as the one prepared whole; the total page count cannot be printed.
TEST_F(Listagem, PaginasEntreguesAntesDeLerOsUltimosRegistros) {
    // The whole-prepared reference drops {paginas} from the footer, so both PDFs carry the same
    // footer text and can be compared page by page.
    const QString inteiro = Pdf(QStringLiteral("inteiro.pdf"));
    // The footer's first element is the system text added in SetUp.
    rel.Banda(TTipoBanda::RodapePagina).Elementos.front().Texto = QStringLiteral("Página {pagina}");
    SaidaRelatorio::SalvarPDF(rel.Preparar(), inteiro);

    int lidos = 0;
    // Replaces the dataset binding with a callback that gets the 1-based record number n, moves
    // the dataset itself, and returns whether a record exists. lidos keeps the last number asked
    // for, so each page callback can see how far reading had gone.
    rel.Dados = TFonteDados([this, &lidos](int n) {
        lidos = n;
        if (n == 1)
            clientes.First();
        else
            clientes.Next();
        return !clientes.Eof();
    });
    std::vector<int> lidosPorPagina;
    const QString aos = Pdf(QStringLiteral("aos-poucos.pdf"));
    // Pages must arrive numbered 1, 2, 3… with no gaps. Each one records how many records had been
    // read when it was written.
    const int paginas = SaidaRelatorio::SalvarPDF(rel, aos, [&](int pagina) {
        EXPECT_EQ(pagina, int(lidosPorPagina.size()) + 1);
        lidosPorPagina.push_back(lidos);
    });
    ASSERT_GE(paginas, 3);
    ASSERT_EQ(int(lidosPorPagina.size()), paginas);
    // The first page reached the file before even 60 of the 120 records were requested, so pages
    // are not held back until the data ends.
    EXPECT_LT(lidosPorPagina.front(), clientes.RecordCount() / 2);
    EXPECT_EQ(PaginasPdf(aos), PaginasPdf(inteiro));
    EXPECT_EQ(InfoPdf(aos, QStringLiteral("Title")), QStringLiteral("Clientes por cidade"));

    rel.Banda(TTipoBanda::RodapePagina).Elementos.front().Texto =
        QStringLiteral("Página {pagina} de {paginas}");
    // With {paginas} back in the footer, the per-page form of Preparar throws: the total is
    // unknown while pages are still being handed out.
    EXPECT_THROW(rel.Preparar([](TPaginaImpressa&) {}), EVeloraErro);
}

TEST_F(Listagem, ListagemVaziaImprimeCabecalhosEResumoZerado) {
    // Without records there is no detail and no city to open a group, yet the listing still
    // produces exactly one page.
    clientes.EmptyDataSet();
    const QString pdf = Pdf(QStringLiteral("vazia.pdf"));
    SaidaRelatorio::SalvarPDF(rel.Preparar(), pdf);
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Título da Listagem")));
    // "0,00" comes from the before-print reset, since no detail handler ever ran.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Total geral: 0,00")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Cidade:")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Página 1 de 1")));
}

TEST_F(Listagem, ExportaCsvEHtmlDasLinhasDaListagem) {
    // Opening failures are reported through EXPECT inside the lambda; the read then yields empty
    // bytes and the later assertions fail on content.
    const auto ler = [this](const QString& nome) {
        QFile f(Pdf(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    SaidaRelatorio::ExportarCSV(rel.Preparar(), Pdf(QStringLiteral("l.csv")));
    const QByteArray bytes = ler(QStringLiteral("l.csv"));
    // UTF-8 byte-order mark. It is stripped with mid(3) before the text is decoded and split.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Rows end in CRLF. SkipEmptyParts drops the empty piece after the final row terminator.
    const QStringList linhas =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One column header, 3 group headers, 120 details, 3 group footers and the summary.
    ASSERT_EQ(linhas.size(), 1 + 3 + 3 * PorCidade + 3 + 1);
    EXPECT_EQ(linhas[0], QStringLiteral("Cliente;Valor"));
    // The group header has one element, so its row is a single field with no separator.
    EXPECT_EQ(linhas[1], QStringLiteral("Cidade: Araraquara"));
    EXPECT_EQ(linhas[2], QStringLiteral("Cliente1;10,50"));
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("Total geral: ")));

    // The separator, double quotes and angle brackets exercise both escapers. In the CSV the field
    // is quoted and its inner quotes doubled. In the HTML, <, > and " become entities and the ";"
    // stays as it is.
    rel.Banda(TTipoBanda::CabecalhoColunas).Elementos[0].Texto =
        QStringLiteral("Cliente <nome>; \"apelido\"");
    SaidaRelatorio::ExportarCSV(rel.Preparar(), Pdf(QStringLiteral("l.csv")));
    EXPECT_TRUE(QString::fromUtf8(ler(QStringLiteral("l.csv")))
                    .contains(QStringLiteral("\"Cliente <nome>; \"\"apelido\"\"\";Valor")));

    SaidaRelatorio::ExportarHTML(rel.Preparar(), Pdf(QStringLiteral("l.html")));
    const QString texto = QString::fromUtf8(ler(QStringLiteral("l.html")));
    // The HTML title is the report's Titulo set in SetUp.
    EXPECT_TRUE(texto.contains(QStringLiteral("<title>Clientes por cidade</title>")));
    EXPECT_TRUE(
        texto.contains(QStringLiteral("<th>Cliente &lt;nome&gt;; &quot;apelido&quot;</th><th>Valor</th>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<td>Cliente1</td><td>10,50</td>")));
}

// Writes a prepared document to a PDF in the given temporary directory and returns its path for
// the PDF helpers.
QString SalvarTemporario(const TDocumento& doc, const QTemporaryDir& dir, const QString& nome) {
    const QString pdf = dir.filePath(nome);
    SaidaRelatorio::SalvarPDF(doc, pdf);
    return pdf;
}

TEST(Relatorio, BandaSuprimidaPeloAntesImprimirDeixaASeguinteSubir) {
    QTemporaryDir dir;
    // Builds the same three bands each time; only the middle band's before-print handler differs,
    // hiding the band when ocultar is true.
    const auto preparar = [](bool ocultar) {
        TRelatorio rel;
        rel.AdicionarBanda(TTipoBanda::Titulo, 10)
            .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, "Primeira", Arial()));
        auto& meio = rel.AdicionarBanda(TTipoBanda::Detalhe, 20);
        meio.Adicionar(TElemento::Rotulo({0, 0, 100, 8}, "Segunda", Arial()));
        meio.AntesImprimir = [ocultar](TBanda&) { return !ocultar; };
        rel.AdicionarBanda(TTipoBanda::Detalhe, 10)
            .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, "Terceira", Arial()));
        return rel.Preparar();
    };
    const QString visivel = SalvarTemporario(preparar(false), dir, "visivel.pdf");
    const QString oculta = SalvarTemporario(preparar(true), dir, "oculta.pdf");

    EXPECT_FALSE(PaginasPdf(oculta).join("").contains("Segunda"));
    // Gives the word's top on the page in PDF points; a positive value shows the word was found.
    const double segunda = TopoDaPalavra(visivel, "Segunda");
    ASSERT_GT(segunda, 0);
    EXPECT_NEAR(TopoDaPalavra(oculta, "Terceira"), segunda, 0.01);
    // The 20 mm middle band is 20 × 72 / 25.4 ≈ 56.69 pt. When visible it pushes the third band
    // down by exactly that much. When hidden, the third band takes its place, as checked above.
    EXPECT_NEAR(TopoDaPalavra(visivel, "Terceira") - segunda, 20 * 72 / 25.4, 0.01);
}

TEST(Relatorio, RelatoriosEncadeadosReiniciamANumeracao) {
    QTemporaryDir dir;
    TDocumento trabalho;
    // Reports with 1, 2 and 3 records. A 250 mm detail plus the 6 mm footer leaves no room for a
    // second detail in the 277 mm body, so each record takes its own page: six pages in all.
    for (int paginas = 1; paginas <= 3; ++paginas) {
        TRelatorio rel;
        rel.Titulo = QStringLiteral("Nota %1").arg(paginas);
        rel.Dados = TFonteDados([paginas](int n) { return n <= paginas; });
        rel.AdicionarBanda(TTipoBanda::Detalhe, 250)
            .Adicionar(
                TElemento::Rotulo({0, 0, 100, 8}, QStringLiteral("Relatório %1").arg(paginas), Arial()));
        rel.AdicionarBanda(TTipoBanda::RodapePagina, 6)
            .Adicionar(TElemento::Sistema({0, 0, 100, 5}, "Folha {pagina}/{paginas}", Arial()));
        // The first prepared report becomes the job; Anexar appends the others as separate reports
        // inside the same document.
        if (paginas == 1)
            trabalho = rel.Preparar();
        else
            trabalho.Anexar(rel.Preparar());
    }
    EXPECT_EQ(trabalho.QuantidadeRelatorios(), 3);
    const QString pdf = SalvarTemporario(trabalho, dir, "job.pdf");
    // The PDF takes its title from the first report only.
    EXPECT_EQ(InfoPdf(pdf, "Title"), QStringLiteral("Nota 1"));
    const QStringList paginas = PaginasPdf(pdf);
    // Each entry reads "report page/total" and is split on spaces. Page numbers and totals restart
    // with each appended report instead of running 1 to 6.
    const QStringList esperado{"1 Folha 1/1", "2 Folha 1/2", "2 Folha 2/2",
                               "3 Folha 1/3", "3 Folha 2/3", "3 Folha 3/3"};
    ASSERT_EQ(paginas.size(), esperado.size());
    for (int i = 0; i < paginas.size(); ++i) {
        const QStringList partes = esperado[i].split(' ');
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Relatório ") + partes[0])) << i;
        EXPECT_TRUE(paginas[i].contains(partes[1] + ' ' + partes[2])) << paginas[i].toStdString();
    }
}

TEST(Relatorio, BobinaEhUmaPaginaDe80mmComAAlturaDoConteudo) {
    QTemporaryDir dir;
    for (int linhas : {10, 60}) {
        SCOPED_TRACE(linhas);
        TRelatorio rel;
        // Roll paper: the page width is fixed, the height follows the content, and everything
        // stays on one page however many lines it holds.
        rel.Pagina = TConfigPagina::Bobina(80);
        rel.Pagina.Margens = QMarginsF(1, 2, 1, 3);
        rel.Dados = TFonteDados([linhas](int n) { return n <= linhas; });
        rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 12)
            .Adicionar(TElemento::Rotulo({0, 0, 78, 10}, "CUPOM", Arial()));
        rel.AdicionarBanda(TTipoBanda::Detalhe, 4)
            .Adicionar(TElemento::Rotulo({0, 0, 78, 4}, "item", Arial(7)));
        rel.AdicionarBanda(TTipoBanda::RodapePagina, 9)
            .Adicionar(TElemento::Rotulo({0, 0, 78, 4}, "FIM", Arial(7)));
        const QString pdf = SalvarTemporario(rel.Preparar(), dir, "bobina.pdf");

        EXPECT_EQ(InfoPdf(pdf, "Pages"), "1");
        const auto tamanho = QRegularExpression("([0-9.]+) x ([0-9.]+) pts").match(InfoPdf(pdf, "Page size"));
        ASSERT_TRUE(tamanho.hasMatch());
        // PDF page sizes are written in whole points.
        const double ptPorMm = 72 / 25.4;
        EXPECT_NEAR(tamanho.captured(1).toDouble(), 80 * ptPorMm, 0.5);
        // Top margin, page header, details, footer and bottom margin, in mm. Ten lines give 2 + 12
        // + 40 + 9 + 3 = 66 mm ≈ 187.1 pt. Sixty lines give 266 mm ≈ 754.0 pt. The footer
        // therefore follows the last detail rather than a fixed page foot.
        EXPECT_NEAR(tamanho.captured(2).toDouble(), (2 + 12 + 4 * linhas + 9 + 3) * ptPorMm, 0.5);
        EXPECT_EQ(PaginasPdf(pdf).join("").count("item"), linhas);
    }
}

TEST(Relatorio, FaixaQueCresceEmpurraAsSeguintes) {
    TRelatorio rel;
    auto& memo = rel.AdicionarBanda(TTipoBanda::Detalhe, 5);
    // Cresce lets the band grow past its 5 mm; QuebraLinha lets the label wrap within its 40 mm
    // width.
    memo.Cresce = true;
    TElemento texto = TElemento::Rotulo({0, 0, 40, 5}, QString("palavra ").repeated(30).trimmed(), Arial());
    texto.QuebraLinha = true;
    memo.Adicionar(texto);
    rel.AdicionarBanda(TTipoBanda::Detalhe, 5).Adicionar(TElemento::Rotulo({0, 0, 40, 5}, "depois", Arial()));

    const TDocumento doc = rel.Preparar();
    const auto& bandas = doc.Paginas.at(0).Bandas;
    ASSERT_EQ(bandas.size(), 2u);
    const TItemImpresso& item = bandas[0].Itens.at(0);
    EXPECT_GT(item.Linhas.size(), 3);
    // Wrapping splits only at spaces, so joining the lines with single spaces rebuilds the label's
    // text exactly.
    EXPECT_EQ(item.Linhas.join(' '), texto.Texto);
    // The grown band is exactly as tall as its lines, with its nominal 5 mm replaced. The next
    // band starts at its bottom.
    EXPECT_NEAR(bandas[0].Area.height(), item.Linhas.size() * item.AlturaLinha, 1e-6);
    EXPECT_NEAR(bandas[1].Area.top(), bandas[0].Area.bottom(), 1e-6);
}

// A group header near the foot of a page goes to the next page with its first detail when it keeps
// together; otherwise it stays alone at the foot.
TEST(Relatorio, CabecalhoDeGrupoMantidoJuntoVaiComODetalhe) {
    for (bool junto : {true, false}) {
        SCOPED_TRACE(junto);
        TRelatorio rel; // A4, 10 mm margins: 277 mm of body
        int atual = 0;
        // Records 1 to 26 fall in group 1 and record 27 in group 2. On page 1, the 5 mm header
        // plus 26 × 10 mm details reach 265 mm. That leaves 12 mm: room for group 2's 5 mm header,
        // but not for the header and its 10 mm detail together.
        rel.Dados = TFonteDados([&atual](int n) {
            atual = n;
            return n <= 27;
        });
        const int g = rel.AdicionarGrupo([&atual] { return atual <= 26 ? 1 : 2; });
        auto& cabecalho = rel.AdicionarCabecalhoGrupo(g, 5);
        cabecalho.MantemJunto = junto;
        cabecalho.Adicionar(TElemento::Campo(
            {0, 0, 50, 5}, [&] { return QStringLiteral("grupo"); }, Arial()));
        rel.AdicionarBanda(TTipoBanda::Detalhe, 10);

        const TDocumento doc = rel.Preparar();
        ASSERT_EQ(doc.QuantidadePaginas(), 2);
        const auto& segunda = doc.Paginas[1].Bandas;
        ASSERT_FALSE(segunda.empty());
        EXPECT_EQ(segunda.front().Tipo, junto ? TTipoBanda::CabecalhoGrupo : TTipoBanda::Detalhe);
        // With no page header, the first band on page 2 starts at the 10 mm top margin.
        EXPECT_NEAR(segunda.front().Area.top(), 10, 1e-6);
        EXPECT_EQ(doc.Paginas[0].Bandas.back().Tipo,
                  junto ? TTipoBanda::Detalhe : TTipoBanda::CabecalhoGrupo);
    }
}

TEST(Relatorio, SubDetalheImprimeOsItensDeCadaRegistro) {
    TRelatorio rel;
    int nota = 0;
    int item = 0;
    rel.Dados = TFonteDados([&](int n) {
        nota = n;
        return n <= 2;
    });
    rel.AdicionarBanda(TTipoBanda::Detalhe, 5)
        .Adicionar(TElemento::Campo(
            {0, 0, 50, 5}, [&] { return QStringLiteral("Nota%1").arg(nota); }, Arial()));
    auto& itens = rel.AdicionarBanda(TTipoBanda::SubDetalhe, 5);
    // A sub-detail's own source restarts at n = 1 for each master record and reads nota when it
    // runs. Note 1 gets 2 items and note 2 gets 3, each printed right after its note.
    itens.Dados = TFonteDados([&](int n) {
        item = n;
        return n <= nota + 1;
    });
    itens.Adicionar(TElemento::Campo(
        {5, 0, 50, 5}, [&] { return QStringLiteral("Item%1.%2").arg(nota).arg(item); }, Arial()));

    QStringList textos;
    const TDocumento doc = rel.Preparar();
    for (const auto& banda : doc.Paginas.at(0).Bandas)
        textos << banda.Itens.at(0).Linhas.join("");
    EXPECT_EQ(textos, QStringList({"Nota1", "Item1.1", "Item1.2", "Nota2", "Item2.1", "Item2.2", "Item2.3"}));
}

TEST(Relatorio, AjusteDeFonteEncolheAteCaberOuAteOMinimo) {
    struct Caso {
        QString texto;
        double esperadoMax; // the size it ends at or below
        double esperadoMin;
        bool cortado; // at the minimum and still too wide: cut at the area's edge
    };
    const Caso casos[] = {
        {"curto", 10, 10, false},                      // already fits: unchanged
        {QString("X").repeated(30), 9.5, 6.01, false}, // shrinks until it fits, above the minimum
        {QString("X").repeated(400), 6, 6, true},      // never below the minimum
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        TRelatorio rel;
        // 60 mm cell at 10 points, shrinking is allowed only down to 6 points.
        TElemento e = TElemento::Rotulo({0, 0, 60, 6}, c.texto, Arial(10));
        e.AjustarFonte = true;
        e.FonteMinima = 6;
        rel.AdicionarBanda(TTipoBanda::Titulo, 6).Adicionar(e);
        const TItemImpresso item = rel.Preparar().Paginas.at(0).Bandas.at(0).Itens.at(0);
        EXPECT_LE(item.Fonte.pointSizeF(), c.esperadoMax);
        EXPECT_GE(item.Fonte.pointSizeF(), c.esperadoMin);
        EXPECT_EQ(item.Cortado, c.cortado);
        ASSERT_EQ(item.Linhas.size(), 1);
        // A cut text is the start of the original, never a rewritten or wrapped version.
        EXPECT_TRUE(c.texto.startsWith(item.Linhas[0]));
        EXPECT_EQ(item.Linhas[0] == c.texto, !c.cortado);
        // A thousandth of a mm absorbs rounding in the width measurement.
        EXPECT_LE(MedidaTexto::Largura(item.Fonte, item.Linhas[0]), 60.001);
    }
}

// Any text wider than its cell is fitted to it, so that it never runs over the next one: shrunk a
// little, wrapped where the cell has room for more lines, and cut only when nothing else will do.
TEST(Relatorio, TextoMaisLargoQueACelulaCabeNela) {
    struct Caso {
        const char* nome;
        QString texto;
        QSizeF celula; // mm
        QStringList linhas;  // the lines it prints (empty: a cut prefix of the text)
        double fonteMin, fonteMax;
    };
    const QString longo = QStringLiteral("NOSSO NÚMERO DO TÍTULO NO BANCO");
    const Caso casos[] = {
        {"cabe", QStringLiteral("RECEBER"), {30, 4}, {QStringLiteral("RECEBER")}, 9, 9},
        {"encolhe", QStringLiteral("NOSSO NÚMERO"), {20, 4}, {QStringLiteral("NOSSO NÚMERO")}, 6.3, 8.5},
        {"quebra na célula alta", longo, {30, 12},
         {QStringLiteral("NOSSO NÚMERO"), QStringLiteral("DO TÍTULO NO"), QStringLiteral("BANCO")}, 9, 9},
        {"corta na célula baixa", longo, {20, 4}, {}, 6.3, 6.3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TRelatorio rel;
        // AjustarFonte is not set here, so this fitting is the engine's default for every text.
        rel.AdicionarBanda(TTipoBanda::Titulo, c.celula.height())
            .Adicionar(TElemento::Rotulo({{0, 0}, c.celula}, c.texto, Arial(9)));
        // With no records given, the single title band produces the first band of the first page.
        const TItemImpresso item = rel.Preparar().Paginas.at(0).Bandas.at(0).Itens.at(0);
        EXPECT_GE(item.Fonte.pointSizeF(), c.fonteMin);
        EXPECT_LE(item.Fonte.pointSizeF(), c.fonteMax);
        for (const QString& l : item.Linhas)
            EXPECT_LE(MedidaTexto::Largura(item.Fonte, l), c.celula.width() + 0.001) << l.toStdString();
        // An empty expected list marks the cut case. The 4 mm cell has room for only one line, and
        // even at the smallest size reached the long text is too wide, so it ends as a shorter
        // prefix marked Cortado.
        if (c.linhas.isEmpty()) {
            EXPECT_TRUE(item.Cortado);
            ASSERT_EQ(item.Linhas.size(), 1);
            EXPECT_TRUE(c.texto.startsWith(item.Linhas[0]));
            EXPECT_LT(item.Linhas[0].size(), c.texto.size());
        } else {
            EXPECT_FALSE(item.Cortado);
            EXPECT_EQ(item.Linhas, c.linhas);
        }
    }
}

// A text's lines: its own breaks ("\r\n" or "\n"; a lone "\r" is text), then word wrap when asked; a text
// with no break is one line as it is, wrapped or not.
TEST(Relatorio, LinhasDoTextoPelasQuebrasEPelaLargura) {
    const QFont f = Arial(9);
    // Wide enough for "AAA BB" with half a millimetre to spare, but not for "AAA BB CC". This
    // makes the wrap point at the second space.
    const double cabeAAA = MedidaTexto::Largura(f, QStringLiteral("AAA BB")) + 0.5;
    EXPECT_EQ(MedidaTexto::Linhas(QStringLiteral("AAA BB"), f, 100, false), QStringList{"AAA BB"});
    // Empty text yields one empty line, not an empty list, whether wrapping or not.
    EXPECT_EQ(MedidaTexto::Linhas(QString(), f, 100, false), QStringList{QString()});
    EXPECT_EQ(MedidaTexto::Linhas(QString(), f, 100, true), QStringList{QString()});
    EXPECT_EQ(MedidaTexto::Linhas(QStringLiteral("AAA\r"), f, 100, false), QStringList{"AAA\r"});
    EXPECT_EQ(MedidaTexto::Linhas(QStringLiteral("AAA\r\nBB\nC"), f, 100, false),
              (QStringList{"AAA", "BB", "C"}));
    // Without wrapping, an over-wide line stays whole; fitting it is left to the caller.
    EXPECT_EQ(MedidaTexto::Linhas(QStringLiteral("AAA BB CC"), f, cabeAAA, false), QStringList{"AAA BB CC"});
    EXPECT_EQ(MedidaTexto::Linhas(QStringLiteral("AAA BB CC"), f, cabeAAA, true),
              (QStringList{"AAA BB", "CC"}));
    // Explicit breaks are applied first, then each piece wraps on its own, so "D" is never joined
    // to "CC".
    EXPECT_EQ(MedidaTexto::Linhas(QStringLiteral("AAA BB CC\nD"), f, cabeAAA, true),
              (QStringList{"AAA BB", "CC", "D"}));
}

} // namespace

namespace {

// A change of the outer group closes and reopens the inner one even when the inner value repeats.
TEST(Relatorio, GruposAninhadosQuebramDeFora) {
    const QList<QPair<QString, QString>> linhas{{"SP", "A"}, {"SP", "A"}, {"SP", "B"}, {"RJ", "B"}};
    int atual = 0;
    TRelatorio rel;
    // atual is n − 1 so the key closures can index the rows from 0. It still holds the last row
    // when the footers print.
    rel.Dados = TFonteDados([&](int n) {
        atual = n - 1;
        return n <= linhas.size();
    });
    const int uf = rel.AdicionarGrupo([&] { return linhas[atual].first; });
    const int cidade = rel.AdicionarGrupo([&] { return linhas[atual].second; });
    const auto rotulo = [&](TBanda& b, std::function<QString()> texto) {
        b.Adicionar(TElemento::Campo({0, 0, 50, 5}, std::move(texto), Arial()));
    };
    rotulo(rel.AdicionarCabecalhoGrupo(uf, 5), [&] { return "+" + rel.ValorGrupo(uf).toString(); });
    rotulo(rel.AdicionarCabecalhoGrupo(cidade, 5), [&] { return "+" + rel.ValorGrupo(cidade).toString(); });
    rotulo(rel.AdicionarBanda(TTipoBanda::Detalhe, 5), [&] { return QString::number(atual); });
    rotulo(rel.AdicionarRodapeGrupo(cidade, 5), [&] { return "-" + rel.ValorGrupo(cidade).toString(); });
    rotulo(rel.AdicionarRodapeGrupo(uf, 5), [&] { return "-" + rel.ValorGrupo(uf).toString(); });

    QStringList textos;
    const TDocumento doc = rel.Preparar();
    for (const auto& banda : doc.Paginas.at(0).Bandas)
        textos << banda.Itens.at(0).Linhas.join("");
    // At row 3 the city repeats "B", but the state change closes -B then -SP, inner before outer,
    // and reopens +RJ then +B. Each footer shows the key of the group it closes.
    EXPECT_EQ(textos.join(' '), "+SP +A 0 1 -A +B 2 -B -SP +RJ +B 3 -B -RJ");
}

} // namespace

TEST(Relatorio, BandaQueSaltaPaginaComecaOutraComOsCabecalhos) {
    TRelatorio rel;
    rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 10)
        .Adicionar(TElemento::Sistema({0, 0, 100, 8}, QStringLiteral("Folha {pagina}/{paginas}"), Arial()));
    rel.AdicionarBanda(TTipoBanda::Detalhe, 10)
        .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, "Corpo", Arial()));
    TBanda& resumo = rel.AdicionarBanda(TTipoBanda::Resumo, 10);
    resumo.Adicionar(TElemento::Rotulo({0, 0, 100, 8}, "Continuação", Arial()));
    // Only from the first page: on the second it stays where it is.
    resumo.AntesImprimir = [&rel](TBanda& b) {
        // The flag is set on page 1 only. On page 2 it is false, so the summary prints there
        // instead of breaking again.
        b.SaltarPagina = rel.PaginaAtual() == 1;
        return true;
    };
    const TDocumento doc = rel.Preparar();
    ASSERT_EQ(doc.QuantidadePaginas(), 2);
    ASSERT_EQ(doc.Paginas[1].Bandas.size(), 2u);
    EXPECT_EQ(doc.Paginas[1].Bandas[0].Tipo, TTipoBanda::CabecalhoPagina);
    EXPECT_EQ(doc.Paginas[1].Bandas[1].Tipo, TTipoBanda::Resumo);
    // The page count seen by {paginas} includes the page opened by the break.
    EXPECT_EQ(doc.Paginas[1].Bandas[0].Itens[0].Linhas, QStringList{QStringLiteral("Folha 2/2")});
}

TEST(Relatorio, FaixaLateralEstreitaAsBandasEnquantoAparece) {
    TRelatorio rel;
    rel.Pagina.Margens = QMarginsF(10, 10, 10, 10);
    // Left strips of 15 mm and 5 mm plus a right strip of 7 mm. Strip width is taken out of the
    // band width while the strips are visible.
    TFaixaLateral& externa = rel.AdicionarFaixa(false, 15);
    externa.Adicionar(TElemento::Rotulo({0, 0, 15, 100}, QStringLiteral("Canhoto"), Arial()));
    TFaixaLateral& interna = rel.AdicionarFaixa(false, 5);
    TFaixaLateral& direita = rel.AdicionarFaixa(true, 7);
    std::vector<double> larguras;
    TBanda& cabecalho = rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 10);
    cabecalho.Adicionar(TElemento::Rotulo({0, 0, 50, 8}, QStringLiteral("Cabeçalho"), Arial()));
    // Called once per page header, so larguras holds one band width per page.
    cabecalho.AntesImprimir = [&](TBanda&) {
        larguras.push_back(rel.LarguraBandas());
        return true;
    };
    rel.AdicionarBanda(TTipoBanda::Detalhe, 8).Adicionar(TElemento::Rotulo({0, 0, 50, 8}, "Item", Arial()));
    rel.Dados = TFonteDados([&](int n) { return n <= 60; });
    // Shown on the first page only: the footer hides the strips for the pages after it.
    rel.AdicionarBanda(TTipoBanda::RodapePagina, 5).AposImprimir = [&](TBanda&) {
        // Hidden after page 1's footer, so only page 2 onward loses the strips.
        externa.Visivel = interna.Visivel = direita.Visivel = false;
    };
    const TDocumento doc = rel.Preparar();
    ASSERT_GE(doc.QuantidadePaginas(), 2);
    // 190 mm of body width minus 15 + 5 + 7 leaves 163 mm.
    EXPECT_EQ(larguras.at(0), 190 - 15 - 5 - 7);
    EXPECT_EQ(larguras.at(1), 190);
    const auto esquerdaDas = [](const TPaginaImpressa& p, TTipoBanda tipo) {
        for (const TBandaImpressa& b : p.Bandas)
            if (b.Tipo == tipo && !b.Itens.empty()) return b.Itens.front().Elemento.Area.left();
        return -1.0;
    };
    // Bands start after the left margin and both left strips: 10 + 15 + 5 = 30 mm.
    EXPECT_DOUBLE_EQ(esquerdaDas(doc.Paginas[0], TTipoBanda::Detalhe), 10 + 15 + 5);
    EXPECT_DOUBLE_EQ(esquerdaDas(doc.Paginas[1], TTipoBanda::Detalhe), 10);
    // The strip's text stands at the page's left margin, as tall as the page inside its margins, on page
    // 1 alone.
    int faixas = 0;
    for (const TPaginaImpressa& p : doc.Paginas)
        for (const TBandaImpressa& b : p.Bandas)
            for (const TItemImpresso& item : b.Itens)
                if (item.Linhas.join("") == QLatin1String("Canhoto")) {
                    ++faixas;
                    EXPECT_EQ(p.Numero, 1);
                    EXPECT_DOUBLE_EQ(item.Elemento.Area.left(), 10);
                    // The strip's band spans 297 − 2 × 10 = 277 mm.
                    EXPECT_DOUBLE_EQ(b.Area.height(), 297 - 20);
                }
    EXPECT_EQ(faixas, 1);
}

TEST(Relatorio, TitulosQueNaoCabemNaPrimeiraPaginaContinuamNaSeguinte) {
    TRelatorio rel;
    rel.Pagina.Margens = QMarginsF(10, 10, 10, 10);
    rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 10)
        .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, QStringLiteral("Cabeçalho"), Arial()));
    for (int i = 1; i <= 5; ++i)
        rel.AdicionarBanda(TTipoBanda::Titulo, 60)
            .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, QStringLiteral("Título %1").arg(i), Arial()));
    rel.AdicionarBanda(TTipoBanda::CabecalhoColunas, 8)
        .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, QStringLiteral("Colunas"), Arial()));
    rel.AdicionarBanda(TTipoBanda::Detalhe, 8)
        .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, QStringLiteral("Item"), Arial()));
    rel.AdicionarBanda(TTipoBanda::RodapePagina, 15)
        .Adicionar(TElemento::Rotulo({0, 0, 100, 8}, QStringLiteral("Rodapé"), Arial()));
    // Three items, which fit with title 5 on page 2.
    rel.Dados = TFonteDados([](int n) { return n <= 3; });
    const TDocumento doc = rel.Preparar();
    ASSERT_EQ(doc.QuantidadePaginas(), 2);
    QStringList paginas;
    for (const TPaginaImpressa& p : doc.Paginas) {
        QStringList textos;
        double fundo = 0;
        for (const TBandaImpressa& b : p.Bandas) {
            textos << b.Itens.at(0).Linhas.join("");
            // The footer is left out because it sits at the foot, below the 297 − 10 − 15 mm limit
            // the other bands must respect.
            if (b.Tipo != TTipoBanda::RodapePagina) fundo = std::max(fundo, b.Area.bottom());
        }
        // Nothing runs into the footer.
        EXPECT_LE(fundo, 297 - 10 - 15 + 0.01) << p.Numero;
        paginas << textos.join(QLatin1Char('|'));
    }
    EXPECT_EQ(paginas[0], "Cabeçalho|Título 1|Título 2|Título 3|Título 4|Colunas|Rodapé");
    // Page 2 repeats the page header and the column header. The remaining title prints before the
    // column header, followed by the three items.
    EXPECT_EQ(paginas[1], "Cabeçalho|Título 5|Colunas|Item|Item|Item|Rodapé");
}
