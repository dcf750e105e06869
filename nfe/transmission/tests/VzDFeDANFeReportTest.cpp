/*
 * Tests the DANFE report base: number and text formatting for the printed boxes, the PDF folder
 * and document name, the two-way link between report and NFe engine, and QR code drawing.
 * TRelatorioBase keeps every inherited behaviour, so the base's printing entry points are seen to
 * throw "not implemented" with their own names. TRelatorioQueFalha overrides ImprimirDANFE to
 * record the Cancelada flag it saw and then throw. The link tests rely on report and engine
 * clearing each other's pointer whenever either is destroyed or replaced.
 */
#include "nfe/transmission/VzDFeDANFeReport.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"

#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Separator used between stacked values in the report's boxes, matching what the expectations
// compare with.
const QString CRLF = QStringLiteral("\r\n");

// A printer that overrides nothing: the base's own behaviour.
class TRelatorioBase : public TVzDFeDANFeReport {
public:
    // Declared in this subclass, so only overrides written here change them.
    int Impressoes = 0;
    bool CanceladaAoImprimir = false;
};

// A printer whose DANFE fails after noting the flag it saw.
class TRelatorioQueFalha : public TRelatorioBase {
public:
    // The failure asserted for this class checks only the exception type, not this name.
    QString ClassName() const override { return QStringLiteral("TRelatorioQueFalha"); }
    void ImprimirDANFE(const TNFe*) override {
        ++Impressoes;
        // Captures the flag during the call, so the test can tell it was set while printing and
        // cleared afterwards.
        CanceladaAoImprimir = Cancelada;
        throw EVzNFeException(QStringLiteral("sem papel"));
    }
};

// Another kind of document engine, which a DANFE refuses.
class TOutroDFe : public TVzDFe {};

// Builds a note with every kind of additional information the boxes format: free text, two
// contributor entries, one fiscal entry, one referenced process, and one item whose extra product
// text has surrounding spaces and a ';' that the item formatting splits on.
TNFe NotaComInfAdic() {
    TNFe nfe;
    nfe.InfAdic.infCpl = QStringLiteral("livre");
    nfe.InfAdic.obsCont.New() = {QStringLiteral("c1"), QStringLiteral("t1")};
    nfe.InfAdic.obsCont.New() = {QStringLiteral("c2"), QStringLiteral("t2")};
    nfe.InfAdic.obsFisco.New() = {QStringLiteral("f1"), QStringLiteral("x1")};
    nfe.InfAdic.procRef.New() = {QStringLiteral("123"), ipJusticaFederal};
    TDetCollectionItem& det = nfe.Det.New();
    det.Prod.xProd = QStringLiteral("PARAFUSO");
    det.infAdProd = QStringLiteral("  lote A;validade B ");
    return nfe;
}

} // namespace

TEST(VzDFeReport, QuantidadesEValoresUnitariosPelasCasasDecimais) {
    TRelatorioBase r;
    // Comma decimals and dot thousands; with the second argument true a whole number still shows
    // two places, while 5 alone prints bare.
    EXPECT_EQ(r.FormatarQuantidade(5, false), QStringLiteral("5"));
    EXPECT_EQ(r.FormatarQuantidade(5, true), QStringLiteral("5,00"));
    EXPECT_EQ(r.FormatarQuantidade(1234.5, false), QStringLiteral("1.234,50"));
    EXPECT_EQ(r.FormatarQuantidade(-2.5, false), QStringLiteral("-2,5"));
    r.CasasDecimais.SetvUnCom(4);
    EXPECT_EQ(r.FormatarValorUnitario(2.5), QStringLiteral("2,5000"));
    // In mask mode the mask wins over the places setting: ',0.000' yields three places although 4
    // was set.
    r.CasasDecimais.Formato = tdetMascara;
    r.CasasDecimais.MaskvUnCom = QStringLiteral(",0.000");
    EXPECT_EQ(r.FormatarValorUnitario(2.5), QStringLiteral("2,500"));
    r.CasasDecimais.MaskqCom = QStringLiteral("###,###,###,##0.00");
    EXPECT_EQ(r.FormatarQuantidade(1234567.891, true), QStringLiteral("1.234.567,89"));

    // Places out of range are clamped; a negative copy count is ignored.
    const struct { int dado, qCom, vUnCom; } casos[] = {{7, 4, 7}, {-1, 0, 0}, {12, 4, 10}, {3, 3, 3}};
    for (const auto& c : casos) {
        r.CasasDecimais.SetqCom(c.dado);
        r.CasasDecimais.SetvUnCom(c.dado);
        EXPECT_EQ(r.CasasDecimais.qCom(), c.qCom) << c.dado;
        EXPECT_EQ(r.CasasDecimais.vUnCom(), c.vUnCom) << c.dado;
    }
    r.SetNumCopias(3);
    r.SetNumCopias(-2);
    EXPECT_EQ(r.NumCopias(), 3);
}

