/*
 * Exercises lookups of customers, products, CFOP codes, the chart of accounts, complementary
 * instalments, the last fiscal purchase and sale invoices against the demo database. Before each
 * test, the Consultas fixture pins company 1, the issuer's state and the default in-state and
 * out-of-state sale CFOPs in the global parameters. That is why every CFOP fallback below is 5102
 * or 6102. Tests change rows with raw SQL through Sql, call the function under test, then read
 * back with Contar or Con().Query. Several tests switch GSistema to company 2 to show that results
 * follow the session's company.
 */
#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "business/masterdata/ConsultasFiscais.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "business/purchases/ParteDocumento.h"
#include "business/purchases/UltimaCompraFiscal.h"
#include "business/sales/FaturasVenda.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The demo company 1 sells from SP; customers 2 and 3 are in SP, 4 in MG; products 1 to 4 belong to
// company 1.
class Consultas : public TSessaoDemo {
protected:
    // The base session's setup runs first so these parameter values replace whatever it loaded.
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        GParametros->Empresa.UF = QStringLiteral("SP");
        GParametros->CFOP.VendaUFInterno = 5102;
        GParametros->CFOP.VendaUFExterno = 6102;
    }
    void Sql(const QString& sql) { Con().ExecSQL(sql); }
    // Takes the single value QueryValue returns as an int, which suits the COUNT(*) queries passed
    // to it.
    int Contar(const QString& sql) { return Con().QueryValue(sql).toInt(); }
};

TEST_F(Consultas, CFOPDaVendaEEstadoDoCliente) {
    Sql(QStringLiteral("UPDATE CAD_CLIENTES SET CFOP = 5405 WHERE CODIGO = 3"));
    // Customer 6 gets a padded lower-case state and no CFOP. The expected 5102 and true below
    // therefore show that the state comparison tolerates spaces and case.
    Sql(QStringLiteral("UPDATE CAD_CLIENTES SET UF = 'sp ', CFOP = NULL WHERE CODIGO = 6"));
    struct {
        int cliente;
        int cfop;
        bool dentro;
    } casos[] = {
        {2, 5102, true},  // in the issuer's state, no CFOP of its own
        {3, 5405, true},  // its own CFOP wins
        {4, 6102, false}, // another state
        {6, 5102, true},  // the same state typed in lower case
        {999, 0, true},   // no such customer
        {0, 0, true},
    };
    // The expected CFOP is the customer's own if set, else the parameter for inside or outside the
    // issuer's state. An unknown or zero customer yields 0 yet still counts as inside the state.
    for (const auto& c : casos) {
        EXPECT_EQ(CFOPVendaCliente(c.cliente), c.cfop) << c.cliente;
        EXPECT_EQ(ClienteDentroEstado(c.cliente), c.dentro) << c.cliente;
    }
    // A negative code is also reported as inside the state.
    EXPECT_TRUE(ClienteDentroEstado(-1));
}

