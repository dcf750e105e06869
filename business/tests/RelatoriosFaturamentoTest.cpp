/*
 * Checks the billing reports against a fixed set of sales. The fixture inserts invoices and items
 * for two companies over March and April 2031 and sets a March period on the shared filtro. Each
 * test adjusts that filter, renders the report through Texto and matches the text with
 * ConferirListagem, which receives the report kind, its title, patterns that must appear and texts
 * that must not. Filter fields carry over between renders inside one test, so each step sets or
 * resets what it depends on. The company comes from the session and is switched with
 * GSistema->SetEmpresa.
 */
#include "business/reports/RelatoriosFaturamento.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/tests/ListagemTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/app/SessaoTeste.h"

namespace {

using TF = TFiltroFaturamento;

// March 2031 of company 1: two sales of seller 1 (one of two items), one of seller 7, one cancelled and one
// entry; a sale of company 2. April: point-of-sale sales (one sold with a discount, one cancelled) and one of
// company 2.
class RelatoriosFaturamento : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        // Seller 7 has a 5 % commission, so the commission reports expect 5,00% for it beside the
        // 3,00% shown for seller 1.
        Con().ExecSQL(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, COMISSAO) "
                                     "VALUES (7, 'VENDEDOR', 'BEATRIZ VENDAS', 5)"));
        // One row per invoice. Its fields map one to one onto the named parameters of the insert
        // below. Operacao 'S', 'C' and 'E' are what the tests treat as sale, cancelled and entry.
        struct TVenda {
            int Codigo, Empresa;
            QDate Emissao;
            const char *Operacao, *Tipo;
            int Modelo, Cliente, Vendedor, Forma, Nota, Cfop;
            double Total, Base, Icms, Dinheiro, Credito, Desconto;
        };
        // Company 1's March invoices 9001 to 9004 total 1000 + 500 + 250 + 300 = 2050, with ICMS
        // base 800 + 500 + 300 = 1600 and ICMS 144 + 60 + 54 = 258. These are the 'Todas' totals.
        // Invoice 9005 of company 2 carries 9999, so a leak from the other company shows up as
        // 9.999. April's 9006 is paid 50 cash plus 30 credit, with a discount of 5.
        const TVenda vendas[] = {
            {101, 1, QDate(2031, 3, 1), "S", "NFE", 55, 2, 1, 1, 9001, 5102, 1000, 800, 144, 0, 0, 0},
            {102, 1, QDate(2031, 3, 2), "S", "NFE", 55, 3, 7, 2, 9002, 6102, 500, 500, 60, 0, 0, 0},
            {103, 1, QDate(2031, 3, 3), "C", "NFE", 55, 3, 1, 2, 9003, 5102, 250, 0, 0, 0, 0, 0},
            {104, 1, QDate(2031, 3, 4), "E", "NFE", 55, 4, 1, 1, 9004, 1102, 300, 300, 54, 0, 0, 0},
            {105, 2, QDate(2031, 3, 1), "S", "NFE", 55, 2, 1, 1, 9005, 5102, 9999, 0, 0, 0, 0, 0},
            {106, 1, QDate(2031, 4, 5), "S", "NFCE", 65, 3, 1, 1, 9006, 5102, 80, 0, 0, 50, 30, 5},
            {107, 1, QDate(2031, 4, 6), "C", "NFCE", 65, 3, 1, 1, 9007, 5102, 40, 0, 0, 40, 0, 0},
            {108, 2, QDate(2031, 4, 5), "S", "NFCE", 65, 3, 1, 1, 9008, 5102, 70, 0, 0, 70, 0, 0},
        };
        // Every invoice gets STATUS 'S' from the literal in the statement, so status never tells
        // these rows apart.
        for (const TVenda& v : vendas)
            Con().ExecSQL(
                QStringLiteral(
                    "INSERT INTO VENDAS (CODIGO, EMPRESA, EMISSAO, OPERACAO, TIPONF, MODELO, STATUS, "
                    "CLIENTE, "
                    "VENDEDOR, FORMAPAGTO, NOTAFISCAL, CFOP, TOTAL_NF, ICMS_BASECALCULO, ICMS_VALOR, "
                    "VALORDINHEIRO, VALORCARTAOCREDITO, VLR_DESCONTO) VALUES (:C, :E, :D, :O, :T, :M, 'S', "
                    ":CL, :V, :F, :N, :CF, :TOT, :B, :I, :DI, :CR, :DE)"),
                {{"C", v.Codigo},
                 {"E", v.Empresa},
                 {"D", v.Emissao},
                 {"O", v.Operacao},
                 {"T", v.Tipo},
                 {"M", v.Modelo},
                 {"CL", v.Cliente},
                 {"V", v.Vendedor},
                 {"F", v.Forma},
                 {"N", v.Nota},
                 {"CF", v.Cfop},
                 {"TOT", v.Total},
                 {"B", v.Base},
                 {"I", v.Icms},
                 {"DI", v.Dinheiro},
                 {"CR", v.Credito},
                 {"DE", v.Desconto}});
        // Items hang on their invoice through CODIGO, which holds the invoice code. Only invoices
        // 101 and 102 have items.
        struct TItem {
            int Venda, IdProduto;
            const char *Referencia, *Descricao;
            double Quantidade, Total;
        };
        // Invoice 101 splits its 1000 over two items: 600 of product 1 and 400 of product 3. A
        // report that added the invoice total once per item would show 2 x 1000 + 500 = 2500
        // instead of 1500.
        const TItem itens[] = {
            {101, 1, "CF-6X100", "CHAVE DE FENDA 6 X 100 MM", 2, 600},
            {101, 3, "MART-27", "MARTELO UNHA 27 MM CABO DE MADEIRA", 1, 400},
            {102, 1, "CF-6X100", "CHAVE DE FENDA 6 X 100 MM", 5, 500},
        };
        // The unit price is derived as total over quantity. For example, 600 / 2 = 300, so
        // quantity times unit price gives back each item total.
        for (const TItem& i : itens)
            Con().ExecSQL(
                QStringLiteral("INSERT INTO VENDAS_ITENS (CODIGO, PRODUTO, IDPRODUTO, DESCRICAO, "
                               "QUANTIDADE, VLR_UNIT, VLR_TOTAL) VALUES (:C, :R, :P, :D, :Q, :U, :T)"),
                {{"C", i.Venda},
                 {"R", i.Referencia},
                 {"P", i.IdProduto},
                 {"D", i.Descricao},
                 {"Q", i.Quantidade},
                 {"U", i.Total / i.Quantidade},
                 {"T", i.Total}});
        // The default period is March, which leaves out the April point-of-sale invoices unless a
        // test moves it.
        filtro.DataIni = QDate(2031, 3, 1);
        filtro.DataFim = QDate(2031, 3, 31);
    }

    // Builds a new report from the filter on each call and returns its text, so a changed filter
    // takes effect on the next call.
    QString Texto(const TF& f) { return TextoListagem(*CriarRelatorioFaturamento(f)); }

    // Shared by all steps of one test; a field set in one step stays set for the next.
    TF filtro;
};

} // namespace

