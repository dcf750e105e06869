/*
 * Prints a fixture run of two Bradesco titles through each layout to a temporary PDF, then
 * inspects the result with PDF tools: decoded barcodes per page, page text, word heights and page
 * size. Gerar is the common path: it sets the layout and file name, calls GerarPDF, and fails any
 * test whose PDF is missing or carries warnings. Expected barcodes and digitable lines come from
 * the bank object itself, so these tests check placement and legibility rather than bank rules.
 * The final test skips printing and hands each layout's prepared report to a readability check.
 */
#include "boleto/VzBoleto.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "boleto/print/VzBoletoFCFortesFr.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/LeituraImpressos.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tallest occurrence of a word on page 1, in points: how large its font printed.
double AlturaDaPalavra(const QString& pdf, const QString& palavra) {
    // pdftotext with -bbox and -l 1 writes each word of page 1 as an element carrying its box, and
    // that output is read as UTF-8.
    const QString html = QString::fromUtf8(
        SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                              QStringLiteral("1"), pdf, QStringLiteral("-")}));
    // The word is escaped so that dots or other symbols in it match literally; the pattern relies
    // on yMin coming before yMax inside the element.
    const QRegularExpression re(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">%1</word>")
                                    .arg(QRegularExpression::escape(palavra)));
    // Stays -1 when the word is not on the page, which callers reject with their greater-than-zero
    // check.
    double maior = -1;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        maior = std::max(maior, m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    return maior;
}

struct LayoutsBoleto : ::testing::Test {
    QTemporaryDir pasta;
    TVzBoleto boleto;
    TVzBoletoFCFortes fc;

    LayoutsBoleto() {
        // Two titles: one page for the booklet and receipt-on-top layouts, two pages for the
        // detailed invoice and the thermal layout.
        BoletoTeste::PrepararBradesco(boleto, 2);
        boleto.SetVzBoletoFC(&fc);
    }

    // Prints the run to a PDF named after the layout and returns its file.
    QString Gerar(TVzBolLayOut layout, const QString& nome) {
        // The layout is set before the file name and the run, so the PDF is printed in the layout
        // just chosen.
        fc.SetLayOut(layout);
        fc.SetNomeArquivo(pasta.filePath(nome));
        boleto.GerarPDF();
        const QString pdf = fc.NomeArquivo();
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_EQ(AvisosPdf(pdf), QString());
        return pdf;
    }
    // The expected barcode of title i, built by the bank from the same title that gets printed.
    QString Barras(int i) { return boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[i]); }
};

