/*
 * Tests for sales. They cover item discount arithmetic, the keys of the sale-option dialog, and
 * the express sale's life: items, totals, invoicing, closing, reversal and deletion. They also
 * cover sales orders with price tables and recalculation, and printouts read back from PDF. The
 * last group is two-seat concurrency, where seat a changes a sale or order while a command on seat
 * b waits at its question. NovaVendaExpressa builds a sale for customer 3 for both fixtures. The
 * message double answers questions from its queued Respostas or from a Responder callback and
 * records every text shown.
 */
#include "FinanceiroTeste.h"

#include "business/sales/FrmOpcaoVenda.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/sales/PedidoVenda.h"
#include "business/sales/RelatorioVenda.h"
#include "business/sales/VendaExpressa.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "platform/db/Connection.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/LogExcecao.h"
#include "testsupport/EsperaBloqueio.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/LeituraImpressos.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(ItemDeVenda, DescontoETotal) {
    struct {
        const char *qtde, *unit, *desconto, *valorDesconto, *total;
    } casos[] = {
        {"3", "3.33", "10", "1.00", "8.99"},
        {"2", "10", "100", "20", "0"},
        {"1", "8.1", "0", "0", "8.1"},
        {"1.5", "3.3", "5", "0.25", "4.70"},
    };
    for (const auto& c : casos) {
        const TValoresItem v = CalcularItem(C(c.qtde), C(c.unit), C(c.desconto));
        EXPECT_EQ(v.Desconto, C(c.valorDesconto)) << c.qtde << " x " << c.unit;
        EXPECT_EQ(v.Total, C(c.total)) << c.qtde << " x " << c.unit;
    }
}

TEST(OpcaoVenda, TeclasDaEscolha) {
    struct {
        int tecla;
        const char* opcao;
    } casos[] = {
        {Qt::Key_F3, "P"}, {Qt::Key_F4, "N"}, {Qt::Key_Escape, "S"}, {Qt::Key_F5, ""}, {Qt::Key_A, ""}};
    for (const auto& c : casos) {
        // The global is preset to "X" so each case shows what the dialog wrote. F5 and A expect an
        // empty value, so even an unmapped key replaces the "X".
        GOpcaoVenda = QStringLiteral("X");
        TFrmOpcaoVenda d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Venda"));
        EXPECT_FALSE(d.Button1->isVisibleTo(&d));
        QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &e);
        EXPECT_EQ(GOpcaoVenda, QString::fromLatin1(c.opcao)) << c.tecla;
        // The dialog is accepted exactly when a letter was chosen, which includes Escape choosing
        // "S".
        EXPECT_EQ(d.result() == QDialog::Accepted, *c.opcao != 0) << c.tecla;
    }
}

// A new express sale of customer 3 with the items typed as (reference, quantity, price, discount %).
int NovaVendaExpressa(
    std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> itens) {
    // The customer is checked before the header is saved, and saving the header gives the sale its
    // Codigo, which every item is written under. The EXPECTs here count against whichever test
    // calls the helper.
    TCabecalhoVenda v;
    v.Cliente = 3;
    EXPECT_TRUE(TVendaExpressa::ClienteEscolhido(v));
    EXPECT_TRUE(TVendaExpressa::GravarCabecalho(v));
    for (const auto& [ref, qtde, unit, desc] : itens) {
        TItemVenda i;
        i.Produto = QString::fromLatin1(ref);
        i.Quantidade = C(qtde);
        i.ValorUnitario = C(unit);
        i.Desconto = C(desc);
        EXPECT_TRUE(TVendaExpressa::GravarItem(v.Codigo, i));
    }
    return v.Codigo;
}

class Vendas : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    // Reads product stock straight from the database, so closing and reversal can be measured as
    // differences.
    Currency Estoque(int produto) {
        return Con()
            .QueryValue(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = :C"),
                        {{QStringLiteral("C"), produto}})
            .value<Currency>();
    }
    int
    NovaVenda(std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> itens) {
        return NovaVendaExpressa(itens);
    }
    // The printout's text; it must read cleanly too.
    QString Texto(const TDocumento& documento) {
        const QStringList falhas = FalhasDeLeitura(documento);
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
        const QString pdf = pasta.filePath(QStringLiteral("saida.pdf"));
        SaidaRelatorio::SalvarPDF(documento, pdf);
        return PaginasPdf(pdf).join(QLatin1Char('\n'));
    }
    TMensageiroTeste::Instalado mensagens;
    // The folder and whatever was written into it go away when the fixture is destroyed.
    QTemporaryDir pasta;
};