TEST(VzDFeReport, PastaDoPDFENomeDoDocumento) {
    TRelatorioBase r;
    // Without a folder: the program's folder and "pdf".
    EXPECT_EQ(r.PathPDF(), QCoreApplication::applicationDirPath() + QStringLiteral("/pdf/"));

    // Surrounding spaces are trimmed, and a path ending in a file name splits into folder and
    // document name.
    r.SetPathPDF(QStringLiteral("  /tmp/notas/danfe.pdf "));
    EXPECT_EQ(r.PathPDFArmazenado(), QStringLiteral("/tmp/notas/"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("danfe.pdf"));
    // A blank path leaves the stored folder unchanged.
    r.SetPathPDF(QStringLiteral("   "));
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/tmp/notas/"));

    // A bare name gets .pdf appended, a full path also moves the PDF folder, and a null name keeps
    // the previous name.
    r.SetNomeDocumento(QStringLiteral("copia"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("copia.pdf"));
    r.SetNomeDocumento(QStringLiteral("/tmp/outra/segunda.pdf"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("segunda.pdf"));
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/tmp/outra/"));
    r.SetNomeDocumento(QString());
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("segunda.pdf"));
    // A trailing separator is added when missing.
    r.SetPathPDF(QStringLiteral("/tmp/sem-barra"));
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/tmp/sem-barra/"));
}

TEST(VzDFeDANFeReport, TextosDosQuadros) {
    TRelatorioBase r;
    EXPECT_EQ(r.SeparadorDetalhamentos(), CRLF);
    // The EAN replaces the trimmed product code only when ImprimeCodigoEan is set, and even then
    // 'SEM GTIN' or a blank EAN fall back to the code.
    EXPECT_EQ(r.ManterCodigo(QStringLiteral(" 7891234567895 "), QStringLiteral(" P1 ")),
              QStringLiteral("P1"));
    r.ImprimeCodigoEan = true;
    EXPECT_EQ(r.ManterCodigo(QStringLiteral(" 7891234567895 "), QStringLiteral("P1")),
              QStringLiteral("7891234567895"));
    EXPECT_EQ(r.ManterCodigo(QStringLiteral("SEM GTIN"), QStringLiteral("P1")), QStringLiteral("P1"));
    EXPECT_EQ(r.ManterCodigo(QStringLiteral("  "), QStringLiteral("P1")), QStringLiteral("P1"));
    // The trade name replaces the company name only when ImprimeNomeFantasia is set and the trade
    // name is not empty.
    EXPECT_EQ(r.ManterNomeImpresso(QStringLiteral("RAZAO"), QStringLiteral("FANTASIA")),
              QStringLiteral("RAZAO"));
    r.ImprimeNomeFantasia = true;
    EXPECT_EQ(r.ManterNomeImpresso(QStringLiteral("RAZAO"), QStringLiteral("FANTASIA")),
              QStringLiteral("FANTASIA"));
    EXPECT_EQ(r.ManterNomeImpresso(QStringLiteral("RAZAO"), QString()), QStringLiteral("RAZAO"));

    // Two values are stacked with CRLF; a zero second quantity prints only the first.
    EXPECT_EQ(r.ManterUnidades(QStringLiteral(" UN "), QStringLiteral(" CX ")),
              QStringLiteral("UN") + CRLF + "CX");
    EXPECT_EQ(r.ManterQuantidades(3, 0), QStringLiteral("3,00"));
    EXPECT_EQ(r.ManterQuantidades(3, 24), QStringLiteral("3,00") + CRLF + "24,00");
    EXPECT_EQ(r.ManterValoresUnitarios(1.5, 0.25), QStringLiteral("1,50") + CRLF + "0,25");

    TNFe nfe = NotaComInfAdic();
    // '; ' is appended to the fiscal text unless it already ends with ';'.
    nfe.InfAdic.infAdFisco = QStringLiteral("fisco;");
    EXPECT_EQ(r.ManterInfAdFisco(nfe), QStringLiteral("fisco;"));
    nfe.InfAdic.infAdFisco = QStringLiteral("fisco");
    EXPECT_EQ(r.ManterInfAdFisco(nfe), QStringLiteral("fisco; "));
    // Entries print as 'code: text' joined by ';' and end with '; '; empty lists give empty
    // strings, and ImprimeInfContr off blanks only the contributor entries.
    EXPECT_EQ(r.ManterInfContr(nfe), QStringLiteral("c1: t1;c2: t2; "));
    EXPECT_EQ(r.ManterObsFisco(nfe), QStringLiteral("f1: x1; "));
    EXPECT_TRUE(r.ManterProcreferenciado(nfe).startsWith(
        QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: ")));
    EXPECT_TRUE(r.ManterProcreferenciado(nfe).endsWith(QStringLiteral("; ")));
    r.ImprimeInfContr = false;
    EXPECT_EQ(r.ManterInfContr(nfe), QString());
    EXPECT_EQ(r.ManterObsFisco(nfe), QStringLiteral("f1: x1; "));
    EXPECT_EQ(r.ManterObsFisco(TNFe()), QString());
    EXPECT_EQ(r.ManterProcreferenciado(TNFe()), QString());

    // Item 0's extra text is trimmed and split at ';', each part preceded by CRLF; indexes 1 and
    // -1 lie outside the single item and give empty strings.
    EXPECT_EQ(r.ManterinfAdProd(nfe, 0), CRLF + "lote A" + CRLF + "validade B");
    EXPECT_EQ(r.ManterXProd(nfe, 0), QStringLiteral("PARAFUSO") + CRLF + "lote A" + CRLF + "validade B");
    EXPECT_EQ(r.ManterXProd(nfe, 1), QString());
    EXPECT_EQ(r.ManterinfAdProd(nfe, -1), QString());
    r.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(r.ManterinfAdProd(nfe, 0), QStringLiteral(" - lote A - validade B"));
    // infSeparadamente keeps the extra text out of the product description.
    r.ExibeInforAdicProduto = infSeparadamente;
    EXPECT_EQ(r.ManterXProd(nfe, 0), QStringLiteral("PARAFUSO"));

    // With the net total on, the discount is subtracted: 100 - 10 gives 90,00; off, the gross
    // value is shown.
    EXPECT_EQ(r.ManterVprod(100, 10), QStringLiteral("90,00"));
    r.ImprimeTotalLiquido = false;
    EXPECT_EQ(r.ManterVprod(1234.5, 10), QStringLiteral("1.234,50"));
    // Item tax total shows 0,00 unless ExibeTotalTributosItem is set.
    EXPECT_EQ(r.ManterdvTotTrib(12.3), QStringLiteral("0,00"));
    r.ExibeTotalTributosItem = true;
    EXPECT_EQ(r.ManterdvTotTrib(12.3), QStringLiteral("12,30"));
    // The tax regime picks which code is shown: CSOSN for Simples Nacional, CST for the normal
    // regime.
    EXPECT_EQ(r.ManterCst(crtSimplesNacional, csosn102, cst00), CSOSNIcmsToStr(csosn102));
    EXPECT_EQ(r.ManterCst(crtRegimeNormal, csosn102, cst60), CSTICMSToStr(cst60));
}

TEST(VzDFeDANFeReport, DocumentoComRotuloPeloTamanho) {
    TRelatorioBase r;
    // Of these rows only the 14-digit one gets the CNPJ label; 9 digits are left-padded with zeros
    // to 11 before masking, and empty input gives empty text.
    const struct {
        const char* dado;
        const char* esperado;
    } casos[] = {
        {"", ""},
        {"34128745000152", " CNPJ: 34.128.745/0001-52"},
        {"12345678909", " CPF: 123.456.789-09"},
        {"345678909", " CPF: 003.456.789-09"},
        // Already punctuated: 18 characters, so the label is the CPF's, the form
        // the CNPJ's.
        {"34.128.745/0001-52", " CPF: 34.128.745/0001-52"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.TrataDocumento(QString::fromUtf8(c.dado)), QString::fromUtf8(c.esperado)) << c.dado;
}

TEST(VzDFeDANFeReport, OperacoesNaoImplementadasDizemQualEOnde) {
    TRelatorioBase r;
    TNFe nfe;
    // Each row names the method expected in the message; the class name in it is the base's, since
    // TRelatorioBase does not override ClassName.
    const struct {
        const char* nome;
        std::function<void()> chamar;
    } casos[] = {
        {"ImprimirDANFE", [&] { r.ImprimirDANFE(&nfe); }},
        {"ImprimirDANFEResumido", [&] { r.ImprimirDANFEResumido(); }},
        {"ImprimirDANFEPDF", [&] { r.ImprimirDANFEPDF(); }},
        {"ImprimirDANFEResumidoPDF", [&] { r.ImprimirDANFEResumidoPDF(); }},
        {"ImprimirEVENTO", [&] { r.ImprimirEVENTO(); }},
        {"ImprimirEVENTOPDF", [&] { r.ImprimirEVENTOPDF(); }},
        {"ImprimirINUTILIZACAO", [&] { r.ImprimirINUTILIZACAO(); }},
        {"ImprimirINUTILIZACAOPDF", [&] { r.ImprimirINUTILIZACAOPDF(); }},
        // The cancelled printout goes through ImprimirDANFE.
        {"ImprimirDANFE", [&] { r.ImprimirDANFECancelado(&nfe); }},
    };
    // ADD_FAILURE runs only if the call returns, so a silent success fails the test.
    for (const auto& c : casos) {
        try {
            c.chamar();
            ADD_FAILURE() << c.nome << " não falhou";
        } catch (const EVzNFeException& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromLatin1(c.nome) + QStringLiteral(" não implementado em: ") +
                                        QStringLiteral("TVzDFeDANFeReport"));
        }
    }
    // Cancelada is false again after the cancelled printout failed.
    EXPECT_FALSE(r.Cancelada);

    // Shows the flag is set while ImprimirDANFE runs and reset even when it throws.
    TRelatorioQueFalha f;
    EXPECT_THROW(f.ImprimirDANFECancelado(&nfe), EVzNFeException);
    EXPECT_TRUE(f.CanceladaAoImprimir);
    EXPECT_FALSE(f.Cancelada);
}

TEST(VzDFeDANFeReport, LigacaoComOMotorNosDoisSentidos) {
    // Setting the engine on the report also registers the report as that engine's DANFE.
    auto relatorio = std::make_unique<TRelatorioBase>();
    TVzNFe motor;
    relatorio->SetVzNFe(&motor);
    EXPECT_EQ(motor.DANFE(), relatorio.get());
    EXPECT_EQ(relatorio->VzNFe(), &motor);

    // A second engine takes the report; the first loses it.
    TVzNFe segundo;
    segundo.SetDANFE(relatorio.get());
    EXPECT_EQ(relatorio->VzNFe(), &segundo);
    EXPECT_EQ(motor.DANFE(), nullptr);

    // An engine of another type is refused and the current link is kept.
    TOutroDFe outro;
    try {
        relatorio->SetVzNFe(&outro);
        ADD_FAILURE() << "aceitou outro motor";
    } catch (const EVzNFeException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("VzDANFE.NFE deve ser do tipo TVzNFe"));
    }
    EXPECT_EQ(relatorio->VzNFe(), &segundo);

    // Freeing the report empties the engine's link; the engine's printouts then
    // stop.
    relatorio.reset();
    EXPECT_EQ(segundo.DANFE(), nullptr);
    try {
        // With no DANFE linked the engine raises its own error instead of reaching a report.
        segundo.ImprimirEvento();
        ADD_FAILURE() << "imprimiu sem DANFE";
    } catch (const EVzDFeException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Componente DANFE não associado."));
    }

    // Freeing the engine empties the report's link.
    TRelatorioBase r;
    {
        TVzNFe temporario;
        r.SetVzNFe(&temporario);
    }
    EXPECT_EQ(r.VzNFe(), nullptr);
}

TEST(VzDFeDANFeReport, MotorRepassaImpressoesDeEventoEInutilizacao) {
    TRelatorioBase r;
    TVzNFe motor;
    r.SetVzNFe(&motor);
    const struct {
        const char* nome;
        std::function<void()> chamar;
    } casos[] = {{"ImprimirEVENTO", [&] { motor.ImprimirEvento(); }},
                 {"ImprimirEVENTOPDF", [&] { motor.ImprimirEventoPDF(); }},
                 {"ImprimirINUTILIZACAO", [&] { motor.ImprimirInutilizacao(); }},
                 {"ImprimirINUTILIZACAOPDF", [&] { motor.ImprimirInutilizacaoPDF(); }}};
    // Each engine call reaches the linked report, whose base method throws with its own name; only
    // that prefix is checked.
    for (const auto& c : casos) {
        try {
            c.chamar();
            ADD_FAILURE() << c.nome;
        } catch (const EVzNFeException& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromLatin1(c.nome) + QStringLiteral(" não")))
                << c.nome;
        }
    }
}

TEST(VzDFeDANFeReport, PastaDoPDFSegueANotaCarregada) {
    QTemporaryDir pasta;
    TRelatorioBase r;
    TVzNFe motor;
    r.SetVzNFe(&motor);
    r.SetPathPDF(pasta.path());
    r.UsaSeparadorPathPDF = true;
    // No invoice loaded: the folder as it is.
    EXPECT_EQ(r.PathPDF(), pasta.path() + QLatin1Char('/'));

    // Once a note is loaded, these flags add levels to the folder: the issuer's CNPJ, the year and
    // month of emission, and the model literal, giving /34128745000152/201808/NFe/.
    TArquivosConfNFe& arquivos = motor.Configuracoes().Arquivos();
    arquivos.SepararPorCNPJ = true;
    arquivos.SetSepararPorMes(true);
    arquivos.AdicionarLiteral = true;
    arquivos.EmissaoPathNFe = true;
    TNFe& nfe = motor.NotasFiscais().Add().NFe();
    nfe.Ide.modelo = 55;
    nfe.Ide.dEmi = QDateTime(QDate(2018, 8, 3), QTime(10, 0));
    nfe.Emit.CNPJCPF = QStringLiteral("34128745000152");
    EXPECT_EQ(r.PathPDF(), pasta.path() + QStringLiteral("/34128745000152/201808/NFe/"));
}

TEST(VzDFeReport, QRCodePintadoUmPixelPorModulo) {
    QTemporaryDir pasta;
    const QString texto = QStringLiteral("https://127.0.0.1/"
                                         "qrcode?p=35200159594315000157650010000000012062777161|2|1|1|ação");
    QImage figura;
    // The text is encoded as UTF-8, so its accented characters survive the round trip.
    PintarQRCode(texto, figura, QStringLiteral("UTF-8"));
    ASSERT_FALSE(figura.isNull());
    // A quiet zone of one module, white, around a square symbol.
    EXPECT_EQ(figura.width(), figura.height());
    // Row 0 and column 0 must be white across the whole width.
    for (int i = 0; i < figura.width(); ++i) {
        EXPECT_EQ(figura.pixel(i, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(figura.pixel(0, i) & 0xFFFFFF, 0xFFFFFFu);
    }
    EXPECT_EQ(figura.pixel(1, 1) & 0xFFFFFF, 0u); // the finder pattern's corner
    // zbar reads it back at a readable size, with a wider margin round it.
    QImage grande(figura.width() * 8 + 64, figura.height() * 8 + 64, QImage::Format_RGB32);
    grande.fill(Qt::white);
    // Each target pixel copies the module at (x/8, y/8), shifted by the border.
    for (int y = 0; y < grande.height() - 64; ++y)
        for (int x = 0; x < grande.width() - 64; ++x)
            grande.setPixel(x + 32, y + 32, figura.pixel(x / 8, y / 8));
    const QString png = pasta.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(grande.save(png));
    // The decoded bytes, read as UTF-8, must equal the original text exactly.
    EXPECT_EQ(QString::fromUtf8(DecodificarBarras(png)), texto);
}