TEST_F(Consultas, ProdutoPorReferenciaOuCodigoDaEmpresaDaSessao) {
    // Product 50 exists only under company 2 with reference FILIAL-1, so lookups from company 1
    // must miss it both by reference and by code.
    Sql(QStringLiteral("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, PRC_VENDA) "
                       "VALUES (50, 2, 'FILIAL-1', 'DA OUTRA EMPRESA', 1)"));
    // CampoProduto takes either a reference or a numeric code: CF-6X100 matches by reference and 3
    // matches by code.
    EXPECT_EQ(CampoProduto(QStringLiteral("CF-6X100"), QStringLiteral("DESCRICAO")),
              QStringLiteral("CHAVE DE FENDA 6 X 100 MM"));
    EXPECT_EQ(CampoProduto(QStringLiteral("3"), QStringLiteral("DESCRICAO")),
              QStringLiteral("MARTELO UNHA 27 MM CABO DE MADEIRA"));
    EXPECT_EQ(CampoProduto(QStringLiteral("50"), QStringLiteral("DESCRICAO")), QString());
    EXPECT_EQ(CampoProduto(QStringLiteral("FILIAL-1"), QStringLiteral("DESCRICAO")), QString());
    EXPECT_EQ(CampoProduto(QStringLiteral("NADA"), QStringLiteral("DESCRICAO")), QString());
    EXPECT_EQ(CodigoProdutoReferencia(QStringLiteral("CF-6X100")), 1);
    EXPECT_EQ(CodigoProdutoReferencia(QStringLiteral("cf-6x100")), 0); // passed as typed
    // By the code when no reference matches, as CampoProduto finds it; another company's is none.
    EXPECT_EQ(CodigoProdutoReferencia(QStringLiteral("3")), 3);
    EXPECT_EQ(CodigoProdutoReferencia(QStringLiteral("50")), 0);
    // Unlike CodigoProdutoReferencia, these lookups find the product despite surrounding spaces
    // and lower case.
    EXPECT_TRUE(ContarProdutosReferencia(QStringLiteral(" cf-6x100 ")));
    EXPECT_EQ(DescricaoProdutoReferencia(QStringLiteral("par-4x40")),
              QStringLiteral("PARAFUSO PHILIPS 4 X 40 MM (CENTO)"));
    EXPECT_EQ(PrecoVendaReferencia(QStringLiteral("MART-27")), Currency::Parse(QStringLiteral("31.5")));
    EXPECT_EQ(CNPJFornecedorProduto(1), QStringLiteral("77888999000181"));

    // After switching to company 2, FILIAL-1 resolves to 50 and CF-6X100 to company 2's own
    // product 5. The same reference thus maps to a different code per company.
    GSistema->SetEmpresa(2);
    EXPECT_EQ(CodigoProdutoReferencia(QStringLiteral("FILIAL-1")), 50);
    EXPECT_EQ(CodigoProdutoReferencia(QStringLiteral("CF-6X100")), 5);
    // A lower-case reference still finds company 2's price of 1.
    EXPECT_EQ(PrecoVendaReferencia(QStringLiteral("filial-1")), Currency(1));
}

// A product's own CFOP for a sale inside the state or out of it, else the parameters' for the same.
TEST_F(Consultas, CFOPDoProduto) {
    // Product 1 has both CFOPs, product 2 only the in-state one, and product 3 neither. Each
    // missing value falls back to the parameter SetUp stored: 5102 inside, 6102 outside.
    Sql(QStringLiteral(
        "UPDATE CAD_PRODUTOS SET CFOPDENTROESTADO = 5405, CFOPFORAESTADO = 6404 WHERE CODIGO = 1"));
    Sql(QStringLiteral(
        "UPDATE CAD_PRODUTOS SET CFOPDENTROESTADO = 5405, CFOPFORAESTADO = NULL WHERE CODIGO = 2"));
    const struct {
        int produto;
        bool dentro;
        int cfop;
    } casos[] = {{1, true, 5405},  {1, false, 6404}, {2, true, 5405},
                 {2, false, 6102}, {3, true, 5102},  {3, false, 6102}};
    for (const auto& c : casos)
        EXPECT_EQ(CFOPProduto(c.produto, c.dentro), c.cfop) << c.produto << " " << c.dentro;
}

TEST_F(Consultas, CamposDeClienteCFOPNCMEPlano) {
    // BLOQUEADO = 'SIM' is what marks customer 3 as blocked. An unknown customer such as 999 is
    // not blocked.
    Sql(QStringLiteral("UPDATE CAD_CLIENTES SET BLOQUEADO = 'SIM' WHERE CODIGO = 3"));
    // The stored description is 'venda de mercadoria ' (20 characters) repeated to 80 and cut to
    // 75. The expected read is three repetitions, i.e. its first 60 characters in upper case.
    Sql(QStringLiteral("INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, DETALHE) VALUES (5999, '") +
        QStringLiteral("venda de mercadoria ").repeated(4).left(75) + QStringLiteral("', 'detalhe')"));
    EXPECT_FALSE(ClienteBloqueado(2));
    EXPECT_TRUE(ClienteBloqueado(3));
    EXPECT_FALSE(ClienteBloqueado(999));
    EXPECT_EQ(DescricaoCFOP(5999), QStringLiteral("VENDA DE MERCADORIA ").repeated(3));
    EXPECT_EQ(DetalheCFOP(5999), QStringLiteral("DETALHE"));
    EXPECT_EQ(DescricaoCFOP(1), QString());
    EXPECT_EQ(BuscarCESTNCM(QStringLiteral("82054000")), QStringLiteral("0800700"));
    EXPECT_EQ(EmailCliente(2), QStringLiteral("COMPRAS@HORIZONTE.COM.BR"));
    EXPECT_EQ(VendedorCliente(2), 1);
    EXPECT_EQ(FormaPagtoCliente(4), 4);
    EXPECT_EQ(CampoCliente(2, QStringLiteral("NOME_FANTASIA")), QStringLiteral("HORIZONTE"));
    // Only checks that the available credit is not negative.
    EXPECT_GE(CreditoDisponivelCliente(2), Currency());
    // The surrounding spaces of ' 2.01 ' do not stop the match. An unknown code gives an empty
    // type.
    EXPECT_EQ(TipoPlanoContas(QStringLiteral(" 2.01 ")), QStringLiteral("DEBITO"));
    EXPECT_EQ(CodigoPlanoContas(QStringLiteral("2.01")), 2);
    EXPECT_EQ(TipoPlanoContas(QStringLiteral("9.99")), QString());
}

