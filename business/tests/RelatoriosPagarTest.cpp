/*
 * Checks the payable reports against titles inserted for two companies. The fixture writes
 * FIN_CTAPAGAR rows whose issue and due dates are equal and sets a 2031 period on the shared
 * filtro. Each test then changes the kind, supplier, cash account or company and compares the
 * rendered text. Partial payments are built and settled with SaldoDePagamentoParcialTeste and
 * BaixarTituloTeste, then checked over several periods with ConferirNosPeriodos. The last test
 * only requires every kind's prepared pages to read without failures.
 */
#include "business/reports/RelatoriosPagar.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/tests/FinanceiroTeste.h"
#include "business/tests/ListagemTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/LeituraImpressos.h"
#include "testsupport/app/SessaoTeste.h"

#include <QTemporaryDir>

namespace {

// Payables of 2031 for the supplier (5) and the carrier (6) of company 1, one with no values, one settled
// for 0,50 less than owed; one overdue long ago; one of company 2.
class RelatoriosPagar : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        // Due about 400 days before today, so it is overdue whenever the test runs.
        const QDate antigo = QDate::currentDate().addDays(-400);
        struct TTitulo {
            int Empresa, Fornecedor;
            QString Documento;
            QDate Vencimento;
            double Valor, Pago;
            QString Quitado;
            QVariant Pagamento;
        };
        // P-01 is 300 and open, P-02 is 100,50 settled for 100, and P-03 carries no values.
        // Company 1's 2031 titles therefore add to 400,50 owed, 100 paid and 300,50 left. P-99
        // belongs to company 2.
        const TTitulo titulos[] = {
            {1, 5, "P-01", QDate(2031, 2, 10), 300, 0, "N", {}},
            {1, 6, "P-02", QDate(2031, 2, 10), 100.5, 100, "S", QDate(2031, 2, 10)},
            {1, 5, "P-03", QDate(2031, 3, 5), 0, 0, "N", {}},
            {1, 5, "P-OLD", antigo, 40, 0, "N", {}},
            {2, 5, "P-99", QDate(2031, 2, 10), 555, 0, "N", {}},
        };
        // Both DATA and VENCIMENTO take :V, so issue date and due date match for every title.
        for (const TTitulo& t : titulos)
            Con().ExecSQL(
                QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, DATA, VENCIMENTO, "
                               "VALOR, VALOR_PAGO, QUITADO, DATA_PAGTO) VALUES (:E, :F, :D, :V, :V, :VAL, "
                               ":PG, :Q, :DP)"),
                {{"E", t.Empresa},
                 {"F", t.Fornecedor},
                 {"D", t.Documento},
                 {"V", t.Vencimento},
                 {"VAL", t.Valor},
                 {"PG", t.Pago},
                 {"Q", t.Quitado},
                 {"DP", t.Pagamento}});
        filtro.DataIni = QDate(2031, 1, 1);
        filtro.DataFim = QDate(2031, 12, 31);
    }

    QString Texto(const TFiltroPagar& f) { return TextoListagem(*CriarRelatorioPagar(f)); }

    TFiltroPagar filtro;
};

} // namespace

