/*
 * Tests the portrait DANFE layout end to end: each case builds or edits an invoice, sets options
 * on the shared TVzNFeDANFeRL component, renders a PDF through TfrlDANFeRL::SalvarPDF with
 * Retrato(), and then inspects the result. It checks the page text, PDF metadata, decoded
 * barcodes, embedded font names or word boxes. The fixture's Gerar writes the PDF into a temporary
 * folder and records its path in Arquivo, which the later PDF helpers read, so Gerar must run
 * before any of them. Component options changed by a test stay in force for its later Gerar calls,
 * which is why some tests reset a flag after using it.
 */
#include "DanfeTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/report/FontesRelatorio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

// Each test gets its own fixture, so the folder and component start fresh per test; within one
// test, every Gerar call reuses both.
class DANFeRetrato : public ::testing::Test {
protected:
    QTemporaryDir Pasta;
    TVzNFeDANFeRL Danfe;

    // The invoice's DANFE as a PDF; its text, one entry per page.
    QStringList Gerar(const TNFe& nfe, const QString& nome = QStringLiteral("danfe.pdf")) {
        // Set before rendering so Arquivo always names the latest PDF; with the default name each
        // call overwrites the previous file, so assertions must use the text returned by the
        // matching Gerar.
        Arquivo = Pasta.filePath(nome);
        TfrlDANFeRL::SalvarPDF(Retrato(), Danfe, nfe, Arquivo);
        return TextoPaginas(Arquivo);
    }
    // Path of the PDF last written by Gerar; empty until Gerar runs, so InfoPdf,
    // BarrasDaPaginaPdf, AvisosPdf and PalavrasPdf need a prior Gerar.
    QString Arquivo;
};

// Trims and collapses whitespace runs to one space, so a name stored with doubled or edge spaces
// is searched for as single-spaced words.
QString Simples(const QString& s) {
    return s.simplified();
}

} // namespace

TEST_F(DANFeRetrato, CadaAmostraValidaImprimeSeusDados) {
    const QStringList amostras = AmostrasNFe::Validas();
    // The sample count is pinned, so adding or losing a sample fails here instead of silently
    // changing what the loop covers.
    ASSERT_EQ(amostras.size(), 12);
    for (const QString& amostra : amostras) {
        // Tags every failure below with the sample's name, since the loop runs the same assertions
        // for all of them.
        SCOPED_TRACE(amostra.toStdString());
        const TNFe nfe = Ler(amostra);
        const QString chave = Texto::SomenteNumeros(nfe.infNFe.ID);
        // Pages are joined with a space so a value is found whichever page it lands on.
        const QString texto = Gerar(nfe).join(QLatin1Char(' '));
        EXPECT_TRUE(texto.contains(FormatarChaveEmGrupos(chave)));
        // Number and series are zero-padded to 9 and 3 digits: nNF 47612 must appear as "Nº
        // 000047612" and series 1 as "SÉRIE 001".
        EXPECT_TRUE(
            texto.contains(QStringLiteral("Nº ") + Texto::ZerosEsquerda(QString::number(nfe.Ide.nNF), 9)));
        EXPECT_TRUE(texto.contains(QStringLiteral("SÉRIE ") +
                                   Texto::ZerosEsquerda(QString::number(nfe.Ide.serie), 3)));
        EXPECT_TRUE(texto.contains(Simples(nfe.Emit.xNome)));
        EXPECT_TRUE(texto.contains(Validador::FormatarCNPJ(nfe.Emit.CNPJCPF)));
        EXPECT_TRUE(texto.contains(Simples(nfe.Dest.xNome)));
        EXPECT_TRUE(texto.contains(FormatarCNPJCPFDANFE(nfe.Dest.CNPJCPF)));
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            // Codes are only trimmed while descriptions are simplified; the streamed index or
            // description names the failing item.
            EXPECT_TRUE(texto.contains(nfe.Det[i].Prod.cProd.trimmed())) << i;
            EXPECT_TRUE(texto.contains(Simples(nfe.Det[i].Prod.xProd)))
                << nfe.Det[i].Prod.xProd.toStdString();
        }
        EXPECT_TRUE(texto.contains(FormatarDinheiro(nfe.Total.ICMSTot.vNF.ToDouble())));
        EXPECT_TRUE(texto.contains(FormatarDinheiro(nfe.Total.ICMSTot.vProd.ToDouble())));
        // The document title in the PDF metadata carries the invoice number through the
        // "000,000,000" mask.
        EXPECT_EQ(InfoPdf(Arquivo, QStringLiteral("Title")),
                  QStringLiteral("DANFE - Nota fiscal nº ") +
                      Formatos::FormatarNumero(QStringLiteral("000,000,000"), double(nfe.Ide.nNF)));
        // Page 1 of an ordinary invoice must decode to exactly the key digits; any extra code on
        // the page would lengthen the decoded string.
        EXPECT_EQ(QString::fromLatin1(BarrasDaPaginaPdf(Arquivo, 1)), chave);
        // An empty result means no warnings were reported for the file.
        EXPECT_EQ(AvisosPdf(Arquivo), QString());
    }
}