// Each "Nota Fiscal" choice selects its invoices and puts its suffix under the title (the invoice list
// has words of its own); the "Base ICMS" column is the ICMS base.
TEST_F(RelatoriosFaturamento, NotaFiscalEscolheOperacaoESufixo) {
    // One row per NotaFiscal choice. Each row holds the suffix under the invoice list's title, the
    // suffix in the seller report, the totals pattern, the invoices that must appear and the texts
    // that must not.
    const struct {
        int Nota;
        QString Sufixo, SufixoOutros, Totais;
        QStringList Notas, Ausentes;
    } casos[] = {
        {TF::Todas,
         "(TODAS)",
         "(TODAS AS NOTAS FISCAIS)",
         "Totais =>\\s+2.050,00\\s+1.600,00\\s+258,00",
         {"9001", "9002", "9003", "9004"},
         {"9005"}},
        {TF::Saidas,
         "(SAÍDAS)",
         "(NF SAÍDAS)",
         "Totais =>\\s+1.500,00\\s+1.300,00\\s+204,00",
         {"9001", "9002"},
         {"9003", "9004"}},
        {TF::Entrada,
         "(ENTRADAS)",
         "(NF ENTRADAS)",
         "Totais =>\\s+300,00\\s+300,00\\s+54,00",
         {"9004"},
         {"9001"}},
        {TF::Devolucao, "", "", "Totais =>\\s+300,00\\s+300,00\\s+54,00", {"9004"}, {"9001", "ENTRADAS"}},
        {TF::Canceladas,
         "(CANCELADAS)",
         "(NF CANCELADAS)",
         "Totais =>\\s+250,00\\s+0,00\\s+0,00",
         {"9003"},
         {"9001"}},
        {TF::FrenteDeCaixa, "", "", "Totais =>\\s+0,00\\s+0,00\\s+0,00", {}, {"9001", "9004", "(TODAS"}},
    };
    // Saidas keeps the two 'S' invoices: 1000 + 500 = 1500, base 800 + 500 = 1300, ICMS 144 + 60 =
    // 204. Canceladas keeps 9003 alone, whose base and ICMS are zero, and Entrada and Devolucao
    // both keep 9004.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nota);
        filtro.NotaFiscal = c.Nota;
        // The invoice list is checked first. The same NotaFiscal then runs through the seller
        // report to check its own wording of the suffix.
        filtro.Relatorio = TF::NotasFiscais;
        QStringList esperados{c.Totais, "PERÍODO: 01/03/2031 - 31/03/2031", "CLIENTE: TODOS",
                              "VENDEDOR: TODOS"};
        for (const QString& n : c.Notas)
            esperados << n;
        ConferirListagem(Texto(filtro),
                         {c.Nota, QStringLiteral("RELATÓRIO DE NOTA FISCAL"), esperados, c.Ausentes});
        // An empty suffix means nothing is checked, as for Devolucao and FrenteDeCaixa.
        if (!c.Sufixo.isEmpty()) {
            EXPECT_TRUE(Texto(filtro).contains(c.Sufixo));
        }
        filtro.Relatorio = TF::PorVendedores;
        const QString outro = Texto(filtro);
        if (!c.SufixoOutros.isEmpty()) {
            EXPECT_TRUE(outro.contains(c.SufixoOutros)) << outro.toStdString();
        }
    }
}

