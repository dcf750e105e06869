/*
 * Tests the landscape DANFE layout by saving PDFs into a temporary folder and checking their text,
 * page size, barcodes, fonts and word positions. Gerar writes every invoice to the same danfe.pdf
 * and returns one text per page. Bordas reads word boxes from that file with pdftotext -bbox, so
 * it measures whatever the latest Gerar wrote. Some tests skip the file and inspect the prepared
 * document's bands. Positions are in points, converted from pixels at 72/96 and from millimetres
 * at 72/25.4.
 */
#include "DanfeTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/issuing/danfe/DANFeRLPaisagem.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

// Factory for the landscape layout, in the form SalvarPDF takes.
TfrlDANFeRL::TFabrica Paisagem() {
    return [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<TfrlDANFeRLPaisagem>(d, n);
    };
}

class DANFePaisagem : public ::testing::Test {
protected:
    // Every test's printer starts as landscape before the test's own settings.
    void SetUp() override { Danfe.SetTipoDANFE(tiPaisagem); }

    // The invoice's DANFE as a PDF; its text, one entry per page.
    QStringList Gerar(const TNFe& nfe) {
        // Same file name on every call, so each Gerar overwrites the previous PDF.
        Arquivo = Pasta.filePath(QStringLiteral("danfe.pdf"));
        TfrlDANFeRL::SalvarPDF(Paisagem(), Danfe, nfe, Arquivo);
        return TextoPaginas(Arquivo);
    }

    // The left and right edges (points) of the first word `palavra` on a page (from 1); -1 without it.
    std::pair<double, double> Bordas(int pagina, const QString& palavra) const {
        const QString numero = QString::number(pagina);
        // pdftotext -bbox on this page alone, written to standard output as HTML with one <word>
        // element per word.
        const QString html = QString::fromUtf8(SaidaDe(
            QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), numero,
                                          QStringLiteral("-l"), numero, Arquivo, QStringLiteral("-")}));
        // Captures xMin and xMax of the first word whose whole text equals palavra; escaping keeps
        // characters such as '.' literal.
        const auto achado =
            QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>%1</word>")
                                   .arg(QRegularExpression::escape(palavra)))
                .match(html);
        return achado.hasMatch() ? std::pair{achado.captured(1).toDouble(), achado.captured(2).toDouble()}
                                 : std::pair{-1.0, -1.0};
    }

    static bool TemPalavra(const QString& texto, const QString& palavra) {
        // Whole words only, bounded by a space or the text's start or end, so "EAN" does not match
        // inside a longer word.
        return texto.contains(
            QRegularExpression(QStringLiteral("(^| )%1( |$)").arg(QRegularExpression::escape(palavra))));
    }

    // Replaces the items with quantos copies of the first, coded so each one can be counted in the
    // text.
    static TNFe ComItens(int quantos) {
        TNFe nfe = NotaSimples();
        const TDetCollectionItem modelo = nfe.Det[0];
        nfe.Det.Clear();
        for (int i = 1; i <= quantos; ++i) {
            TDetCollectionItem& det = nfe.Det.New();
            det = modelo;
            // arg(i, 3, 10, '0') pads to three digits: 7 becomes "COD007".
            det.Prod.cProd = QStringLiteral("COD%1").arg(i, 3, 10, QLatin1Char('0'));
            det.Prod.nItem = i;
        }
        return nfe;
    }

    QTemporaryDir Pasta;
    TVzNFeDANFeRL Danfe;
    QString Arquivo;
};

} // namespace

