/*
 * Builds two report filter screens on TFrmRelatorioFiltro: the commission statement and the
 * sales-order listings. Each constructor lays out its inputs through the base helpers Periodo,
 * Opcoes, Codigo and the account helpers, and keeps the returned button groups and code filters as
 * members. Filtro later reads those members into the matching filter struct, and CriarRelatorio
 * hands that struct to the report factory, so the controls are read only when a report is
 * requested. Both screens share the customer lookup and the seller search queries below.
 */
#include "FrmRelComissoesPedidos.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

// Lookup by code over every party kind; it serves both the customer and the seller filters, so a
// code typed by hand is not limited by TIPO.
const QString SqlCliente = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO");
// The TIPO condition is joined to the %WHERE% placeholder with AND, so only the search list is
// limited to sellers and representatives.
const QString PesquisaVendedor =
    QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO IN ('VENDEDOR','REPRESENTANTE') AND %WHERE%");

} // namespace

TFrmComissoesRelatorios::TFrmComissoesRelatorios(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Comissões"),
                          QStringLiteral("FrmComissoesRelatorios")) {
    Periodo(QStringLiteral("Período"), 90, 90);
    rAgrupar = Opcoes(QStringLiteral("Ordem:"),
                      {QStringLiteral("Vencimento"), QStringLiteral("Emissão"),
                       QStringLiteral("Representante"), QStringLiteral("Cliente")},
                      QStringLiteral("rAgrupar"));
    rgpMovimentacao = Opcoes(QStringLiteral("Movimentação:"),
                             {QStringLiteral("Tudo"), QStringLiteral("Crédito"), QStringLiteral("Débito")},
                             QStringLiteral("rgpMovimentacao"));
    Vendedor =
        Codigo(QStringLiteral("Seleção de Representantes"), QStringLiteral("Todos"),
               QStringLiteral("Vendedor"), SqlCliente, QStringLiteral("NOME"), PesquisaVendedor, QString());
    Cliente = Codigo(QStringLiteral("Seleção de &Cliente"), QStringLiteral("Todos"),
                     QStringLiteral("Cliente"), SqlCliente, QStringLiteral("NOME"),
                     QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), QStringLiteral("0"));
    FormaPagto = Codigo(
        QStringLiteral("Forma de Pagamento"), QStringLiteral("Todos"), QStringLiteral("Forma de Pagamento"),
        QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE CODIGO=:CODIGO"),
        QStringLiteral("NOME"), QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE %WHERE%"),
        QStringLiteral("0"));
    ContaBancaria = ContaCorrente(QStringLiteral("Conta Corrente [creditada nas baixas]"), QString());
    ContaCaixa = ContaCaixaDaEmpresa(QStringLiteral("0"));
}

// Reads each control at call time; checkedId() gives -1 when a group has no checked button, and
// that -1 is passed on unchanged.
TFiltroComissoes TFrmComissoesRelatorios::Filtro() const {
    TFiltroComissoes f;
    f.DataIni = DataIni();
    f.DataFim = DataFim();
    f.Ordem = rAgrupar->checkedId();
    f.Movimentacao = rgpMovimentacao->checkedId();
    f.Vendedor = Vendedor.Codigo();
    f.ClienteCodigo = Cliente.Codigo();
    f.FormaPagto = FormaPagto.Codigo();
    f.ContaCorrente = ContaBancaria.Codigo();
    f.ContaCaixa = ContaCaixa.Codigo();
    return f;
}

// The filter is rebuilt on every call, so the report follows the screen as it stands when
// requested.
std::unique_ptr<TRelatorioListagem> TFrmComissoesRelatorios::CriarRelatorio() {
    return CriarRelatorioComissoes(Filtro());
}

TFrmRelPedidos::TFrmRelPedidos(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatórios de Pedidos de Vendas"),
                          QStringLiteral("FrmRelPedidos")) {
    RadioG = Opcoes(QStringLiteral("&Selecione seu Relatório"),
                    {QStringLiteral("Pedidos"), QStringLiteral("Comissão de Vendedores")},
                    QStringLiteral("RadioG"));
    Periodo(QStringLiteral("Periodo"), 0, 0);
    RdgFiltro = Opcoes(QStringLiteral("Filtrar data (periodo) por"),
                       {QStringLiteral("Emissão"), QStringLiteral("Entrega"), QStringLiteral("Faturamento")},
                       QStringLiteral("RdgFiltro"));
    RadioG_Ordem = Opcoes(QStringLiteral("Ordenar por"),
                          {QStringLiteral("Nº Pedido"), QStringLiteral("Data de Emissão"),
                           QStringLiteral("Data Entrega"), QStringLiteral("Nome do Cliente"),
                           QStringLiteral("Nome do Vendedor")},
                          QStringLiteral("RadioG_Ordem"));
    // The button is found by the TFiltroPedidos constant, so the label order above must keep
    // matching those constants; DataEmissao becomes the default order.
    RadioG_Ordem->button(TFiltroPedidos::DataEmissao)->setChecked(true);
    RdPedidos = Opcoes(QStringLiteral("Tipos"),
                       {QStringLiteral("Todos"), QStringLiteral("Não Aprovados"), QStringLiteral("Aprovados"),
                        QStringLiteral("Faturados"), QStringLiteral("Não Faturados")},
                       QStringLiteral("RdPedidos"));
    Cliente = Codigo(QStringLiteral("Cliente"), QStringLiteral("Todos os Clientes"),
                     QStringLiteral("Cliente"), SqlCliente, QStringLiteral("NOME"),
                     QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), QStringLiteral("0"));
    Vendedor = Codigo(QStringLiteral("Vendedor/Representante"), QStringLiteral("Vendedor/Representante"),
                      QStringLiteral("Vendedor"), SqlCliente, QStringLiteral("NOME"), PesquisaVendedor,
                      QStringLiteral("0"));
    // The commission list has no "Faturados" of its own: the kind starts over at "Todos".
    connect(RadioG, &QButtonGroup::idClicked, this, [this](int id) {
        RdPedidos->button(TFiltroPedidos::Faturados)->setEnabled(id != TFiltroPedidos::Comissao);
        RdPedidos->button(TFiltroPedidos::Todos)->setChecked(true);
    });
}

TFiltroPedidos TFrmRelPedidos::Filtro() const {
    TFiltroPedidos f;
    f.Relatorio = RadioG->checkedId();
    f.DataIni = DataIni();
    f.DataFim = DataFim();
    f.DataFiltro = RdgFiltro->checkedId();
    f.Ordem = RadioG_Ordem->checkedId();
    f.Tipos = RdPedidos->checkedId();
    f.Cliente = Cliente.Codigo();
    f.Vendedor = Vendedor.Codigo();
    return f;
}

std::unique_ptr<TRelatorioListagem> TFrmRelPedidos::CriarRelatorio() {
    return CriarRelatorioPedidos(Filtro());
}