// Each layout prints the titles' barcodes so that a reader decodes them, with the digitable line beside,
// and places them on its pages as it should.
TEST_F(LayoutsBoleto, CadaLayoutImprimeBarrasLegiveisNasSuasPaginas) {
    const struct {
        TVzBolLayOut layout;
        const char* nome;
        // Which titles each page must carry, by index; the expected page count and barcode count
        // per page both follow from it.
        QList<QList<int>> titulosPorPagina;
    } casos[] = {
        {TVzBolLayOut::lCarne, "carne", {{0, 1}}},
        {TVzBolLayOut::lReciboTopo, "recibotopo", {{0, 1}}},
        {TVzBolLayOut::lFaturaDetal, "fatura", {{0}, {1}}},
        {TVzBolLayOut::lTermica80mm, "termica", {{0}, {1}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pdf = Gerar(c.layout, QString::fromLatin1(c.nome));
        const QStringList paginas = PaginasPdf(pdf);
        // ASSERT stops the case at a page-count mismatch, before the per-page indexing below can
        // go out of range.
        ASSERT_EQ(paginas.size(), c.titulosPorPagina.size());
        for (int p = 0; p < paginas.size(); ++p) {
            // Raw output puts the symbols of a page one after the other.
            const QByteArray lidas = BarrasDaPaginaPdf(pdf, p + 1);
            // Each barcode decodes to 44 characters, so a page with two titles must yield exactly
            // 88.
            ASSERT_EQ(lidas.size(), 44 * c.titulosPorPagina[p].size()) << p;
            for (int i : c.titulosPorPagina[p]) {
                EXPECT_TRUE(lidas.contains(Barras(i).toLatin1())) << i;
                const QString linha =
                    boleto.Banco().MontarLinhaDigitavel(Barras(i), boleto.ListadeBoletos()[i]);
                EXPECT_TRUE(paginas[p].contains(linha)) << paginas[p].toStdString();
                EXPECT_TRUE(paginas[p].contains(boleto.ListadeBoletos()[i].Sacado().NomeSacado));
            }
        }
    }
}

TEST_F(LayoutsBoleto, CarneMostraAParcelaEDuasPorPagina) {
    // A third title makes the booklet spill onto a second page, since it fits two parcels per
    // page.
    BoletoTeste::AdicionarTitulo(boleto, 3);
    for (int i = 0; i < 3; ++i) {
        boleto.ListadeBoletos()[i].SetParcela(i + 1);
        boleto.ListadeBoletos()[i].SetTotalParcelas(10);
    }
    const QStringList paginas = PaginasPdf(Gerar(TVzBolLayOut::lCarne, QStringLiteral("carne")));
    ASSERT_EQ(paginas.size(), 2);
    // The pattern allows any number of spaces between the slash and the total of parcels.
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("002 / +010"))))
        << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("001 /")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("003 /")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Recibo do Pagador")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Ficha de Compensação")));
    EXPECT_EQ(paginas[0].count(QStringLiteral("237-2")), 2);
}

// An INI's LAYOUTBOL chooses the linked printer's layout by its position; an unknown position, or an INI
// without the key, keeps the layout; the run then prints in the layout chosen.
TEST_F(LayoutsBoleto, LayoutDoIniEscolheOImpresso) {
    fc.SetLayOut(TVzBolLayOut::lPadrao);
    ASSERT_TRUE(boleto.LerArqIni(QStringLiteral("[Cedente]\nLAYOUTBOL=1\n")));
    EXPECT_EQ(fc.LayOut(), TVzBolLayOut::lCarne);
    ASSERT_TRUE(boleto.LerArqIni(QStringLiteral("[Cedente]\nLAYOUTBOL=42\n")));
    EXPECT_EQ(fc.LayOut(), TVzBolLayOut::lCarne);
    ASSERT_TRUE(boleto.LerArqIni(QStringLiteral("[Cedente]\nNome=OUTRO NOME\n")));
    EXPECT_EQ(fc.LayOut(), TVzBolLayOut::lCarne);
    ASSERT_TRUE(boleto.LerArqIni(QStringLiteral("[Cedente]\nLAYOUTBOL=7\n")));
    EXPECT_EQ(fc.LayOut(), TVzBolLayOut::lTermica80mm);
    // Back to the booklet before printing, so the page count below shows the INI's choice and not
    // the fixture's layout.
    ASSERT_TRUE(boleto.LerArqIni(QStringLiteral("[Cedente]\nLAYOUTBOL=1\n")));
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("pelo-ini")));
    boleto.GerarPDF();
    // The booklet: both titles on one page.
    const QStringList paginas = PaginasPdf(fc.NomeArquivo());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(paginas[0].count(QStringLiteral("237-2")), 2);
}