// A party's CPF or CNPJ is found however it was stored and however it is typed: with or without its
// punctuation, a CNPJ's letters in either case (since July 2026 a CNPJ's first twelve places may be letters).
// Text that is no document finds none.
TEST_F(Consultas, DocumentoDaParteAchadoComoQuerQueTenhaSidoDigitado) {
    // Customer 30 stores a letter-bearing CNPJ with its mask, supplier 31 one without mask in
    // lower case, and 32 the word ISENTO.
    Sql(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                       "VALUES (30, 'CLIENTE', 'J', 'GRAVADO COM MASCARA', '12.ABC.345/01DE-35')"));
    Sql(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                       "VALUES (31, 'FORNECEDOR', 'J', 'GRAVADO COMO DIGITADO', 'ab12cd34000184')"));
    Sql(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                       "VALUES (32, 'CLIENTE', 'J', 'ISENTO', 'ISENTO')"));
    const struct {
        const char* digitado;
        int codigo;
    } casos[] = {
        {"12.ABC.345/01DE-35", 30},   {"12abc34501de35", 30},
        {" 12.abc.345/01de-35 ", 30}, {"AB.12C.D34/0001-84", 31},
        {"AB12CD34000184", 31},       {"44.555.666/0001-81", 2},
        {"44555666000181", 2},        {"12ABC34501DE36", 0},
        {"12ABC34501DE", 0},          {"ISENTO", 0},
        {"' OR 1=1 --", 0},
    };
    // Each typed form goes to three lookups, and all must agree. A wrong check digit, a
    // twelve-place prefix, the word ISENTO and text with a quote all find no party.
    for (const auto& c : casos) {
        const QString digitado = QString::fromLatin1(c.digitado);
        EXPECT_EQ(CodigoClienteDocumento(digitado), c.codigo) << c.digitado;
        // Compared as a bool, so supplier 31 must be found here too: the count is not limited to
        // rows typed CLIENTE.
        EXPECT_EQ(ContarClientesDocumento(digitado), c.codigo > 0) << c.digitado;
        EXPECT_EQ(CodigoParteDocumento(digitado), c.codigo) << c.digitado;
    }
    // The product's supplier's CNPJ as documents carry it.
    Sql(QStringLiteral("UPDATE CAD_PRODUTOS SET FORNECEDOR = 31 WHERE CODIGO = 1"));
    // Supplier 31's CNPJ, stored as 'ab12cd34000184', comes back in upper case.
    EXPECT_EQ(CNPJFornecedorProduto(1), QStringLiteral("AB12CD34000184"));
}

TEST_F(Consultas, PrecoDeTabelaEFotoDoProduto) {
    // Price table 1 holds PAR-4X40 and CF-6X100, matched despite leading spaces and case. MART-27
    // is absent there, so its price is zero; table 2 lacks PAR-4X40.
    EXPECT_TRUE(ContarPrecoReferencia(1, QStringLiteral(" par-4x40")));
    EXPECT_FALSE(ContarPrecoReferencia(2, QStringLiteral("PAR-4X40")));
    EXPECT_EQ(PrecoTabelaReferencia(1, QStringLiteral("cf-6x100")), C("7.70"));
    EXPECT_EQ(PrecoTabelaReferencia(1, QStringLiteral("MART-27")), Currency());

    // Two saves for the same product must leave one row holding the later path, so a save replaces
    // rather than adds.
    GravarFotoProduto(1, QStringLiteral("/fotos/a.jpg"));
    GravarFotoProduto(1, QStringLiteral("/fotos/b.jpg"));
    const ResultSet fotos =
        Con().Query(QStringLiteral("SELECT FOTO_PATH FROM CAD_PRODUTOS_FOTOS WHERE CODIGO = 1"));
    ASSERT_EQ(fotos.Linhas.size(), 1u);
    EXPECT_EQ(fotos.Linhas[0][0].toString(), QStringLiteral("/fotos/b.jpg"));
}

