/*
 * Checks the receivable reports on titles inserted for two companies, including a balance title
 * linked through SALDO_DE to the title it came from and an overdue title about 400 days old. Each
 * test sets the kind, order, customer, seller or company on the shared filtro and inspects the
 * rendered text. EmOrdem checks the order of documents in that text, and one test compares the
 * exact SQL the report builds. The expected sums count the balance title as paid but leave it out
 * of the amount to receive. The query's SALDO_CONTADO column marks such a title when its original
 * lies in the same company and period.
 */
#include "business/reports/RelatoriosReceber.h"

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

// Titles of 2031 for two customers of company 1 (one the balance title of another, one with no values) and
// one of company 2, plus an overdue title far enough back to have its own period.
class RelatoriosReceber : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        struct TTitulo {
            int Empresa, Cliente;
            const char *Documento, *Data, *Vencimento;
            double Valor, Pago;
            const char *Quitado, *Pagamento, *Complementar;
        };
        // Customer 3 has T-01 (100, open) and T-04 (no values). Customer 2 has T-02 (200, paid
        // 210) and T-03 (50, paid 50, COMPLEMENTAR 'S'). T-99 belongs to company 2.
        const TTitulo titulos[] = {
            {1, 3, "T-01", "2031-01-05", "2031-03-10", 100, 0, "N", nullptr, "N"},
            {1, 2, "T-02", "2031-01-06", "2031-03-10", 200, 210, "S", "2031-03-09", "N"},
            {1, 2, "T-03", "2031-02-01", "2031-04-15", 50, 50, "S", "2031-04-20", "S"},
            {1, 3, "T-04", "2031-02-02", "2031-04-15", 0, 0, "N", nullptr, "N"},
            {2, 3, "T-99", "2031-01-05", "2031-03-12", 999, 0, "N", nullptr, "N"},
        };
        // Every title gets seller 1 and payment form 2 from the statement's literals. A null
        // Pagamento binds an empty QVariant, so DATA_PAGTO stays null.
        for (const TTitulo& t : titulos)
            Con().ExecSQL(
                QStringLiteral(
                    "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DOCUMENTO, DATA, VENCIMENTO, "
                    "VALOR, VALOR_PAGO, QUITADO, DATA_PAGTO, COMPLEMENTAR, FORMA_PAGTO) VALUES (:E, :C, 1, "
                    ":D, :DT, :V, :VAL, :PG, :Q, :DP, :COMP, 2)"),
                {{"E", t.Empresa},
                 {"C", t.Cliente},
                 {"D", QString::fromLatin1(t.Documento)},
                 {"DT", QDate::fromString(QString::fromLatin1(t.Data), Qt::ISODate)},
                 {"V", QDate::fromString(QString::fromLatin1(t.Vencimento), Qt::ISODate)},
                 {"VAL", t.Valor},
                 {"PG", t.Pago},
                 {"Q", QString::fromLatin1(t.Quitado)},
                 {"DP", t.Pagamento
                            ? QVariant(QDate::fromString(QString::fromLatin1(t.Pagamento), Qt::ISODate))
                            : QVariant()},
                 {"COMP", QString::fromLatin1(t.Complementar)}});
        // Makes T-03 the balance of T-02 by storing T-02's code in T-03's SALDO_DE. It must run
        // after the inserts so the subselect finds T-02.
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CTARECEBER SET SALDO_DE=(SELECT CODIGO FROM FIN_CTARECEBER WHERE "
                           "DOCUMENTO='T-02') WHERE DOCUMENTO='T-03'"));
        // Due 400 days before today with only a value, so it stays open and is overdue whenever
        // the test runs.
        Con().ExecSQL(
            QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DOCUMENTO, DATA, "
                           "VENCIMENTO, VALOR) VALUES (1, 2, 1, 'ATR-1', :D, :D, 77.7)"),
            {{"D", QDate::currentDate().addDays(-400)}});
        filtro.DataIni = QDate(2031, 1, 1);
        filtro.DataFim = QDate(2031, 12, 31);
    }

    // The report's text, all pages.
    QString Texto(const TFiltroReceber& f) { return TextoListagem(*CriarRelatorioReceber(f)); }
    // Each document must be found after the one before it. A missing document gives -1, which
    // fails because the start is also -1.
    static void EmOrdem(const QString& texto, const QStringList& documentos) {
        qsizetype anterior = -1;
        for (const QString& d : documentos) {
            const qsizetype p = texto.indexOf(d);
            EXPECT_GT(p, anterior) << d.toStdString();
            anterior = p;
        }
    }

    TFiltroReceber filtro;
};

} // namespace

