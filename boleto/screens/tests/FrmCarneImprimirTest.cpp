/*
 * Tests the booklet-printing screen against a demo session whose fixture adds three receivables of
 * invoice 777 for company 1 and one for company 2 under the same number. Each test builds the
 * screen, loads an invoice directly, by the search dialog (F8) or not at all, and then renders the
 * booklet to PDF or opens it with F9. The PDF is checked by page text (cover, one page of coupons,
 * back cover), and each coupon's Code 39 is decoded from a crop of the rendered page. The last
 * test settles or deletes an instalment over a second connection after loading, to check that F9
 * refuses the stale list and reloads it.
 */
#include "boleto/screens/FrmCarneImprimir.h"
#include "boleto/screens/RegistroTelas.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "platform/db/Dataset.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/VisualizacaoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

class CarneImprimir : public TSessaoDemo {
protected:
    // User-scope native settings are pointed at the temporary `registro` directory, so whatever
    // the screen stores lands there. The loop gives instalments due 10/03, 10/04 and 10/05/2025,
    // worth 100, 200 and 300, with documents 777/1 to 777/3.
    void SetUp() override {
        TSessaoDemo::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
        // Invoice 777 of company 1 in three instalments, and one of company 2 under the same number.
        for (int parcela = 1; parcela <= 3; ++parcela)
            Con().ExecSQL(
                QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, NOTAFISCAL, DATA, "
                               "VENCIMENTO, VALOR, PARCELA, DOCUMENTO) VALUES (1, 3, 777, '2025-03-01', "
                               ":V, :VALOR, :P, :D)"),
                {{QStringLiteral("V"), QDate(2025, 3, 10).addMonths(parcela - 1)},
                 {QStringLiteral("VALOR"), 100 * parcela},
                 {QStringLiteral("P"), parcela},
                 {QStringLiteral("D"), QStringLiteral("777/%1").arg(parcela)}});
        // Same customer and invoice number but company 2; the tests expect this row never to be
        // listed, printed or offered by the search.
        Con().ExecSQL(
            QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, NOTAFISCAL, DATA, VENCIMENTO, "
                           "VALOR, PARCELA, DOCUMENTO) VALUES (2, 3, 777, '2025-03-01', '2025-03-10', "
                           "99, 1, 'FILIAL/1')"));
    }

    // Walks the whole dataset and then rewinds it, so the caller finds the cursor back on the
    // first record.
    QStringList Documentos(Dataset& ds) {
        QStringList docs;
        for (ds.First(); !ds.Eof(); ds.Next())
            docs << ds.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
        ds.First();
        return docs;
    }

    // Each call overwrites the same carnes.pdf in the temporary folder with what PrepararCarnes
    // currently builds.
    QString Pdf(TFrmCarneImprimir& tela) {
        const QString pdf = pasta.filePath(QStringLiteral("carnes.pdf"));
        SaidaRelatorio::SalvarPDF(tela.PrepararCarnes(), pdf);
        return pdf;
    }

    // The barcodes of one coupon (0, 1, 2 from the top of a page): it starts 10 mm from the page's top.
    QByteArray BarrasDoCupom(const QString& pdf, int pagina, int cupom) {
        // Pixels are mm / 25.4 × 200, truncated. For coupon 1 the crop starts at 10 + 90 = 100 mm,
        // i.e. 787 px, and is 210 mm (1653 px) wide and 88 mm (692 px) high. `-singlefile` writes
        // a single cupom.png, which is overwritten on each call.
        const int dpi = 200;
        const auto px = [dpi](double mm) { return QString::number(int(mm / 25.4 * dpi)); };
        const QString base = pasta.filePath(QStringLiteral("cupom"));
        SaidaDe(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                 QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-x"),
                 QStringLiteral("0"), QStringLiteral("-y"), px(10 + 90 * cupom), QStringLiteral("-W"),
                 px(210), QStringLiteral("-H"), px(88), QStringLiteral("-singlefile"), pdf, base});
        return DecodificarBarras(base + QStringLiteral(".png"));
    }

    // `pasta` holds the PDFs and crops, `registro` the settings; `duplo` keeps the messages the
    // screen shows, for tests to read.
    QTemporaryDir pasta, registro;
    TMensageiroTeste::Instalado duplo;
};

