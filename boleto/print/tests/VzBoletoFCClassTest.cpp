/*
 * Tests for the print component's base class: default settings and how setters normalize them,
 * extension swapping, bank logo lookup, the link with a boleto, the errors raised before printing,
 * and the temporary settings around PDF and JPG runs. A recording subclass overrides the print
 * step to capture the file name and filter in effect during each run, and can throw afterwards.
 * That lets the tests compare what a run saw with what is left once it returns or fails. The
 * remaining tests check instalment limits under the booklet layout, loading a title's company
 * logo, and the report title.
 */
#include "boleto/print/VzBoletoFCClass.h"

#include "boleto/VzBoleto.h"
#include "platform/core/Excecoes.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the settings each print run sees, and can fail.
class TImpressaoGravada : public TVzBoletoFCClass {
public:
    // The base print runs first; only then are the file name and filter recorded, so they hold the
    // values the caller set up for this run and not the ones restored after it.
    void Imprimir(const std::function<void()>& prontos = {}) override {
        TVzBoletoFCClass::Imprimir(prontos);
        Nomes.append(NomeArquivo());
        Filtros.push_back(Filtro());
        // Throwing after recording lets a test see both what the run used and whether the caller
        // restores its settings when the print step fails.
        if (Falhar) throw EVeloraErro(QStringLiteral("falha da impressora"));
    }
    QStringList Nomes;
    std::vector<TVzBoletoFCFiltro> Filtros;
    // Off by default, so runs succeed unless a test switches it on.
    bool Falhar = false;
};

TEST(VzBoletoFCClass, ValoresPadraoENormalizacao) {
    TVzBoletoFCClass fc;
    const QString app = TVzBoletoFCClass::PastaAplicacao();
    EXPECT_EQ(fc.NumCopias(), 1);
    // Any count below 1, zero or negative, is stored as 1.
    for (int v : {0, -3}) {
        fc.SetNumCopias(v);
        EXPECT_EQ(fc.NumCopias(), 1) << v;
    }
    EXPECT_EQ(fc.DirLogo(), app + QStringLiteral("Logos"));
    fc.SetDirLogo(QStringLiteral(" C:\\Logos\\\\ "));
    EXPECT_EQ(fc.DirLogo(), QStringLiteral("C:\\Logos"));
    EXPECT_EQ(fc.NomeArquivo(), app + QStringLiteral("boleto"));
    // A name that ends in a separator gets the default base name "boleto"; a bare name with no
    // folder, as in the next case, is placed in the application folder.
    fc.SetNomeArquivo(QStringLiteral("C:\\Saida\\"));
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("C:\\Saida\\boleto"));
    fc.SetNomeArquivo(QStringLiteral("lote.pdf"));
    EXPECT_EQ(fc.NomeArquivo(), app + QStringLiteral("lote.pdf"));
    EXPECT_TRUE(fc.MostrarPreview() && fc.MostrarSetup() && fc.MostrarProgresso());
    EXPECT_EQ(fc.LayOut(), TVzBolLayOut::lPadrao);
    EXPECT_EQ(fc.Filtro(), TVzBoletoFCFiltro::fiNenhum);
    EXPECT_EQ(fc.IndiceImprimirIndividual(), -1);
}