// Each kind's title, groups, rows and totals; a balance under 1,00 prints as itself.
TEST_F(RelatoriosPagar, CadaTipoComSeusGruposETotais) {
    // Pagar keeps the open P-01 and P-03: 300 + 0 = 300. Quitadas sets P-02's 100,50 against 100
    // paid, a 0,50 difference. Historico gives supplier 5 a balance of 300 and supplier 6 one of
    // 0,50.
    const TCasoListagem casos[] = {
        {TFiltroPagar::Extrato,
         QStringLiteral("Extrato do Contas a Pagar"),
         {"Vencimento 10/02/2031", "Vencimento 05/03/2031", "P-01", "P-02", "P-03", "A PAGAR", "QUITADO",
          "Totais =>\\s+400,50\\s+100,00", "A Pagar:\\s+400,50", "Valor Pago:\\s+100,00",
          "Saldo a pagar:\\s+300,50"},
         {"P-OLD", "P-99"}},
        {TFiltroPagar::Pagar,
         QStringLiteral("Contas a Pagar"),
         {"P-01", "P-03", "Subtotal =>\\s+300,00", "Total =>\\s+300,00"},
         {"P-02", "P-OLD"}},
        {TFiltroPagar::Atrasadas,
         QStringLiteral("Contas a Pagar Atrasadas"),
         {"P-OLD", "Total =>\\s+40,00"},
         {"P-01", "P-02", "P-99"}},
        {TFiltroPagar::Quitadas,
         QStringLiteral("Contas a Pagar Quitadas"),
         {"P-02", "A Receber:\\s+100,50", "Valor Pago:\\s+100,00", "Diferença:\\s+0,50"},
         {"P-01"}},
        {TFiltroPagar::Historico,
         QStringLiteral("Histórico de Fornecedores"),
         {"Fornecedor: 5-METALURGICA PAULISTA S.A.", "Fornecedor: 6-TRANSPORTES RAPIDO OESTE LTDA",
          "Totais do Fornecedor =>", "Saldo a Pagar:\\s+300,00", "Saldo a Pagar:\\s+0,50", "Total Global =>",
          "A Pagar:\\s+400,50", "Saldo a Pagar:\\s+300,50"},
         {"P-OLD", "P-99"}},
    };
    for (const TCasoListagem& c : casos) {
        filtro.Tipo = c.Tipo;
        ConferirListagem(Texto(filtro), c);
    }
    // The overdue kind lists the open titles due up to today whatever the period says.
    filtro.Tipo = TFiltroPagar::Atrasadas;
    // A 2040 period still lists P-OLD, because the overdue kind goes by today's date.
    filtro.DataIni = filtro.DataFim = QDate(2040, 1, 1);
    EXPECT_TRUE(Texto(filtro).contains(QStringLiteral("P-OLD")));
}

// A supplier's 645,00 paid 300,00 on its due date, its balance of 345,00 left as a title of its own as the
// settlement leaves it: in the statement and in the supplier's history it owes 345,00 (the payable and its
// balance are one debt), and the same where only the balance falls due; its balance paid too, the settled
// list shows nothing left between them.
TEST_F(RelatoriosPagar, SaldoDoPagamentoParcialDevidoUmaVezSo) {
    Con().ExecSQL(QStringLiteral(
        "INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME) VALUES (8, 'FORNECEDOR', 'FERRAGENS SUL')"));
    const QDate vencimento(2031, 5, 10);
    // Pays 300 of 645 on the due date and returns the code of the 345 balance title. A code of 0
    // or less stops the test.
    const int saldo = SaldoDePagamentoParcialTeste(Con(), TituloPagar, QStringLiteral("NF-645"), 8,
                                                   vencimento, Currency(645), vencimento, Currency(300));
    ASSERT_GT(saldo, 0);
    filtro.Fornecedor = QStringLiteral("8");
    // The year, and June alone, where the balance falls due (30 days after the payment).
    const QDate ano(2031, 1, 1), fimDoAno(2031, 12, 31), junho(2031, 6, 1), fimDeJunho(2031, 6, 30);
    const QString extrato = QStringLiteral("Extrato do Contas a Pagar");
    const QString historico = QStringLiteral("Histórico de Fornecedores");
    // 690,00 would be the 345 balance counted twice, once in the payable and once in its own
    // title, so it must never appear. In June only the balance title falls due, shown as
    // NF-645-[P] with 345 owed and nothing paid.
    ConferirNosPeriodos(
        filtro, CriarRelatorioPagar,
        {{ano,
          fimDoAno,
          {TFiltroPagar::Extrato,
           extrato,
           {"A Pagar:\\s+645,00", "Valor Pago:\\s+300,00", "Saldo a pagar:\\s+345,00"},
           {"690,00"}}},
         {ano,
          fimDoAno,
          {TFiltroPagar::Historico,
           historico,
           {"A Pagar:\\s+645,00",
            "Saldo a Pagar:\\s+345,00[\\s\\S]*Total Global =>[\\s\\S]*Saldo a Pagar:\\s+345,00"},
           {"690,00"}}},
         {junho,
          fimDeJunho,
          {TFiltroPagar::Extrato,
           extrato,
           {"NF-645-\\[P\\]", "A Pagar:\\s+345,00", "Valor Pago:\\s+0,00", "Saldo a pagar:\\s+345,00"},
           {}}},
         {junho,
          fimDeJunho,
          {TFiltroPagar::Historico, historico, {"A Pagar:\\s+345,00", "Saldo a Pagar:\\s+345,00"}, {}}}});

    // Pays the 345 balance 30 days after the due date. The settled list then shows 300 + 345 = 645
    // paid against 645 owed, a difference of 0.
    BaixarTituloTeste(Con(), TituloPagar, saldo, vencimento.addDays(30), Currency(345), false);
    ConferirNosPeriodos(
        filtro, CriarRelatorioPagar,
        {{ano,
          fimDoAno,
          {TFiltroPagar::Quitadas,
           QStringLiteral("Contas a Pagar Quitadas"),
           {"A Receber:\\s+645,00", "Valor Pago:\\s+645,00", "Diferença:\\s+0,00"},
           {}}},
         {ano,
          fimDoAno,
          {TFiltroPagar::Historico, historico, {"Valor Pago:\\s+645,00", "Saldo a Pagar:\\s+0,00"}, {}}}});
}

