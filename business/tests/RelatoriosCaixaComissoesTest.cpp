/*
 * Checks the cash, commission, sales order and stock reports against rows each test inserts into
 * the demo session's database. Every test writes its rows with Con().ExecSQL and named parameters,
 * then builds a report through a Criar… factory. It renders the report to text with TextoListagem
 * and passes that text to ConferirListagem with a title, patterns that must match and texts that
 * must be absent. Amounts are matched as printed, with comma decimals, dot thousands and \\s+
 * between columns. Several tests switch the session company with GSistema->SetEmpresa, so which
 * rows show depends on the company set before a report is built.
 */
#include "business/reports/RelatoriosCaixa.h"
#include "business/reports/RelatoriosComissoes.h"
#include "business/reports/RelatoriosEstoque.h"
#include "business/reports/RelatoriosPedidos.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/tests/ListagemTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/app/SessaoTeste.h"

namespace {

// Demo session plus one extra seller, code 7 with a commission of 5, who appears as seller 7 in
// the commission and order tests.
class RelatoriosCaixaComissoes : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        // Runs after the base SetUp, so the connection and demo data exist before the seller row
        // is added.
        Con().ExecSQL(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, COMISSAO) "
                                     "VALUES (7, 'VENDEDOR', 'BEATRIZ VENDAS', 5)"));
    }
};

} // namespace

// Closings of 10 and 11/05/2031 (the last one late on the end day), one of company 2: each closing's
// payment lines sum in its own footer, and its extras count once in the summary.
TEST_F(RelatoriosCaixaComissoes, FechamentoDeCaixa) {
    // One closing with its extra entries and exits and the payment lines that its footer sums.
    struct TFechamento {
        int Codigo, Empresa;
        QDateTime Fechamento;
        double Entradas, Saidas;
        std::vector<double> Linhas;
    };
    // Closing 20 sums 100 + 50 + 25 = 175 and closing 21 sums 40, so sales total 215. The extras
    // come to 15 + 10 = 25 in and 7 out. Closing 22 belongs to company 2, and its 999 must not
    // show.
    const TFechamento fechamentos[] = {
        {20, 1, QDateTime(QDate(2031, 5, 10), QTime(14, 0)), 15, 7, {100, 50, 25}},
        {21, 1, QDateTime(QDate(2031, 5, 11), QTime(22, 30)), 10, 0, {40}},
        {22, 2, QDateTime(QDate(2031, 5, 10), QTime(15, 0)), 0, 0, {999}},
    };
    int id = 100;
    for (const TFechamento& f : fechamentos) {
        // Each closing opens eight hours before it closes, so closing 21 opens at 14:30 and closes
        // at 22:30, both on 11/05.
        Con().ExecSQL(
            QStringLiteral("INSERT INTO CAIXA_FECHAMENTO (CODIGO, EMPRESA, CONTACAIXA, DATA_ABERTURA, "
                           "DATA_FECHAMENTO, VLR_ABERTURACAIXA, VLR_ENTRADAS, VLR_SAIDAS) VALUES (:C, :E, 1, "
                           ":A, :F, 10, :EN, :SA)"),
            {{"C", f.Codigo},
             {"E", f.Empresa},
             {"A", f.Fechamento.addSecs(-3600 * 8)},
             {"F", f.Fechamento},
             {"EN", f.Entradas},
             {"SA", f.Saidas}});
        for (double v : f.Linhas)
            Con().ExecSQL(
                QStringLiteral("INSERT INTO CAIXA_FECHAMENTO_PAGTOS (ID, CODIGO, TIPOPAGAMENTO, "
                               "FORMAPAGAMENTO, VALOR) VALUES (:I, :C, 'FPDINHEIRO', 'À VISTA', :V)"),
                {{"I", ++id}, {"C", f.Codigo}, {"V", v}});
    }
    // The period ends on 11/05, yet closing 21 at 22:30 must be listed, so the end date has to
    // cover the whole day.
    const QString t = TextoListagem(*CriarRelatorioFechamentoCaixa(QDate(2031, 5, 10), QDate(2031, 5, 11)));
    ConferirListagem(
        t, {0,
            QStringLiteral("Relatório - Caixa"),
            {"Fechamento de Caixa", "DATA DE FECHAMENTO: 10/05/2031 14:00",
             "DATA DE FECHAMENTO: 11/05/2031 22:30", "VALOR TOTAL:\\s+175,00", "VALOR TOTAL:\\s+40,00",
             "VALOR TOTAL ENTRADAS EXTRAS:\\s+25,00", "VALOR TOTAL SAÍDAS EXTRAS:\\s+7,00",
             "VALOR TOTAL DE VENDAS:\\s+215,00", "VALOR TOTAL DE FECHAMENTOS DE CAIXA:\\s+215,00"},
            {"999", "55,00", "21,00"}});
}

