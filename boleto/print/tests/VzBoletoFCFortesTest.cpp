/*
 * End-to-end tests of the Fortes print component. A fixture links a boleto holding two prepared
 * Bradesco titles to the component, and writes its output to a temporary folder under the base
 * name "boletos". Each test makes PDF, bitmap or HTML files and reads them back through test
 * helpers for page text, document info and the barcode decoded from each page. The results are
 * compared with the barcode and typeable line the bank itself builds. Layouts, single-title
 * output, runs that stop with no file, delivery receipts that push bands to later pages, guarantor
 * printing, other banks, and the bank-name fallback are covered.
 */
#include "boleto/print/VzBoletoFCFortes.h"

#include "boleto/VzBancoClass.h"
#include "boleto/VzBoleto.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Members are destroyed in reverse order: the component first, which clears the boleto's link, and
// the temporary folder last.
struct VzBoletoFCFortesTest : ::testing::Test {
    QTemporaryDir pasta;
    TVzBoleto boleto;
    TVzBoletoFCFortes fc;

    VzBoletoFCFortesTest() {
        BoletoTeste::PrepararBradesco(boleto, 2);
        boleto.SetVzBoletoFC(&fc);
        // The base name has no extension; each Gerar call adds its own, ".pdf" or ".html".
        fc.SetNomeArquivo(pasta.filePath(QStringLiteral("boletos")));
    }
};

TEST_F(VzBoletoFCFortesTest, DoisTitulosBradescoNumPdfDeDuasPaginasComBarrasLegiveis) {
    fc.SetSoftwareHouse(QStringLiteral("Velora Sistemas"));
    boleto.GerarPDF();
    const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // An empty string means the PDF checker reported no warnings.
    EXPECT_EQ(AvisosPdf(pdf), QString());
    EXPECT_TRUE(InfoPdf(pdf, QStringLiteral("Title")).startsWith(QStringLiteral("Boleto - ")));
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TVzTitulo& t = boleto.ListadeBoletos()[i];
        const QString codigo = boleto.Banco().MontarCodigoBarras(t);
        const QString linha = boleto.Banco().MontarLinhaDigitavel(codigo, t);
        // The barcode has 44 characters, and the bars drawn on page i+1 must decode to exactly
        // those characters.
        ASSERT_EQ(codigo.size(), 44);
        const QString texto = paginas[i];
        EXPECT_TRUE(texto.contains(linha)) << linha.toStdString() << "\n" << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Recibo do Pagador")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Ficha de Compensação")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Comércio Paulista Ltda - CNPJ: 11.222.333/0001-81")));
        EXPECT_TRUE(texto.contains(t.Sacado().NomeSacado));
        EXPECT_TRUE(texto.contains(QStringLiteral("237-2")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Velora Sistemas")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Referente à nota fiscal %1").arg(i + 1)));
        // The prepared values are 50 + 100 × (title number): 150,00 on page 1 and 250,00 on page
        // 2.
        EXPECT_TRUE(texto.contains(QStringLiteral("%1,00").arg(50 + 100 * (i + 1))));
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, i + 1), codigo.toLatin1());
    }
}

// A single-title run strips ".pdf" from the base, adds "_123-1.pdf", and writes no batch file,
// which the last check confirms.
TEST_F(VzBoletoFCFortesTest, UmTituloSozinhoEmArquivoProprio) {
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("lote.pdf")));
    boleto.ListadeBoletos()[1].SetNumeroDocumento(QStringLiteral("123/1"));
    boleto.ListadeBoletos()[1].GerarPDF();
    const QString pdf = pasta.filePath(QStringLiteral("lote_123-1.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf))
        << QDir(pasta.path()).entryList().join(QLatin1Char(' ')).toStdString();
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Cliente 2 da Silva")));
    EXPECT_EQ(BarrasDaPaginaPdf(pdf, 1),
              boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[1]).toLatin1());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("lote_123-1.pdf")});
}