TEST_F(RelatoriosPagar, FornecedorDigitadoSoComoCodigo) {
    filtro.Fornecedor = QStringLiteral("6");
    const QString t = Texto(filtro);
    EXPECT_TRUE(t.contains(QStringLiteral("P-02")));
    EXPECT_FALSE(t.contains(QStringLiteral("P-01")));
    // A supplier text with SQL in it is refused with a message that names Fornecedor and quotes
    // the text.
    filtro.Fornecedor = QStringLiteral("6 OR 1=1");
    EXPECT_EQ(MensagemDoErro([&] { Texto(filtro); }),
              QStringLiteral("Código inválido em Fornecedor: \"6 OR 1=1\"."));
    filtro.Fornecedor.clear();
    // Cash account 0 still filters, so 0 is not read as 'no account'.
    filtro.ContaCaixa = QStringLiteral("0");
    EXPECT_FALSE(Texto(filtro).contains(QStringLiteral("P-01"))) << "a code 0 still filters";
    // With the session on company 2, the same filter shows its P-99 and none of company 1's
    // titles.
    GSistema->SetEmpresa(2);
    filtro.ContaCaixa.clear();
    const QString outra = Texto(filtro);
    EXPECT_TRUE(outra.contains(QStringLiteral("P-99")));
    EXPECT_FALSE(outra.contains(QStringLiteral("P-01")));
}

// Every kind of the payable reports reads cleanly with the widest values a title carries.
TEST_F(RelatoriosPagar, ImpressosSemTextosSobrepostosNemCortados) {
    // Puts the longest supplier name on supplier 5. Two 1 234 567,89 titles with a long document,
    // nosso número and history follow: one open and due 395 days ago, one settled in June 2031.
    Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET NOME = :N WHERE CODIGO = 5"),
                  {{"N", QStringLiteral("DISTRIBUIDORA DE FERRAGENS, FERRAMENTAS E MATERIAIS ELÉTRICOS "
                                        "SUL-MINEIRA COMÉRCIO E REPRESENTAÇÃO")}});
    for (int i = 0; i < 2; ++i)
        Con().ExecSQL(
            QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, NOTAFISCAL, NOSSONUMERO, "
                           "DATA, VENCIMENTO, VALOR, VALOR_PAGO, QUITADO, DATA_PAGTO, HISTORICO) VALUES (1, 5, "
                           ":D, '123456789012345', '123456789012345678901234567890', :V, :V, 1234567.89, :PG, "
                           ":Q, :DP, :H)"),
            {{"D", QStringLiteral("DUPLICATA MERCANTIL 000123456/001-%1 DO FORNECEDOR").arg(i)},
             {"V", i ? QDate(2031, 6, 1) : QDate::currentDate().addDays(-395)},
             {"PG", i ? QVariant(1234567.89) : QVariant()},
             {"Q", i ? QStringLiteral("S") : QStringLiteral("N")},
             {"DP", i ? QVariant(QDate(2031, 6, 2)) : QVariant()},
             {"H", QStringLiteral("COMPRA DE MATERIAIS PARA REVENDA CONFORME PEDIDO 98765 E NOTA FISCAL "
                                  "DE ENTRADA")}});
    // Runs every kind whose value lies between Extrato and Historico.
    for (int tipo = TFiltroPagar::Extrato; tipo <= TFiltroPagar::Historico; ++tipo) {
        SCOPED_TRACE(tipo);
        filtro.Tipo = tipo;
        // For the overdue kind the period starts 410 days back, before the title due 395 days ago.
        filtro.DataIni = tipo == TFiltroPagar::Atrasadas ? QDate::currentDate().addDays(-410) : QDate(2031, 1, 1);
        // FalhasDeLeitura reads the prepared pages and lists each reading failure; the list must
        // be empty.
        const QStringList falhas = FalhasDeLeitura(CriarRelatorioPagar(filtro)->Preparar());
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    }
}