TEST_F(Consultas, ParcelaComplementarDaEmpresaDaSessaoEEstornoExato) {
    GSistema->SetEmpresa(2);
    const QDate data(2026, 3, 10), vencimento(2026, 4, 9);
    // The title to balance is 901 and the customer 2. The stored row must take the session's
    // company 2 and seller 0, prefix the history with '(PARCELA COMPLEMENTAR) ', and turn document
    // NF10 into NF10-(P), as the listing below shows.
    ASSERT_EQ(LancarParcelaComplementarReceber(Con(), 901, 2, 0, 10, QString(), 1, QStringLiteral("1.01"),
                                               Currency(50), QStringLiteral("NF10"), vencimento, data),
              1);
    // Neighbours the reversal must leave alone: another title's balance of the same customer, document and
    // date, another customer's, one stored untied, an ordinary title with the same document.
    LancarParcelaComplementarReceber(Con(), 902, 2, 0, 10, QString(), 1, QString(), Currency(8),
                                     QStringLiteral("NF10"), vencimento, data);
    LancarParcelaComplementarReceber(Con(), 903, 3, 0, 10, QString(), 1, QString(), Currency(7),
                                     QStringLiteral("NF10"), vencimento, data);
    // Two untied rows with the same customer, document and date, one marked complementary and one
    // not; with no SALDO_DE they list as 0.
    Sql(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, DOCUMENTO, COMPLEMENTAR) "
                       "VALUES (2, 2, '2026-03-10', 'NF10-(P)', 'S')"));
    Sql(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, DOCUMENTO, COMPLEMENTAR) "
                       "VALUES (2, 2, '2026-03-10', 'NF10-(P)', 'N')"));

    const ResultSet r = Con().Query(QStringLiteral("SELECT EMPRESA, VENDEDOR, VALOR, HISTORICO, QUITADO, "
                                                   "VENCIMENTO FROM FIN_CTARECEBER WHERE SALDO_DE = 901"));
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0][0].toInt(), 2);
    EXPECT_EQ(r.Linhas[0][1].toInt(), 0);
    EXPECT_EQ(r.Linhas[0][2].value<Currency>(), Currency(50));
    EXPECT_EQ(r.Linhas[0][3].toString(), QStringLiteral("(PARCELA COMPLEMENTAR) NF10"));
    EXPECT_EQ(r.Linhas[0][4].toString(), QStringLiteral("N"));
    EXPECT_EQ(r.Linhas[0][5].toDate(), vencimento);

    // Lists every NF10-(P) row as SALDO_DE/VALOR in code order, with a missing SALDO_DE shown as
    // 0, so the reversal's effect is visible in one string.
    const QString restantes = QStringLiteral(
        "SELECT LIST(COALESCE(SALDO_DE, 0) || '/' || CAST(VALOR AS NUMERIC(18,2)), ' ') FROM (SELECT * FROM "
        "FIN_CTARECEBER WHERE DOCUMENTO = 'NF10-(P)' ORDER BY CODIGO)");
    EXPECT_EQ(Con().QueryValue(restantes).toString(),
              QStringLiteral("901/50.00 902/8.00 903/7.00 0/0.00 0/0.00"));
    // Passing 'D' with every other argument zero or empty must delete only the row tied to 901 and
    // return 1. The other four rows remain.
    EXPECT_EQ(LancarParcelaComplementarReceber(Con(), 901, 0, 0, 0, QStringLiteral("D"), 0, QString(),
                                               Currency(), QString(), QDate(), QDate()),
              1);
    EXPECT_EQ(Con().QueryValue(restantes).toString(), QStringLiteral("902/8.00 903/7.00 0/0.00 0/0.00"));
}

