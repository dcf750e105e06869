/*
 * Builds the billing report screen: twelve report kinds, emission period, invoice kind, order, and
 * customer, seller and product code filters. The product box is visible only while the kind whose
 * id equals TFiltroFaturamento::AnaliticoProdutos is chosen. Filtro passes the customer and seller
 * codes together with the names their lookups show, taken through NomeEscolhido, and
 * CriarRelatorio hands the struct to the billing report.
 */
#include "FrmRelFaturamento.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// The name the lookup shows beside the chosen code.
QString NomeEscolhido(const TFrmRelatorioFiltro::TFiltroCodigo& f) {
    // Empty when no code is chosen or the edit has no focus control, so a name with no code is
    // never sent; otherwise the control's text trimmed, e.g. ' Loja Centro ' becomes 'Loja
    // Centro'.
    return f.Codigo().isEmpty() || !f.Edit->SQLdbFocusControl ? QString()
                                                              : f.Edit->SQLdbFocusControl->text().trimmed();
}

} // namespace

TFrmRelFaturamento::TFrmRelFaturamento(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Faturamento"),
                          QStringLiteral("FrmRelFaturamento")) {
    // Filtro passes the checked id as Relatorio, and the handler below compares it with
    // AnaliticoProdutos, so the label order and the TFiltroFaturamento constants must agree.
    RadioG =
        Opcoes(QStringLiteral("&Selecione seu Relatório"),
               {QStringLiteral("0 - Notas Fiscais"), QStringLiteral("1 - Faturamento por Vendedores"),
                QStringLiteral("2 - Comissão de Vendedores - Sintético"),
                QStringLiteral("3 - Comissão de Vendedores - Analítico"),
                QStringLiteral("4 - Analítico de Notas Fiscais por Clientes"),
                QStringLiteral("5 - Analítico de Notas Fiscais por Produtos"),
                QStringLiteral("6 - Ranking de Clientes"), QStringLiteral("7 - Ranking de Representantes"),
                QStringLiteral("8 - Ranking de Forma de Pagamento"), QStringLiteral("9 - CFOP"),
                QStringLiteral("10 - Comissão de Vendedores por Pedido de Venda"),
                QStringLiteral("11 - Vendas Frente de Caixa")},
               QStringLiteral("RadioG"));
    Periodo(QStringLiteral("Data de Emissão"), 0, 0);
    RadioNF =
        Opcoes(QStringLiteral("Nota Fiscal"),
               {QStringLiteral("Todas"), QStringLiteral("Saídas"), QStringLiteral("Entrada"),
                QStringLiteral("Devolução"), QStringLiteral("Canceladas"), QStringLiteral("Frente de Caixa")},
               QStringLiteral("RadioNF"));
    RadioG_Ordem = Opcoes(QStringLiteral("Order por"),
                          {QStringLiteral("Data de Emissao"), QStringLiteral("Nº Nota Fiscal"),
                           QStringLiteral("Nome do Cliente"), QStringLiteral("Vendedor")},
                          QStringLiteral("RadioG_Ordem"));
    Cliente =
        Codigo(QStringLiteral("Cliente"), QStringLiteral("Todos os Clientes"), QStringLiteral("Cliente"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), QStringLiteral("0"));
    Vendedor =
        Codigo(QStringLiteral("Vendedor"), QStringLiteral("Todos os Vendedores"), QStringLiteral("Vendedor"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO IN ('VENDEDOR','REPRESENTANTE') AND "
                              "%WHERE%"),
               QStringLiteral("0"));
    Produto =
        Codigo(QStringLiteral("Produto"), QStringLiteral("Todos os produtos"), QStringLiteral("Produto"),
               QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE CODIGO=:CODIGO"), QStringLiteral("DESCRICAO"),
               QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE %WHERE%"), QString());
    GrpProduto = qobject_cast<QGroupBox*>(Produto.Todos->parentWidget());
    GrpProduto->setObjectName(QStringLiteral("GrpProduto"));
    // Hidden at start; since setChecked does not emit idClicked, only a user click on a kind
    // changes this.
    GrpProduto->setVisible(false);
    // Any other kind clicked hides the box again.
    connect(RadioG, &QButtonGroup::idClicked, this,
            [this](int id) { GrpProduto->setVisible(id == TFiltroFaturamento::AnaliticoProdutos); });
}

TFiltroFaturamento TFrmRelFaturamento::Filtro() const {
    TFiltroFaturamento f;
    // Relatorio gets -1 if no kind is checked.
    f.Relatorio = RadioG->checkedId();
    f.DataIni = DataIni();
    f.DataFim = DataFim();
    f.NotaFiscal = RadioNF->checkedId();
    f.Ordem = RadioG_Ordem->checkedId();
    f.Cliente = Cliente.Codigo();
    f.ClienteNome = NomeEscolhido(Cliente);
    f.Vendedor = Vendedor.Codigo();
    f.VendedorNome = NomeEscolhido(Vendedor);
    // The product is read from the edit's trimmed text instead of through Codigo(), and no name is
    // sent with it.
    f.Produto = Produto.Edit->Text().trimmed();
    return f;
}

std::unique_ptr<TRelatorioListagem> TFrmRelFaturamento::CriarRelatorio() {
    return CriarRelatorioFaturamento(Filtro());
}