// A JPG run writes one BMP per page, the base name with its extension removed followed by a
// three-digit page number. The name stays without extension and the filter returns to fiNenhum.
TEST_F(VzBoletoFCFortesTest, PaginasComoBitmapsNumerados) {
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("boleto.jpg")));
    boleto.GerarJPG();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("boleto001.bmp"), QStringLiteral("boleto002.bmp")}));
    EXPECT_EQ(fc.NomeArquivo(), pasta.filePath(QStringLiteral("boleto")));
    const QImage pagina(pasta.filePath(QStringLiteral("boleto001.bmp")));
    EXPECT_NEAR(pagina.width(), 794, 2); // A4 at 96 per inch
    EXPECT_EQ(fc.Filtro(), TVzBoletoFCFiltro::fiNenhum);
}

TEST_F(VzBoletoFCFortesTest, HtmlComOsTextosDoBoleto) {
    boleto.GerarHTML();
    QFile html(pasta.filePath(QStringLiteral("boletos.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Recibo do Pagador")));
    EXPECT_TRUE(texto.contains(boleto.Banco().MontarLinhaDigitavel(
        boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[0]), boleto.ListadeBoletos()[0])));
}

// The invoice layout gives the same output as the standard one: one file with one page per title.
TEST_F(VzBoletoFCFortesTest, FaturaImprimeComoOPadrao) {
    fc.SetLayOut(TVzBolLayOut::lFatura);
    boleto.GerarPDF();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("boletos.pdf")});
    EXPECT_EQ(PaginasPdf(pasta.filePath(QStringLiteral("boletos.pdf"))).size(), 2);
}

TEST_F(VzBoletoFCFortesTest, CodigoDeBarrasImpossivelEhErroSemArquivo) {
    // A value beyond the barcode's ten digits, or a title without the wallet its bank needs: the run
    // fails with a message and nothing is written.
    const struct {
        const char* caso;
        std::function<void(TVzTitulo&)> estragar;
        const char* erro;
    } casos[] = {
        {"valor grande demais",
         [](TVzTitulo& t) { t.SetValorDocumento(Currency::Parse(QStringLiteral("123456789012,00"))); },
         "O valor 123456789012,00 não cabe no campo \"Valor do documento\" (10 posições)."},
        {"sem carteira", [](TVzTitulo& t) { t.SetCarteira(QString()); }, "Carteira não informada"},
    };
    // Each case spoils only the second title of a fresh boleto, so the failure comes after the
    // first title could have been laid out, and still no file may appear in the folder.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TVzBoleto outro;
        BoletoTeste::PrepararBradesco(outro, 2);
        c.estragar(outro.ListadeBoletos()[1]);
        outro.SetVzBoletoFC(&fc);
        EXPECT_EQ(MensagemDoErro([&] { outro.GerarPDF(); }), QString::fromUtf8(c.erro));
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(VzBoletoFCFortesTest, ComprovantesDeEntregaEmpurramAFichaParaAPaginaSeguinte) {
    // The first title has no value: the receipt and the form leave the box empty, the delivery
    // receipts print 0,00.
    boleto.ListadeBoletos()[0].SetValorDocumento(Currency());
    const QString codigo0 = boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[0]);
    const QString codigo1 = boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[1]);
    const struct {
        TVzBolLayOut layout;
        const char* arquivo;
    } casos[] = {{TVzBolLayOut::lPadraoEntrega, "entrega"}, {TVzBolLayOut::lPadraoEntrega2, "entrega2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        fc.SetLayOut(c.layout);
        fc.SetNomeArquivo(pasta.filePath(QString::fromLatin1(c.arquivo)));
        // Two titles yield three pages. Page 1 holds delivery receipt 1 and the empty receipt,
        // page 2 holds form 1 and delivery receipt 2, and page 3 holds receipt and form 2.
        boleto.GerarPDF();
        // After the run the name already carries ".pdf", so it is the path to read.
        const QString pdf = fc.NomeArquivo();
        const QStringList paginas = PaginasPdf(pdf);
        // Bands flow: the first form moves to page 2, where the second delivery receipt follows it.
        ASSERT_EQ(paginas.size(), 3);
        for (const QString& texto : {paginas[0], paginas[1]}) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Comprovante de Entrega")));
            EXPECT_TRUE(texto.contains(QStringLiteral("Não procurado")));
        }
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Recibo do Pagador")));
        EXPECT_FALSE(paginas[2].contains(QStringLiteral("Comprovante de Entrega")));
        // The only "0,00" on page 1 is the first delivery receipt's. "250,00" appears once on page
        // 2 (delivery receipt 2) and twice on page 3 (receipt and form).
        EXPECT_EQ(paginas[0].count(QStringLiteral("0,00")), 1) << paginas[0].toStdString();
        EXPECT_EQ(paginas[1].count(QStringLiteral("250,00")), 1);
        EXPECT_EQ(paginas[2].count(QStringLiteral("250,00")), 2);
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, 2), codigo0.toLatin1());
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, 3), codigo1.toLatin1());
    }
}