// Walks one invoice through several states, regenerating after each change and checking only the
// first page.
TEST_F(DANFeRetrato, MarcasDeSituacao) {
    TNFe nfe = NotaSimples();
    QString texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO ") + nfe.procNFe.nProt));
    EXPECT_FALSE(texto.contains(QStringLiteral("NF-e CANCELADA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Consulta de autenticidade no portal nacional da NF-e")));

    // cStat 302 marks the invoice as denied; the mark must be printed exactly twice on the page.
    nfe.procNFe.cStat = 302;
    texto = Gerar(nfe).first();
    EXPECT_EQ(texto.count(QStringLiteral("NF-e DENEGADA")), 2);

    nfe.procNFe.cStat = 100;
    // Cancellation comes from the component flag, not from cStat, which is back at 100 here; the
    // flag is cleared afterwards so the later states are not printed as cancelled.
    Danfe.Cancelada = true;
    texto = Gerar(nfe).first();
    EXPECT_EQ(texto.count(QStringLiteral("NF-e CANCELADA")), 2);
    Danfe.Cancelada = false;

    // With no status and no protocol the not-sent warning replaces the protocol line, and since
    // tpAmb is still production no homologation banner appears.
    nfe.procNFe.cStat = 0;
    nfe.procNFe.nProt.clear();
    texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO")));

    // Only the environment changes here, on top of the not-sent state.
    nfe.Ide.tpAmb = taHomologacao;
    texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL")));
}

TEST_F(DANFeRetrato, ContingenciaFSDAImprimeOSegundoCodigo) {
    TNFe nfe = NotaSimples();
    nfe.Ide.tpEmis = teFSDA;
    nfe.Ide.dhCont = QDateTime(QDate(2018, 8, 16), QTime(11, 0));
    nfe.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ");
    // GerarChaveContingencia derives the second code from the contingency fields set above; the
    // test stops if it is not 36 characters, since the later length check assumes it.
    const QString codigo = TVzNFe::GerarChaveContingencia(nfe);
    ASSERT_EQ(codigo.size(), 36);
    const QString texto = Gerar(nfe).first();
    // The second code is printed in groups like the key, after the NF-e data caption, together
    // with the contingency notice and its reason.
    EXPECT_TRUE(texto.contains(QStringLiteral("DADOS DA NF-E ") + FormatarChaveEmGrupos(codigo)));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Motivo contingência: Falha de comunicação com a SEFAZ")));
    // zbar gives the two codes one after the other.
    const QString codigos = QString::fromLatin1(BarrasDaPaginaPdf(Arquivo, 1));
    // 36 + 44: the contingency code plus the access key, both read from page 1.
    EXPECT_EQ(codigos.size(), 36 + 44) << codigos.toStdString();
    EXPECT_TRUE(codigos.contains(codigo)) << codigos.toStdString();
    EXPECT_TRUE(codigos.contains(Texto::SomenteNumeros(nfe.infNFe.ID)));
}