TEST_F(RelatoriosReceber, ExtratoComTudoEmTodosListaOsTitulosDaEmpresaNaOrdem) {
    const QString t = Texto(filtro);
    EXPECT_TRUE(t.contains(QStringLiteral("Extrato do Contas a Receber")));
    EXPECT_TRUE(t.contains(QStringLiteral("VENCIMENTO: 10/03/2031")));
    EXPECT_TRUE(t.contains(QStringLiteral("VENCIMENTO: 15/04/2031")));
    // Rows sort by due date, then customer name. On 10/03 T-01 (ANA PAULA) comes before T-02
    // (CONSTRUTORA), and on 15/04 T-04 comes before T-03.
    EmOrdem(t, {"T-01", "T-02", "T-04", "T-03"});
    // Each document must appear exactly once, since the query reads the period in slices.
    for (const char* documento : {"T-01", "T-02", "T-03", "T-04"})
        EXPECT_EQ(t.count(QLatin1String(documento)), 1) << documento << " (a period read in slices)";
    EXPECT_FALSE(t.contains(QStringLiteral("T-99")));
    EXPECT_FALSE(t.contains(QStringLiteral("ATR-1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Totais =>")));
    // The 10/03 group owes 100 + 200 = 300 and has 210 paid. The 15/04 group owes 50 + 0 = 50 and
    // has 50 paid.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Totais =>\\s+300,00\\s+210,00"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Totais =>\\s+50,00\\s+50,00"))));
    // The balance title T-03 is the rest of T-02, counted already: paid, but not receivable again.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("A Receber:\\s+300,00"))));
    // Paid is 210 + 50 = 260 and the balance is 300 - 260 = 40. With T-03's 50 added to A Receber
    // it would read 350.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Valor Pago:\\s+260,00"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Saldo a Receber:\\s+40,00"))));
    // Only T-01 shows the RECEBER status, since T-04 with no values shows none. The two settled
    // titles show PAGO.
    EXPECT_EQ(t.count(QStringLiteral("RECEBER ")) + t.count(QStringLiteral("RECEBER\n")), 1)
        << "T-04 sem situação";
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("\\bPAGO\\b"))), 2);

    // The same filters for the other company show its title only.
    GSistema->SetEmpresa(2);
    // With the session on company 2, the same filter shows only T-99.
    const QString outra = Texto(filtro);
    EXPECT_TRUE(outra.contains(QStringLiteral("T-99")));
    EXPECT_FALSE(outra.contains(QStringLiteral("T-01")));
}

TEST_F(RelatoriosReceber, OrdemPagamentoFiltraPelaDataDePagamento) {
    // Pagamento order filters and groups by payment date, so T-01 and T-04, which have none, drop
    // out.
    filtro.Ordem = TFiltroReceber::Pagamento;
    const QString t = Texto(filtro);
    EXPECT_TRUE(t.contains(QStringLiteral("PAGAMENTO: 09/03/2031")));
    EXPECT_TRUE(t.contains(QStringLiteral("PAGAMENTO: 20/04/2031")));
    EmOrdem(t, {"T-02", "T-03"});
    EXPECT_FALSE(t.contains(QStringLiteral("T-01")));
    EXPECT_FALSE(t.contains(QStringLiteral("T-04")));
    filtro.Ordem = TFiltroReceber::Emissao;
    EXPECT_TRUE(Texto(filtro).contains(QStringLiteral("EMISSÃO: 05/01/2031")));
}