// The cash flow lists every day of the period; its balance is the last day's, not a sum.
TEST_F(RelatoriosCaixaComissoes, FluxoDeCaixa) {
    // A receivable of 300 due 02/06 and, below, a payable of 120 due 03/06. The expected rows put
    // each amount on its due date, not on its issue date 01/06.
    Con().ExecSQL(
        QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, DOCUMENTO) "
                       "VALUES (1, 2, '2031-06-01', '2031-06-02', 300, 'FX-1')"));
    Con().ExecSQL(
        QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, VENCIMENTO, VALOR, DOCUMENTO) "
                       "VALUES (1, 5, '2031-06-01', '2031-06-03', 120, 'FX-2')"));
    // The period runs one day past the last due date, so 04/06 is a day with no movement.
    const QString t = TextoListagem(*CriarRelatorioFluxoCaixa(QDate(2031, 6, 1), QDate(2031, 6, 4)));
    // The balance runs 0, 300, then 300 - 120 = 180, and stays 180 on 04/06. The closing line
    // repeats 04/06 with period totals of 300 in, 120 out and 180 balance. Nothing dated 05/06 may
    // appear.
    ConferirListagem(t, {0,
                         QStringLiteral("RELATÓRIO CAIXA - SINTÉTICO"),
                         {"01/06/2031\\s+0,00\\s+0,00\\s+0,00", "02/06/2031\\s+300,00\\s+0,00\\s+300,00",
                          "03/06/2031\\s+0,00\\s+120,00\\s+180,00", "04/06/2031",
                          "04/06/2031\\s+0,00\\s+0,00\\s+180,00\\s+300,00\\s+120,00\\s+180,00"},
                         {"480,00", "05/06/2031"}});
}

// The cash procedures' reports: daily totals and entries by class, the balance the last row's.
TEST_F(RelatoriosCaixaComissoes, CaixaResumoEDiario) {
    struct TLancamento {
        QDate Data;
        const char *Historico, *Plano;
        int Classe;
        double Credito, Debito;
    };
    // Credits of 500 + 80 = 580 and one debit of 120 give a balance of 460. Plan 1.01 holds only
    // the two sales.
    const TLancamento lancamentos[] = {
        {QDate(2031, 9, 1), "VENDA BALCAO", "1.01", 1, 500, 0},
        {QDate(2031, 9, 1), "LUZ", "2.02", 2, 0, 120},
        {QDate(2031, 9, 2), "VENDA BALCAO 2", "1.01", 1, 80, 0},
    };
    // Every entry is for company 1, cash account 1, marked effected with EFETIVADO 'S'.
    for (const TLancamento& l : lancamentos)
        Con().ExecSQL(
            QStringLiteral("INSERT INTO CTRL_CAIXA (EMPRESA, DATA, HISTORICO, VLR_CREDITO, VLR_DEBITO, "
                           "PLN_CONTA, PLN_CONTA_CLASSE, DC, CONTACAIXA, EFETIVADO) VALUES (1, :D, :H, :C, "
                           ":DB, :P, :K, 'CREDITO', 1, 'S')"),
            {{"D", l.Data},
             {"H", l.Historico},
             {"C", l.Credito},
             {"DB", l.Debito},
             {"P", l.Plano},
             {"K", l.Classe}});
    const QDate de(2031, 9, 1), ate(2031, 9, 30);
    // The summary lists one row per day and nature, then the period totals 580, 120 and 460.
    ConferirListagem(TextoListagem(*CriarRelatorioCaixa(TTipoCaixa::Resumo, de, ate, false, QString())),
                     {0,
                      QStringLiteral("CAIXA - RESUMO DIÁRIO"),
                      {"01/09/2031\\s+CREDITO", "01/09/2031\\s+DEBITO", "580,00\\s+120,00\\s+460,00"},
                      {}});
    // The diary is limited to plan 1.01, so the light bill under 2.02 is left out and the class
    // total is 580 credit, 0 debit. With the fourth argument false, no previous balance line is
    // printed.
    ConferirListagem(TextoListagem(*CriarRelatorioCaixa(TTipoCaixa::DiarioAnalitico, de, ate, false,
                                                        QStringLiteral("1.01"))),
                     {1,
                      QStringLiteral("CAIXA - DIÁRIO ANALÍTICO"),
                      {"VENDA BALCAO 2", "TOTAL CONTA CLASSE::\\s+580,00\\s+0,00\\s+580,00"},
                      {"LUZ", "SALDO ANTERIOR:"}});
}