TEST_F(Vendas, ItensETotaisDaVenda) {
    // The second item is typed with zero quantity and price, to be completed from the product.
    const int venda = NovaVenda({{"CF-6X100", "3", "3.33", "10"}, {"MART-27", "0", "0", "0"}});
    TCabecalhoVenda v;
    ASSERT_TRUE(TVendaExpressa::Carregar(venda, v));
    EXPECT_EQ(v.Cliente, 3);
    EXPECT_EQ(v.Vendedor, 1);   // the customer's salesperson
    EXPECT_EQ(v.FormaPagto, 1); // the customer's payment form
    // Worked totals: quantities 3 + 1 = 4, gross 9.99 + 31.5 = 41.49, and the discount 1 comes
    // from the first item, so the total is 40.49.
    EXPECT_EQ(v.QtdeProdutos, C("4"));
    EXPECT_EQ(v.ValorProdutos, C("41.49"));
    EXPECT_EQ(v.Desconto, C("1"));
    EXPECT_EQ(v.Total, C("40.49"));

    // The item typed with no price was completed from the product.
    const QVector<TItemVenda> itens = TVendaExpressa::Itens(venda);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].ValorTotal, C("8.99"));
    EXPECT_EQ(itens[1].ValorUnitario, C("31.5"));
    EXPECT_EQ(itens[1].Quantidade, C("1"));
    EXPECT_EQ(itens[1].Descricao, QStringLiteral("MARTELO UNHA 27 MM CABO DE MADEIRA"));
    EXPECT_EQ(itens[1].Und, QStringLiteral("UN"));

    // The queued "yes" answers the deletion question.
    mensagens->Respostas = {true};
    ASSERT_TRUE(TVendaExpressa::ExcluirItem(venda, itens[1].ID));
    ASSERT_TRUE(TVendaExpressa::Carregar(venda, v));
    EXPECT_EQ(v.Total, C("8.99"));

    // Another company's sale is not loaded.
    GSistema->SetEmpresa(2);
    // After switching to company 2, neither the header nor the items of company 1's sale are
    // visible.
    EXPECT_FALSE(TVendaExpressa::Carregar(venda, v));
    EXPECT_TRUE(TVendaExpressa::Itens(venda).isEmpty());
}

TEST_F(Vendas, DescontoTotalImpedeFaturar) {
    const int venda = NovaVenda({{"CF-6X100", "2", "8.10", "100"}, {"PAR-4X40", "1", "9.60", "100"}});
    // A change amount is planted so the test can see that preparing the invoices resets it.
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TROCO = 5 WHERE CODIGO = :C"),
                  {{QStringLiteral("C"), venda}});
    TVendaExpressa::CalcularTotais(venda);
    // With both items at 100% discount nothing is left to bill. The call returns zero, says so,
    // and zeroes TROCO.
    EXPECT_EQ(TVendaExpressa::PrepararFaturas(venda), Currency());
    EXPECT_EQ(mensagens->Mensagens.last().texto,
              QStringLiteral("Não há saldo disponivel para gerar faturas"));
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT TROCO FROM VENDAS WHERE CODIGO = :C"),
                              {{QStringLiteral("C"), venda}})
                  .value<Currency>(),
              Currency());
}