TEST_F(Consultas, ParcelaComplementarAPagar) {
    GSistema->SetEmpresa(2);
    const QDate data(2026, 3, 10);
    // Titles 911 and 912 each get a payable balance of 30 under company 2. The hand-inserted row
    // below has company 1 and no SALDO_DE.
    for (const int titulo : {911, 912})
        LancarParcelaComplementarPagar(Con(), titulo, 5, QStringLiteral("123"), QStringLiteral("123-[P]"),
                                       QString(), QStringLiteral("Proveniente de um pagamento parcial: 123"),
                                       1, QStringLiteral("2.01"), Currency(30), data.addDays(30), data);
    Sql(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, DOCUMENTO, COMPLEMENTAR) "
                       "VALUES (1, 5, '2026-03-10', '123-[P]', 'S')"));
    // Exactly one row should be company 2's, unsettled, complementary, worth 30 and tied to 911.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE EMPRESA = 2 AND QUITADO = 'N' AND "
                              "COMPLEMENTAR = 'S' AND VALOR = 30 AND SALDO_DE = 911")),
        1);
    // Deleting 911's balance leaves 912's row and the untied one, which lists as 0.
    EXPECT_EQ(LancarParcelaComplementarPagar(Con(), 911, 0, QString(), QString(), QStringLiteral("D"),
                                             QString(), 0, QString(), Currency(), QDate(), QDate()),
              1);
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral(
                      "SELECT LIST(COALESCE(SALDO_DE, 0), ' ') FROM (SELECT * FROM FIN_CTAPAGAR "
                      "WHERE DOCUMENTO = '123-[P]' ORDER BY CODIGO)"))
                  .toString(),
              QStringLiteral("912 0"));
}