// Settled by due date prints a signed difference, by payment date its size; the balance title counts as paid
// but not as receivable beside the title it came from; the history groups by customer with no balance
// clipped.
TEST_F(RelatoriosReceber, QuitadasEHistoricoDeixamComplementaresForaDoAReceber) {
    // Receber lists the open titles: 100 + 0 = 100. Settled by due date, T-02's 200 owed against
    // 210 + 50 = 260 paid gives -60; by payment date the same 60 prints without sign. Historico
    // gives customer 3 a balance of 100 and customer 2 one of -60, with 300 and 40 overall.
    const TCasoListagem casos[] = {
        {TFiltroReceber::Receber,
         QStringLiteral("Contas a Receber"),
         {QStringLiteral("T-01"), QStringLiteral("T-04"), QStringLiteral("Total =>\\s+100,00")},
         {QStringLiteral("T-02")}},
        {TFiltroReceber::QuitadasVencimento,
         QStringLiteral("Contas Quitadas"),
         {QStringLiteral("A Receber:\\s+200,00"), QStringLiteral("Valor Pago:\\s+260,00"),
          QStringLiteral("Diferença:\\s+-60,00"), QStringLiteral("Totais =>\\s+200,00\\s+210,00")},
         {QStringLiteral("T-01")}},
        {TFiltroReceber::QuitadasPagamento,
         QStringLiteral("Contas Quitadas"),
         {QStringLiteral("A Receber:\\s+200,00"), QStringLiteral("Diferença:\\s+60,00"),
          QStringLiteral("Vencimento:")},
         {QStringLiteral("T-04")}},
        {TFiltroReceber::Historico,
         QStringLiteral("Histórico de Cliente"),
         {QStringLiteral("Cliente: 3 - ANA PAULA FERREIRA"),
          QStringLiteral("Cliente: 2 - CONSTRUTORA HORIZONTE"), QStringLiteral("Totais do Cliente =>"),
          QStringLiteral("Saldo a Receber:\\s+100,00"), QStringLiteral("Saldo a Receber:\\s+-60,00"),
          QStringLiteral("Total Global =>"), QStringLiteral("A Receber:\\s+300,00"),
          QStringLiteral("Saldo a Receber:\\s+40,00"), QStringLiteral("A RECEBER"),
          QStringLiteral("QUITADO")},
         {QStringLiteral("T-99")}},
    };
    for (const TCasoListagem& c : casos) {
        filtro.Tipo = c.Tipo;
        ConferirListagem(Texto(filtro), c);
    }
}

// A customer's 100,00 paid 40,00, its balance of 60,00 left as a title of its own as the settlement leaves
// it: the statement and the customer's history find 60,00 to receive, and so does a statement of the days
// when only the balance falls due; its balance paid too, the settled lists find nothing between them, over
// the year and over the balance's days alone.
TEST_F(RelatoriosReceber, SaldoDoRecebimentoParcialContadoUmaVezSo) {
    const QDate emissao(2031, 4, 1), pagamento(2031, 4, 10);
    // Pays 40 of a 100 title of customer 4 on 10/04 and returns the code of the 60 balance title,
    // due 30 days after the payment.
    const int saldo = SaldoDePagamentoParcialTeste(Con(), TituloReceber, QStringLiteral("R-100"), 4, emissao,
                                                   Currency(100), pagamento, Currency(40));
    ASSERT_GT(saldo, 0);
    filtro.Cliente = QStringLiteral("4");
    // The year, and May alone, where the balance falls due (30 days after the payment).
    const QDate ano(2031, 1, 1), fimDoAno(2031, 12, 31), maio(2031, 5, 1), fimDeMaio(2031, 5, 31);
    const QString extrato = QStringLiteral("Extrato do Contas a Receber");
    const QString historico = QStringLiteral("Histórico de Cliente");
    // 120,00 would be the 60 balance counted twice. May alone holds only the balance title,
    // R-100-(P), with 60 to receive and nothing paid.
    ConferirNosPeriodos(
        filtro, CriarRelatorioReceber,
        {{ano,
          fimDoAno,
          {TFiltroReceber::Extrato,
           extrato,
           {"A Receber:\\s+100,00", "Valor Pago:\\s+40,00", "Saldo a Receber:\\s+60,00"},
           {"120,00"}}},
         {ano,
          fimDoAno,
          {TFiltroReceber::Historico,
           historico,
           {"A Receber:\\s+100,00",
            "Saldo a Receber:\\s+60,00[\\s\\S]*Total Global =>[\\s\\S]*Saldo a Receber:\\s+60,00"},
           {"120,00"}}},
         {maio,
          fimDeMaio,
          {TFiltroReceber::Extrato,
           extrato,
           {"R-100-\\(P\\)", "RECEBER", "A Receber:\\s+60,00", "Valor Pago:\\s+0,00",
            "Saldo a Receber:\\s+60,00"},
           {}}},
         {maio,
          fimDeMaio,
          {TFiltroReceber::Historico, historico, {"A Receber:\\s+60,00", "Saldo a Receber:\\s+60,00"}, {}}}});

    // Settled, by due date or by payment date, over the year or over the balance's days alone.
    BaixarTituloTeste(Con(), TituloReceber, saldo, pagamento.addDays(30), Currency(60), false);
    const QString quitadas = QStringLiteral("Contas Quitadas");
    // After the balance is settled on 10/05, the year shows 40 + 60 = 100 paid against 100 owed.
    // May alone shows 60 against 60, and neither has a difference.
    const QStringList ano100{"A Receber:\\s+100,00", "Valor Pago:\\s+100,00", "Diferença:\\s+0,00"};
    const QStringList maio60{"A Receber:\\s+60,00", "Valor Pago:\\s+60,00", "Diferença:\\s+0,00"};
    ConferirNosPeriodos(filtro, CriarRelatorioReceber,
                        {{ano, fimDoAno, {TFiltroReceber::QuitadasVencimento, quitadas, ano100, {}}},
                         {ano, fimDoAno, {TFiltroReceber::QuitadasPagamento, quitadas, ano100, {}}},
                         {maio, fimDeMaio, {TFiltroReceber::QuitadasVencimento, quitadas, maio60, {}}},
                         {maio, fimDeMaio, {TFiltroReceber::QuitadasPagamento, quitadas, maio60, {}}}});
}