// Only the file part's last extension is replaced. Dots in folder names ("a.b", "Saida.x") are not
// read as an extension, an empty extension removes it ("lote.1.pdf" becomes "lote.1"), and a
// drive-relative "C:boleto" still gains ".pdf".
TEST(VzBoletoFCClass, TrocaDeExtensao) {
    const struct {
        const char *nome, *extensao, *esperado;
    } casos[] = {
        {"C:\\Saida\\boleto", ".pdf", "C:\\Saida\\boleto.pdf"},
        {"C:\\Saida\\boleto.jpg", ".pdf", "C:\\Saida\\boleto.pdf"},
        {"/tmp/a.b/boleto", ".html", "/tmp/a.b/boleto.html"},
        {"C:\\Saida.x\\lote.1.pdf", "", "C:\\Saida.x\\lote.1"},
        {"C:boleto", ".pdf", "C:boleto.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TVzBoletoFCClass::TrocarExtensao(QString::fromUtf8(c.nome), QString::fromUtf8(c.extensao)),
                  QString::fromUtf8(c.esperado))
            << c.nome;
}

TEST(VzBoletoFCClass, ArquivoLogoPeloNumeroDoBancoEEventoNoLugarDoArquivo) {
    TVzBoleto boleto;
    TVzBoletoFCClass fc;
    fc.SetVzBoleto(&boleto);
    fc.SetDirLogo(QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Logos"));
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    // The path is the logo folder, a forward slash, the bank number padded to three digits, and
    // ".bmp": Bradesco gives 237.bmp and Banrisul gives 041.bmp.
    EXPECT_EQ(fc.ArquivoLogo(), QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Logos/237.bmp"));
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBanrisul);
    EXPECT_TRUE(fc.ArquivoLogo().endsWith(QStringLiteral("/041.bmp"))) << fc.ArquivoLogo().toStdString();

    // The install folder's logo is found below the install root; a missing file leaves the picture.
    QDir().mkpath(QDir(qEnvironmentVariable("VELORA_HOME")).filePath(QStringLiteral("Boletos/Logos")));
    QImage vermelho(20, 10, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    ASSERT_TRUE(vermelho.save(
        QDir(qEnvironmentVariable("VELORA_HOME")).filePath(QStringLiteral("Boletos/Logos/041.bmp"))));
    QImage logo;
    fc.CarregaLogo(logo, 41);
    EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::red));
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    // No 237.bmp was written under the install root, so the picture keeps the red from the
    // previous load.
    fc.CarregaLogo(logo, 237);
    EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::red));

    // With a handler set, CarregaLogo hands it the number it was given (999, not the bank's 041),
    // and the handler's blue image replaces the red one.
    int pedido = 0;
    fc.SetOnObterLogo([&pedido](QImage& l, int numero) {
        pedido = numero;
        l = QImage(4, 4, QImage::Format_RGB32);
        l.fill(Qt::blue);
    });
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBanrisul);
    fc.CarregaLogo(logo, 999);
    EXPECT_EQ(pedido, 999);
    EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::blue));
}

// Setting the link from either side updates the other. Moving the component to b clears a.
// Destroying either object clears the pointer held by the other, so neither side is left pointing
// at a dead object.
TEST(VzBoletoFCClass, VinculoNosDoisSentidosEDesfeitoNaDestruicao) {
    TVzBoleto a, b;
    auto fc = std::make_unique<TVzBoletoFCClass>();
    a.SetVzBoletoFC(fc.get());
    EXPECT_EQ(fc->VzBoleto(), &a);
    fc->SetVzBoleto(&b);
    EXPECT_EQ(b.VzBoletoFC(), fc.get());
    EXPECT_EQ(a.VzBoletoFC(), nullptr);
    fc.reset();
    EXPECT_EQ(b.VzBoletoFC(), nullptr);

    TVzBoletoFCClass outro;
    {
        TVzBoleto c;
        outro.SetVzBoleto(&c);
        EXPECT_EQ(c.VzBoletoFC(), &outro);
    }
    EXPECT_EQ(outro.VzBoleto(), nullptr);
}

// Each guard is checked on its own: a component with no boleto, a boleto with no component, a
// linked boleto with no titles, and a boleto whose bank was never set.
TEST(VzBoletoFCClass, FalhasAntesDeImprimir) {
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 0);
    TVzBoletoFCClass fc;
    EXPECT_EQ(MensagemDoErro([&] { fc.Imprimir(); }),
              QStringLiteral("Componente não está associado a VzBoleto"));
    EXPECT_EQ(MensagemDoErro([&] { fc.GerarPDF(); }),
              QStringLiteral("Componente não está associado a VzBoleto"));
    EXPECT_EQ(MensagemDoErro([&] { boleto.Imprimir(); }),
              QStringLiteral("Nenhum componente \"VzBoletoFC\" associado"));
    fc.SetVzBoleto(&boleto);
    EXPECT_EQ(MensagemDoErro([&] { boleto.Imprimir(); }), QStringLiteral("Lista de Boletos está vazia"));
    TVzBoleto semBanco;
    semBanco.SetVzBoletoFC(&fc);
    EXPECT_EQ(MensagemDoErro([&] { semBanco.Imprimir(); }),
              QStringLiteral("Banco não definido, impossivel listar boleto"));
}