// Group footers hold their own group's sums; the item analyses count an invoice's total once however many
// items it has.
TEST_F(RelatoriosFaturamento, GruposSomamSoOQueEDeles) {
    // By seller, 7 has 500 and seller 1 has 1000 + 250 + 300 = 1550. At 3 % for seller 1 and 5 %
    // for seller 7 the commissions are 30, 25, 7,50 and 9, which sum to 71,50.
    const TCasoListagem casos[] = {
        {TF::PorVendedores,
         QStringLiteral("FATURAMENTO DE VENDEDORES"),
         {"Representante: BEATRIZ VENDAS", "Representante: CARLOS EDUARDO LIMA", "Subtotais =>\\s+500,00",
          "Subtotais =>\\s+1.550,00", "Total =>\\s+2.050,00"},
         {}},
        {TF::ComissaoSintetico,
         QStringLiteral("COMISSÃO DE VENDEDORES"),
         {"Data: 01/03/2031", "Data: 04/03/2031", "Subtotais =>\\s+1.000,00\\s+30,00",
          "Subtotais =>\\s+500,00\\s+25,00", "Subtotais =>\\s+250,00\\s+7,50",
          "Subtotais =>\\s+300,00\\s+9,00", "Total =>\\s+2.050,00\\s+71,50", "3,00%", "5,00%"},
         {}},
        {TF::ComissaoAnalitico,
         QStringLiteral("COMISSÃO DE VENDEDORES"),
         // In date order a seller comes back as a new group, with that group's own sums.
         {"Vendedor\\(a\\): BEATRIZ VENDAS", "Subtotais =>\\s+1.000,00\\s+30,00",
          "Subtotais =>\\s+500,00\\s+25,00", "Subtotais =>\\s+550,00\\s+16,50",
          "Total =>\\s+2.050,00\\s+71,50"},
         {}},
        {TF::AnaliticoClientes,
         QStringLiteral("FATURAMENTO ANALÍTICO DE NOTAS FISCAIS POR CLIENTES"),
         {"CLIENTE: CONSTRUTORA HORIZONTE LTDA", "MART-27", "\\b3\\s+1.000,00\\s+0,00\\s+0,00\\s+1.000,00",
          "\\b5\\s+500,00\\s+0,00\\s+0,00\\s+500,00",
          "SOMA TOTAL ----->\\s+8\\s+1.500,00\\s+0,00\\s+0,00\\s+1.500,00"},
         {"2.500,00"}},
    };
    for (const TCasoListagem& c : casos) {
        filtro.Relatorio = c.Tipo;
        // Seller-name order keeps each seller in one group. Emission order is what makes
        // ComissaoAnalitico show seller 1 twice: 1000 on the 1st, then seller 7's 500, then 250 +
        // 300 = 550 with 16,50.
        filtro.Ordem = c.Tipo == TF::PorVendedores ? TF::NomeVendedor : TF::Emissao;
        ConferirListagem(Texto(filtro), c);
    }
    // One product by its code: its items alone, the invoices' totals once each.
    filtro.Relatorio = TF::AnaliticoProdutos;
    // Filters by product code 1. Quantities are 2 + 5 = 7, item totals 600 + 500 = 1100, and
    // invoice totals 1000 + 500 = 1500, each counted once. Product 3's line must not appear.
    filtro.Produto = QStringLiteral("1");
    const QString produtos = Texto(filtro);
    ConferirListagem(produtos, {TF::AnaliticoProdutos,
                                QStringLiteral("FATURAMENTO ANALÍTICO DE NOTAS FISCAIS POR PRODUTOS"),
                                {"SOMA TOTAL ----->\\s+7\\s+1.100,00\\s+0,00\\s+0,00\\s+1.500,00"},
                                {"MART-27", "MARTELO"}});
    // A product text that is not a plain code is refused with an error that names the field and
    // quotes the text.
    filtro.Produto = QStringLiteral("1' OR '1'='1");
    EXPECT_EQ(MensagemDoErro([&] { Texto(filtro); }),
              QStringLiteral("Código inválido em Produto: \"1' OR '1'='1\"."));
}