TEST_F(Vendas, FecharEstornarEExcluir) {
    // Price 0 takes the product's price: 4 × 8.10 = 32.4, the amount PrepararFaturas returns.
    const int venda = NovaVenda({{"CF-6X100", "4", "0", "0"}});
    const Currency antes = Estoque(1);
    ASSERT_EQ(TVendaExpressa::PrepararFaturas(venda), C("32.4"));
    // Preparing the invoices also sets the sale's NOTAFISCAL to its own code.
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT NOTAFISCAL FROM VENDAS WHERE CODIGO = :C"),
                              {{QStringLiteral("C"), venda}})
                  .toInt(),
              venda);
    // Payment form 4 is set before the instalments are generated; this sale then has exactly one
    // instalment.
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET FORMAPAGTO = 4 WHERE CODIGO = :C"),
                  {{QStringLiteral("C"), venda}});
    ASSERT_TRUE(TGeracaoParcelas::Gerar(venda, C("32.4")));

    // "no" keeps the sale open with its instalments.
    EXPECT_FALSE(TVendaExpressa::FecharVenda(venda));
    EXPECT_FALSE(TVendaExpressa::Concluida(venda));
    EXPECT_EQ(TGeracaoParcelas::Quantidade(venda), 1);

    mensagens->Respostas = {true};
    ASSERT_TRUE(TVendaExpressa::FecharVenda(venda));
    EXPECT_TRUE(TVendaExpressa::Concluida(venda));
    EXPECT_EQ(Estoque(1), antes - 4);

    // A closed sale refuses edit, items, instalments and delete.
    mensagens->Mensagens.clear();
    // Two queued answers cover any question the refused commands ask. The expected texts are the
    // four refusals, in call order.
    mensagens->Respostas = {true, true};
    EXPECT_FALSE(TVendaExpressa::PodeAlterar(venda));
    TItemVenda item;
    item.Produto = QStringLiteral("MART-27");
    EXPECT_FALSE(TVendaExpressa::GravarItem(venda, item));
    EXPECT_EQ(TVendaExpressa::PrepararFaturas(venda), Currency());
    EXPECT_FALSE(TVendaExpressa::Excluir(venda));
    EXPECT_EQ(mensagens->Textos(),
              (QStringList{QStringLiteral("Venda concluída e não pode ser alterada."),
                           QStringLiteral("Venda já foi concluída"),
                           QStringLiteral("Primeiro você deve Estornar a Venda para depois gerar Faturas"),
                           QStringLiteral("Primeiro você deve Estornar a Venda para depois Excluir")}));

    mensagens->Respostas = {true};
    // Reversing reopens the sale and returns the 4 units to stock. A second reversal is refused
    // because the sale is open.
    ASSERT_TRUE(TVendaExpressa::Estornar(venda));
    EXPECT_FALSE(TVendaExpressa::Concluida(venda));
    EXPECT_EQ(Estoque(1), antes);
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Venda Estornada com sucesso!"));
    EXPECT_FALSE(TVendaExpressa::Estornar(venda));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Essa Venda ainda não foi concluída"));

    mensagens->Respostas = {true};
    // Deleting an open sale removes its header and its instalments.
    ASSERT_TRUE(TVendaExpressa::Excluir(venda));
    TCabecalhoVenda v;
    EXPECT_FALSE(TVendaExpressa::Carregar(venda, v));
    EXPECT_EQ(TGeracaoParcelas::Quantidade(venda), 0);
}

// A reversed sale whose instalment was settled is kept when deleted: the clerk reads the database's
// reason as it words it, once, before any question, and the sale and its instalment stay.
TEST_F(Vendas, VendaEstornadaComParcelaQuitadaNaoSeExcluiEDizPorque) {
    const int venda = NovaVenda({{"CF-6X100", "4", "0", "0"}});
    ASSERT_EQ(TVendaExpressa::PrepararFaturas(venda), C("32.4"));
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET FORMAPAGTO = 4 WHERE CODIGO = :C"),
                  {{QStringLiteral("C"), venda}});
    ASSERT_TRUE(TGeracaoParcelas::Gerar(venda, C("32.4")));
    mensagens->Respostas = {true};
    ASSERT_TRUE(TVendaExpressa::FecharVenda(venda));
    // The instalment is marked settled in the database only after the sale was closed, and the
    // sale is then reversed.
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO = 'S' WHERE IDVENDA = :C"),
                  {{QStringLiteral("C"), venda}});
    mensagens->Respostas = {true};
    ASSERT_TRUE(TVendaExpressa::Estornar(venda));

    mensagens->Mensagens.clear();
    mensagens->Respostas = {true};
    // As the screen's button runs it, inside the guard.
    EXPECT_TRUE(Protegido([&] { EXPECT_FALSE(TVendaExpressa::Excluir(venda)); }));
    // Exactly one message, and not a question, so the clerk is told the reason before being asked
    // anything. The quoted document "%1/001" is the sale code with the instalment suffix.
    ASSERT_EQ(mensagens->Mensagens.size(), 1) << mensagens->Textos().join(u'\n').toStdString();
    EXPECT_FALSE(mensagens->Mensagens[0].pergunta);
    EXPECT_EQ(
        mensagens->Mensagens[0].texto,
        QStringLiteral("A venda possui parcelas quitadas (%1/001): estorne as baixas delas (Financeiro > "
                       "Receber - Baixar, \"Estornar\") antes de excluir a venda.")
            .arg(venda));
    TCabecalhoVenda v;
    EXPECT_TRUE(TVendaExpressa::Carregar(venda, v));
    EXPECT_EQ(TGeracaoParcelas::Quantidade(venda), 1);
}