// The cash flow and the cash summaries count only the company the clerk works in: with the same days'
// titles and cash entries in companies 1 and 2, each company's reports show its own amounts alone.
TEST_F(RelatoriosCaixaComissoes, CaixaDeCadaEmpresa) {
    // One company's titles and cash: a receivable, a payable, one cash entry before the period and
    // one inside it.
    struct TMovimento {
        int Empresa;
        double Receber, Pagar, CaixaAnterior, Caixa;
    };
    // Company 1 expects a flow balance of 300 - 120 = 180 and cash of 40 + 500 = 540. Company 2
    // gives 7000 - 5000 = 2000 and 4000 + 9000 = 13000, amounts far enough apart that any mixing
    // of companies shows.
    const TMovimento movimentos[] = {{1, 300, 120, 40, 500}, {2, 7000, 5000, 4000, 9000}};
    // The previous balance is every entry before the period: the demo's cash book out of the way.
    Con().ExecSQL(QStringLiteral("DELETE FROM CTRL_CAIXA"));
    for (const TMovimento& m : movimentos) {
        // This suffix makes each company's documents and histories distinct, so each company's
        // absent list can name the other's.
        const QString e = QString::number(m.Empresa);
        Con().ExecSQL(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, "
                                     "DOCUMENTO) VALUES (:E, 2, '2031-06-01', '2031-06-02', :V, :D)"),
                      {{"E", m.Empresa}, {"V", m.Receber}, {"D", QStringLiteral("FX-R") + e}});
        Con().ExecSQL(
            QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, VENCIMENTO, VALOR, "
                           "DOCUMENTO) VALUES (:E, 5, '2031-06-01', '2031-06-03', :V, :D)"),
            {{"E", m.Empresa}, {"V", m.Pagar}, {"D", QStringLiteral("FX-P") + e}});
        // The May entry lies before the period and feeds the previous balance; the June entry is
        // the period's sale.
        const struct {
            QDate Data;
            QString Historico;
            double Valor;
        } lancamentos[] = {{QDate(2031, 5, 1), QStringLiteral("SALDO E") + e, m.CaixaAnterior},
                           {QDate(2031, 6, 1), QStringLiteral("VENDA E") + e, m.Caixa}};
        for (const auto& l : lancamentos)
            Con().ExecSQL(
                QStringLiteral("INSERT INTO CTRL_CAIXA (EMPRESA, DATA, HISTORICO, VLR_CREDITO, "
                               "VLR_DEBITO, PLN_CONTA, PLN_CONTA_CLASSE, DC, CONTACAIXA, EFETIVADO) "
                               "VALUES (:E, :D, :H, :V, 0, '1.01', 1, 'CREDITO', 1, 'S')"),
                {{"E", m.Empresa}, {"D", l.Data}, {"H", l.Historico}, {"V", l.Valor}});
    }
    const QDate de(2031, 6, 1), ate(2031, 6, 4);
    // For each company: the expected lines of the three reports, and the other company's texts
    // that none of them may contain.
    const struct {
        int empresa;
        QStringList fluxo, resumo, diario, ausentes;
    } casos[] = {
        {1,
         {"02/06/2031\\s+300,00\\s+0,00\\s+300,00",
          "04/06/2031\\s+0,00\\s+0,00\\s+180,00\\s+300,00\\s+120,00\\s+180,00"},
         {"01/06/2031\\s+CREDITO\\s+40,00\\s+500,00\\s+0,00\\s+540,00"},
         {"VENDA E1\\s+40,00\\s+500,00\\s+0,00\\s+540,00"},
         {"7.000,00", "5.000,00", "4.000,00", "9.000,00", "VENDA E2"}},
        {2,
         {"02/06/2031\\s+7.000,00\\s+0,00\\s+7.000,00",
          "04/06/2031\\s+0,00\\s+0,00\\s+2.000,00\\s+7.000,00\\s+5.000,00\\s+2.000,00"},
         {"01/06/2031\\s+CREDITO\\s+4.000,00\\s+9.000,00\\s+0,00\\s+13.000,00"},
         {"VENDA E2\\s+4.000,00\\s+9.000,00\\s+0,00\\s+13.000,00"},
         {"300,00", "120,00", "540,00", "VENDA E1"}},
    };
    for (const auto& c : casos) {
        // Labels any failure inside this iteration with the company code.
        SCOPED_TRACE(c.empresa);
        // Set before the reports are built, so all three see only this company's rows.
        GSistema->SetEmpresa(c.empresa);
        ConferirListagem(TextoListagem(*CriarRelatorioFluxoCaixa(de, ate)),
                         {0, QStringLiteral("RELATÓRIO CAIXA - SINTÉTICO"), c.fluxo, c.ausentes});
        // With the fourth argument true, the summary carries the previous balance: for company 1,
        // 40 before, 500 in, 0 out and 540 at the end.
        ConferirListagem(TextoListagem(*CriarRelatorioCaixa(TTipoCaixa::Resumo, de, ate, true, QString())),
                         {1, QStringLiteral("CAIXA - RESUMO DIÁRIO"), c.resumo, c.ausentes});
        ConferirListagem(
            TextoListagem(*CriarRelatorioCaixa(TTipoCaixa::DiarioAnalitico, de, ate, true, QString())),
            {2, QStringLiteral("CAIXA - DIÁRIO ANALÍTICO"), c.diario, c.ausentes});
    }
}

