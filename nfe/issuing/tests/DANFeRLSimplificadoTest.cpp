/*
 * Tests the simplified DANFE. The fixture switches the component to tiSimplificado and fixes
 * number 1234 and series 1 on a sample invoice; Pdf() then renders it through a factory that
 * builds TfrlDANFeRLSimplificado, overwriting the same file on each call. The cases check page
 * size, printed text, the barcode, the instalment limit and the status messages. The last case
 * goes through the component's own print call instead of the factory.
 */
#include "DanfeTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/issuing/danfe/DANFeRLSimplificado.h"
#include "platform/core/Texto.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

class DanfeSimplificado : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test if the temporary folder could not be made, since every PDF is written
        // there.
        ASSERT_TRUE(Pasta.isValid());
        Danfe.SetTipoDANFE(tiSimplificado);
        Nota.Ide.nNF = 1234;
        Nota.Ide.serie = 1;
    }
    QString Pdf() {
        const QString arquivo = Pasta.filePath(QStringLiteral("simplificado.pdf"));
        TfrlDANFeRL::SalvarPDF(
            [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
                return std::make_unique<TfrlDANFeRLSimplificado>(d, n);
            },
            Danfe, Nota, arquivo);
        return arquivo;
    }

    QTemporaryDir Pasta;
    TVzNFeDANFeRL Danfe;
    TNFe Nota = NotaSimples();
};

} // namespace

TEST_F(DanfeSimplificado, PapelDe90mmComNumeroChaveItensETributos) {
    Nota.Det[0].infAdProd = QStringLiteral("Lote 42");
    const QString pdf = Pdf();
    EXPECT_NEAR(LarguraPaginaMm(pdf), 90, 0.5);
    // The third space-separated field of the "Page size" entry, after the width and its separator,
    // must be 794.
    EXPECT_EQ(InfoPdf(pdf, QStringLiteral("Page size")).section(QLatin1Char(' '), 2, 2),
              QStringLiteral("794"));
    const QString texto = TextoPaginas(pdf).join(QLatin1Char(' '));
    const QString chave = Texto::SomenteNumeros(Nota.infNFe.ID);
    // Number 1234 and series 1 from SetUp appear as 000.001.234 and 001; the item line starts with
    // its number 001 followed by its code.
    for (const QString& esperado :
         {QStringLiteral("DANFE Simplificado da NF-e"), QStringLiteral("Número: 000.001.234 - Série: 001"),
          FormatarChaveEmGrupos(chave), QStringLiteral("Protocolo de Autorização ") + Nota.procNFe.nProt,
          QStringLiteral("DESTINATÁRIO"), QStringLiteral("001 ") + Nota.Det[0].Prod.cProd,
          QStringLiteral("InfAd: Lote 42"), QStringLiteral("Qtde Total de Itens"),
          QStringLiteral("Valor aprox. dos tributos:"), QStringLiteral("(Fonte: IBPT)")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(BarrasDaPaginaPdf(pdf, 1), chave.toUtf8());
}

TEST_F(DanfeSimplificado, QuinzeDuplicatasNoMaximoEMensagensDeSituacao) {
    Nota.Cobr.Dup.Clear();
    // Twenty instalments D001..D020, of which only the first 15 may be printed.
    for (int i = 1; i <= 20; ++i) {
        TDupCollectionItem& d = Nota.Cobr.Dup.New();
        d.nDup = QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
        d.dVenc = QDateTime(QDate(2024, 1, 1).addMonths(i), QTime());
        d.vDup = Currency::Parse("10");
    }
    // cStat 101 in homologation yields the homologation cancellation protocol caption and the
    // cancelled mark.
    Nota.procNFe.cStat = 101;
    Nota.Ide.tpAmb = taHomologacao;
    QString texto = TextoPaginas(Pdf()).join(QLatin1Char(' '));
    EXPECT_TRUE(texto.contains(QStringLiteral("D015")));
    EXPECT_FALSE(texto.contains(QStringLiteral("D016")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Protocolo de Homologação de Cancelamento")));
    EXPECT_TRUE(texto.contains(QStringLiteral("NF-e CANCELADA")));

    // Contingency wins over the other messages.
    Nota.Ide.tpEmis = teFSDA;
    texto = TextoPaginas(Pdf()).join(QLatin1Char(' '));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTINGENCIA FS-DA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("NF-e CANCELADA")));

    // Simplified-regime issuer: the tax column is "Csosn".
    Nota.Emit.CRT = crtSimplesNacional;
    EXPECT_TRUE(TextoPaginas(Pdf()).first().contains(QStringLiteral("Csosn")));
}

TEST_F(DanfeSimplificado, OComponenteEscolheOLayoutPeloTipo) {
    // ImprimirDANFEPDF picks the simplified layout from the type set in SetUp, writes into the
    // given folder, and ArquivoPDF names the file it wrote.
    Danfe.SetPathPDF(Pasta.path() + QLatin1Char('/'));
    Danfe.ImprimirDANFEPDF(&Nota);
    EXPECT_TRUE(
        TextoPaginas(Danfe.ArquivoPDF()).join(' ').contains(QStringLiteral("DANFE Simplificado da NF-e")));
}