// The wallet of the receipt on top: Banco do Brasil adds its modality as a number, others print the
// wallet alone; the processing date prints as stored.
TEST(ReciboTopo, CarteiraComModalidadeSoNoBancoDoBrasil) {
    // esperado must be on the page and recusado must not; a null skips that check. Wallet "17"
    // with modality "019" must print "17/19", the modality's leading zero gone. Without a modality
    // the wallet prints alone between spaces. The SICOOB case only checks that no modality is
    // joined to its wallet.
    const struct {
        const char* caso;
        TVzTipoCobranca banco;
        const char* carteira;
        const char* modalidade;
        const char* esperado;
        const char* recusado;
    } casos[] = {
        {"BB modalidade 019", TVzTipoCobranca::cobBancoDoBrasil, "17", "019", "17/19", nullptr},
        {"BB sem modalidade", TVzTipoCobranca::cobBancoDoBrasil, "17", "", " 17 ", "17/"},
        {"SICOOB", TVzTipoCobranca::cobBancoob, "1", "01", nullptr, "/1 "},
    };
    QTemporaryDir pasta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TVzBoleto boleto;
        TVzBoletoFCFortes fc;
        BoletoTeste::PrepararBanco(boleto, c.banco);
        boleto.Cedente().SetModalidade(QString::fromLatin1(c.modalidade));
        if (c.banco == TVzTipoCobranca::cobBancoob)
            boleto.Cedente().SetCodigoCedente(QStringLiteral("123456"));
        TVzTitulo& t = BoletoTeste::AdicionarTitulo(boleto, 1, QString::fromLatin1(c.carteira));
        t.SetDataProcessamento(QDateTime());
        boleto.SetVzBoletoFC(&fc);
        fc.SetLayOut(TVzBolLayOut::lReciboTopo);
        fc.SetNomeArquivo(pasta.filePath(QString::fromUtf8(c.caso)));
        boleto.GerarPDF();
        const QStringList paginas = PaginasPdf(fc.NomeArquivo());
        ASSERT_EQ(paginas.size(), 1);
        const QString& texto = paginas[0];
        if (c.esperado) {
            EXPECT_TRUE(texto.contains(QString::fromLatin1(c.esperado))) << texto.toStdString();
        }
        if (c.recusado) {
            EXPECT_FALSE(texto.contains(QString::fromLatin1(c.recusado)));
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("Recibo do pagador")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Não procurado")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Motivo de não entrega.")));
        // No processing date was set: the lower part shows the zero date.
        EXPECT_TRUE(texto.contains(QStringLiteral("30/12/1899")));
        EXPECT_EQ(BarrasDaPaginaPdf(fc.NomeArquivo(), 1), boleto.Banco().MontarCodigoBarras(t).toLatin1());
    }
}