// Commission statement: the summary follows the credits and debits; the net to pay deducts the debits.
// Each order gives a valid statement; "Crédito" lists the credits alone and says so.
TEST_F(RelatoriosCaixaComissoes, ExtratoDeComissoes) {
    // One commission entry, with its settled flag, its credit or debit nature and its document.
    struct TLancamento {
        int Vendedor;
        QDate Data, Vencimento;
        double Venda, Valor;
        const char *Quitado, *Dc, *Documento;
    };
    // Seller 1 has a settled credit of 30, an open credit of 15 and a debit of 10; seller 7 has an
    // open credit of 10. Sales total 1000 + 500 + 0 + 200 = 1700 and credits total 55. Settled is
    // 30 and open is 15 + 10 = 25, so the net is 25 - 10 = 15.
    const TLancamento lancamentos[] = {
        {1, QDate(2031, 7, 1), QDate(2031, 7, 10), 1000, 30, "S", "CREDITO", "C-01"},
        {1, QDate(2031, 7, 2), QDate(2031, 7, 11), 500, 15, "N", "CREDITO", "C-02"},
        {1, QDate(2031, 7, 3), QDate(2031, 7, 12), 0, 10, "N", "DEBITO", "D-03"},
        {7, QDate(2031, 7, 4), QDate(2031, 7, 13), 200, 10, "N", "CREDITO", "C-04"},
    };
    // All entries are for company 1, client 2 and invoice 77, each at a 3% commission.
    for (const TLancamento& l : lancamentos)
        Con().ExecSQL(
            QStringLiteral("INSERT INTO FIN_COMISSOES (EMPRESA, VENDEDOR, CLIENTE, NOTAFISCAL, DOCUMENTO, "
                           "DATA, VENCIMENTO, VALOR_VENDA, VALOR, COMISSAO, QUITADO, DC) VALUES (1, :V, 2, "
                           "77, :DOC, :D, :VC, :VV, :VL, 3, :Q, :DC)"),
            {{"V", l.Vendedor},
             {"DOC", l.Documento},
             {"D", l.Data},
             {"VC", l.Vencimento},
             {"VV", l.Venda},
             {"VL", l.Valor},
             {"Q", l.Quitado},
             {"DC", l.Dc}});
    TFiltroComissoes f;
    f.DataIni = QDate(2031, 7, 1);
    f.DataFim = QDate(2031, 7, 31);
    // Each of the four orders must yield the same totals; the order value also tags its check.
    for (int ordem : {TFiltroComissoes::Vencimento, TFiltroComissoes::Emissao,
                      TFiltroComissoes::Representante, TFiltroComissoes::Cliente}) {
        f.Ordem = ordem;
        ConferirListagem(
            TextoListagem(*CriarRelatorioComissoes(f)),
            {ordem,
             QStringLiteral("COMISSÕES DE REPRESENTANTES"),
             {"Periodo: 01/07/2031\\s+-\\s+31/07/2031 - \\(Movimentação: Todos\\)",
              "VENDEDOR: 1-CARLOS EDUARDO LIMA", "VENDEDOR: 7-BEATRIZ VENDAS",
              "NATUREZA - CREDITO\\(S\\):", "NATUREZA - DEBITO\\(S\\):", "1.500,00\\s+55,00",
              "200,00\\s+10,00", "VALOR TOTAL DAS VENDAS:\\s+1.700,00", "TOTAL DE CREDITOS:\\s+55,00",
              "TOTAL DE DÉBITOS:\\s+10,00", "VALORES QUITADOS:\\s+30,00", "VALORES EM ABERTO:\\s+25,00",
              "COMISSÃO LIQUÍDA A PAGAR:\\s+15,00"},
             {}});
    }
    // Credits only: debits drop to 0, the debit section disappears and the net becomes the open
    // 25.
    f.Movimentacao = TFiltroComissoes::Credito;
    ConferirListagem(TextoListagem(*CriarRelatorioComissoes(f)),
                     {1,
                      QStringLiteral("(Movimentação: Créditos)"),
                      {"C-01|3,00%", "TOTAL DE DÉBITOS:\\s+0,00", "COMISSÃO LIQUÍDA A PAGAR:\\s+25,00"},
                      {"NATUREZA - DEBITO"}});
    // With seller 7 alone, only its credit of 10 remains and seller 1's name must not appear.
    f.Vendedor = QStringLiteral("7");
    f.Movimentacao = TFiltroComissoes::Tudo;
    ConferirListagem(TextoListagem(*CriarRelatorioComissoes(f)),
                     {2, QStringLiteral("BEATRIZ VENDAS"), {"TOTAL DE CREDITOS:\\s+10,00"}, {"CARLOS"}});
    // A cash account text that is not a plain code makes the query throw this message.
    f.ContaCaixa = QStringLiteral("1)");
    EXPECT_EQ(MensagemDoErro([&] { CriarRelatorioComissoes(f)->Consulta(); }),
              QStringLiteral("Código inválido em Conta Caixa: \"1)\"."));
}