TEST_F(RelatoriosReceber, AtrasadasDoPeriodoComSuaRestricao) {
    filtro.Tipo = TFiltroReceber::Atrasadas;
    // A 20-day window around the title due 400 days ago. The report prints that restrictions are
    // ignored, and the 77,70 total is dated on its due day.
    filtro.DataIni = QDate::currentDate().addDays(-410);
    filtro.DataFim = QDate::currentDate().addDays(-390);
    const QString t = Texto(filtro);
    EXPECT_TRUE(t.contains(QStringLiteral("Contas Atrasadas")));
    EXPECT_TRUE(t.contains(QStringLiteral("Restrição Ignorada")));
    EXPECT_TRUE(t.contains(QStringLiteral("ATR-1")));
    EXPECT_TRUE(t.contains(QRegularExpression(
        QStringLiteral("Valor Total de Atraso em: %1\\s+77,70")
            .arg(QDate::currentDate().addDays(-400).toString(QStringLiteral("dd/MM/yyyy"))))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Total =>\\s+77,70"))));
    EXPECT_FALSE(t.contains(QStringLiteral("950/001")));
    // Pagamento order leaves out ATR-1, which has no payment date.
    filtro.Ordem = TFiltroReceber::Pagamento;
    EXPECT_FALSE(Texto(filtro).contains(QStringLiteral("ATR-1")));
}

// Codes reach the statement as bound values: a code with SQL in it is refused, not run.
TEST_F(RelatoriosReceber, CodigoDigitadoNaoViraSql) {
    filtro.Cliente = QStringLiteral("3");
    const QString so3 = Texto(filtro);
    EXPECT_TRUE(so3.contains(QStringLiteral("T-01")));
    EXPECT_FALSE(so3.contains(QStringLiteral("T-02")));
    // Each text that is not a plain code is refused with a message naming Cliente and quoting the
    // text.
    for (const QString& ruim :
         {QStringLiteral("3 OR 1=1"), QStringLiteral("3'--"), QStringLiteral("1;DELETE")}) {
        filtro.Cliente = ruim;
        EXPECT_EQ(MensagemDoErro([&] { Texto(filtro); }),
                  QStringLiteral("Código inválido em Cliente: \"%1\".").arg(ruim));
    }
    filtro.Cliente.clear();
    filtro.Vendedor = QStringLiteral("1 OR 1=1");
    EXPECT_TRUE(
        MensagemDoErro([&] { Texto(filtro); }).startsWith(QStringLiteral("Código inválido em Vendedor")));
    // With the default filter, rows come from the slice bounds FATIA_INICIO and FATIA_FIM.
    // SALDO_CONTADO is 'S' only for a complementary title whose SALDO_DE title is in the same
    // company and due within the whole period PERIODO_INICIO to PERIODO_FIM. The company and dates
    // are bound as parameters.
    const auto consulta = CriarRelatorioReceber(TFiltroReceber{})->Consulta();
    EXPECT_EQ(
        consulta.Sql().toStdString(),
        std::string(
            "SELECT VIEW_FIN_CTARECEBER.*, IIF((VIEW_FIN_CTARECEBER.COMPLEMENTAR='S' AND "
            "VIEW_FIN_CTARECEBER.SALDO_DE IS NOT NULL AND EXISTS (SELECT 1 FROM VIEW_FIN_CTARECEBER O WHERE "
            "O.CODIGO=VIEW_FIN_CTARECEBER.SALDO_DE AND (EMPRESA=:EMPRESA AND (VENCIMENTO>=:PERIODO_INICIO "
            "AND "
            "VENCIMENTO<=:PERIODO_FIM)))), 'S', 'N') AS SALDO_CONTADO FROM VIEW_FIN_CTARECEBER WHERE "
            "EMPRESA=:EMPRESA AND (VENCIMENTO>=:FATIA_INICIO AND VENCIMENTO<=:FATIA_FIM) ORDER BY "
            "VENCIMENTO, "
            "NOME_CLIENTE"));
}

// Every kind and order of the receivable reports reads cleanly with the widest values a title carries:
// the longest customer name, document and "nosso número", totals in the hundreds of thousands beside
// the expenses (the statement's last page once printed "248,12244.001,67").
TEST_F(RelatoriosReceber, ImpressosSemTextosSobrepostosNemCortados) {
    // Gives customer 3 the longest name.
    Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET NOME = :N WHERE CODIGO = 3"),
                  {{"N", QStringLiteral("COMERCIAL DE FERRAGENS E MATERIAIS DE CONSTRUÇÃO VALE DO PARAÍBA "
                                        "IRMÃOS FIGUEIREDO LTDA ME")}});
    // Two titles of 122 000,835 with 248,12 of expenses (99,99 + 48,13 + 50 + 50), a long
    // document, nosso número and history. The first is open and the second settled on 12/05/2031.
    for (int i = 0; i < 2; ++i)
        Con().ExecSQL(
            QStringLiteral(
                "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DOCUMENTO, NOSSONUMERO, DATA, VENCIMENTO, "
                "DATA_PAGTO, VALOR, VALOR_PAGO, QUITADO, FORMA_PAGTO, HISTORICO, DESPESAS_JUROSVALOR, "
                "DESPESAS_CARTORIO, DESPESAS_MULTA, DESPESAS_BOLETO, DESPESAS_TOTAL) VALUES (1, 3, 1, :D, "
                "'123456789012345678901234567890', '2031-05-02', '2031-05-10', :P, 122000.835, :VP, :Q, 2, "
                ":H, 99.99, 48.13, 50, 50, 248.12)"),
            {{"D", QStringLiteral("NF-000123456/001-%1").arg(i)},
             {"P", i ? QVariant(QDate(2031, 5, 12)) : QVariant()},
             {"VP", i ? QVariant(122000.835) : QVariant()},
             {"Q", i ? QStringLiteral("S") : QStringLiteral("N")},
             {"H", QStringLiteral("PARCELA DO PEDIDO DE VENDA NÚMERO 98765 REFERENTE A MATERIAIS ENTREGUES NA OBRA")}});
    // Moves the open title 395 days back so the overdue kind has a row.
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET VENCIMENTO = :V WHERE DOCUMENTO = 'NF-000123456/001-0'"),
                  {{"V", QDate::currentDate().addDays(-395)}});
    // Every kind between Extrato and Historico, in each of the three orders.
    for (int tipo = TFiltroReceber::Extrato; tipo <= TFiltroReceber::Historico; ++tipo)
        for (const auto ordem : {TFiltroReceber::Vencimento, TFiltroReceber::Emissao, TFiltroReceber::Pagamento}) {
            SCOPED_TRACE(QStringLiteral("tipo %1, ordem %2").arg(tipo).arg(int(ordem)).toStdString());
            filtro.Tipo = tipo;
            filtro.Ordem = ordem;
            // For the overdue kind the period starts 410 days back, before the title moved to 395
            // days ago.
            filtro.DataIni = tipo == TFiltroReceber::Atrasadas ? QDate::currentDate().addDays(-410) : QDate(2031, 1, 1);
            const QStringList falhas = FalhasDeLeitura(CriarRelatorioReceber(filtro)->Preparar());
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
        }
}