TEST_F(LayoutsBoleto, FaturaDetalhadaComVersoEmPaginaPropria) {
    TVzTitulo& t = boleto.ListadeBoletos()[0];
    // Only the first title asks for the back page, giving three pages: its front, its back for the
    // postal service, then the second title without one.
    t.SetVerso(true);
    t.SetCompetencia(QStringLiteral("03/2025"));
    t.Detalhamento() = {QStringLiteral("Mensalidade de março      150,00")};
    t.SetArquivoLogoEmp(pasta.filePath(QStringLiteral("nao-existe.png"))); // no logo, no message
    boleto.Cedente().SetFantasiaCedente(QStringLiteral("Paulista Ferragens"));
    const QString pdf = Gerar(TVzBolLayOut::lFaturaDetal, QStringLiteral("fatura"));
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Detalhamento do Boleto:")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Mensalidade de março")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("03/2025")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("R$ 150,00")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Para uso dos Correios")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Paulista Ferragens")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Cliente 1 da Silva")));
    EXPECT_FALSE(paginas[2].contains(QStringLiteral("Para uso dos Correios")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Cliente 2 da Silva")));
    // The third page holds the second title alone, so its barcode is the only one decoded there.
    EXPECT_EQ(BarrasDaPaginaPdf(pdf, 3), Barras(1).toLatin1());
}

// The beneficiary address of the detailed invoice's receipt: 9 points up to 73 characters, 8 from 74.
TEST_F(LayoutsBoleto, EnderecoLongoDaFaturaImprimeMenor) {
    // One title only, so page 1 holds the single receipt whose address is measured.
    boleto.ListadeBoletos().Clear();
    BoletoTeste::AdicionarTitulo(boleto, 1);
    TVzCedente& c = boleto.Cedente();
    // Rebuilds the beneficiary address in the form the receipt is expected to write it, so its
    // length can be steered to the exact threshold.
    const auto endereco = [&c] {
        return c.Logradouro() + QLatin1Char(' ') + c.NumeroRes() + QLatin1Char(' ') + c.Complemento() +
               QStringLiteral("  CEP: ") + c.CEP() + QStringLiteral(",  ") + c.Bairro() +
               QStringLiteral(", ") + c.Cidade() + QLatin1Char(' ') + c.UF();
    };
    double alturas[2];
    const int tamanhos[2] = {73, 80};
    for (int i = 0; i < 2; ++i) {
        // The street is reset first so each round pads from the same base. The run of x fills the
        // gap up to 73 or 80 characters. The padded street is then one long word whose box gives
        // the font height.
        c.SetLogradouro(QStringLiteral("Zaragoza"));
        c.SetLogradouro(c.Logradouro() + QString(tamanhos[i] - endereco().size(), QLatin1Char('x')));
        ASSERT_EQ(endereco().size(), tamanhos[i]);
        const QString pdf = Gerar(TVzBolLayOut::lFaturaDetal, QStringLiteral("endereco%1").arg(tamanhos[i]));
        alturas[i] = AlturaDaPalavra(pdf, c.Logradouro());
        ASSERT_GT(alturas[i], 0);
    }
    EXPECT_LT(alturas[1], alturas[0]);
    // Box heights scale with the font size, so 9 points over 8 gives a ratio near 1.125.
    EXPECT_NEAR(alturas[0] / alturas[1], 9.0 / 8.0, 0.03);
}

TEST_F(LayoutsBoleto, TermicaEmPapelDe80mmComCanhotoIgualAFicha) {
    boleto.ListadeBoletos()[0].SetParcela(1);
    boleto.ListadeBoletos()[0].SetTotalParcelas(3);
    fc.SetSoftwareHouse(QStringLiteral("Velora Sistemas"));
    const QString pdf = Gerar(TVzBolLayOut::lTermica80mm, QStringLiteral("termica"));
    const QStringList tamanho = InfoPdf(pdf, QStringLiteral("Page size")).split(QLatin1Char(' '));
    ASSERT_GE(tamanho.size(), 3);
    // InfoPdf's text splits as width, "x", height, in points, where points are millimetres over
    // 25.4 times 72. The page is 240 mm wide, about 680.3 points, and 80 mm high, about 226.8.
    EXPECT_NEAR(tamanho[0].toDouble(), 240 / 25.4 * 72, 0.5);
    EXPECT_NEAR(tamanho[2].toDouble(), 80 / 25.4 * 72, 0.5);
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 2);
    const TVzTitulo& t = boleto.ListadeBoletos()[0];
    // Each value appears twice on the first page: once on the stub and once on the compensation
    // form it repeats.
    for (const QString& valor :
         {QStringLiteral("10/03/2025"), QStringLiteral("150,00"), boleto.Banco().MontarCampoNossoNumero(t),
          boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("NF-1")})
        EXPECT_EQ(paginas[0].count(valor), 2) << valor.toStdString() << "\n" << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("001 /")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Av. Brasil 1500")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Av. Brasil 1500")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Velora Sistemas")));
}

} // namespace

namespace {

// Every layout reads cleanly: captions whole ("NOSSO NÚMERO", "RECEBER"), no text over another.
TEST_F(LayoutsBoleto, CadaLayoutSemTextosSobrepostosNemCortados) {
    for (const TVzBolLayOut layout :
         {TVzBolLayOut::lPadrao, TVzBolLayOut::lCarne, TVzBolLayOut::lFatura, TVzBolLayOut::lPadraoEntrega,
          TVzBolLayOut::lReciboTopo, TVzBolLayOut::lPadraoEntrega2, TVzBolLayOut::lFaturaDetal,
          TVzBolLayOut::lTermica80mm}) {
        SCOPED_TRACE(int(layout));
        fc.SetLayOut(layout);
        // The form is built directly on the component with the layout already set, and only its
        // report is prepared, without writing a PDF.
        TVzBoletoFCFortesFr form(fc);
        const QStringList falhas = FalhasDeLeitura(form.Relatorio(layout).Preparar());
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
