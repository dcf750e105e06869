/*
 * Tests the NFC-e receipt printer by printing PDFs into a temporary folder and reading them back
 * as text, page size and barcode contents. The fixture builds one consumer invoice from the
 * one-item sample. Each test changes that invoice or the printer's settings, then calls Venda or
 * another print method. Venda prints, checks that the file exists and joins the text of all pages
 * with spaces, so an expected phrase may span line and page breaks. Each test gets its own folder,
 * invoice and printer.
 */
#include "DanfeTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/issuing/danfe/DANFCeFortesFr.h"
#include "nfe/issuing/danfe/VzNFeDANFCeFortes.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

// QR code text the invoice carries; the tests compare the barcode read from the printed page with
// these exact bytes.
const QString QR =
    QStringLiteral("https://127.0.0.1/nfce/qrcode?p=35180834128745000152550010000476121675985748|2|1|1|"
                   "ABCDEF0123456789");

// A consumer invoice made from the one-item sample: model 65, an anonymous consumer, paid in cash.
TNFe NotaConsumidor() {
    TNFe nfe = NotaSimples();
    nfe.Ide.modelo = 65;
    nfe.Ide.tpAmb = taProducao;
    nfe.Ide.tpEmis = teNormal;
    // A default Dest leaves no consumer document, so the receipt prints "CONSUMIDOR NÃO
    // IDENTIFICADO".
    nfe.Dest = TDest();
    nfe.infNFeSupl.qrCode = QR;
    nfe.infNFeSupl.urlChave = QStringLiteral("https://127.0.0.1/nfce/consulta");
    nfe.pag.Clear();
    TpagCollectionItem& pag = nfe.pag.New();
    pag.tPag = fpDinheiro;
    // Paying the total plus 10 with a change of 10 is what makes the receipt show "Troco R$
    // 10,00".
    pag.vPag = nfe.Total.ICMSTot.vNF + Currency::Parse("10");
    nfe.pag.vTroco = Currency::Parse("10");
    return nfe;
}

class ReciboNFCe : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a usable temporary folder no PDF can be written, so the test stops here.
        ASSERT_TRUE(Pasta.isValid());
        // The trailing slash matters: the file name is appended straight after this path, giving
        // folder/key-nfe.pdf.
        Recibo.SetPathPDF(Pasta.path() + QLatin1Char('/'));
        // No preview window, so printing runs unattended.
        Recibo.MostraPreview = false;
        Recibo.Sistema = QStringLiteral("Velora Tessaly PDV - NFC-e 4.00");
    }
    // Keeps only the digits of the invoice ID, so any letter prefix drops and the bare access key
    // remains.
    QString Chave() const { return Texto::SomenteNumeros(Nota.infNFe.ID); }
    // The sale receipt as PDF, read back as one line of text.
    QString Venda() {
        Recibo.ImprimirDANFEPDF(&Nota);
        EXPECT_TRUE(QFileInfo::exists(Recibo.ArquivoPDF()));
        // Pages joined with one space, so a phrase broken across lines or pages still matches as
        // "a b".
        return TextoPaginas(Recibo.ArquivoPDF()).join(QLatin1Char(' '));
    }

    QTemporaryDir Pasta;
    // Built anew for each test, so changes made in one test never reach another.
    TNFe Nota = NotaConsumidor();
    TVzNFeDANFCeFortes Recibo;
};

} // namespace

