/*
 * Tests the report helpers of TDFeReportFortes and FormatarFone in isolation, without rendering a
 * whole DANFE. The cases cover resolving and creating the PDF target path, deriving printer
 * settings from the component, and loading a logo from a file or raw bytes. They also cover
 * shrinking or spacing text to fit a width and formatting phone numbers by digit count.
 */
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"

#include "platform/core/Excecoes.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"
#include "testsupport/ImpressaoQt.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DFeReportFortes, ArquivoDoPDF) {
    QTemporaryDir pasta;
    // Surrounding spaces are trimmed and a bare file name is placed in the application's folder.
    EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(QStringLiteral("  nota.pdf ")),
              QCoreApplication::applicationDirPath() + QStringLiteral("/nota.pdf"));
    const QString funda = pasta.filePath(QStringLiteral("a/b/nota.pdf"));
    // A path with missing folders comes back unchanged, and the folders now exist.
    EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(funda), funda);
    EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("a/b"))).isDir());

    try {
        // A blank name must throw EVeloraErro; ADD_FAILURE runs only if the call returns normally.
        TDFeReportFortes::AjustarFiltroPDF(QStringLiteral("   "));
        ADD_FAILURE() << "aceitou nome vazio";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    }
    // A file where the folder should be: the folder cannot be made.
    QFile bloqueio(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString impossivel = pasta.filePath(QStringLiteral("arquivo/sub"));
    // The message names the folder that could not be made, not the file path passed in.
    try {
        TDFeReportFortes::AjustarFiltroPDF(impossivel + QStringLiteral("/nota.pdf"));
        ADD_FAILURE() << "criou pasta impossível";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Erro ao gerar PDF. Diretório: ") + impossivel +
                                    QStringLiteral(" não pode ser criado"));
    }
}

TEST(DFeReportFortes, ImpressoraCopiasEDialogo) {
    TVzNFeDANFeRL d;
    // With MostraSetup on, the dialog is requested only once MostraPreview is turned off.
    d.MostraSetup = true;
    EXPECT_FALSE(TDFeReportFortes::AjustarReport(d).MostrarDialogo);
    d.MostraPreview = false;
    EXPECT_TRUE(TDFeReportFortes::AjustarReport(d).MostrarDialogo);
    // A copy count of 0 is passed through unchanged.
    d.SetNumCopias(0);
    EXPECT_EQ(TDFeReportFortes::AjustarReport(d).Copias, 0);
    d.SetNumCopias(2);
    d.Impressora = QStringLiteral("Laser");
    EXPECT_EQ(TDFeReportFortes::AjustarReport(d).Copias, 2);
    EXPECT_EQ(TDFeReportFortes::AjustarReport(d).Impressora, QStringLiteral("Laser"));
}

TEST(DFeReportFortes, LogoDeArquivoOuDosProprios) {
    QTemporaryDir pasta;
    QImage figura(4, 3, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    const QString arquivo = pasta.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(figura.save(arquivo));
    QImage logo;
    EXPECT_TRUE(TDFeReportFortes::CarregarLogo(logo, arquivo));
    EXPECT_EQ(logo.size(), QSize(4, 3));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The logo also loads from the image bytes themselves, passed as a Latin-1 string.
    EXPECT_TRUE(TDFeReportFortes::CarregarLogo(logo, QString::fromLatin1(f.readAll())));
    EXPECT_EQ(logo.size(), QSize(4, 3));
    // Text that is neither a file nor an image returns false and leaves the image null.
    EXPECT_FALSE(TDFeReportFortes::CarregarLogo(logo, QStringLiteral("não é figura")));
    EXPECT_TRUE(logo.isNull());
    EXPECT_FALSE(TDFeReportFortes::CarregarLogo(logo, QStringLiteral("  ")));
}

TEST(DFeReportFortes, AjusteDeTextos) {
    const QFont fonte = FontesRelatorio::Fonte(QStringLiteral("Arial"), 10);
    TElemento memo = TElemento::Rotulo({0, 0, 60, 5}, QStringLiteral("cabe"), fonte);
    // Text that fits the 60 by 5 box keeps its 10 pt size; 300 Ms drop it to the 6 pt floor given
    // as the second argument.
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 6);
    EXPECT_EQ(memo.Fonte.pointSizeF(), 10);
    memo.Texto = QString(300, QLatin1Char('M'));
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 6);
    EXPECT_EQ(memo.Fonte.pointSizeF(), 6);

    const QString texto = QStringLiteral("#|Cód|Descrição");
    // The '|' separators become runs of spaces that widen the text toward 60 without reaching it,
    // with one space after the leading '#'.
    const QString espacado = TDFeReportFortes::EspacejarTextoGrafico(texto, 60, fonte);
    EXPECT_TRUE(espacado.startsWith(QStringLiteral("# ")));
    EXPECT_EQ(espacado.simplified(), QStringLiteral("# Cód Descrição"));
    EXPECT_GT(MedidaTexto::Largura(fonte, espacado),
              MedidaTexto::Largura(fonte, QStringLiteral("# Cód Descrição")));
    EXPECT_LT(MedidaTexto::Largura(fonte, espacado), 60);
}

TEST(DFeReportFortes, TelefonePelaQuantidadeDeDigitos) {
    // Results follow the digit count once punctuation is gone: 8 digits give 4-4, 9 give 5-4, 10
    // add the area code, and 11 starting with 0800 give 4-3-4. Twelve or thirteen starting with 55
    // add the country, and with 14 the zeros after 55 are dropped. "1234" is zero-padded to 8
    // digits, and an empty input or "000" gives an empty string.
    const struct {
        const char* dado;
        const char* esperado;
    } casos[] = {
        {"", ""},
        {"000", ""},
        {"12345678", "1234-5678"},
        {"912345678", "91234-5678"},
        {"1932345678", "(19)3234-5678"},
        {"(19) 99123-4567", "(19)99123-4567"},
        {"08001234567", "0800-123-4567"},
        {"551932345678", "+55(19)3234-5678"},
        {"5519991234567", "+55(19)99123-4567"},
        {"55001932345678", "+55(19)3234-5678"},
        {"1234", "0000-1234"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarFone(QString::fromUtf8(c.dado)), QString::fromUtf8(c.esperado)) << c.dado;
}