// Rankings: each line's share and the running share end at 100 %; an empty period lists nothing and
// divides by nothing. The CFOP totals sum the ICMS base.
TEST_F(RelatoriosFaturamento, RankingsECfop) {
    const TCasoListagem casos[] = {
        {TF::RankingClientes,
         QStringLiteral("RANKING DE CLIENTES"),
         {"CONSTRUTORA HORIZONTE LTDA\\s+1.000,00\\s+48,78%", "ANA PAULA FERREIRA\\s+750,00\\s+36,59%",
          "MATERIAIS MINAS GERAIS EIRELI\\s+300,00\\s+14,63%", "Totais =>\\s+2.050,00\\s+100,00%"},
         {}},
        {TF::RankingVendedores,
         QStringLiteral("RANKING DE REPRESENTANTES"),
         {"CARLOS EDUARDO LIMA\\s+1.550,00\\s+75,61%", "BEATRIZ VENDAS\\s+500,00\\s+24,39%",
          "Totais =>\\s+2.050,00\\s+100,00%"},
         {}},
        {TF::RankingFormaPagto,
         QStringLiteral("RANKING DE FORMAS DE PAGAMENTOS"),
         {"Totais =>\\s+2.050,00\\s+100,00%"},
         {}},
        {TF::Cfop,
         QStringLiteral("TOTAIS POR C.F.O.P."),
         {"1102[\\s\\S]*?\\b1\\s+(0\\s+)?300,00\\s+300,00\\s+54,00",
          "5102[\\s\\S]*?\\b2\\s+(0\\s+)?1.250,00\\s+800,00\\s+144,00",
          "Totais =>\\s+4\\s+0\\s+2.050,00\\s+1.600,00\\s+258,00"},
         {"9.999"}},
    };
    for (const TCasoListagem& c : casos) {
        filtro.Relatorio = c.Tipo;
        ConferirListagem(Texto(filtro), c);
    }
    // A period with no sales lists nothing. Its total is 0,00 and its share prints 0,00%, with no
    // nan or inf in the text, so a zero grand total never shows up as a division result.
    filtro.DataIni = filtro.DataFim = QDate(2040, 1, 1);
    filtro.Relatorio = TF::RankingClientes;
    ConferirListagem(Texto(filtro), {TF::RankingClientes,
                                     QStringLiteral("RANKING DE CLIENTES"),
                                     {"Totais =>\\s+0,00\\s+0,00%"},
                                     {"CONSTRUTORA", "nan", "inf"}});
}