// With nothing loaded the query is empty, so the PDF is only the cover and the back cover, with no
// coupon.
TEST_F(CarneImprimir, SemPesquisaImprimeSoCapaEContraCapa) {
    TFrmCarneImprimir tela;
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Carnês para Pagamento"));
    EXPECT_EQ(tela.QryBoletos->RecordCount(), 0);
    EXPECT_FALSE(tela.BtnEnviarEmail->isVisible());
    const QStringList paginas = PaginasPdf(Pdf(tela));
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("CAPA")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("CONTRA CAPA")));
    for (const QString& p : paginas)
        EXPECT_FALSE(p.contains(QStringLiteral("DOCUMENTO:")));
}

// Three instalments give three coupons in the grid's order (latest due date first), each with the
// Code 39 of its own document; the other company's receivable stays out.
TEST_F(CarneImprimir, TresParcelasTresCuponsNaOrdemDaGrade) {
    TFrmCarneImprimir tela;
    tela.AbrirNotaFiscal(777);
    const QStringList ordem{QStringLiteral("777/3"), QStringLiteral("777/2"), QStringLiteral("777/1")};
    EXPECT_EQ(Documentos(*tela.QryBoletos), ordem);
    EXPECT_EQ(tela.cxGridView->model()->rowCount(), 3);
    EXPECT_EQ(tela.cxGridView->model()->headerData(4, Qt::Horizontal).toString(),
              QStringLiteral("Nota Fiscal"));

    const QString pdf = Pdf(tela);
    const QStringList paginas = PaginasPdf(pdf);
    // Cover, one page holding all three coupons, back cover.
    ASSERT_EQ(paginas.size(), 3);
    const QString& cupons = paginas[1];
    EXPECT_LT(cupons.indexOf(ordem[0]), cupons.indexOf(ordem[1]));
    EXPECT_LT(cupons.indexOf(ordem[1]), cupons.indexOf(ordem[2]));
    // "10/05/2025" and "300,00" are the due date and value of instalment 3, the first coupon.
    for (const char* texto : {"CLIENTE:", "VALOR COBRADO:", "ACRÉSCIMO", "10/05/2025", "300,00"})
        EXPECT_TRUE(cupons.contains(QString::fromUtf8(texto))) << texto << "\n" << cupons.toStdString();
    EXPECT_FALSE(cupons.contains(QStringLiteral("FILIAL")));
    // Coupon i from the top of page 2 must carry the barcode of the i-th document in grid order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BarrasDoCupom(pdf, 2, i), ordem[i].toLatin1()) << i;
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("CONTRA CAPA")));
}

// The search picks a receivable; its invoice fills the list. Cancelling the search keeps the list.
TEST_F(CarneImprimir, PesquisaPorNotaFiscalECancelamento) {
    TFrmCarneImprimir tela;
    tela.show();
    // The zero-delay timer runs the answer once the modal dialog's event loop is running. An
    // ASSERT there leaves only the lambda, not the test.
    const auto responder = [](bool escolher) {
        QTimer::singleShot(0, [escolher] {
            auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Pesquisa"));
            if (d->FLinhas.isEmpty()) d->AdicionarLinha();
            QComboBox* campo = d->FLinhas[0].cbxField;
            campo->setCurrentIndex(campo->findText(QStringLiteral("NOTA FISCAL:")));
            ASSERT_GE(campo->currentIndex(), 0);
            // setCurrentIndex does not emit `activated`, so it is emitted by hand for the dialog
            // to react to the field change.
            emit campo->activated(campo->currentIndex());
            d->FLinhas[0].edtValue->setText(QStringLiteral("777"));
            d->Pesquisar();
            EXPECT_EQ(d->SearchDataset->RecordCount(), 3); // the other company's row is not offered
            if (escolher)
                d->Ok();
            else
                d->reject();
        });
    };
    responder(true);
    // F8 opens the search modally; the queued answer picks the receivable, and the screen then
    // lists all three instalments of its invoice.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(&tela, &f8);
    EXPECT_EQ(tela.QryBoletos->RecordCount(), 3);

    // Invoice 1 of the demo data holds the single document 1/001; cancelling the next search must
    // leave exactly that list.
    tela.AbrirNotaFiscal(1);
    responder(false);
    tela.BtnProcurar->click();
    EXPECT_EQ(Documentos(*tela.QryBoletos), QStringList{QStringLiteral("1/001")});
}

