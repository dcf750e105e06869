/*
 * Runs the report-based DANFE printer against a TVzNFe engine loaded with sample invoices and
 * writes the PDFs into a temporary folder. The fixture links printer and engine before configuring
 * the printer for that folder. ImprimirDANFEPDF prints the engine's invoice list when no invoice
 * is passed. ArquivoPDF reports the files of the last call, joined by CRLF. The tests cover file
 * naming, unsupported operations, multi-invoice jobs and the EAN option.
 */
#include "DanfeTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

class ImpressoraDANFE : public ::testing::Test {
protected:
    void SetUp() override {
        // Every PDF lands in this folder, so it must exist before printing.
        ASSERT_TRUE(Pasta.isValid());
        // Printing with no invoice argument needs the engine; a printer without one throws.
        Danfe.SetVzNFe(&Motor);
        ConfigurarDANFE(Danfe, Pasta.path());
    }
    void Carregar(const QStringList& arquivos) {
        // Each path is parsed and appended as a new invoice of the engine.
        for (const QString& a : arquivos)
            Motor.NotasFiscais().Add().NFe() = Ler(a);
    }

    QTemporaryDir Pasta;
    TVzNFe Motor;
    TVzNFeDANFeRL Danfe;
};

} // namespace

TEST_F(ImpressoraDANFE, PDFDeCadaNotaCarregadaComNomePelaChave) {
    const QStringList amostras = AmostrasNFe::Validas().mid(0, 3);
    Carregar(amostras);
    Danfe.ImprimirDANFEPDF();
    QStringList esperados;
    for (const QString& a : amostras) {
        const QString chave = Texto::SomenteNumeros(Ler(a).infNFe.ID);
        // Expected name: the digits of the invoice ID followed by "-nfe.pdf".
        esperados << Pasta.path() + QLatin1Char('/') + chave + QStringLiteral("-nfe.pdf");
    }
    EXPECT_EQ(Danfe.ArquivoPDF(), esperados.join(QStringLiteral("\r\n")));
    for (const QString& arquivo : esperados) {
        ASSERT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
        // The first 44 characters of the file name are the key, and page one must carry it
        // formatted in groups.
        EXPECT_TRUE(TextoPaginas(arquivo).first().contains(
            FormatarChaveEmGrupos(QFileInfo(arquivo).fileName().left(44))));
    }

    // One invoice given: only its file.
    const TNFe& segunda = Motor.NotasFiscais()[1].NFe();
    // Passing one invoice prints only that invoice, under its own key.
    Danfe.ImprimirDANFEPDF(&segunda);
    EXPECT_EQ(Danfe.ArquivoPDF(), esperados[1]);

    // A document name set: every invoice under that one name.
    Danfe.SetNomeDocumento(QStringLiteral("copia"));
    Danfe.ImprimirDANFEPDF();
    const QString copia = Pasta.path() + QStringLiteral("/copia.pdf");
    // With a document name set, every invoice writes to copia.pdf, so the list repeats that path
    // three times.
    EXPECT_EQ(Danfe.ArquivoPDF(), QStringList(3, copia).join(QStringLiteral("\r\n")));
}

TEST_F(ImpressoraDANFE, NomeDoPDFTiradoDaNotaFicaNaPastaDoPDF) {
    TNFe nfe = NotaSimples();
    const QString chave = Texto::SomenteNumeros(nfe.infNFe.ID);
    nfe.infNFe.ID = QStringLiteral("NFe/../../") + chave;
    Danfe.ImprimirDANFEPDF(&nfe);
    // Only the digits of the ID form the name, so the slashes and dots cannot move the file out of
    // the folder.
    EXPECT_EQ(Danfe.ArquivoPDF(), Pasta.path() + QLatin1Char('/') + chave + QStringLiteral("-nfe.pdf"));
    EXPECT_TRUE(QFileInfo::exists(Danfe.ArquivoPDF()));
}

TEST_F(ImpressoraDANFE, ListaVaziaEOperacoesQueOComponenteNaoTem) {
    // With no invoices loaded nothing is printed and the file list is empty.
    Danfe.ImprimirDANFEPDF();
    EXPECT_EQ(Danfe.ArquivoPDF(), QString());
    EXPECT_NO_THROW(Danfe.ImprimirDANFE());
    const struct {
        const char* nome;
        std::function<void()> chamar;
    } casos[] = {{"ImprimirDANFEResumido", [&] { Danfe.ImprimirDANFEResumido(); }},
                 {"ImprimirDANFEResumidoPDF", [&] { Danfe.ImprimirDANFEResumidoPDF(); }}};
    for (const auto& c : casos) {
        try {
            c.chamar();
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.nome;
        } catch (const EVzNFeException& e) {
            EXPECT_EQ(e.Mensagem(),
                      QString::fromLatin1(c.nome) + QStringLiteral(" não implementado em: TVzNFeDANFeRL"));
        }
    }
    // Without an engine the invoices to print cannot be known.
    TVzNFeDANFeRL solto;
    EXPECT_THROW(solto.ImprimirDANFEPDF(), EVzNFeException);
}

TEST_F(ImpressoraDANFE, TresNotasNumSoTrabalhoComPaginasProprias) {
    QList<const TNFe*> notas;
    const QStringList amostras = AmostrasNFe::Validas().mid(0, 3);
    Carregar(amostras);
    for (int i = 0; i < 3; ++i)
        notas << &Motor.NotasFiscais()[i].NFe();
    const auto fabrica = [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<TfrlDANFeRLRetrato>(d, n);
    };
    // The factory builds one portrait report per invoice, and the job holds all three.
    const TDocumento trabalho = TfrlDANFeRL::MontarTrabalho(fabrica, Danfe, notas);
    EXPECT_EQ(trabalho.QuantidadeRelatorios(), 3);
    int relatorio = -1;
    for (const TPaginaImpressa& pagina : trabalho.Paginas) {
        if (pagina.Relatorio != relatorio) {
            // Page numbers restart at 1 whenever the report index changes.
            EXPECT_EQ(pagina.Numero, 1);
        }
        relatorio = pagina.Relatorio;
    }
    // The last page belongs to the third report, index 2.
    EXPECT_EQ(relatorio, 2);
}

TEST_F(ImpressoraDANFE, ExibeEANSoForaDoRetrato) {
    Danfe.SetExibeEAN(true);
    // In portrait the option is refused and still reads false.
    EXPECT_FALSE(Danfe.ExibeEAN());
    Danfe.SetTipoDANFE(tiPaisagem);
    Danfe.SetExibeEAN(true);
    EXPECT_TRUE(Danfe.ExibeEAN());
    Danfe.SetTipoDANFE(tiRetrato);
    // Returning to portrait hides the EAN again.
    EXPECT_FALSE(Danfe.ExibeEAN());
    // The engine's list printing reaches this component.
    EXPECT_EQ(Motor.DANFE(), &Danfe);
}