TEST_F(DANFePaisagem, FolhaDeitadaComNumeroSerieLegendasGiradasEChave) {
    TNFe nfe = NotaSimples();
    nfe.Ide.nNF = 1234;
    nfe.Ide.serie = 1;
    nfe.Cobr.Fat.nFat = QStringLiteral("FAT-1234");
    nfe.Entrega.xLgr = QStringLiteral("RUA DA ENTREGA");
    nfe.Entrega.nro = QStringLiteral("0");
    const QString chave = Texto::SomenteNumeros(nfe.infNFe.ID);
    const QStringList paginas = Gerar(nfe);
    ASSERT_EQ(paginas.size(), 1);
    const QString& texto = paginas[0];
    EXPECT_EQ(InfoPdf(Arquivo, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    // On the stub and in the DANFE block.
    EXPECT_EQ(texto.count(QStringLiteral("Nº 000.001.234")), 2) << texto.toStdString();
    // The series prints without zero padding; the trailing space keeps "SÉRIE 1" from matching
    // inside a longer number.
    EXPECT_EQ(texto.count(QStringLiteral("SÉRIE 1 ")), 2);
    EXPECT_FALSE(texto.contains(QStringLiteral("SÉRIE 001")));
    for (const char* legenda : {"DESTINATÁRIO / REMETENTE", "INFORMAÇÕES DE ENTREGA", "FATURA",
                                "CÁLCULO DO IMPOSTO", "TRANSPORTADOR VOL. TRANSP.", "DADOS ADICIONAIS"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(legenda))) << legenda;
    EXPECT_TRUE(texto.contains(QStringLiteral("RUA DA ENTREGA ")));
    // A street number of "0" is left out instead of printed after a comma.
    EXPECT_FALSE(texto.contains(QStringLiteral("RUA DA ENTREGA, 0")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RECEBEMOS DE ") + nfe.Emit.xNome));
    EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO ") + nfe.procNFe.nProt));
    EXPECT_TRUE(texto.contains(FormatarChaveEmGrupos(chave)));
    // The barcode on page 1 must hold exactly the key digits.
    EXPECT_EQ(QString::fromLatin1(BarrasDaPaginaPdf(Arquivo, 1)), chave);
    EXPECT_EQ(AvisosPdf(Arquivo), QString());

    // A layout before 4.00 writes the kind of payment in the bill row.
    nfe.infNFe.SetVersao(3.10);
    nfe.Ide.indPag = ipVista;
    EXPECT_TRUE(Gerar(nfe).first().contains(QStringLiteral("PAGAMENTO À VISTA")));
}

TEST_F(DANFePaisagem, QuadrosDeCincoPorLinhaComQuinzeNoMaximo) {
    // One row holds five cells, each further row adds 12: 1–5 give 27, 6–10 give 39, 11–15 give
    // 51; e.g. 11 → (11 - 1) / 5 = 2 → 27 + 24.
    for (const int celulas : {1, 5, 6, 10, 11, 15})
        EXPECT_EQ(TfrlDANFeRLPaisagem::CalcularAlturaQuadro(celulas), 27 + 12 * ((celulas - 1) / 5))
            << celulas;

    // Five entries print with the short captions, six or more with the full ones; 16 checks the
    // cap of 15.
    const struct {
        int quantas;
        const char* legendaDuplicatas;
        const char* legendaPagamentos;
    } casos[] = {{5, "DUPL", "PAGT"}, {6, "DUPLICATA", "PAGAMENTO"}, {16, "DUPLICATA", "PAGAMENTO"}};
    // Payments shown as a grid, beside the bills grid.
    Danfe.ExibeCampoDePagamento = eipQuadro;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantas);
        TNFe nfe = NotaSimples();
        nfe.Cobr.Dup.Clear();
        nfe.pag.Clear();
        for (int i = 1; i <= c.quantas; ++i) {
            TDupCollectionItem& dup = nfe.Cobr.Dup.New();
            dup.nDup = QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
            // Bill i falls due i months after 1 Sept 2018 with value i, and payment i is 100 + i,
            // so the last printed entry can be predicted.
            dup.dVenc = QDateTime(QDate(2018, 9, 1).addMonths(i), QTime());
            dup.vDup = Currency(i);
            TpagCollectionItem& pag = nfe.pag.New();
            pag.tPag = fpDinheiro;
            pag.vPag = Currency(100 + i);
        }
        const QString texto = Gerar(nfe).first();
        // The turned captions print just before their grid's column titles.
        EXPECT_TRUE(
            texto.contains(QString::fromLatin1(c.legendaDuplicatas) + QStringLiteral(" Nº DUPLICATA")));
        EXPECT_TRUE(texto.contains(QString::fromLatin1(c.legendaPagamentos) + QStringLiteral(" DESCRIÇÃO")));
        // At most 15 print: for 16 the last shown is D015, due 01/12/2019, 15,00, with the payment
        // 115,00.
        const int impressas = std::min(c.quantas, 15);
        EXPECT_TRUE(texto.contains(QStringLiteral("D%1 %2 %3,00")
                                       .arg(impressas, 3, 10, QLatin1Char('0'))
                                       .arg(QDate(2018, 9, 1).addMonths(impressas).toString("dd/MM/yyyy"))
                                       .arg(impressas)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(FormaPagamentoToDescricao(fpDinheiro) +
                                   QStringLiteral(" %1,00").arg(100 + impressas)));
        // The sixteenth is not printed.
        EXPECT_FALSE(texto.contains(QStringLiteral("D016")));
        EXPECT_FALSE(texto.contains(QStringLiteral("116,00")));
    }
}

TEST_F(DANFePaisagem, ColunaEANEColunasDoICMSST) {
    TNFe nfe = NotaSimples();
    TDetCollectionItem& det = nfe.Det[0];
    // ST base and tax of 123 and 67, expected as "123,00 67,00" whatever the EAN setting.
    det.Imposto.ICMS.vBCST = Currency(123);
    det.Imposto.ICMS.vICMSST = Currency(67);
    const QString ean = det.Prod.cEAN;
    ASSERT_FALSE(ean.isEmpty());
    // The code column shows the product's own code even when the EAN is asked for as the code.
    Danfe.ImprimeCodigoEan = true;
    for (const bool exibe : {true, false}) {
        SCOPED_TRACE(exibe);
        Danfe.SetExibeEAN(exibe);
        const QString texto = Gerar(nfe).first();
        EXPECT_EQ(TemPalavra(texto, QStringLiteral("EAN")), exibe);
        // With the EAN column on, the EAN follows the product code; with it off, the EAN appears
        // nowhere on the page.
        EXPECT_EQ(texto.contains(QStringLiteral(" %1 %2 ").arg(det.Prod.cProd, ean)), exibe)
            << texto.toStdString();
        EXPECT_EQ(texto.contains(ean), exibe);
        EXPECT_TRUE(texto.contains(QStringLiteral("BASE CALC ICMS S.T. VALOR ICMS S.T.")));
        EXPECT_TRUE(texto.contains(QStringLiteral("123,00 67,00")));
    }
}

TEST_F(DANFePaisagem, CanhotoNoRodapeSoNaPrimeiraPaginaQueCedeSuaLarguraAsSeguintes) {
    // 40 items and about 3800 characters of additional text force at least two pages.
    TNFe nfe = ComItens(40);
    nfe.InfAdic.infCpl = QString(QStringLiteral("texto complementar ")).repeated(200) + QStringLiteral("FIM");
    Danfe.PosCanhoto = prRodape;
    const QStringList paginas = Gerar(nfe);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("RECEBEMOS DE")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("DADOS ADICIONAIS")));
    for (int p = 1; p < paginas.size(); ++p) {
        EXPECT_FALSE(paginas[p].contains(QStringLiteral("RECEBEMOS DE"))) << p;
        EXPECT_FALSE(paginas[p].contains(QStringLiteral("DATA DE RECEBIMENTO"))) << p;
        EXPECT_FALSE(paginas[p].contains(QStringLiteral("DADOS ADICIONAIS"))) << p;
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"))) << p;
    }
    const QString tudo = paginas.join(QLatin1Char(' '));
    // Each code exactly once across all pages: no item is lost or repeated at a page break.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(tudo.count(QStringLiteral("COD%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("FIM")));

    // The stub stands at the page's right edge; on page 2 its 73 pixels (54.75 points) go to the bands.
    EXPECT_GT(Bordas(1, QStringLiteral("RECEBEMOS")).first, 842 - 72);
    // What ends at the bands' right edge moves by all of it, what is centred in the key box by half.
    const double pt = 73 * 72.0 / 96;
    EXPECT_NEAR(Bordas(2, QStringLiteral("ALÍQUOTAS")).second - Bordas(1, QStringLiteral("ALÍQUOTAS")).second,
                pt, 1);
    EXPECT_NEAR(Bordas(2, QStringLiteral("autenticidade")).second -
                    Bordas(1, QStringLiteral("autenticidade")).second,
                pt / 2, 1);
    // The continuation title starts where "DADOS" began on page 1.
    EXPECT_NEAR(Bordas(2, QStringLiteral("CONTINUAÇÃO")).first, Bordas(1, QStringLiteral("DADOS")).first, 1);
}

TEST_F(DANFePaisagem, CanhotoNoCabecalhoFicaAEsquerdaEAsBandasDepoisDele) {
    Danfe.PosCanhoto = prCabecalho;
    Gerar(NotaSimples());
    // The word must end before 20 + 42.75 points, the latter being 57 pixels at 0.75 point each.
    EXPECT_LT(Bordas(1, QStringLiteral("RECEBEMOS")).second, 20 + 57 * 0.75);
    // 6 mm × 72 / 25.4 ≈ 17.0 points, plus 73 and 3 pixels at 0.75 point each, less 0.3: about
    // 73.7 points, within 1.5.
    EXPECT_NEAR(Bordas(1, QStringLiteral("IDENTIFICAÇAO")).first,
                (6 + 0) * 72 / 25.4 + 73 * 0.75 + 3 * 0.75 - 0.3, 1.5);
}

TEST_F(DANFePaisagem, AliquotasComSubtitulosICMSEIPI) {
    Gerar(NotaSimples());
    // Captions of the rates box, in order: ICMS, then IPI.
    EXPECT_EQ(SubtitulosAliquotas(Arquivo), (QStringList{QStringLiteral("ICMS"), QStringLiteral("IPI")}));
}

TEST_F(DANFePaisagem, CoresAlternadasSombreiamOsItensPares) {
    const TNFe nfe = ComItens(5);
    Danfe.AlternaCoresProdutos = true;
    for (const bool alterna : {true, false}) {
        SCOPED_TRACE(alterna);
        Danfe.AlternaCoresProdutos = alterna;
        TfrlDANFeRLPaisagem form(Danfe, nfe);
        // Prepared without a PDF, so each band's items can be inspected directly.
        const TDocumento doc = form.Preparar();
        std::vector<bool> sombreados;
        for (const TPaginaImpressa& p : doc.Paginas)
            for (const TBandaImpressa& b : p.Bandas) {
                // Only item rows count; other bands are skipped.
                if (b.Tipo != TTipoBanda::Detalhe) continue;
                bool fundo = false;
                // A row counts as shaded if any of its rectangles is filled with the layout's
                // highlight colour.
                for (const TItemImpresso& item : b.Itens)
                    fundo |= item.Elemento.Tipo == TTipoElemento::Retangulo &&
                             item.Elemento.Fundo == form.fpCorDestaqueProdutos;
                sombreados.push_back(fundo);
            }
        const std::vector<bool> esperado =
            alterna ? std::vector<bool>{false, true, false, true, false} : std::vector<bool>(5, false);
        EXPECT_EQ(sombreados, esperado);
    }
}

TEST_F(DANFePaisagem, MarcasDeSituacaoComoNoRetrato) {
    const struct {
        const char* caso;
        std::function<void(TNFe&)> ajustar;
        // Each text with the number of times it must appear, 0 meaning absent.
        std::vector<std::pair<QString, int>> textos;
    } casos[] = {
        {"denegada", [](TNFe& n) { n.procNFe.cStat = 302; }, {{QStringLiteral("NF-e DENEGADA"), 2}}},
        {"nao enviada",
         [](TNFe& n) {
             // Status 0 and no protocol number, the case named "nao enviada".
             n.procNFe.cStat = 0;
             n.procNFe.nProt.clear();
             n.Ide.tpAmb = taHomologacao;
         },
         {{QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ"), 1},
          {QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), 0},
          {QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"), 1}}},
        {"contingencia",
         [](TNFe& n) { n.Ide.tpEmis = teFSDA; },
         {{QStringLiteral("DADOS DA NF-E"), 1},
          {QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos"), 1}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TNFe nfe = NotaSimples();
        c.ajustar(nfe);
        const QString texto = Gerar(nfe).first();
        for (const auto& [t, vezes] : c.textos)
            EXPECT_EQ(texto.count(t), vezes) << t.toStdString();
        // Only the FS-DA case checks barcodes: the codes read from page 1 must include the one
        // GerarChaveContingencia builds.
        if (nfe.Ide.tpEmis == teFSDA) {
            const QString codigos = QString::fromLatin1(BarrasDaPaginaPdf(Arquivo, 1));
            EXPECT_TRUE(codigos.contains(TVzNFe::GerarChaveContingencia(nfe))) << codigos.toStdString();
        }
    }
}

TEST_F(DANFePaisagem, ImpressoraComTipoPaisagemUsaEsteLeiaute) {
    const TNFe nfe = NotaSimples();
    // The type is set after ConfigurarDANFE, so it holds whatever that helper set before.
    ConfigurarDANFE(Danfe, Pasta.path());
    Danfe.SetTipoDANFE(tiPaisagem);
    // Printing through the printer component, not SalvarPDF, shows that its type alone picks this
    // layout.
    Danfe.ImprimirDANFEPDF(&nfe);
    const QString arquivo = Danfe.ArquivoPDF();
    ASSERT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
    EXPECT_EQ(InfoPdf(arquivo, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    // Number and series as printed for the sample invoice.
    EXPECT_TRUE(TextoPaginas(arquivo).first().contains(QStringLiteral("Nº 000.047.612 SÉRIE 1")));
}

TEST_F(DANFePaisagem, FontesDaImpressora) {
    const TNFe nfe = NotaSimples();
    // Each requested font paired with the font name expected embedded in the PDF.
    const struct {
        TNomeFonte nome;
        const char* embutida;
    } casos[] = {{nfCourierNew, "LiberationMono-Bold"}, {nfArial, "LiberationSans-Bold"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.embutida);
        Danfe.Fonte.Nome = c.nome;
        Danfe.Fonte.Negrito = true;
        const QString texto = Gerar(nfe).first();
        EXPECT_EQ(texto.count(QStringLiteral("Nº 000.047.612")), 2);
        EXPECT_TRUE(texto.contains(FormatarChaveEmGrupos(Texto::SomenteNumeros(nfe.infNFe.ID))));
        EXPECT_TRUE(texto.contains(QStringLiteral("DESTINATÁRIO / REMETENTE")));
        EXPECT_EQ(AvisosPdf(Arquivo), QString());
        // pdffonts lists the fonts in the file; the expected one must be among them.
        EXPECT_TRUE(QString::fromUtf8(SaidaDe(QStringLiteral("pdffonts"), {Arquivo}))
                        .contains(QLatin1String(c.embutida)));
    }
}