TEST_F(DANFeRetrato, ItensEmVariasPaginasComCanhotoSoNaPrimeira) {
    TNFe nfe = NotaSimples();
    // Builds 60 copies of the first item, each with its own item number and code COD001..COD060
    // (arg pads i to three digits with zeros, so 7 gives COD007), enough to overflow the first
    // page.
    const TDetCollectionItem modelo = nfe.Det[0];
    nfe.Det.Clear();
    for (int i = 1; i <= 60; ++i) {
        TDetCollectionItem& det = nfe.Det.New();
        det = modelo;
        det.Prod.cProd = QStringLiteral("COD%1").arg(i, 3, 10, QLatin1Char('0'));
        det.Prod.nItem = i;
    }
    ConfigurarDANFE(Danfe, Pasta.path());
    const QStringList paginas = Gerar(nfe);
    ASSERT_GE(paginas.size(), 2);
    // Each page's sheet marker reads "fl. n/total", total being the page count the PDF really has.
    const QString total = QString::number(paginas.size());
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("fl. 1/") + total));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("fl. 2/") + total));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("RECEBEMOS DE")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("DADOS ADICIONAIS")));
    // The stub sits below the additional data on page 1, and nowhere later.
    EXPECT_GT(paginas[0].indexOf(QStringLiteral("RECEBEMOS DE")),
              paginas[0].indexOf(QStringLiteral("DADOS ADICIONAIS")));
    for (int p = 1; p < paginas.size(); ++p) {
        EXPECT_FALSE(paginas[p].contains(QStringLiteral("RECEBEMOS DE"))) << p;
        EXPECT_FALSE(paginas[p].contains(QStringLiteral("DADOS ADICIONAIS"))) << p;
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("DANFE"))) << p;
    }
    const QString tudo = paginas.join(QLatin1Char(' '));
    // Every code appears exactly once over all pages, so no item is dropped or repeated at a page
    // break.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(tudo.count(QStringLiteral("COD%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
}

TEST_F(DANFeRetrato, TextoComplementarUmaPalavraLongoDemaisContinua) {
    // The longest run of words the box holds, found with the box's own measure.
    const QFont fonte = FontesRelatorio::Fonte(QStringLiteral("Arial"), 8);
    QStringList palavras;
    // Adds numbered words until DividirTexto, given the 458 by 120 px box and Arial 8, first
    // returns a non-empty remainder in .second; the loop stops at the first word that no longer
    // fits.
    for (int i = 1;; ++i) {
        palavras << QStringLiteral("palavra%1").arg(i, 4, 10, QLatin1Char('0'));
        if (!TfrlDANFeRLRetrato::DividirTexto(palavras.join(QLatin1Char(' ')), fonte, Px(458), Px(120))
                 .second.isEmpty())
            break;
    }
    const QString ultima = palavras.last();
    const auto [cabe, resto] =
        TfrlDANFeRLRetrato::DividirTexto(palavras.join(QLatin1Char(' ')), fonte, Px(458), Px(120));
    // The remainder must be just that last word, so the invoice text below overflows the box by
    // exactly one word.
    EXPECT_EQ(resto, ultima);

    TNFe nfe = NotaSimples();
    nfe.InfAdic.infCpl = palavras.join(QLatin1Char(' '));
    QStringList paginas = Gerar(nfe);
    ASSERT_EQ(paginas.size(), 2);
    // The overflow word is absent from page 1 while the word before it is there, and page 2 opens
    // a continuation block starting with it.
    EXPECT_FALSE(paginas[0].contains(ultima));
    EXPECT_TRUE(paginas[0].contains(palavras[palavras.size() - 2]));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES ") + ultima));

    // One word less fits: no continuation.
    palavras.removeLast();
    nfe.InfAdic.infCpl = palavras.join(QLatin1Char(' '));
    paginas = Gerar(nfe);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));

    // Growing the box instead never continues.
    nfe.InfAdic.infCpl += QStringLiteral(" mais umas palavras");
    Danfe.ExpandirDadosAdicionaisAuto = true;
    paginas = Gerar(nfe);
    EXPECT_FALSE(paginas.join(QLatin1Char(' ')).contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("mais umas palavras")));
}

TEST_F(DANFeRetrato, ColunasDeValorEDesconto) {
    TNFe nfe = NotaSimples();
    TProd& p = nfe.Det[0].Prod;
    // Quantity 2 at 50 gives 100 with a discount of 10, so the default columns show the discount
    // 10,00 followed by the net value 90,00.
    p.qCom = Currency(2);
    p.vUnCom = 50;
    p.vProd = Currency(100);
    p.vDesc = Currency(10);
    nfe.Total.ICMSTot.vDesc = Currency(10);
    QString texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR DESCONTO VALOR LÍQUIDO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("10,00 90,00")));

    // With the percentage option the total column shows 100,00 and the discount column 10 percent
    // as 10,00, and the net-total option stays off.
    Danfe.ImprimeDescPorPercentual = true;
    texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR TOTAL PERC.(%) DESCONTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("100,00 10,00")));
    EXPECT_FALSE(Danfe.ImprimeTotalLiquido);

    // Without the discount column the three value columns share its width.
    Danfe.ImprimeDescPorPercentual = false;
    // idaiNunca removes the discount column, and no percentage column appears either.
    Danfe.ImprimeDescAcrescItem = idaiNunca;
    texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("QUANTIDADE VALOR UNITÁRIO VALOR TOTAL")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PERC.(%)")));
}