TEST_F(ReciboNFCe, ReciboDeVendaEmBobinaDe80mmComQRCode) {
    const QString texto = Venda();
    // The default file name is the access key followed by "-nfe.pdf" in the PDF folder.
    EXPECT_EQ(Recibo.ArquivoPDF(), Pasta.path() + QLatin1Char('/') + Chave() + QStringLiteral("-nfe.pdf"));
    // An 80 mm roll; the 0.5 mm tolerance absorbs rounding from points.
    EXPECT_NEAR(LarguraPaginaMm(Recibo.ArquivoPDF()), 80, 0.5);
    EXPECT_EQ(InfoPdf(Recibo.ArquivoPDF(), QStringLiteral("Pages")), QStringLiteral("1"));
    const TProd& p = Nota.Det[0].Prod;
    for (const QString& esperado :
         {QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"),
          QStringLiteral("Descrição"),
          QStringLiteral("001 ") + p.cProd + QLatin1Char(' ') + p.xProd.trimmed(),
          QStringLiteral("QTD. TOTAL DE ITENS 001"),
          QStringLiteral("VALOR TOTAL R$ ") + FormatarDinheiro(Nota.Total.ICMSTot.vProd.ToDouble()),
          QStringLiteral("FORMA DE PAGAMENTO Valor Pago"), QStringLiteral("Troco R$ 10,00"),
          QStringLiteral("Consulte pela Chave de Acesso em"),
          QStringLiteral("https://127.0.0.1/nfce/consulta"), FormatarChaveEmGrupos(Chave()),
          QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"),
          QStringLiteral("NFC-e nº 000047612 Série ") +
              Texto::ZerosEsquerda(QString::number(Nota.Ide.serie), 3),
          QStringLiteral("Protocolo de Autorização: ") + Nota.procNFe.nProt, Recibo.Sistema})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Production environment and normal issue: neither the homologation nor the contingency mark
    // may appear.
    EXPECT_FALSE(texto.contains(QStringLiteral("HOMOLOGAÇÃO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("CONTINGÊNCIA")));
    EXPECT_EQ(BarrasDaPaginaPdf(Recibo.ArquivoPDF(), 1), QR.toUtf8());
}

// The receipt is one page as tall as its content only on a continuous form; otherwise the roll is cut into
// pages of an A4 sheet's height, and a long receipt takes more than one.
TEST_F(ReciboNFCe, AlturaIlimitadaSoEmFormularioContinuo) {
    // Copies the first item 79 times, numbering them 2 to 80, so the receipt runs far past one A4
    // height.
    const TDetCollectionItem modelo = Nota.Det[0];
    for (int i = 2; i <= 80; ++i) {
        TDetCollectionItem& det = Nota.Det.New();
        det = modelo;
        det.Prod.nItem = i;
    }
    const auto altura = [](const QString& pdf) {
        // The "Page size" line reads "W x H pts ..."; field 2 counted from 0 is the height, e.g.
        // "842 x 595 pts (A4)" gives 595, and 25.4/72 turns points into millimetres.
        return InfoPdf(pdf, QStringLiteral("Page size")).section(QLatin1Char(' '), 2, 2).toDouble() * 25.4 /
               72;
    };
    Recibo.FormularioContinuo = true;
    Venda();
    EXPECT_EQ(InfoPdf(Recibo.ArquivoPDF(), QStringLiteral("Pages")), QStringLiteral("1"));
    // A single page taller than 297 mm shows that the height followed the content.
    EXPECT_GT(altura(Recibo.ArquivoPDF()), 297);
    Recibo.FormularioContinuo = false;
    const QString texto = Venda();
    EXPECT_GT(InfoPdf(Recibo.ArquivoPDF(), QStringLiteral("Pages")).toInt(), 1);
    EXPECT_NEAR(altura(Recibo.ArquivoPDF()), 297, 0.5);
    // The item count still prints when the receipt is split over pages.
    EXPECT_TRUE(texto.contains(QStringLiteral("QTD. TOTAL DE ITENS 080"))) << texto.toStdString();
}

// The item's additional text is set apart from its description, by a new line or by " - ".
TEST_F(ReciboNFCe, InformacaoAdicionalDoItemSeparadaDaDescricao) {
    Nota.Det[0].Prod.xProd = QStringLiteral("PARAFUSO SEXTAVADO ZINCADO DUPLO UN");
    Nota.Det[0].infAdProd = QStringLiteral("Valor Aprox. dos Tributos R$ 1,23");
    for (const bool quebra : {true, false}) {
        // Labels any failure with the QuebraLinhaEmDetalhamentos value in use.
        SCOPED_TRACE(quebra);
        Recibo.QuebraLinhaEmDetalhamentos = quebra;
        const QString texto = Venda();
        // In both modes the description's last word must not run into the additional text.
        EXPECT_FALSE(texto.contains(QStringLiteral("UNValor"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(quebra ? QStringLiteral("DUPLO UN Valor Aprox. dos Tributos R$ 1,23")
                                          : QStringLiteral("DUPLO UN - Valor Aprox. dos Tributos R$ 1,23")))
            << texto.toStdString();
    }
}

TEST_F(ReciboNFCe, QRCodeMontadoPeloMotorQuandoANotaNaoTraz) {
    TVzNFe motor;
    motor.Configuracoes().WebServices().Params = QStringList{
        "[NFCe_SP_P]",
        "URL-QRCode=https://127.0.0.1/qrcode?p=", "URL-ConsultaNFCe=https://127.0.0.1/consulta-sp"};
    // The CSC, its id and QR version 2.00 are set on the engine, and the URLs come from the
    // NFCe_SP_P section of the params.
    motor.Configuracoes().Geral().SetCSC(QStringLiteral("CSCTESTE"));
    motor.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));
    motor.Configuracoes().Geral().VersaoQRCode = veqr200;
    Recibo.SetVzNFe(&motor);
    // Clearing infNFeSupl drops the invoice's consultation URL too, so the one printed must come
    // from the engine's params.
    Nota.infNFeSupl = TinfNFeSupl();
    // Only blanks: the receipt treats this as having no QR code and the code printed is built by
    // the engine.
    Nota.infNFeSupl.qrCode = QStringLiteral("   ");
    // Built by the engine from the invoice's cUF, environment, key, date, totals, digest and
    // version; the printed barcode must equal it byte for byte.
    const QString esperado =
        motor.GetURLQRCode(Nota.Ide.cUF, Nota.Ide.tpAmb, Chave(), {}, Nota.Ide.dEmi, Nota.Total.ICMSTot.vNF,
                           Nota.Total.ICMSTot.vICMS, Nota.signature.DigestValue, Nota.infNFe.GetVersao());
    ASSERT_TRUE(esperado.startsWith(QStringLiteral("https://127.0.0.1/qrcode?p=") + Chave()));
    EXPECT_TRUE(Venda().contains(QStringLiteral("https://127.0.0.1/consulta-sp")));
    EXPECT_EQ(BarrasDaPaginaPdf(Recibo.ArquivoPDF(), 1), esperado.toUtf8());

    // With no invoice given, the engine's first loaded invoice prints.
    motor.NotasFiscais().Add().NFe() = Nota;
    // With no invoice argument the printer takes the engine's first invoice, which FpNFe then
    // points to.
    Recibo.ImprimirDANFEPDF();
    EXPECT_EQ(Recibo.FpNFe, &motor.NotasFiscais()[0].NFe());
    // Recibo outlives the local motor, so the link is cleared before motor is destroyed at the end
    // of the test.
    Recibo.SetVzNFe(nullptr);
}

TEST_F(ReciboNFCe, ReciboResumidoSemItensMasComTotaisEPagamentos) {
    // The summary without items still keeps the item count, payments and change.
    Recibo.ImprimeItens = false;
    const QString texto = Venda();
    EXPECT_FALSE(texto.contains(QStringLiteral("Descrição")));
    EXPECT_FALSE(texto.contains(QStringLiteral("001 ") + Nota.Det[0].Prod.cProd));
    EXPECT_TRUE(texto.contains(QStringLiteral("QTD. TOTAL DE ITENS 001")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FORMA DE PAGAMENTO Valor Pago")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Troco R$")));

    Recibo.ImprimeItens = true;
    // The summary method leaves the items out even with ImprimeItens on.
    Recibo.ImprimirDANFEResumidoPDF(&Nota);
    EXPECT_FALSE(TextoPaginas(Recibo.ArquivoPDF()).join(' ').contains(QStringLiteral("Descrição")));
}

TEST_F(ReciboNFCe, ContingenciaHomologacaoEConsumidorIdentificado) {
    Nota.Ide.tpEmis = teOffLine;
    Nota.Ide.tpAmb = taHomologacao;
    // An empty procNFe carries no authorisation, so no protocol line may print.
    Nota.procNFe = TProcNFe();
    Nota.Dest.CNPJCPF = QStringLiteral("12345678909");
    Nota.Dest.xNome = QStringLiteral("MARIA DA SILVA");
    // ViaConsumidor makes the receipt print " Via Consumidor".
    Recibo.ViaConsumidor = true;
    const QString texto = Venda();
    for (const QString& esperado :
         {QStringLiteral(
              "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO SEM VALOR FISCAL EMITIDA EM CONTINGÊNCIA Pendente de "
              "Autorização"),
          QStringLiteral("CONSUMIDOR CPF: 123.456.789-09 MARIA DA SILVA"), QStringLiteral(" Via Consumidor"),
          FormatarChaveEmGrupos(Chave())})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Protocolo de Autorização")));

    // Normal issue never sent: the key gives way to the warning.
    Nota.Ide.tpEmis = teNormal;
    Nota.Ide.tpAmb = taProducao;
    EXPECT_TRUE(Venda().contains(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ")));
}

TEST_F(ReciboNFCe, DescontoFreteEAcrescimoDoItemEDosTotais) {
    TProd& p = Nota.Det[0].Prod;
    p.vDesc = Currency::Parse("5");
    Nota.Total.ICMSTot.vDesc = Currency::Parse("5");
    // With a discount of 5 the item's net value is vProd - 5; e.g. vProd 100,00 gives 95,00.
    const QString liquido = FormatarDinheiro((p.vProd - p.vDesc).ToDouble());
    QString texto = Venda();
    EXPECT_TRUE(texto.contains(QStringLiteral("Desconto -5,00 Valor Líquido ") + liquido))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Descontos R$ -5,00")));
    // A discount makes the amount-to-pay line appear.
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR A PAGAR R$")));

    p.vFrete = Currency::Parse("2");
    texto = Venda();
    // Freight is added and the discount taken off: net = vProd + 2 - 5.
    EXPECT_TRUE(texto.contains(QStringLiteral("Desconto -5,00 Frete +2,00 Valor Líquido ") +
                               FormatarDinheiro((p.vProd + p.vFrete - p.vDesc).ToDouble())))
        << texto.toStdString();

    // Neither discount nor charges: no amount to pay line; no change anywhere: no change line.
    p.vDesc = p.vFrete = Currency();
    Nota.Total.ICMSTot.vDesc = Currency();
    Nota.pag.vTroco = Currency();
    texto = Venda();
    EXPECT_FALSE(texto.contains(QStringLiteral("VALOR A PAGAR")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Troco")));
    // With the invoice's change at zero, the printer's own vTroco of 3 is printed.
    Recibo.vTroco = Currency::Parse("3");
    EXPECT_TRUE(Venda().contains(QStringLiteral("Troco R$ 3,00")));
}

TEST_F(ReciboNFCe, QRCodeLateralEItensEmUmaLinha) {
    // The side QR code and one-line items must still leave the consumer line, item count and the
    // same QR bytes.
    Recibo.ImprimeQRCodeLateral = true;
    Recibo.SetImprimeEmUmaLinha(true);
    const QString texto = Venda();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("QTD. TOTAL DE ITENS 001")));
    EXPECT_EQ(BarrasDaPaginaPdf(Recibo.ArquivoPDF(), 1), QR.toUtf8());
}

TEST_F(ReciboNFCe, ReciboDeCancelamento) {
    // A cancellation saves as key + "-cancelado-nfe.pdf", shows no item totals and still carries
    // the QR code.
    Recibo.ImprimirEVENTOPDF(&Nota);
    EXPECT_EQ(Recibo.ArquivoPDF(),
              Pasta.path() + QLatin1Char('/') + Chave() + QStringLiteral("-cancelado-nfe.pdf"));
    const QString texto = TextoPaginas(Recibo.ArquivoPDF()).join(QLatin1Char(' '));
    for (const QString& esperado :
         {QStringLiteral("DOCUMENTO CANCELADO"), QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"),
          QStringLiteral("Número 000047612 - Série"), QStringLiteral("Via Estabelecimento"),
          QStringLiteral("CHAVE DE ACESSO ") + FormatarChaveEmGrupos(Chave()),
          QStringLiteral("Consulta via leitor de QR Code")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("QTD. TOTAL DE ITENS")));
    EXPECT_EQ(BarrasDaPaginaPdf(Recibo.ArquivoPDF(), 1), QR.toUtf8());
}

TEST_F(ReciboNFCe, FalhasENomes) {
    // No invoice and no engine assigned: printing must throw, and ADD_FAILURE runs only if it
    // returns.
    try {
        Recibo.ImprimirDANFEPDF();
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Componente VzNFe não atribuído"));
    }
    try {
        // Voiding printouts are not supported by this printer and raise EVzNFeException naming it.
        Recibo.ImprimirINUTILIZACAOPDF();
        ADD_FAILURE();
    } catch (const EVzNFeException& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("ImprimirINUTILIZACAOPDF não implementado em: TVzNFeDANFCeFortes"));
    }
    // Roll widths in pixels and the millimetres expected; each pair agrees with 96 pixels per
    // inch, e.g. 302 × 25.4 / 96 ≈ 79.9 → 80 and 280 × 25.4 / 96 ≈ 74.1 → 74.
    const struct { int pixels, mm; } larguras[] = {{302, 80}, {280, 74}, {189, 50}};
    for (const auto& l : larguras)
        EXPECT_EQ(TVzNFeDANFCeFortes::LarguraPapelMm(l.pixels), l.mm) << l.pixels;

    // A document name with another extension: the PDF takes its name with ".pdf".
    Recibo.SetNomeDocumento(QStringLiteral("cupom.txt"));
    // 280 pixels must give a 74 mm page, as in the table above.
    Recibo.LarguraBobina = 280;
    Recibo.ImprimirDANFEPDF(&Nota);
    EXPECT_EQ(Recibo.ArquivoPDF(), Pasta.path() + QStringLiteral("/cupom.pdf"));
    EXPECT_NEAR(LarguraPaginaMm(Recibo.ArquivoPDF()), 74, 0.5);

    // A missing folder is not created: the write fails and the last file name stays.
    Recibo.SetPathPDF(Pasta.path() + QStringLiteral("/nao/existe/"));
    EXPECT_THROW(Recibo.ImprimirDANFEPDF(&Nota), EVeloraErro);
    EXPECT_EQ(Recibo.ArquivoPDF(), Pasta.path() + QStringLiteral("/cupom.pdf"));
}