// Around a PDF run the filter becomes fiPDF and the name gains ".pdf". Afterwards filter, preview,
// setup and printer come back, but the extension change stays in NomeArquivo.
TEST(VzBoletoFCClass, GerarPDFTrocaExtensaoERestauraConfiguracoes) {
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 0);
    TImpressaoGravada fc;
    fc.SetVzBoleto(&boleto);
    fc.SetPrinterName(QStringLiteral("Laser"));
    fc.SetNomeArquivo(QStringLiteral("C:\\Saida\\boleto"));

    // Empty list: the call fails and the settings are back.
    EXPECT_EQ(MensagemDoErro([&] { fc.GerarPDF(); }), QStringLiteral("Lista de Boletos está vazia"));
    // These are the settings a run changes only for its own duration.
    const auto configuracoesIntactas = [&fc] {
        EXPECT_EQ(fc.Filtro(), TVzBoletoFCFiltro::fiNenhum);
        EXPECT_TRUE(fc.MostrarPreview());
        EXPECT_TRUE(fc.MostrarSetup());
        EXPECT_EQ(fc.PrinterName(), QStringLiteral("Laser"));
    };
    configuracoesIntactas();

    BoletoTeste::AdicionarTitulo(boleto, 1);
    BoletoTeste::AdicionarTitulo(boleto, 2).SetNumeroDocumento(QStringLiteral("123/1"));
    fc.GerarPDF();
    EXPECT_EQ(fc.Nomes.last(), QStringLiteral("C:\\Saida\\boleto.pdf"));
    EXPECT_EQ(fc.Filtros.back(), TVzBoletoFCFiltro::fiPDF);
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("C:\\Saida\\boleto.pdf"));
    configuracoesIntactas();

    // One title: its own file, named by its document number made safe; the name set comes back.
    fc.SetNomeArquivo(QStringLiteral("C:\\Saida\\boletos.pdf"));
    // A per-title run names its file as base name + "_" + document number with "/" made "-":
    // "123/1" gives "boletos_123-1.pdf", and the first title's test number gives "NF-1".
    boleto.ListadeBoletos()[0].GerarPDF();
    EXPECT_EQ(fc.Nomes.last(), QStringLiteral("C:\\Saida\\boletos_NF-1.pdf"));
    boleto.ListadeBoletos()[1].GerarPDF();
    EXPECT_EQ(fc.Nomes.last(), QStringLiteral("C:\\Saida\\boletos_123-1.pdf"));
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("C:\\Saida\\boletos.pdf"));
    EXPECT_EQ(fc.IndiceImprimirIndividual(), -1);
    // With an empty base the application folder is used, followed by only the safe document number
    // of title 1.
    EXPECT_EQ(fc.MontarNomeArquivoIndividual({}, 1),
              TVzBoletoFCClass::PastaAplicacao() + QStringLiteral("123-1.pdf"));

    // A failing print run restores everything too.
    fc.Falhar = true;
    EXPECT_EQ(MensagemDoErro([&] { boleto.ListadeBoletos()[1].GerarPDF(); }),
              QStringLiteral("falha da impressora"));
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("C:\\Saida\\boletos.pdf"));
    EXPECT_EQ(fc.IndiceImprimirIndividual(), -1);
    configuracoesIntactas();
    // A failing JPG run still saw the fiJPG filter, and the ".jpg" extension stays in the file
    // name.
    EXPECT_EQ(MensagemDoErro([&] { fc.GerarJPG(); }), QStringLiteral("falha da impressora"));
    EXPECT_EQ(fc.Filtros.back(), TVzBoletoFCFiltro::fiJPG);
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("C:\\Saida\\boletos.jpg"));
    configuracoesIntactas();
}