// Sales orders: "Faturados" asks invoiced and approved on the order list, invoiced alone on the commission
// list, which filters the invoicing date whatever date is chosen.
TEST_F(RelatoriosCaixaComissoes, PedidosEComissaoPorPedido) {
    // One sales order. Faturamento holds a null QVariant when the order has not been invoiced.
    struct TPedido {
        int Codigo, Empresa, Cliente, Vendedor;
        QDate Data, Entrega;
        QVariant Faturamento;
        const char *Status, *Aprovado;
        double Qtde, Valor;
    };
    // Company 1 has 201 invoiced and approved, 202 open and approved, and 203 invoiced but not
    // approved. Order 204 belongs to company 2 and must never show. Quantities come to 10 + 5 + 1
    // = 16 and values to 1000 + 200 + 50 = 1250.
    const TPedido pedidos[] = {
        {201, 1, 2, 1, QDate(2031, 8, 1), QDate(2031, 8, 10), QDate(2031, 8, 5), "S", "S", 10, 1000},
        {202, 1, 3, 7, QDate(2031, 8, 2), QDate(2031, 9, 1), QVariant(), "N", "S", 5, 200},
        {203, 1, 3, 1, QDate(2031, 8, 3), QDate(2031, 8, 12), QDate(2031, 8, 6), "S", "N", 1, 50},
        {204, 2, 2, 1, QDate(2031, 8, 1), QDate(2031, 8, 10), QVariant(), "N", "N", 1, 9999},
    };
    for (const TPedido& p : pedidos)
        Con().ExecSQL(
            QStringLiteral("INSERT INTO PEDIDOS (CODIGO, EMPRESA, CLIENTE, VENDEDOR, DATA, DATA_ENTREGA, "
                           "DATA_FATURAMENTO, STATUS, APROVADO, QTDE_TOTAL, VLR_TOTAL, DOCUMENTO) VALUES "
                           "(:C, :E, :CL, :V, :D, :EN, :F, :S, :A, :Q, :VL, :DOC)"),
            {{"C", p.Codigo},
             {"E", p.Empresa},
             {"CL", p.Cliente},
             {"V", p.Vendedor},
             {"D", p.Data},
             {"EN", p.Entrega},
             {"F", p.Faturamento},
             {"S", p.Status},
             {"A", p.Aprovado},
             {"Q", p.Qtde},
             {"VL", p.Valor},
             {"DOC", QStringLiteral("DOC-%1").arg(p.Codigo)}});
    TFiltroPedidos f;
    f.DataIni = QDate(2031, 8, 1);
    f.DataFim = QDate(2031, 8, 31);
    // All of company 1's orders issued in August: three orders, 16 units, 1.250,00.
    ConferirListagem(TextoListagem(*CriarRelatorioPedidos(f)),
                     {0,
                      QStringLiteral("Pedidos de Vendas"),
                      {"Emissão: 01/08/2031\\s+-\\s+31/08/2031 - \\(Todos os Pedidos\\)", "DOC-201",
                       "DOC-202", "DOC-203", "Total de Pedidos: 3", "16\\s+1.250,00"},
                      {"DOC-204"}});
    // Invoiced and approved leaves 201 alone; 203 is dropped for lack of approval.
    f.Tipos = TFiltroPedidos::Faturados;
    ConferirListagem(TextoListagem(*CriarRelatorioPedidos(f)),
                     {1,
                      QStringLiteral("(Faturados)"),
                      {"DOC-201", "Total de Pedidos: 1", "10\\s+1.000,00"},
                      {"DOC-203"}});
    // The commission list by delivery date keeps 201 and 203, both invoiced, for 1000 + 50 = 1050
    // and 3% of that, 31,50. Order 202 has no invoicing date and is left out.
    f.Relatorio = TFiltroPedidos::Comissao;
    f.DataFiltro = TFiltroPedidos::Entrega;
    ConferirListagem(
        TextoListagem(*CriarRelatorioPedidos(f)),
        {2,
         QStringLiteral("Comissão por Pedidos de Vendas"),
         {"Entrega: 01/08/2031\\s+-\\s+31/08/2031 - \\(Faturados\\)", "VENDEDOR: 1-CARLOS EDUARDO LIMA",
          "DOC-201", "DOC-203", "1.050,00\\s+31,50", "VALOR TOTAL DOS PEDIDOS:\\s+1.050,00",
          "VALOR TOTAL DAS COMISSÕES:\\s+31,50", "\\(3%\\)"},
         {"DOC-202"}});
    // The deliveries of the session's company by delivery date, the status shown for "Todos".
    TFiltroEntregas e;
    e.DataIni = QDate(2031, 8, 1);
    // The period runs through September, so order 202, delivered on 01/09, is included.
    e.DataFim = QDate(2031, 9, 30);
    // Deliveries follow delivery date, 10/08, 12/08 then 01/09, and total 1250. Company 2's 9999
    // is left out.
    ConferirListagem(TextoListagem(*CriarRelatorioEntregas(e)),
                     {0,
                      QStringLiteral("Relatório de Entregas"),
                      {"Periodo de entrega: 01/08/2031\\s+-\\s+30/09/2031\\s+-\\s+\\(Todos os tipos\\)",
                       "Faturado:", "10/08/2031.*\\n.*12/08/2031.*\\n.*01/09/2031", "Totais =>\\s+1.250,00"},
                      {"9.999"}});
    // Open deliveries only: just order 202 with 200, and no invoiced line.
    e.Tipos = TFiltroEntregas::Abertos;
    ConferirListagem(TextoListagem(*CriarRelatorioEntregas(e)),
                     {1, QStringLiteral("(Abertos)"), {"Totais =>\\s+200,00"}, {"Faturado:", "10/08/2031"}});

    // Back to the order list over all orders by issue date, now filtered by seller code 0.
    f.Relatorio = TFiltroPedidos::Pedidos;
    f.Tipos = TFiltroPedidos::Todos;
    f.DataFiltro = TFiltroPedidos::Emissao;
    f.Vendedor = QStringLiteral("0");
    EXPECT_FALSE(TextoListagem(*CriarRelatorioPedidos(f)).contains(QStringLiteral("DOC-201")))
        << "a seller code 0 still filters";
}

