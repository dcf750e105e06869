/*
 * Exercises report output end to end. Reports built with TRelatorio are prepared into a
 * TDocumento, then saved as PDF, CSV or PNG, sent to a QPrinter or rendered to an image. The
 * results are checked through the PDF helpers in testsupport and by reading pixels. The tests
 * cover document metadata, page count, the embedded font, paper size and orientation, image
 * fitting and rotated text. They also cover the failures: an unwritable path, an unknown printer,
 * a report with no pages and an unknown font family. Every output file goes into a QTemporaryDir,
 * which is removed when the test ends.
 */
#include "platform/report/SaidaRelatorio.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"

#include "platform/core/Excecoes.h"

#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The family goes through FontesRelatorio, which resolves it to an installed font (see the last
// test), at 10 points unless told otherwise.
QFont FonteSaida(double pontos = 10) {
    return FontesRelatorio::Fonte(QStringLiteral("Arial"), pontos);
}

// Two pages: a tall detail band prints once per record.
TDocumento DuasPaginas() {
    TRelatorio rel;
    rel.Titulo = QStringLiteral("DANFE - Nota fiscal nº 000.001.234");
    // Records are asked for by number until the function returns false. The tests expect two
    // records, each on a page of its own because one 200-high detail band already takes most of an
    // A4 page.
    rel.Dados = TFonteDados([](int n) { return n <= 2; });
    rel.AdicionarBanda(TTipoBanda::Detalhe, 200)
        .Adicionar(TElemento::Rotulo({0, 0, 150, 10}, QStringLiteral("Emissão de conteúdo"), FonteSaida()));
    // The title reaches the document through Preparar; author, creator and keywords are set on the
    // prepared document, and the first test expects all four in the PDF's info.
    TDocumento doc = rel.Preparar();
    doc.Autor = QStringLiteral("Velora Tessaly");
    doc.Criador = QStringLiteral("Velora Relatórios");
    doc.PalavrasChave = QStringLiteral("Número:000.001.234; Destinatário: José");
    return doc;
}

TEST(SaidaRelatorio, PdfComInformacoesDoDocumentoEFonteFixadaEmbutida) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("danfe.pdf"));
    SaidaRelatorio::SalvarPDF(DuasPaginas(), pdf);
    // An empty string means the PDF tools raised no warning while reading the file.
    EXPECT_EQ(AvisosPdf(pdf), QString());
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Title")), QStringLiteral("DANFE - Nota fiscal nº 000.001.234"));
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Author")), QStringLiteral("Velora Tessaly"));
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Creator")), QStringLiteral("Velora Relatórios"));
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Keywords")),
              QStringLiteral("Número:000.001.234; Destinatário: José"));
    // The pages' text is joined so the label can be counted across the whole file: once per
    // record, twice in all.
    EXPECT_EQ(PaginasPdf(pdf).join(QString()).count(QStringLiteral("Emissão de conteúdo")), 2);
    const QString fontes = QString::fromUtf8(SaidaDe(QStringLiteral("pdffonts"), {pdf}));
    // The layout asks for one family, but the font embedded in the file must be the installed one
    // it resolves to.
    EXPECT_TRUE(fontes.contains(QStringLiteral("LiberationSans"))) << fontes.toStdString();
}

TEST(SaidaRelatorio, ArquivoQueNaoPodeSerGravadoEhErro) {
    // Both output functions must turn a path whose folder does not exist into EVeloraErro rather
    // than return quietly.
    EXPECT_THROW(SaidaRelatorio::SalvarPDF(DuasPaginas(), QStringLiteral("/pasta-inexistente/x.pdf")),
                 EVeloraErro);
    EXPECT_THROW(SaidaRelatorio::ExportarCSV(DuasPaginas(), QStringLiteral("/pasta-inexistente/x.csv")),
                 EVeloraErro);
}