// Product 1 (reference CF-6X100, manufacturer code MP-CF6100) as the import and the purchase screen write its
// lines: its reference and its code. A line an earlier release wrote names no product: it is product 1's by
// the manufacturer code. Another product whose reference is that code does not lend product 1 its lines.
TEST_F(Consultas, UltimaCompraFiscalPorUnidade) {
    // Product 907's reference equals product 1's manufacturer code, so 907's lines must not count
    // as product 1's.
    Sql(QStringLiteral("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO) "
                       "VALUES (907, 1, 'MP-CF6100', 'CHAVE DE OUTRO FORNECEDOR')"));
    // Each line a purchase of its own, entered that day; the line takes its purchase's date.
    const QString linha = QStringLiteral("INSERT INTO COMPRAS_ITENS (CODIGO, PRODUTO, IDPRODUTO, DESCRICAO, "
                                         "QUANTIDADE, ICMS, ICMS_VALOR, VBCST, "
                                         "PICMSST) VALUES (%1, '%2', %3, 'CHAVE', %4, 18, %5, 40, 12)");
    // Each call writes a purchase header and one line. The last argument is the line's total ICMS
    // value, while VBCST is 40 and PICMSST 12 on every line.
    const auto lancar = [&](int compra, int empresa, const char* data, const char* produto, const char* id,
                            int qtde, int icms) {
        Sql(QStringLiteral("INSERT INTO COMPRAS (CODIGO, EMPRESA, DATAENTRADA) VALUES (%1, %2, '%3')")
                .arg(compra)
                .arg(empresa)
                .arg(QLatin1String(data)));
        Sql(linha.arg(compra).arg(QLatin1String(produto), QLatin1String(id)).arg(qtde).arg(icms));
    };
    lancar(901, 1, "2026-01-05", "CF-6X100", "1", 4, 20);
    lancar(902, 1, "2026-02-05", "CF-6X100", "1", 2, 10);
    lancar(903, 2, "2026-03-05", "CF-6X100", "5", 1, 99);    // another company's purchase
    lancar(904, 1, "2026-03-06", "MP-CF6100", "907", 1, 77); // the other product's

    // The newest of product 1's lines is purchase 902: 901 is older, 903 is company 2's and 904 is
    // product 907's. With quantity 2, per-unit ICMS is 10/2 = 5 and per-unit ST base 40/2 = 20.
    // The rates 18 and 12 pass through unchanged.
    auto item = UltimaCompraFiscalProduto(QStringLiteral("1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ID, 902);
    EXPECT_EQ(item->CodFabricante, QStringLiteral("CF-6X100"));
    EXPECT_EQ(item->QTDE, Currency(2));
    EXPECT_EQ(item->PICMS, Currency(18));
    EXPECT_EQ(item->PICMSST, Currency(12));
    EXPECT_EQ(item->VICMS, Currency(5));
    EXPECT_EQ(item->VBCST, Currency(20));

    // A line of quantity zero: the rates, and no per-unit values.
    lancar(905, 1, "2026-02-20", "CF-6X100", "1", 0, 10);
    // Purchase 905 is now newer than 902. Its quantity of 0 leaves the per-unit values at zero
    // instead of dividing.
    item = UltimaCompraFiscalProduto(QStringLiteral("1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->QTDE, Currency());
    EXPECT_EQ(item->PICMS, Currency(18));
    EXPECT_EQ(item->VICMS, Currency());
    EXPECT_EQ(item->VBCST, Currency());

    // An earlier release's line, by the manufacturer code.
    lancar(906, 1, "2026-02-25", "MP-CF6100", "NULL", 5, 30);
    item = UltimaCompraFiscalProduto(QStringLiteral("1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->QTDE, Currency(5));
    EXPECT_EQ(item->VICMS, Currency(6));

    // A blank code, a product with no manufacturer code and one never bought all give an empty
    // result.
    EXPECT_FALSE(UltimaCompraFiscalProduto(QStringLiteral(" ")));
    EXPECT_FALSE(UltimaCompraFiscalProduto(QStringLiteral("3"))); // no manufacturer code
    EXPECT_FALSE(UltimaCompraFiscalProduto(QStringLiteral("2"))); // never bought
}

TEST_F(Consultas, FaturasEUltimaVendaDaEmpresaDaSessao) {
    // Company 2's newer order for customer 6 must be ignored, so the last sale date is company 1's
    // order.
    Sql(QStringLiteral(
        "INSERT INTO PEDIDOS (CODIGO, EMPRESA, CLIENTE, DATA) VALUES (801, 1, 6, '2026-02-01')"));
    Sql(QStringLiteral(
        "INSERT INTO PEDIDOS (CODIGO, EMPRESA, CLIENTE, DATA) VALUES (802, 2, 6, '2026-03-01')"));
    AtualizarUltimaVendaCliente(6, QStringLiteral("PEDIDO"));
    const ResultSet r = Con().Query(
        QStringLiteral("SELECT ULTIMAVENDA_DATA, ULTIMAVENDA_ORIGEM FROM CAD_CLIENTES WHERE CODIGO = 6"));
    EXPECT_EQ(r.Linhas[0][0].toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(r.Linhas[0][1].toString(), QStringLiteral("PEDIDO"));
    // The origin is matched by case: lower-case 'pedido' is refused with invalid_argument.
    EXPECT_THROW(AtualizarUltimaVendaCliente(6, QStringLiteral("pedido")), std::invalid_argument);

    // Three titles of sale 77: two under company 1 with different due dates, and one under company
    // 2.
    const QString titulo =
        QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, DATA, VENCIMENTO, DOCUMENTO) "
                       "VALUES (%1, 77, '2026-03-01', '%2', '%3')");
    Sql(titulo.arg(1).arg(QStringLiteral("2026-05-01"), QStringLiteral("77/2")));
    Sql(titulo.arg(1).arg(QStringLiteral("2026-04-01"), QStringLiteral("77/1")));
    Sql(titulo.arg(2).arg(QStringLiteral("2026-04-01"), QStringLiteral("77/1")));
    Dataset faturas(&Con());
    // Only company 1's two titles are opened. The first record is 77/1, which was inserted second
    // but is due first.
    AbrirFaturasVenda(faturas, 1, 77);
    ASSERT_EQ(faturas.RecordCount(), 2);
    EXPECT_EQ(faturas.FieldByName(QStringLiteral("DOCUMENTO")).AsString(), QStringLiteral("77/1"));

    ExcluirFaturasVenda(0);
    // Exactly one title of sale 77 must remain afterwards, namely company 2's, so the deletion
    // keeps to the session's company.
    ExcluirFaturasVenda(77);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 77")), 1);
}

} // namespace