// Stock of company 3 in two groups: each group's footer holds its own quantities and valuations
// (quantity times cost and sale price), the summary the whole.
TEST_F(RelatoriosCaixaComissoes, EstoqueEInventario) {
    struct TProduto {
        int Codigo, Grupo;
        const char *Referencia, *Descricao;
        double Qtde, Custo, Venda, Implantacao;
    };
    // Group 1 has quantities 10 + 3 = 13 and an implanted balance of 4. Group 2 has 100 + 1 = 101,
    // and the overall total is 114.
    const TProduto produtos[] = {
        {90, 1, "A-100", "ALICATE UNIVERSAL", 10, 5, 8, 4},
        {91, 1, "B-200", "BROCA DE ACO", 3, 2.5, 4, 0},
        {92, 2, "P-300", "PREGO 17X27", 100, 0.1, 0.25, 0},
        {93, 2, "Z-900", "ZARCAO", 1, 1, 2, 0},
    };
    // Registers company 3 before its products are added.
    Con().ExecSQL(QStringLiteral("INSERT INTO CONFIG_PARAMETROS (EMPRESA, NOME) VALUES (3, 'FILIAL TESTE')"));
    // Every product belongs to company 3 and has a minimum stock of 2.
    for (const TProduto& p : produtos)
        Con().ExecSQL(
            QStringLiteral(
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, GRUPO, "
                "ESTOQUESALDO, PRC_CUSTO, PRC_VENDA, SALDO_IMPLANTACAO, ESTOQUEMINIMO) VALUES (:C, 3, "
                ":R, :D, :G, :Q, :PC, :PV, :I, 2)"),
            {{"C", p.Codigo},
             {"R", p.Referencia},
             {"D", p.Descricao},
             {"G", p.Grupo},
             {"Q", p.Qtde},
             {"PC", p.Custo},
             {"PV", p.Venda},
             {"I", p.Implantacao}});
    // The reports read the session company, so company 3's products show and CF-6X100, a product
    // outside company 3, does not.
    GSistema->SetEmpresa(3);
    TFiltroEstoque f;
    ConferirListagem(TextoListagem(*CriarRelatorioEstoque(f)),
                     {0,
                      QStringLiteral("Saldo do Estoque"),
                      {"Grupo: FERRAMENTAS", "Grupo: FIXAÇÃO", "\\n\\s*13\\s*\\n", "\\n\\s*101\\s*\\n",
                       "TOTAL GERAL\\s+114"},
                      {"CF-6X100"}});
    f.Tipo = TFiltroEstoque::Inventario;
    // Inventory columns per group are implanted, quantity, unit cost sum, cost valuation, unit
    // price sum and sale valuation. Group 1: 5 + 2,5 = 7,50, 50 + 7,50 = 57,50, 8 + 4 = 12,00 and
    // 80 + 12 = 92,00. Group 2: 1,10, 10 + 1 = 11,00, 2,25 and 25 + 2 = 27,00. Totals are 8,60,
    // 68,50, 14,25 and 119,00.
    ConferirListagem(TextoListagem(*CriarRelatorioEstoque(f)),
                     {3,
                      QStringLiteral("Inventário do Estoque"),
                      {"ALICATE UNIVERSAL.*50,00.*80,00", "\\b4\\s+13\\s+7,50\\s+57,50\\s+12,00\\s+92,00",
                       "\\b0\\s+101\\s+1,10\\s+11,00\\s+2,25\\s+27,00",
                       "TOTAL GERAL\\s+4\\s+114\\s+8,60\\s+68,50\\s+14,25\\s+119,00"},
                      {}});
    f.Tipo = TFiltroEstoque::ListaPrecos;
    f.ProdutoIni = QStringLiteral("B");
    f.ProdutoFim = QStringLiteral("P-999");
    // Price list from reference B to P-999 in group 2: PREGO (P-300) fits, BROCA is in group 1,
    // and ZARCAO (Z-900) lies past the end of the range.
    f.Grupo = QStringLiteral("2");
    ConferirListagem(
        TextoListagem(*CriarRelatorioEstoque(f)),
        {1, QStringLiteral("Lista de Preços"), {"PREGO 17X27", "TOTAL GERAL\\s+100"}, {"BROCA", "ZARCAO"}});
}