TEST_F(Vendas, ClienteBloqueadoERecusado) {
    // Customer 3 is blocked, and both the express sale and the order then refuse it.
    Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET BLOQUEADO = 'S' WHERE CODIGO = 3"));
    TCabecalhoVenda v;
    v.Cliente = 3;
    EXPECT_FALSE(TVendaExpressa::ClienteEscolhido(v));
    EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QStringLiteral("crédito bloqueado")));
    TCabecalhoPedido p = TPedidoVenda::Novo();
    p.Cliente = 3;
    EXPECT_FALSE(TPedidoVenda::ClienteEscolhido(p));
}

TEST_F(Vendas, VendaImpressaComTotais) {
    // Worked totals: item one is 8.99, and MART-27 at the product's 31.50 gives 2 × 31.50 = 63.00.
    // That makes 71.99 net, 9.99 + 63.00 = 72.99 gross, 1.00 discount and 5 units.
    const int venda = NovaVenda({{"CF-6X100", "3", "3.33", "10"}, {"MART-27", "2", "0", "0"}});
    const QString texto = Texto(RelatorioVendaExpressa(venda));
    for (const char* esperado :
         {"ROMANEIO DE VENDA", "VELORA FERRAGENS", "ANA PAULA FERREIRA", "CARLOS EDUARDO LIMA",
          "TOTAL DA VENDA: 71,99", "VALOR BRUTO: 72,99", "DESCONTO: 1,00", "QUANTIDADE: 5",
          "FORMA DE PAGAMENTO: À VISTA", "CF-6X100", "8,99", "ATENDENTE:", "Página: 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(Vendas, PedidoComDataEntregaEPrecos) {
    TCabecalhoPedido p = TPedidoVenda::Novo();
    EXPECT_EQ(p.DataEntrega, QDate::currentDate().addDays(7));
    // Delivery is seven days ahead: 30 May plus 7 days is 6 June.
    EXPECT_EQ(TPedidoVenda::DataEntrega(QDate(2024, 5, 30)), QDate(2024, 6, 6));
    EXPECT_EQ(p.FormaPagto, 1);
    EXPECT_EQ(p.Observacao, QStringLiteral("Orçamento válido por 10 dias."));

    // Without a customer nothing is saved.
    EXPECT_FALSE(TPedidoVenda::Gravar(p));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Campo Cliente é obrigatório"));

    p.Cliente = 2;
    // Choosing customer 2 replaces the default payment form with 2 and sets no carrier.
    ASSERT_TRUE(TPedidoVenda::ClienteEscolhido(p));
    EXPECT_EQ(p.FormaPagto, 2);
    EXPECT_EQ(p.Transportadora, 0);
    p.Tabela = 1;
    ASSERT_TRUE(TPedidoVenda::Gravar(p));
    // A saved order gets its code as its document, status "N" and approved "S".
    EXPECT_EQ(p.Documento, QString::number(p.Codigo));
    EXPECT_EQ(p.Status, QStringLiteral("N"));
    EXPECT_EQ(p.Aprovado, QStringLiteral("S"));

    struct {
        const char *ref, *qtde, *unit, *desc, *esperado;
    } itens[] = {
        {"cf-6x100", "10", "0", "0", "7.70"},      // the table's price
        {"MART-27", "1", "0", "0", "31.50"},       // not in the table: the product's
        {"PAR-4X40", "2", "12.00", "10", "12.00"}, // typed price kept
    };
    Currency total;
    for (const auto& c : itens) {
        TItemPedido i;
        i.Referencia = QString::fromLatin1(c.ref);
        i.Quantidade = C(c.qtde);
        i.ValorUnitario = C(c.unit);
        i.Desconto = C(c.desc);
        ASSERT_TRUE(TPedidoVenda::GravarItem(p, i)) << c.ref;
        EXPECT_EQ(i.ValorUnitario.ToString(2), QString::fromLatin1(c.esperado)) << c.ref;
        // The totals are the database's, refreshed after each item.
        total += CalcularItem(i.Quantidade, i.ValorUnitario, i.Desconto).Total;
        EXPECT_EQ(p.Total, total) << c.ref;
    }
    EXPECT_EQ(p.QtdeTotal, C("13"));
    // Quantities 10 + 1 + 2 = 13. The only discount is 10% of 24.00, which is 2.40.
    EXPECT_EQ(p.Desconto, C("2.40"));
    EXPECT_EQ(GTabelaPreco, 1);

    TItemPedido desconhecido;
    desconhecido.Referencia = QStringLiteral("NAO-EXISTE");
    desconhecido.Quantidade = 1;
    // An unknown reference is refused with a message, and the order keeps its three items.
    EXPECT_FALSE(TPedidoVenda::GravarItem(p, desconhecido));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Produto não cadastro no estoque."));
    EXPECT_EQ(TPedidoVenda::Itens(p.Codigo).size(), 3);

    // "Recalcular" puts every item back on the table's price.
    mensagens->Respostas = {true};
    QList<int> passos;
    // The progress callback gets the count done after each item, one call per item.
    ASSERT_TRUE(TPedidoVenda::Recalcular(p, [&](int feitos, int) { passos << feitos; }));
    EXPECT_EQ(passos, (QList<int>{1, 2, 3}));
    // The third item drops its typed 12.00 for the table's 9.12.
    EXPECT_EQ(TPedidoVenda::Itens(p.Codigo)[2].ValorUnitario, C("9.12"));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Recalculo efetuado com sucesso"));

    const QString texto = Texto(RelatorioPedidoVenda(p.Codigo));
    // Worked figures after recalculating: gross 77.00 + 31.50 + 18.24 = 126.74, discount 10% of
    // 18.24 = 1.824, shown as 1,82, and total 124.92.
    for (const char* esperado :
         {"ORÇAMENTO", "CONSTRUTORA HORIZONTE LTDA", "TOTAL DO PEDIDO: 124,92", "VALOR BRUTO: 126,74",
          "DESCONTO: 1,82", "PARAFUSO PHILIPS", "QUANTIDADE: 13", "30/60/90 DIAS BOLETO",
          "Orçamento válido por 10 dias.", "REPRESENTANTE:", "MART-27"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(Vendas, RecalcularSemTabelaOuComErro) {
    TCabecalhoPedido p;
    ASSERT_TRUE(TPedidoVenda::Carregar(1, p));
    // Order 1 as loaded has no price table, so recalculating is refused with a message.
    EXPECT_FALSE(TPedidoVenda::Recalcular(p, {}));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Não há tabela de preço informada."));

    p.Tabela = 1;
    // The trigger raises on any change to CF-6X100's unit price, so recalculation fails at that
    // item.
    banco->Executar({
        QStringLiteral("CREATE EXCEPTION E_TESTE 'item recusado'"),
        QStringLiteral("CREATE TRIGGER PEDIDOS_ITENS_TESTE FOR PEDIDOS_ITENS BEFORE UPDATE AS "
                       "BEGIN IF (NEW.REFERENCIA = 'CF-6X100' AND NEW.VLR_UNIT <> OLD.VLR_UNIT) THEN "
                       "EXCEPTION E_TESTE; END"),
    });
    mensagens->Respostas = {true};
    // The database error escapes Recalcular, and no success message is shown.
    EXPECT_ANY_THROW(TPedidoVenda::Recalcular(p, {}));
    EXPECT_FALSE(mensagens->Textos().join(QLatin1Char('|')).contains(QStringLiteral("sucesso")));
    // The item priced before the error keeps its new price.
    EXPECT_EQ(TPedidoVenda::Itens(1)[0].ValorUnitario, C("9.12"));
}

// Two products of one reference (two suppliers' "001"), the second picked for an order item on a price table
// that does not list the reference: the item keeps that product, and "Recalcular" prices it as that product,
// not as the first of its reference.
TEST_F(Vendas, PedidoGuardaERecalculaOProdutoEscolhido) {
    // Two products share reference "001". The item pins the second through IDProduto, and the
    // order's table does not list that reference.
    NovoProduto(3, QStringLiteral("001"), QStringLiteral("PRODUTO 001 DO PRIMEIRO FORNECEDOR"), "12.50");
    const int dois =
        NovoProduto(4, QStringLiteral("001"), QStringLiteral("PRODUTO 001 DO SEGUNDO FORNECEDOR"), "30");
    TCabecalhoPedido p = TPedidoVenda::Novo();
    p.Cliente = 2;
    ASSERT_TRUE(TPedidoVenda::ClienteEscolhido(p));
    p.Tabela = 1;
    ASSERT_TRUE(TPedidoVenda::Gravar(p));
    TItemPedido i;
    i.Referencia = QStringLiteral("001");
    i.IDProduto = dois;
    i.Quantidade = C("1");
    ASSERT_TRUE(TPedidoVenda::GravarItem(p, i));
    // The product's own 30 is used, not the 12.50 of the first product with the same reference.
    EXPECT_EQ(i.ValorUnitario, C("30"));
    mensagens->Respostas = {true};
    // Recalculation keeps the chosen product, its price and its description.
    ASSERT_TRUE(TPedidoVenda::Recalcular(p, {}));
    const QVector<TItemPedido> itens = TPedidoVenda::Itens(p.Codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].IDProduto, dois);
    EXPECT_EQ(itens[0].ValorUnitario, C("30"));
    EXPECT_EQ(itens[0].Descricao, QStringLiteral("PRODUTO 001 DO SEGUNDO FORNECEDOR"));
}

TEST_F(Vendas, PedidoFaturadoESemItens) {
    // A STATUS of 'SIM' is enough for the order to count as invoiced and be kept.
    Con().ExecSQL(QStringLiteral("UPDATE PEDIDOS SET STATUS = 'SIM' WHERE CODIGO = 1"));
    mensagens->Respostas = {true};
    EXPECT_FALSE(TPedidoVenda::Excluir(1));
    EXPECT_EQ(mensagens->Mensagens.last().texto,
              QStringLiteral("Pedido já foi faturado e não pode ser excluido. "));

    mensagens->Respostas.clear();
    TCabecalhoPedido p = TPedidoVenda::Novo();
    p.Cliente = 3;
    ASSERT_TRUE(TPedidoVenda::Gravar(p));
    // Order 1 has items, so it is not discarded.
    EXPECT_FALSE(TPedidoVenda::DescartarSemItens(1));
    // Closing the screen asks first: "no" keeps the order.
    mensagens->Mensagens.clear();
    // No answer is queued, so the single question is answered no and the empty order stays.
    EXPECT_FALSE(TPedidoVenda::DescartarSemItens(p.Codigo));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_TRUE(mensagens->Mensagens[0].pergunta);
    TCabecalhoPedido lido;
    EXPECT_TRUE(TPedidoVenda::Carregar(p.Codigo, lido));
    mensagens->Respostas = {true};
    EXPECT_TRUE(TPedidoVenda::DescartarSemItens(p.Codigo));
    EXPECT_FALSE(TPedidoVenda::Carregar(p.Codigo, lido));

    // Another company does not see the order.
    GSistema->SetEmpresa(2);
    // Company 2 does not see company 1's order.
    EXPECT_FALSE(TPedidoVenda::Carregar(1, lido));
}

// The sale's commands run on seat b; another clerk works on seat a.
class VendasDoisPostos : public TVendasDoisPostos {
protected:
    // Reads stock through seat a's connection, so seat b's transaction does not affect the
    // reading.
    Currency Estoque(int produto) {
        return a
            .QueryValue(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = :C"),
                        {{QStringLiteral("C"), produto}})
            .value<Currency>();
    }
    // The sale as stored: its status, the quantity of its items, its total and what its instalments bill
    // ("S 4 32.40 32.40"); "-" once it is gone.
    QString Venda(int venda) {
        // Both sub-selects use COALESCE, so a sale with no items or instalments shows 0 rather
        // than NULL.
        const ResultSet r = a.Query(
            QStringLiteral("SELECT V.STATUS, (SELECT COALESCE(SUM(QUANTIDADE), 0) FROM VENDAS_ITENS WHERE "
                           "CODIGO = V.CODIGO), V.TOTAL_NF, (SELECT COALESCE(SUM(VALOR), 0) FROM "
                           "FIN_CTARECEBER WHERE IDVENDA = V.CODIGO) FROM VENDAS V WHERE V.CODIGO = :C"),
            {{QStringLiteral("C"), venda}});
        // A missing sale reads "-". The status is trimmed, the quantity is shown with no decimals
        // and the two amounts with two.
        if (r.Linhas.empty()) return QStringLiteral("-");
        const auto& l = r.Linhas[0];
        return QStringList{l[0].toString().trimmed(), l[1].value<Currency>().ToString(0),
                           l[2].value<Currency>().ToString(2), l[3].value<Currency>().ToString(2)}
            .join(u' ');
    }
};

// While the question of seat b's command is open, seat a concludes the open sale (or adds an item to it).
// b's command judges the sale as stored when it runs, not as its screen read it: a concluded sale is neither
// deleted nor loses an item (its stock stays written off) or its instalment (billing it), and a sale whose
// total changed is not concluded with the instalment of the old total.
TEST_F(VendasDoisPostos, ComandoJulgaAVendaComoEstaGravadaAoExecutar) {
    // Seat a concludes the sale through the database procedure, outside any screen.
    const auto concluir = [this](int venda) {
        a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'FECHAR')"),
                  {{QStringLiteral("V"), venda}});
    };
    const auto acrescentar = [this](int venda) {
        // Seat a adds one MART-27 through the same code the screen uses.
        NoPostoA([&] {
            TItemVenda item;
            item.Produto = QStringLiteral("MART-27");
            item.Quantidade = C("1");
            EXPECT_TRUE(TVendaExpressa::GravarItem(venda, item));
        });
    };
    const struct {
        const char* comando;
        const char* pergunta;
        std::function<bool(int venda)> executar;
        std::function<void(int venda)> outroPosto;
        // Expected Venda() text after the command, e.g. "N 5 63.90 32.40": still open, 4 + 1
        // units, 32.40 + 31.50 = 63.90, and the instalment still at the old 32.40.
        const char* venda;   // as stored afterwards
        const char* baixado; // units of product 1 written off
        const char* recusa;
    } casos[] = {
        {"Excluir", "Deseja excluir esta Venda?", [](int v) { return TVendaExpressa::Excluir(v); }, concluir,
         "S 4 32.40 32.40", "4",
         "foi concluída por outro usuário depois que a tela a leu, e nada foi excluído."},
        {"Excluir item", "Excluir item selecionado?",
         [](int v) { return TVendaExpressa::ExcluirItem(v, TVendaExpressa::Itens(v).value(0).ID); }, concluir,
         "S 4 32.40 32.40", "4",
         "foi concluída por outro usuário depois que a tela a leu, e o item não foi excluído."},
        {"Excluir parcelas", "Excluir faturas?", [](int v) { return TGeracaoParcelas::Excluir(v, true); },
         concluir, "S 4 32.40 32.40", "4",
         "foi concluída por outro usuário depois que a tela a leu, e as parcelas não foram excluídas."},
        {"Concluir", "Deseja concluir esta venda?", [](int v) { return TVendaExpressa::FecharVenda(v); },
         acrescentar, "N 5 63.90 32.40", "0",
         "As parcelas somam R$ 32,40, mas o valor a parcelar é R$ 63,90"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        const int venda = NovaVendaExpressa({{"CF-6X100", "4", "0", "0"}});
        ASSERT_EQ(TVendaExpressa::PrepararFaturas(venda), C("32.4"));
        // Seat b is the connection the sale commands run on.
        b.ExecSQL(QStringLiteral("UPDATE VENDAS SET FORMAPAGTO = 4 WHERE CODIGO = :C"),
                  {{QStringLiteral("C"), venda}});
        ASSERT_TRUE(TGeracaoParcelas::Gerar(venda, C("32.4")));
        const Currency estoque = Estoque(1);

        duplo->Mensagens.clear();
        // When b's command asks its question, seat a acts first and the question is then answered
        // yes. Each command must still return false and leave the sale as seat a left it.
        duplo->Responder = [&](const QString& texto) {
            if (texto.contains(QString::fromUtf8(c.pergunta))) c.outroPosto(venda);
            return true;
        };
        EXPECT_FALSE(c.executar(venda));
        duplo->Responder = nullptr;
        EXPECT_EQ(Venda(venda), QString::fromLatin1(c.venda));
        // Concluding by seat a writes off 4 units. In the concluding case nothing is written off.
        EXPECT_EQ(Estoque(1), estoque - C(c.baixado));
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.contains(QString::fromUtf8(c.recusa)))
            << duplo->Textos().join(u'|').toStdString();
    }
}

// Seat a splits the sale's instalments while seat b's "Gerar Parcelas" has already read that it has none (a
// commits while b waits for the sale): b writes nothing and says so, and the sale bills its total once.
TEST_F(VendasDoisPostos, ParcelasGeradasNoOutroPostoNaoSaoGeradasDeNovo) {
    ConnectionParams espera = servidor->Parametros();
    // The long lock timeout makes b wait for seat a's row lock instead of failing at once.
    espera.LockTimeoutSegundos = 120;
    b.Close();
    b.Open(espera);
    const int venda = NovaVendaExpressa({{"CF-6X100", "4", "0", "0"}});
    ASSERT_EQ(TVendaExpressa::PrepararFaturas(venda), C("32.4"));
    const Params chave{{QStringLiteral("C"), venda}};
    b.ExecSQL(QStringLiteral("UPDATE VENDAS SET FORMAPAGTO = 4 WHERE CODIGO = :C"), chave);
    // Seat a's split under way: the sale held and its instalment written, not yet committed.
    a.StartTransaction();
    // WITH LOCK holds the sale's row in a's open transaction while the instalment is written
    // uncommitted.
    a.Query(QStringLiteral("SELECT 1 FROM VENDAS WHERE CODIGO = :C WITH LOCK"), chave);
    a.ExecSQL(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, VALOR, PARCELA, DOCUMENTO, "
                             "VENCIMENTO) VALUES (1, :C, 32.4, 1, :C || '/001', CURRENT_DATE + 30)"),
              chave);
    // Built around b with seat a's commit as its action; Esperou then reports whether b was seen
    // waiting, as the test requires.
    std::optional<TAoEsperarBloqueio> confirmar(std::in_place, espera, b, [this] { a.Commit(); });
    duplo->Mensagens.clear();
    EXPECT_FALSE(TGeracaoParcelas::Gerar(venda, C("32.4")));
    const bool esperou = confirmar->Esperou();
    // Released before the remaining checks.
    confirmar.reset();
    EXPECT_TRUE(esperou);
    // One instalment bills the total once: status N, 4 units, total 32.40, instalments 32.40.
    EXPECT_EQ(Venda(venda), QStringLiteral("N 4 32.40 32.40"));
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("As parcelas da venda %1 foram mudadas em outro computador depois que a tela as leu, e "
                       "nada foi gerado. Confira as parcelas como estão agora.")
            .arg(venda)))
        << duplo->Mensagens[0].texto.toStdString();
}

// Seat b deletes order 1 while seat a invoices it (between b's question and its answer): the order as stored
// is invoiced, so it is kept, as an invoiced order always is.
TEST_F(VendasDoisPostos, PedidoFaturadoDuranteAExclusaoFica) {
    // At the deletion question, seat a invoices order 1 and the answer is yes.
    duplo->Responder = [this](const QString& texto) {
        if (texto.contains(QStringLiteral("Deseja realmente excluir este registro?")))
            a.ExecSQL(QStringLiteral(
                "UPDATE PEDIDOS SET STATUS = 'S', DATA_FATURAMENTO = CURRENT_DATE WHERE CODIGO = 1"));
        return true;
    };
    EXPECT_FALSE(TPedidoVenda::Excluir(1));
    // The order keeps its items and the status 'S' that seat a wrote, and the clerk sees the
    // invoiced-order refusal.
    EXPECT_GT(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS_ITENS WHERE CODIGO = 1")).toInt(), 0);
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE CODIGO = 1")).toString(),
              QStringLiteral("S"));
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(duplo->Mensagens.last().texto,
              QStringLiteral("Pedido já foi faturado e não pode ser excluido. "));
}

} // namespace
