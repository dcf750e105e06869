/*
 * Checks the purchase report and the purchase mirror against the demo session's purchase 1. It
 * also follows a purchase typed through TEntradaCompra while its header is corrected. Reports come
 * from CriarRelatorioCompras, given a TFiltroCompras of period and supplier, or from
 * CriarEspelhoCompra, given a purchase code. They are rendered with TextoListagem and checked with
 * ConferirListagem or plain text searches. Dates are relative to the current day, so expected
 * dates are built with Dia rather than fixed. The last test drives the purchase screen's print
 * action and inspects the preview window it opens.
 */
#include "business/reports/RelatoriosCompras.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/purchases/EntradaCompra.h"
#include "business/purchases/FrmCompra.h"
#include "business/tests/ListagemTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/VisualizacaoTeste.h"

#include <QApplication>
#include <QTimer>

namespace {

// The demo purchase 1 of company 1: invoice 4512 of supplier 5, three items (95 units, 645,00, ICMS 116,10),
// dated two days ago and entered today.
class RelatoriosCompras : public TSessaoDemo {
protected:
    // Formats today plus the given number of days the way the reports print dates, so -2 means two
    // days ago.
    static QString Dia(int dias) {
        return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // The last thirty days up to today with no supplier filter, wide enough to include purchase 1.
    TFiltroCompras Periodo() const {
        return {QDate::currentDate().addDays(-30), QDate::currentDate(), QString()};
    }
};

} // namespace

TEST_F(RelatoriosCompras, RelatorioEEspelhoComGrupoDatasETotais) {
    // Lines that both the report and the mirror print: 95 units in all, unit prices summing 22,50,
    // a total of 645,00, and the taxes.
    const QStringList comuns = {QStringLiteral("Data de Entrada: ") + Dia(0),
                                QStringLiteral("Data: ") + Dia(-2),
                                QStringLiteral("Nota Fiscal: 4512"),
                                QStringLiteral("CHAVE DE FENDA 6 X 100 MM"),
                                QStringLiteral("TOTAL GERAL\\s+95\\s+22,50\\s+645,00"),
                                QStringLiteral("ICMS: 116,10"),
                                QStringLiteral("IPI: 0,00"),
                                QStringLiteral("Página: 1")};
    // The report by supplier prints the supplier's name without its code.
    ConferirListagem(TextoListagem(*CriarRelatorioCompras(Periodo())),
                     {0,
                      QStringLiteral("Compras por Fornecedor"),
                      comuns + QStringList{QStringLiteral("Fornecedor: METALURGICA PAULISTA S.A."),
                                           QStringLiteral("Produto:")},
                      {QStringLiteral("Fornecedor: 5-")}});
    // The mirror prints the supplier as its code, a dash and its name.
    ConferirListagem(TextoListagem(*CriarEspelhoCompra(1)),
                     {1,
                      QStringLiteral("COMPRAS - ESPELHO DE NOTA"),
                      comuns + QStringList{QStringLiteral("Fornecedor: 5-METALURGICA PAULISTA S.A."),
                                           QStringLiteral("Código:")},
                      {}});
}

// Only the session company's purchases, and a supplier only as a code.
TEST_F(RelatoriosCompras, EmpresaDaSessaoEFornecedorSoComoCodigo) {
    TFiltroCompras f = Periodo();
    // Supplier 6 has no purchase 4512, so this filter drops it.
    f.Fornecedor = QStringLiteral("6");
    EXPECT_FALSE(TextoListagem(*CriarRelatorioCompras(f)).contains(QStringLiteral("4512")));
    // The supplier filter must be a plain code; any other text raises this error.
    f.Fornecedor = QStringLiteral("5 OR 1=1");
    EXPECT_EQ(MensagemDoErro([&] { TextoListagem(*CriarRelatorioCompras(f)); }),
              QStringLiteral("Código inválido em Fornecedor: \"5 OR 1=1\"."));
    // Under company 2, neither the report nor the mirror of purchase 1 shows it.
    GSistema->SetEmpresa(2);
    EXPECT_FALSE(TextoListagem(*CriarRelatorioCompras(Periodo())).contains(QStringLiteral("4512")));
    EXPECT_FALSE(TextoListagem(*CriarEspelhoCompra(1)).contains(QStringLiteral("4512")));
}

// A typed purchase corrected after its items were saved, as a clerk does it: supplier 5's invoice 8001 of
// three days ago, 2 PAR-4X40 at 10,00, becomes supplier 6's 8002 of yesterday; a line is added, 1 TRENA-5M at
// 12,00; then it becomes 8003, entered today. Its items follow each correction, and the mirror and the report
// show the whole purchase under its header as it now stands, even an item an earlier release left with the
// old supplier and number. Another purchase's items are untouched.
TEST_F(RelatoriosCompras, CompraCorrigidaDepoisDosItensSaiInteiraComoEstaAgora) {
    // Test messenger installed for the test; its texts are printed when an item check fails.
    TMensageiroTeste::Instalado duplo;
    TEntradaCompra c;
    // Edits the header: enters edit mode when browsing, sets each given field, then saves.
    const auto cabecalho = [&c](const QVariantMap& campos) {
        if (c.QryEntrada->State() == DatasetState::Browse) c.Alterar();
        for (auto campo = campos.cbegin(); campo != campos.cend(); ++campo)
            c.QryEntrada->FieldByName(campo.key()).SetValue(campo.value());
        c.Gravar();
    };
    // Appends one item with its quantity, its unit price and their product as the total, then
    // saves.
    const auto item = [&c](const char* produto, int quantidade, int unitario) {
        Dataset& i = *c.QryEntradaItem;
        i.Append();
        i.FieldByName(QStringLiteral("PRODUTO")).SetAsString(QLatin1String(produto));
        i.FieldByName(QStringLiteral("QUANTIDADE")).SetValue(QVariant::fromValue(Currency(quantidade)));
        i.FieldByName(QStringLiteral("VL_UNITARIO")).SetValue(QVariant::fromValue(Currency(unitario)));
        i.FieldByName(QStringLiteral("VL_TOTAL"))
            .SetValue(QVariant::fromValue(Currency(quantidade * unitario)));
        c.Gravar();
    };
    // What each purchase's items say of it, one text a purchase.
    const auto itens = [this](int compra) {
        // LIST(DISTINCT ...) gives one supplier/invoice/series/date-offset/entry-offset text per
        // distinct combination among the purchase's items, joined by spaces. Two texts mean the
        // items disagree.
        return Con()
            .QueryValue(
                QStringLiteral("SELECT LIST(DISTINCT FORNECEDOR || '/' || NOTAFISCAL || '/' || SERIE || "
                               "'/' || DATEDIFF(DAY FROM CURRENT_DATE TO DATA) || '/' || "
                               "DATEDIFF(DAY FROM CURRENT_DATE TO DATAENTRADA), ' ') FROM COMPRAS_ITENS "
                               "WHERE CODIGO=:C"),
                {{QStringLiteral("C"), compra}})
            .toString();
    };
    const QDate hoje = QDate::currentDate();
    // Starts a new purchase typed by hand.
    c.NovaManual();
    cabecalho({{QStringLiteral("NOTAFISCAL"), QStringLiteral("8001")},
               {QStringLiteral("SERIE"), QStringLiteral("1")},
               {QStringLiteral("FORNECEDOR"), 5},
               {QStringLiteral("DATA"), hoje.addDays(-3)},
               {QStringLiteral("DATAENTRADA"), hoje.addDays(-3)}});
    item("PAR-4X40", 2, 10);
    const int compra = c.Codigo();
    // The item saved with 2 PAR-4X40 at 10,00 carries supplier 5, invoice 8001 and both dates
    // three days back.
    EXPECT_EQ(itens(compra), QStringLiteral("5/8001/1/-3/-3"));
    cabecalho({{QStringLiteral("FORNECEDOR"), 6},
               {QStringLiteral("NOTAFISCAL"), QStringLiteral("8002")},
               {QStringLiteral("DATA"), hoje.addDays(-1)},
               {QStringLiteral("DATAENTRADA"), hoje.addDays(-1)}});
    // The header change to supplier 6, invoice 8002 and yesterday reaches the item already saved.
    EXPECT_EQ(itens(compra), QStringLiteral("6/8002/1/-1/-1"));
    // A second item is added, then invoice 8003 with entry today: both items follow the change,
    // while purchase 1's items keep their own values.
    item("TRENA-5M", 1, 12);
    cabecalho(
        {{QStringLiteral("NOTAFISCAL"), QStringLiteral("8003")}, {QStringLiteral("DATAENTRADA"), hoje}});
    EXPECT_EQ(itens(compra), QStringLiteral("6/8003/1/-1/0")) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(itens(1), QStringLiteral("5/4512/1/-2/0"));

    // %1 is replaced by itself so the supplier can be filled in later: code and name on the
    // mirror, name alone on the report.
    const QString cabecalhoAtual =
        QStringLiteral("Fornecedor: %1\\s+Data: %2\\s+Data de Entrada: %3\\s+Nota Fiscal: 8003")
            .arg(QStringLiteral("%1"), Dia(-1), Dia(0));
    // 2 + 1 = 3 units, unit prices 10 + 12 = 22,00 and totals 20 + 12 = 32,00.
    const QString totais = QStringLiteral("TOTAL GERAL\\s+3\\s+22,00\\s+32,00");
    // The first pass checks items as saved; the second puts one item back to the old supplier,
    // invoice and date.
    for (const char* comoAntes : {"", "com um item como uma versão anterior o deixou"}) {
        SCOPED_TRACE(comoAntes);
        if (*comoAntes) {
            // Written as that release wrote it, without the copy the database now makes.
            Con().ExecSQL(QStringLiteral("ALTER TRIGGER COMPRAS_ITENS_BIUD1 INACTIVE"));
            Con().ExecSQL(QStringLiteral("UPDATE COMPRAS_ITENS SET FORNECEDOR=5, NOTAFISCAL='8001', "
                                         "DATA=CURRENT_DATE-3 WHERE CODIGO=:C AND PRODUTO='PAR-4X40'"),
                          {{QStringLiteral("C"), compra}});
            Con().ExecSQL(QStringLiteral("ALTER TRIGGER COMPRAS_ITENS_BIUD1 ACTIVE"));
            EXPECT_EQ(itens(compra), QStringLiteral("5/8001/1/-3/0 6/8003/1/-1/0"));
        }
        // The mirror shows the whole purchase under the current header, with no old invoice number
        // and no old supplier.
        ConferirListagem(TextoListagem(*CriarEspelhoCompra(compra)),
                         {1,
                          QStringLiteral("COMPRAS - ESPELHO DE NOTA"),
                          {cabecalhoAtual.arg(QStringLiteral("6-TRANSPORTES RAPIDO OESTE LTDA")), totais},
                          {QStringLiteral("8001"), QStringLiteral("8002"), QStringLiteral("METALURGICA")}});
        TFiltroCompras deB = Periodo();
        deB.Fornecedor = QStringLiteral("6");
        // Supplier 6's report holds the corrected purchase with its full totals.
        ConferirListagem(TextoListagem(*CriarRelatorioCompras(deB)),
                         {0,
                          QStringLiteral("Compras por Fornecedor"),
                          {cabecalhoAtual.arg(QStringLiteral("TRANSPORTES RAPIDO OESTE LTDA")), totais},
                          {QStringLiteral("8001"), QStringLiteral("8002")}});
        TFiltroCompras deA = Periodo();
        deA.Fornecedor = QStringLiteral("5");
        // Supplier 5's report holds only purchase 1 and never the corrected purchase's stale item.
        ConferirListagem(TextoListagem(*CriarRelatorioCompras(deA)),
                         {0,
                          QStringLiteral("Compras por Fornecedor"),
                          {QStringLiteral("Nota Fiscal: 4512"), QStringLiteral("TOTAL GERAL\\s+95\\s+")},
                          {QStringLiteral("8001"), QStringLiteral("8003"), QStringLiteral("TRANSPORTES")}});
    }

    // Another seat corrects the number to 8004 while this screen still shows 8003: the correction reaches
    // every item, and a line added here takes 8004 too.
    Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET NOTAFISCAL='8004' WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), compra}});
    // The screen still holds 8003 after the other seat's update.
    EXPECT_EQ(c.NotaFiscal(), QStringLiteral("8003"));
    // An item added from this screen: every item, the new one included, ends up with 8004.
    item("CF-6X100", 1, 8);
    EXPECT_EQ(itens(compra), QStringLiteral("6/8004/1/-1/0")) << duplo->Textos().join(u'|').toStdString();
}

// The purchase screen's "Imprimir" previews the mirror of the purchase it shows.
TEST_F(RelatoriosCompras, ImprimirDaTelaDeCompraMostraOEspelho) {
    TMensageiroTeste::Instalado duplo;
    QWidget dono;
    // The screen's Qt parent is dono, so it is deleted when dono goes out of scope.
    auto* tela = new TFrmCompra(&dono);
    tela->show();
    // Loads demo purchase 1 into the screen.
    tela->MostrarCompra(1);
    QString titulo;
    int paginas = 0;
    // VerVisualizacao runs the print action and, while the preview window is open, records its
    // title and page count.
    EXPECT_TRUE(VerVisualizacao([&] { ImprimirEspelhoCompra(*tela); }, [&](TJanelaVisualizacao& janela) {
        titulo = janela.windowTitle();
        paginas = janela.QuantidadePaginas();
    }));
    EXPECT_EQ(titulo, QStringLiteral("COMPRAS - ESPELHO DE NOTA"));
    EXPECT_EQ(paginas, 1);
    tela->close();
}