TEST(SaidaRelatorio, ImpressoraRecebeAsMesmasPaginas) {
    QTemporaryDir dir;
    // A printer set to PDF output lets the printed pages be read back with the same helpers as a
    // saved PDF.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    SaidaRelatorio::Imprimir(DuasPaginas(), impressora);
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // 595 points is the width of A4 at 72 points per inch: 210 / 25.4 × 72 ≈ 595.3.
    EXPECT_TRUE(InfoPdf(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595")))
        << InfoPdf(pdf, QStringLiteral("Page size")).toStdString();
    EXPECT_EQ(PaginasPdf(pdf).join(QString()).count(QStringLiteral("Emissão de conteúdo")), 2);
}

TEST(SaidaRelatorio, ImpressoraDesconhecidaEhErro) {
    TOpcoesImpressao opcoes;
    opcoes.Impressora = QStringLiteral("Impressora Que Não Existe");
    // Naming a printer that cannot be found must throw instead of printing elsewhere.
    EXPECT_THROW(SaidaRelatorio::Imprimir(DuasPaginas(), opcoes), EVeloraErro);
}

TEST(SaidaRelatorio, PaginasPngNaResolucaoPedida) {
    QTemporaryDir dir;
    const QStringList arquivos =
        SaidaRelatorio::SalvarPNG(DuasPaginas(), dir.filePath(QStringLiteral("pag")), 100);
    // The given base name gets a three-digit page number counted from 001 and the .png suffix.
    // ASSERT stops the test here, before arquivos[0] is read on a mismatch.
    ASSERT_EQ(arquivos, QStringList({dir.filePath(QStringLiteral("pag001.png")),
                                     dir.filePath(QStringLiteral("pag002.png"))}));
    const QImage img(arquivos[0]);
    // 210 mm / 25.4 × 100 = 826.8, rounded to 827; 297 mm gives 1169.3, so 1169.
    EXPECT_EQ(img.size(), QSize(827, 1169)); // A4 at 100 dpi
}

TEST(SaidaRelatorio, ImagensPngJpegEBmpSaoDesenhadas) {
    QTemporaryDir dir;
    QImage vermelho(40, 20, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    for (const char* formato : {"png", "jpg", "bmp"}) {
        SCOPED_TRACE(formato);
        const QString arquivo = dir.filePath(QStringLiteral("logo.") + QLatin1String(formato));
        // Each format is first written and read back through Qt's own image plugins, so a missing
        // plugin stops that case before the drawing checks.
        ASSERT_TRUE(vermelho.save(arquivo, formato));
        const QImage lida(arquivo);
        ASSERT_FALSE(lida.isNull());
        TRelatorio rel;
        // On a 50-wide roll page, a 50 × 30 image area fills the width, so the page's centre pixel
        // lies inside the image.
        rel.Pagina = TConfigPagina::Bobina(50);
        rel.AdicionarBanda(TTipoBanda::Titulo, 30).Adicionar(TElemento::Imagem({0, 0, 50, 30}, lida));
        const QImage pagina = SaidaRelatorio::RenderizarPagina(rel.Preparar(), 0, 100);
        // JPEG is lossy: nearly red.
        EXPECT_GT(qRed(pagina.pixel(pagina.width() / 2, pagina.height() / 2)), 200);
        EXPECT_LT(qGreen(pagina.pixel(pagina.width() / 2, pagina.height() / 2)), 60);
    }
}

TEST(SaidaRelatorio, TamanhoEOrientacaoDoPapelNoPdf) {
    struct Caso {
        const char* nome;
        TConfigPagina config;
        const char* pontos;
    };
    // Sizes are in points (1/72 inch): landscape swaps A4's two sides, and Carta is 8.5 × 11
    // inches, so 612 × 792.
    const Caso casos[] = {
        {"A4 retrato", TConfigPagina::A4(), "595 x 842"},
        {"A4 paisagem", TConfigPagina::A4(TConfigPagina::Paisagem), "842 x 595"},
        {"Carta", TConfigPagina::Carta(), "612 x 792"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TRelatorio rel;
        rel.Pagina = c.config;
        rel.AdicionarBanda(TTipoBanda::Titulo, 10).Adicionar(TElemento::Rotulo({0, 0, 50, 5}, "x", FonteSaida()));
        const QString pdf = dir.filePath(QLatin1String(c.nome) + QStringLiteral(".pdf"));
        SaidaRelatorio::SalvarPDF(rel.Preparar(), pdf);
        EXPECT_TRUE(InfoPdf(pdf, QStringLiteral("Page size")).startsWith(QLatin1String(c.pontos)))
            << InfoPdf(pdf, QStringLiteral("Page size")).toStdString();
    }
}

TEST(SaidaRelatorio, RelatorioSemRegistrosQueNaoImprimeVazioNaoTemPaginas) {
    TRelatorio rel;
    rel.ImprimirSeVazio = false;
    rel.Dados = TFonteDados([](int) { return false; });
    rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 10);
    const TDocumento doc = rel.Preparar();
    // With no records and ImprimirSeVazio off, not even the page header band yields a page.
    EXPECT_EQ(doc.QuantidadePaginas(), 0);
    QTemporaryDir dir;
    // Saving a document with no pages must throw, and the check below requires that no file is
    // left behind.
    EXPECT_THROW(SaidaRelatorio::SalvarPDF(doc, dir.filePath(QStringLiteral("vazio.pdf"))), EVeloraErro);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vazio.pdf"))));
}

// Text turned a quarter turn reads upwards along a tall, narrow area.
TEST(SaidaRelatorio, TextoGiradoOcupaAAlturaDaArea) {
    TRelatorio rel;
    rel.Pagina = TConfigPagina::Bobina(20);
    // At 100 dpi the 10 × 80 area is about 39 × 315 pixels; sixteen wide letters at 12 points only
    // fit along its height.
    TElemento e =
        TElemento::Rotulo({5, 0, 10, 80}, QStringLiteral("MMMMMMMMMMMMMMMM"), FonteSaida(12), Qt::AlignCenter);
    e.Rotacao = 90;
    rel.AdicionarBanda(TTipoBanda::Titulo, 80).Adicionar(e);
    const QImage img = SaidaRelatorio::RenderizarPagina(rel.Preparar(), 0, 100);
    QRect tinta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) tinta |= QRect(x, y, 1, 1);
    ASSERT_FALSE(tinta.isEmpty());
    // Rotated text is long and thin: its ink must be over three times taller than it is wide, and
    // its middle within 3 pixels of the page's middle.
    EXPECT_GT(tinta.height(), 3 * tinta.width());
    EXPECT_NEAR(tinta.center().y(), img.height() / 2, 3);
}

TEST(SaidaRelatorio, AjusteDaImagemAArea) {
    QImage vermelho(40, 20, QImage::Format_RGB32); // 96 dpi: 10.6 x 5.3 mm
    vermelho.fill(Qt::red);
    // 3780 dots per metre is about 96 dpi, so the 40 × 20 pixel image measures 10.6 × 5.3 mm at
    // its natural size.
    vermelho.setDotsPerMeterX(3780);
    vermelho.setDotsPerMeterY(3780);
    struct Caso {
        TAjusteImagem ajuste;
        QPointF vermelhoMm, brancoMm; // a point that must be red, one that must stay white
    };
    // In a 50 × 30 area, proportional fit gives 50 × 25, and the test expects it centred (2.5 to
    // 27.5), leaving y = 1 white. Stretching fills the area but not x = 55 beyond it. Natural size
    // covers (10, 5) but not (12, 7).
    const Caso casos[] = {
        {TAjusteImagem::Proporcional, {25, 15}, {25, 1}},
        {TAjusteImagem::Esticar, {1, 1}, {55, 15}},
        {TAjusteImagem::Natural, {10, 5}, {12, 7}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.ajuste));
        TRelatorio rel;
        rel.Pagina = TConfigPagina::Bobina(60);
        rel.AdicionarBanda(TTipoBanda::Titulo, 30)
            .Adicionar(TElemento::Imagem({0, 0, 50, 30}, vermelho, c.ajuste));
        // 254 dpi / 25.4 = 10 dots per millimetre, so multiplying millimetres by 10 gives the
        // pixel to read.
        const QImage pagina = SaidaRelatorio::RenderizarPagina(rel.Preparar(), 0, 254); // 10 dots per mm
        EXPECT_EQ(pagina.pixelColor((c.vermelhoMm * 10).toPoint()), QColor(Qt::red));
        EXPECT_EQ(pagina.pixelColor((c.brancoMm * 10).toPoint()), QColor(Qt::white));
    }
}

TEST(FontesRelatorio, FamiliasDoLayoutUsamAsFontesInstaladas) {
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")},
    };
    for (const auto& [desenho, instalada] : casos) {
        const QFont f = FontesRelatorio::Fonte(desenho, 9);
        // QFontInfo reports the family actually matched, not the one that was asked for, and the
        // point size must come back unchanged.
        EXPECT_EQ(QFontInfo(f).family(), instalada);
        EXPECT_EQ(f.pointSizeF(), 9);
    }
    // An unknown family must throw, with the family's name in the message, instead of falling back
    // to some other font.
    try {
        FontesRelatorio::Fonte(QStringLiteral("Fonte Que Não Existe"), 9);
        FAIL() << "fonte ausente aceita";
    } catch (const EVeloraErro& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Fonte Que Não Existe")));
    }
}

} // namespace