TEST_F(DANFeRetrato, FontesDaImpressora) {
    const TNFe nfe = NotaSimples();
    // Renders once per printer font with bold on; number and key must stay readable, and pdffonts
    // must list LiberationMono-Bold for Courier New and LiberationSans-Bold for Arial.
    for (TNomeFonte nome : {nfCourierNew, nfArial}) {
        Danfe.Fonte.Nome = nome;
        Danfe.Fonte.Negrito = true;
        const QString texto = Gerar(nfe).first();
        EXPECT_TRUE(texto.contains(QStringLiteral("Nº 000047612"))) << nome;
        EXPECT_TRUE(texto.contains(FormatarChaveEmGrupos(Texto::SomenteNumeros(nfe.infNFe.ID)))) << nome;
        EXPECT_EQ(AvisosPdf(Arquivo), QString());
        const QString fontes = QString::fromUtf8(SaidaDe(QStringLiteral("pdffonts"), {Arquivo}));
        EXPECT_TRUE(fontes.contains(nome == nfCourierNew ? QStringLiteral("LiberationMono-Bold")
                                                         : QStringLiteral("LiberationSans-Bold")))
            << fontes.toStdString();
    }
}

TEST_F(DANFeRetrato, InformacaoDoItemEmLinhaPropria) {
    TNFe nfe = NotaSimples();
    // By default the extra item text follows the description on the same line, its semicolon
    // printed as a space.
    nfe.Det[0].infAdProd = QStringLiteral("LOTE 77;VALIDADE 12/2030");
    QString texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(Simples(nfe.Det[0].Prod.xProd) + QStringLiteral(" LOTE 77 VALIDADE 12/2030")));
    // infSeparadamente moves it off the description's line, but the text itself is still printed.
    Danfe.ExibeInforAdicProduto = infSeparadamente;
    texto = Gerar(nfe).first();
    EXPECT_FALSE(texto.contains(Simples(nfe.Det[0].Prod.xProd) + QStringLiteral(" LOTE 77")));
    EXPECT_TRUE(texto.contains(QStringLiteral("LOTE 77 VALIDADE 12/2030")));
}

TEST_F(DANFeRetrato, QuadrosDeDuplicatasPagamentosEVolumes) {
    TNFe nfe = NotaSimples();
    nfe.Cobr.Dup.Clear();
    // 61 instalments, due monthly from 2018-10-01; D060 falls 60 months after 2018-09-01, hence
    // 01/09/2023.
    for (int i = 1; i <= 61; ++i) {
        TDupCollectionItem& dup = nfe.Cobr.Dup.New();
        dup.nDup = QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
        dup.dVenc = QDateTime(QDate(2018, 9, 1).addMonths(i), QTime());
        dup.vDup = Currency(10);
    }
    nfe.pag.Clear();
    // Five payment forms of 7,00 each, printed in a box because ExibeCampoDePagamento is
    // eipQuadro.
    for (TdfFormaPagamento forma :
         {fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpValeAlimentacao}) {
        TpagCollectionItem& pag = nfe.pag.New();
        pag.tPag = forma;
        pag.vPag = Currency(7);
    }
    nfe.Transp.Vol.Clear();
    // Three volumes with distinct species names, each of which must be printed.
    for (int i = 1; i <= 3; ++i) {
        TVolCollectionItem& vol = nfe.Transp.Vol.New();
        vol.qVol = i;
        vol.esp = QStringLiteral("CAIXA%1").arg(i);
        vol.pesoB = Currency(i);
    }
    Danfe.ExibeCampoDePagamento = eipQuadro;
    const QString texto = Gerar(nfe).first();
    // The first 60 instalments, four to a row.
    EXPECT_TRUE(texto.contains(QStringLiteral("D060 01/09/2023 10,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("D061")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PAGAMENTO DESCRIÇÃO VALOR")));
    EXPECT_TRUE(texto.contains(FormaPagamentoToDescricao(fpValeAlimentacao) + QStringLiteral(" 7,00")));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("CAIXA%1").arg(i))) << i;
    EXPECT_TRUE(texto.contains(QStringLiteral("3,000")));
}