// With an index set, the batch GerarPDF prints only title 2 in its own file, named "_NF-3". The
// index is reset to -1 so later runs print the whole list again.
TEST_F(VzBoletoFCFortesTest, TituloEscolhidoEAvalista) {
    for (int i = 3; i <= 5; ++i)
        BoletoTeste::AdicionarTitulo(boleto, i);
    TVzSacadoAvalista& avalista = boleto.ListadeBoletos()[2].Sacado().SacadoAvalista;
    avalista.Pessoa = TVzPessoa::pJuridica;
    avalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    avalista.Cidade = QStringLiteral("Sumaré");
    avalista.NomeAvalista = QStringLiteral("Garantidora SA");
    // This guarantor has a city but no name, which the second half checks.
    boleto.ListadeBoletos()[3].Sacado().SacadoAvalista.Cidade = QStringLiteral("Valinhos");
    fc.SetIndiceImprimirIndividual(2);
    boleto.GerarPDF();
    fc.SetIndiceImprimirIndividual(-1);
    QStringList paginas = PaginasPdf(pasta.filePath(QStringLiteral("boletos_NF-3.pdf")));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Cliente 3 da Silva")));
    // The guarantor line is name, " - CNPJ:", one or more spaces, then the number; the city prints
    // as well.
    EXPECT_TRUE(paginas[0].contains(
        QRegularExpression(QStringLiteral("Garantidora SA - CNPJ: +11.444.777/0001-61"))));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Sumaré")));

    // Without a guarantor's name nothing of the guarantor prints.
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("quarto")));
    boleto.ListadeBoletos()[3].GerarPDF();
    paginas = PaginasPdf(pasta.filePath(QStringLiteral("quarto_NF-4.pdf")));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Cliente 4 da Silva")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Valinhos")));
}

} // namespace