// A single customer or seller filters by code and is named in the header; company 2 sees its own sales.
TEST_F(RelatoriosFaturamento, ClienteVendedorEEmpresa) {
    // Customer 3 and seller 7 together leave only 9002. The names are passed separately, and the
    // header shows them as given.
    filtro.Cliente = QStringLiteral("3");
    filtro.ClienteNome = QStringLiteral("ANA PAULA FERREIRA");
    filtro.Vendedor = QStringLiteral("7");
    filtro.VendedorNome = QStringLiteral("BEATRIZ VENDAS");
    ConferirListagem(Texto(filtro), {TF::NotasFiscais,
                                     QStringLiteral("RELATÓRIO DE NOTA FISCAL"),
                                     {"CLIENTE: ANA PAULA FERREIRA", "VENDEDOR: BEATRIZ VENDAS", "9002",
                                      "Totais =>\\s+500,00"},
                                     {"9001", "9003"}});
    // Any error message is enough here; what matters is that a seller text carrying SQL is
    // refused.
    filtro.Vendedor = QStringLiteral("7; DROP TABLE VENDAS");
    EXPECT_FALSE(MensagemDoErro([&] { Texto(filtro); }).isEmpty());
    // Resets every filter field, so the dates must be set again before the company switch.
    filtro = {};
    filtro.DataIni = QDate(2031, 3, 1);
    filtro.DataFim = QDate(2031, 3, 31);
    // The report takes the company from the session, not from the filter.
    GSistema->SetEmpresa(2);
    ConferirListagem(Texto(filtro), {TF::NotasFiscais,
                                     QStringLiteral("RELATÓRIO DE NOTA FISCAL"),
                                     {"9005", "Totais =>\\s+9.999,00"},
                                     {"9001"}});
}

// The point-of-sale summary of the session's company: sales by payment, cancelled sales and discounts.
TEST_F(RelatoriosFaturamento, FrenteDeCaixa) {
    filtro.Relatorio = TF::FrenteCaixa;
    // April holds the point-of-sale invoices: 106 sold for 80 (50 cash, 30 credit) with a 5
    // discount, and 107 cancelled for 40. Company 2's 108 (70) must not count, and neither may 80
    // + 70 = 150.
    filtro.DataIni = QDate(2031, 4, 1);
    filtro.DataFim = QDate(2031, 4, 30);
    const QString t = Texto(filtro);
    ConferirListagem(t, {TF::FrenteCaixa,
                         QStringLiteral("Relatório - VENDAS: Frente de Caixa"),
                         {"VENDAS REALIZADAS\\s+Quantidade de Venda:\\s+1\\s+Dinheiro:\\s+50,00\\s+Cartão de "
                          "Crédito:\\s+30,00\\s+Cartão de Débito:\\s+0,00\\s+Valor Total:\\s+80,00",
                          "VENDAS CANCELADAS\\s+Quantidade de Venda:\\s+1\\s+Valor Total:\\s+40,00",
                          "DESCONTOS REALIZADOS\\s+Quantidade de Venda:\\s+1\\s+Valor Total:\\s+5,00"},
                         {"70,00", "150,00"}});
}