// The stock reports list in the order picked: by group first, or by code or description alone, when a
// group's heading comes again wherever its products resume.
TEST_F(RelatoriosCaixaComissoes, EstoqueNaOrdemEscolhida) {
    // Codes, groups and descriptions sort differently. Ordering by code interleaves the groups,
    // and ordering by description puts ARRUELA of group 2 ahead of group 1's items.
    const struct {
        int Codigo, Grupo;
        const char *Referencia, *Descricao;
    } produtos[] = {{90, 1, "A-100", "ZINCO"}, {91, 2, "M-200", "ARRUELA"}, {92, 1, "T-300", "MARTELO"}};
    Con().ExecSQL(QStringLiteral("INSERT INTO CONFIG_PARAMETROS (EMPRESA, NOME) VALUES (3, 'FILIAL TESTE')"));
    for (const auto& p : produtos)
        Con().ExecSQL(
            QStringLiteral("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, GRUPO, "
                           "ESTOQUESALDO) VALUES (:C, 3, :R, :D, :G, 1)"),
            {{"C", p.Codigo}, {"R", p.Referencia}, {"D", p.Descricao}, {"G", p.Grupo}});
    GSistema->SetEmpresa(3);
    // Each order value with the texts that must appear in this sequence. Order 1 repeats the
    // FERRAMENTAS heading when T-300 resumes after M-200.
    const struct {
        int Ordem;
        QStringList Sequencia;
    } casos[] = {
        {0, {"Grupo: FERRAMENTAS", "A-100", "T-300", "Grupo: FIXAÇÃO", "M-200"}},
        {1, {"Grupo: FERRAMENTAS", "A-100", "Grupo: FIXAÇÃO", "M-200", "Grupo: FERRAMENTAS", "T-300"}},
        {2, {"Grupo: FIXAÇÃO", "ARRUELA", "Grupo: FERRAMENTAS", "MARTELO", "ZINCO"}},
    };
    for (const auto& c : casos) {
        TFiltroEstoque f;
        f.Ordem = c.Ordem;
        const QString texto = TextoListagem(*CriarRelatorioEstoque(f));
        // Each search starts past the previous match, so the texts must appear in this order and
        // not merely somewhere in the report.
        qsizetype depois = 0;
        for (const QString& trecho : c.Sequencia) {
            const qsizetype onde = texto.indexOf(trecho, depois);
            // ASSERT ends the test at the first text out of order and prints the whole report.
            ASSERT_GE(onde, 0) << c.Ordem << ": " << trecho.toStdString() << " fora de ordem em\n"
                               << texto.toStdString();
            depois = onde + trecho.size();
        }
    }
}