// Under the booklet layout the instalment is at most the total, whichever of the two is set second; other
// layouts, and a boleto with no print component, take any pair.
TEST(VzBoletoFCClass, ParcelaDoCarneAteOTotal) {
    // The message differs depending on whether the instalment or the total was the value rejected.
    const QString maiorQueTotal =
        QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
    const QString totalMenor =
        QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 1);
    TVzTitulo& t = boleto.ListadeBoletos()[0];
    TVzBoletoFCClass fc;
    boleto.SetVzBoletoFC(&fc);
    fc.SetLayOut(TVzBolLayOut::lCarne);
    t.SetTotalParcelas(3);
    // A rejected instalment leaves the previous 0, and a rejected total leaves 3. An instalment
    // equal to the total (3 of 3) is accepted.
    EXPECT_EQ(MensagemDoErro([&] { t.SetParcela(4); }), maiorQueTotal);
    EXPECT_EQ(t.Parcela(), 0);
    t.SetParcela(3);
    EXPECT_EQ(MensagemDoErro([&] { t.SetTotalParcelas(2); }), totalMenor);
    EXPECT_EQ(t.TotalParcelas(), 3);

    // Under the standard layout 5 of 3 is accepted, and with no component linked a total of 1
    // below instalment 5 is accepted.
    fc.SetLayOut(TVzBolLayOut::lPadrao);
    t.SetParcela(5);
    EXPECT_EQ(t.Parcela(), 5);
    boleto.SetVzBoletoFC(nullptr);
    t.SetTotalParcelas(1);
    EXPECT_EQ(t.TotalParcelas(), 1);
}

// The company logo of a title: loaded from its file when the file exists and is a picture; a missing or
// unreadable file leaves the picture as it was.
TEST(VzBoletoFCClass, LogoDaEmpresaDoTitulo) {
    QTemporaryDir pasta;
    const QString png = pasta.filePath(QStringLiteral("empresa.png"));
    QImage desenho(8, 4, QImage::Format_RGB32);
    desenho.fill(Qt::red);
    ASSERT_TRUE(desenho.save(png));
    const QString texto = pasta.filePath(QStringLiteral("texto.png"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nada");
    f.close();

    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 1);
    TVzTitulo& t = boleto.ListadeBoletos()[0];
    QImage anterior(2, 2, QImage::Format_RGB32);
    anterior.fill(Qt::blue);
    // The cases are an empty name, a file that does not exist, and a ".png" file holding plain
    // text; none of them may change the picture.
    for (const QString& arquivo : {QString(), pasta.filePath(QStringLiteral("falta.png")), texto}) {
        QImage logo = anterior;
        t.SetArquivoLogoEmp(arquivo);
        t.CarregaLogoEmp(logo);
        EXPECT_EQ(logo, anterior) << arquivo.toStdString();
    }
    QImage logo = anterior;
    t.SetArquivoLogoEmp(png);
    t.CarregaLogoEmp(logo);
    EXPECT_EQ(logo.size(), QSize(8, 4));
    EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::red));
}

// The title is "Boleto - ", the bank name, " Ag:" with the agency and its check digit, then "
// Conta:" with the account, "-" and its digit. The prepared data give 1234-5 and digit 6.
TEST(VzBoletoFCClass, TituloDoRelatorio) {
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 1);
    TVzBoletoFCClass fc;
    fc.SetVzBoleto(&boleto);
    EXPECT_EQ(fc.MontarTituloRelatorio(), QStringLiteral("Boleto - ") + boleto.Banco().Nome() +
                                              QStringLiteral(" Ag:1234-5 Conta:") + boleto.Cedente().Conta() +
                                              QStringLiteral("-6"));
}

} // namespace
