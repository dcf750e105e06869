/*
 * Drives the billing, cash, commission and sales-order report screens through their widgets on a
 * demo session. It checks each screen's defaults, which choices hide or disable other controls,
 * the filter each screen builds, and the text of the report it produces. A message collector
 * installed per test records what the screens show, so refusals are checked without a dialog.
 */
#include "business/reports/FrmRelCaixa.h"
#include "business/reports/FrmRelComissoesPedidos.h"
#include "business/reports/FrmRelFaturamento.h"

#include "business/tests/ListagemTeste.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Formats a date the way the screens' date edits show it: two-digit day and month and a four-digit
// year, separated by slashes.
QString Dia(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

class TelasFaturamento : public TSessaoDemo {
protected:
    // Kept as a fixture member so each test gets a fresh collector; TelasDeCaixa reads its
    // Mensagens.
    TMensageiroTeste::Instalado duplo;
};

} // namespace

// The billing filter: today's period, "Todos" ticked, the product group only for report 5 (a code typed
// there stays for report 4), and the choices reach the report.
TEST_F(TelasFaturamento, FiltroDeFaturamento) {
    TFrmRelFaturamento tela;
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Relatório de Faturamento"));
    EXPECT_EQ(tela.MskDataIni->text(), Dia(QDate::currentDate()));
    EXPECT_EQ(tela.MskDataFim->text(), Dia(QDate::currentDate()));
    EXPECT_TRUE(tela.GrpProduto->isHidden());
    // The product group shows only for the analytic-by-products choice.
    tela.RadioG->button(TFiltroFaturamento::AnaliticoProdutos)->click();
    EXPECT_FALSE(tela.GrpProduto->isHidden());
    tela.Produto.Todos->setChecked(false);
    tela.Produto.Edit->SetText(QStringLiteral("3"));
    // Another choice hides the group again. Filtro still returns the typed "3", which is how the
    // code stays for report 4.
    tela.RadioG->button(TFiltroFaturamento::AnaliticoClientes)->click();
    EXPECT_TRUE(tela.GrpProduto->isHidden());
    EXPECT_EQ(tela.Filtro().Produto, QStringLiteral("3"));
    tela.RadioG->button(TFiltroFaturamento::AnaliticoProdutos)->click();
    tela.Produto.Todos->setChecked(true);
    EXPECT_TRUE(tela.Filtro().Produto.isEmpty());

    tela.RadioNF->button(TFiltroFaturamento::Canceladas)->click();
    tela.RadioG_Ordem->button(TFiltroFaturamento::NomeCliente)->click();
    tela.Vendedor.Todos->setChecked(false);
    tela.Vendedor.Edit->SetText(QStringLiteral("1"));
    const TFiltroFaturamento f = tela.Filtro();
    EXPECT_EQ(f.NotaFiscal, TFiltroFaturamento::Canceladas);
    EXPECT_EQ(f.Ordem, TFiltroFaturamento::NomeCliente);
    EXPECT_TRUE(f.Cliente.isEmpty());
    EXPECT_EQ(f.Vendedor, QStringLiteral("1"));
    // Switching to the invoice report makes the listing carry the "(CANCELADAS)" heading and the
    // name of seller 1, which comes from the demo data.
    tela.RadioG->button(TFiltroFaturamento::NotasFiscais)->click();
    const QString texto = TextoListagem(*tela.CriarRelatorio());
    EXPECT_TRUE(texto.contains(QStringLiteral("(CANCELADAS)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VENDEDOR: CARLOS EDUARDO LIMA"))) << texto.toStdString();
}

// The cash screens: only the closing is offered; the cash flow starts at the month's first day.
TEST_F(TelasFaturamento, TelasDeCaixa) {
    TFrmRelMovCaixa movimento;
    // Id 2 is the closing; ids 0 and 1 are offered but disabled.
    EXPECT_EQ(movimento.RadioG->checkedId(), 2);
    EXPECT_FALSE(movimento.RadioG->button(0)->isEnabled());
    EXPECT_FALSE(movimento.RadioG->button(1)->isEnabled());
    EXPECT_TRUE(TextoListagem(*movimento.CriarRelatorio()).contains(QStringLiteral("Fechamento de Caixa")));

    TFrmRelFluxoCaixa fluxo;
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(fluxo.MskDataIni->text(), Dia(QDate(hoje.year(), hoje.month(), 1)));
    // The end date defaults to 30 days after today, not to the month's end.
    EXPECT_EQ(fluxo.MskDataFim->text(), Dia(hoje.addDays(30)));
    // An impossible date makes printing show exactly one message, which quotes the typed text.
    fluxo.MskDataFim->setText(QStringLiteral("99/99/2026"));
    fluxo.Btn_ImprimirClick();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("99/99/2026")));
}

// Commission statement defaults; the sales-order screen greys "Faturados" for the commission list and
// starts the kind over at "Todos".
TEST_F(TelasFaturamento, ComissoesEPedidos) {
    TFrmComissoesRelatorios comissoes;
    EXPECT_EQ(comissoes.windowTitle(), QStringLiteral("Relatório de Comissões"));
    // The commission period defaults to 90 days on either side of today.
    EXPECT_EQ(comissoes.Filtro().DataIni, QDate::currentDate().addDays(-90));
    EXPECT_EQ(comissoes.Filtro().DataFim, QDate::currentDate().addDays(90));
    comissoes.rgpMovimentacao->button(TFiltroComissoes::Debito)->click();
    comissoes.FormaPagto.Todos->setChecked(false);
    EXPECT_EQ(comissoes.Filtro().FormaPagto, QStringLiteral("0"));
    EXPECT_EQ(comissoes.Filtro().Movimentacao, TFiltroComissoes::Debito);

    TFrmRelPedidos pedidos;
    EXPECT_EQ(pedidos.RadioG_Ordem->checkedId(), TFiltroPedidos::DataEmissao);
    pedidos.RdPedidos->button(TFiltroPedidos::Faturados)->click();
    pedidos.RadioG->button(TFiltroPedidos::Comissao)->click();
    EXPECT_EQ(pedidos.RdPedidos->checkedId(), TFiltroPedidos::Todos);
    EXPECT_FALSE(pedidos.RdPedidos->button(TFiltroPedidos::Faturados)->isEnabled());
    pedidos.RadioG->button(TFiltroPedidos::Pedidos)->click();
    EXPECT_TRUE(pedidos.RdPedidos->button(TFiltroPedidos::Faturados)->isEnabled());
    // The demo's order of today.
    EXPECT_TRUE(TextoListagem(*pedidos.CriarRelatorio()).contains(QStringLiteral("Total de Pedidos: 1")));
}