// Each bank builds its own barcode: the printed bars read back as the bank's code, page by page.
TEST_F(VzBoletoFCFortesTest, BarrasLegiveisDoSicoobEDoMercantil) {
    // Each entry gives a bank, its wallet and assignor code, and a code that is both the output
    // file name and the bank code expected on the page.
    const struct {
        TVzTipoCobranca tipo;
        const char* carteira;
        const char* codigoCedente;
        const char* banco;
    } bancos[] = {
        {TVzTipoCobranca::cobBancoob, "1", "123456", "756-0"},
        {TVzTipoCobranca::cobBancoMercantil, "11", "123456789", "389-1"},
    };
    for (const auto& b : bancos) {
        SCOPED_TRACE(b.banco);
        TVzBoleto outro;
        // The boleto starts with no titles, and the bank is switched before titles are added so
        // each title uses the new bank's rules.
        BoletoTeste::PrepararBradesco(outro, 0);
        outro.Banco().SetTipoCobranca(b.tipo);
        outro.Cedente().SetCodigoCedente(QLatin1String(b.codigoCedente));
        outro.Cedente().SetModalidade(QStringLiteral("01"));
        for (int i = 1; i <= 2; ++i)
            BoletoTeste::AdicionarTitulo(outro, i).SetCarteira(QLatin1String(b.carteira));
        outro.SetVzBoletoFC(&fc);
        fc.SetNomeArquivo(pasta.filePath(QLatin1String(b.banco)));
        outro.GerarPDF();
        const QString pdf = pasta.filePath(QLatin1String(b.banco) + QStringLiteral(".pdf"));
        const QStringList paginas = PaginasPdf(pdf);
        ASSERT_EQ(paginas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const TVzTitulo& t = outro.ListadeBoletos()[i];
            const QString codigo = outro.Banco().MontarCodigoBarras(t);
            EXPECT_TRUE(paginas[i].contains(outro.Banco().MontarLinhaDigitavel(codigo, t)));
            EXPECT_TRUE(paginas[i].contains(QLatin1String(b.banco)));
            EXPECT_EQ(BarrasDaPaginaPdf(pdf, i + 1), codigo.toLatin1());
        }
    }

    // A SICOOB wallet other than 1 and 3 has no barcode: the run stops with the bank's message.
    TVzBoleto sicoob;
    BoletoTeste::PrepararBradesco(sicoob, 0);
    sicoob.Banco().SetTipoCobranca(TVzTipoCobranca::cobBancoob);
    BoletoTeste::AdicionarTitulo(sicoob, 1).SetCarteira(QStringLiteral("2"));
    sicoob.SetVzBoletoFC(&fc);
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("carteira2")));
    EXPECT_EQ(MensagemDoErro([&] { sicoob.GerarPDF(); }),
              QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    // The failed run leaves no PDF behind.
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("carteira2.pdf"))));
}

// The compensation form must carry the bank's name or logo: without a logo file the name stands beside
// "104-0" on every layout; with one, the logo alone.
TEST(VzBoletoFCFortesLogo, NomeDoBancoOndeNaoHaLogo) {
    // The logo folder is an empty temporary folder, so no logo file exists for any of the five
    // layouts.
    QTemporaryDir pasta;
    TVzBoleto boleto;
    TVzBoletoFCFortes fc;
    BoletoTeste::PrepararBanco(boleto, TVzTipoCobranca::cobCaixaEconomica);
    BoletoTeste::AdicionarTitulo(boleto, 1, QStringLiteral("RG"));
    boleto.SetVzBoletoFC(&fc);
    fc.SetDirLogo(pasta.path());
    const QString pdf = pasta.filePath(QStringLiteral("boleto.pdf"));
    fc.SetNomeArquivo(pdf);
    for (TVzBolLayOut layout : {TVzBolLayOut::lPadrao, TVzBolLayOut::lCarne, TVzBolLayOut::lFatura,
                                TVzBolLayOut::lReciboTopo, TVzBolLayOut::lTermica80mm}) {
        SCOPED_TRACE(int(layout));
        fc.SetLayOut(layout);
        boleto.GerarPDF();
        const QString texto = PaginasPdf(pdf).join(QLatin1Char('\n'));
        EXPECT_TRUE(texto.contains(QStringLiteral("104-0")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Caixa Economica Federal"))) << texto.toStdString();
    }
    fc.SetLayOut(TVzBolLayOut::lPadrao);
    // A handler supplying a picture counts as a logo, so the standard layout then prints no bank
    // name.
    fc.SetOnObterLogo([](QImage& logo, int) {
        logo = QImage(60, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
    });
    boleto.GerarPDF();
    EXPECT_FALSE(PaginasPdf(pdf).join(QLatin1Char('\n')).contains(QStringLiteral("Caixa Economica Federal")));
}