TEST_F(CarneImprimir, F9MostraOCarneNaVisualizacaoEComandoRegistrado) {
    RegistrarTelasBoleto();
    EXPECT_TRUE(TelaRegistrada(QStringLiteral("TFrmCarneImprimir")));
    TFrmCarneImprimir tela;
    tela.show();
    tela.AbrirNotaFiscal(777);
    // Stays -1 if the preview window never appears.
    int paginas = -1;
    EXPECT_TRUE(VerVisualizacao(
        [&] {
            QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QApplication::sendEvent(&tela, &f9);
        },
        [&](TJanelaVisualizacao& janela) { paginas = janela.QuantidadePaginas(); }));
    EXPECT_EQ(paginas, 3);
    // A successful preview shows no message.
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
}

} // namespace

namespace {

// An instalment another seat settled at the counter (as "Baixar" does) or deleted (as the cancellation of
// its NF-e does) after the search still went into the booklet: a coupon for what is paid or no longer owed.
// F9 now stops naming it, with no preview, the list shows the instalments still open, and F9 again prints
// those.
TEST_F(CarneImprimir, ParcelaQuitadaOuApagadaDepoisDaPesquisaNaoSaiNoCarne) {
    const struct {
        const char *caso, *sql, *documento, *mensagem;
    } casos[] = {
        {"baixa no caixa", "EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, :C, NULL, 'BAIXAR')", "777/2",
         "O título \"777/2\", vencimento 10/04/2025, foi quitado depois da pesquisa."},
        {"NF-e cancelada", "DELETE FROM FIN_CTARECEBER WHERE CODIGO=:C", "777/1",
         "O título \"777/1\", vencimento 10/03/2025, foi apagado depois da pesquisa."},
    };
    // A second connection plays the other seat, changing the rows behind the screen's back after
    // its query ran.
    Connection outra;
    outra.Open(banco->Parametros());
    TFrmCarneImprimir tela;
    tela.show();
    const auto f9 = [&tela] {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(&tela, &tecla);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.AbrirNotaFiscal(777);
        // Snapshot of the listed documents before the other seat's change.
        QStringList abertas = Documentos(*tela.QryBoletos);
        const int codigo = Con()
                               .QueryValue(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE EMPRESA=1 "
                                                          "AND DOCUMENTO=:D"),
                                           {{QStringLiteral("D"), QString::fromLatin1(c.documento)}})
                               .toInt();
        outra.ExecSQL(QString::fromLatin1(c.sql), {{QStringLiteral("C"), codigo}});
        duplo->Mensagens.clear();
        // The first F9 must not open a preview and must show exactly one message naming the title
        // and its due date.
        EXPECT_FALSE(VerVisualizacao(f9, [](TJanelaVisualizacao&) {}));
        ASSERT_EQ(duplo->Textos().size(), 1);
        EXPECT_TRUE(duplo->Textos()[0].contains(QString::fromUtf8(c.mensagem)))
            << duplo->Textos()[0].toStdString();
        // The list the screen has reloaded must be the snapshot without the changed document.
        abertas.removeAll(QString::fromLatin1(c.documento));
        EXPECT_EQ(Documentos(*tela.QryBoletos), abertas);

        // With the list refreshed, a second F9 previews normally, and the PDF's coupon page holds
        // every still-open document but not the changed one.
        EXPECT_TRUE(VerVisualizacao(f9, [&](TJanelaVisualizacao&) {}));
        const QStringList paginas = PaginasPdf(Pdf(tela));
        ASSERT_EQ(paginas.size(), 3);
        EXPECT_FALSE(paginas[1].contains(QString::fromLatin1(c.documento)));
        for (const QString& documento : abertas)
            EXPECT_TRUE(paginas[1].contains(documento)) << documento.toStdString();
    }
}

} // namespace