TEST_F(DANFeRetrato, CanhotoComCodigoDeBarras) {
    const TNFe nfe = NotaSimples();
    const QString chave = Texto::SomenteNumeros(nfe.infNFe.ID);
    // prlBarra selects the stub layout that also carries the key's barcode.
    Danfe.PosCanhotoLayout = prlBarra;
    const QString texto = Gerar(nfe).first();
    EXPECT_TRUE(texto.contains(QStringLiteral("RECEBEMOS DE ") + nfe.Emit.xNome));
    EXPECT_TRUE(texto.contains(QStringLiteral("EMISSÃO: 16/08/2018")));
    // The stub at the top of the page carries the key's barcode too; zbar reads a symbol once per
    // picture, so the stub's strip is read alone.
    QTemporaryDir faixa;
    const QString base = faixa.filePath(QStringLiteral("canhoto"));
    // Renders only the top 350 pixels of page 1 at 300 dpi into one file, canhoto.png, so the
    // stub's barcode is decoded apart from the rest of the page.
    SaidaDe(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
             QStringLiteral("-singlefile"), QStringLiteral("-H"), QStringLiteral("350"), Arquivo, base});
    EXPECT_EQ(DecodificarBarras(base + QStringLiteral(".png")), chave.toLatin1());
    // The whole page must still decode to the key alone.
    EXPECT_EQ(BarrasDaPaginaPdf(Arquivo, 1), chave.toLatin1());
}

// Long names (60 characters, as the schema allows) make the stub's sentence and summary wrap: each must keep
// to its box, above the receipt captions, and no word may be drawn over another.
TEST_F(DANFeRetrato, CanhotoComNomesLongosNaoSobrepoeTextos) {
    TNFe nfe = NotaSimples();
    nfe.Emit.xNome = QStringLiteral("COMERCIO ATACADISTA DE FERRAGENS E FERRAMENTAS INDUSTRIAIS LT");
    nfe.Dest.xNome = QStringLiteral("DISTRIBUIDORA DE MATERIAIS DE CONSTRUCAO E ACABAMENTO DO SUL LT");
    ConfigurarDANFE(Danfe, Pasta.path());
    // Runs the geometry checks for both the default and the barcode stub layouts with the same
    // long names.
    for (const TPosReciboLayout layout : {prlPadrao, prlBarra}) {
        SCOPED_TRACE(int(layout));
        Danfe.PosCanhotoLayout = layout;
        Gerar(nfe);
        const QList<TPalavraPdf> palavras = PalavrasPdf(Arquivo);
        // Returns the first word with the given text; a missing word is reported as a failure and
        // yields an empty box so the other checks still run.
        const auto primeira = [&](const QString& texto) {
            for (const TPalavraPdf& p : palavras)
                if (p.Texto == texto) return p;
            ADD_FAILURE() << texto.toStdString();
            return TPalavraPdf{};
        };
        const TPalavraPdf recebemos = primeira(QStringLiteral("RECEBEMOS"));
        const TPalavraPdf data = primeira(QStringLiteral("RECEBIMENTO"));
        const TPalavraPdf emissao = primeira(QStringLiteral("EMISSÃO:"));
        // The summary lies between the sentence and the captions under the stub's line.
        EXPECT_GE(emissao.yMin, recebemos.yMax - 0.3);
        QList<TPalavraPdf> canhoto;
        for (const TPalavraPdf& p : palavras)
            if (p.yMin >= recebemos.yMin - 1 && p.yMax <= data.yMax + 1) canhoto << p;
        for (const TPalavraPdf& p : canhoto) {
            // Words above the caption row that start left of the right edge of "RECEBIMENTO" must
            // end above that caption's top.
            if (p.yMin < data.yMin - 0.3 && p.xMin < data.xMax) {
                EXPECT_LE(p.yMax, data.yMin + 0.3) << p.Texto.toStdString();
            }
            for (const TPalavraPdf& q : canhoto) {
                // Address comparison skips a word against itself; each pair is checked in both
                // orders.
                if (&p != &q) {
                    EXPECT_FALSE(p.Sobrepoe(q)) << p.Texto.toStdString() << " / " << q.Texto.toStdString();
                }
            }
        }
    }
}

// The rates' column names which rate is which.
TEST_F(DANFeRetrato, AliquotasComSubtitulosICMSEIPI) {
    ConfigurarDANFE(Danfe, Pasta.path());
    Gerar(NotaSimples());
    // The rates column must carry exactly the ICMS and IPI subtitles, in that order.
    EXPECT_EQ(SubtitulosAliquotas(Arquivo), (QStringList{QStringLiteral("ICMS"), QStringLiteral("IPI")}));
}
