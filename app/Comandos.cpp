/*
 * Holds the side menu as two constant tables, its groups and its commands, and lets callers walk
 * either one or find a command by its button's component name. A command is tied to its group only
 * through its grupo text, which must equal that group's legenda character for character. The group
 * heights and the chart levels in tipo are plain data taken as given.
 */
#include "Comandos.h"

namespace {

using M = TModoAbertura;

// Each row gives the caption, the sub-menu panel's component name, the unfolded height and the
// collapsed caption. GruposMenu hands the rows out in this order.
constexpr TGrupoMenu Grupos[] = {
    {"Configuração", "pnlSubMenuConfig", 145, "Conf"}, {"Cadastros", "pnlSubMenuCadastros", 382, "Cad"},
    {"Venda", "pnlSubMenuVenda", 200, "Vend"},         {"Financeiro", "pnlSubMenuFinanceiro", 455, "Fin"},
    {"Produtos", "pnlSubMenuProdutos", 255, "Prod"},
};

// One row per button. A screen class can appear in several rows that differ only in tipo:
// TFrmClientes with "F" or "J", TFrmRelClientes with "CLIENTE" or "FORNECEDOR", and
// TFrmDashboardGrafico with four levels. The PDV row has no screen class because its mode starts
// the separate program. Captions act as rights keys and button names as lookup keys, so a new row
// needs a caption and a button name that no other row uses.
constexpr TComando Comandos[] = {
    {"Configuração", "Configurações", "sbConfig", "TFrmConfigurar", M::Filha, ""},
    {"Configuração", "Boleto Bancário", "sbBoleto", "TFrmContaCorrente", M::Filha, ""},
    {"Configuração", "Sobre o Sistema", "sbSobreSistema", "TFrmAboutBox", M::Sobre, ""},
    {"Configuração", "Usuário do Sistema", "sbUsuarioSistema", "TFrmUsuarios", M::Filha, ""},
    {"Configuração", "Servidor SQL", "sbServidorSistema", "TFrmServidorSistema", M::Modal, ""},
    {"Cadastros", "Clientes - PF", "sbPF", "TFrmClientes", M::Clientes, "F"},
    {"Cadastros", "Clientes - PJ", "sbPJ", "TFrmClientes", M::Clientes, "J"},
    {"Cadastros", "Clientes - Relatório", "sbClienteRelatorio", "TFrmRelClientes", M::Listagem, "CLIENTE"},
    {"Cadastros", "Fornecedores - Cadastro", "sbFornecedor", "TFrmFornecedores", M::Filha, ""},
    {"Cadastros", "Fornecedores - Relatórios", "sbFornecedorRelatorio", "TFrmRelClientes", M::Listagem,
     "FORNECEDOR"},
    {"Cadastros", "Vendedores - Cadastro", "sbVendedor", "TFrmColaborador", M::Filha, ""},
    {"Cadastros", "Transportadora - Cadastro", "sbTransportadora", "TFrmTransportadoras", M::Filha, ""},
    {"Cadastros", "Tabela de Preços", "sbTabelaPreco", "TFrmTabelaPreco", M::Filha, ""},
    {"Cadastros", "Forma de Pagamento", "sbFormaPagamento", "TFrmFormaPagto", M::Filha, ""},
    {"Cadastros", "Ramo de Atividade", "sbRamoAtividade", "TFrmAtividades", M::Filha, ""},
    {"Cadastros", "CFOP", "sbCFOP", "TFrmCFOP", M::Filha, ""},
    {"Cadastros", "Plano de Contas", "sbPlanoContas", "TFrmPlanoContas", M::Filha, ""},
    {"Cadastros", "Bancos", "sbBancos", "TFrmBancos", M::Filha, ""},
    {"Cadastros", "Conta corrente - Boleto", "sbContaCorrente", "TFrmContaCorrente", M::Filha, ""},
    {"Cadastros", "Conta Caixa", "sbContaCaixa", "TFrmConta", M::Filha, ""},
    {"Venda", "Pedido de Venda", "sbPedidoVenda", "TFrmPedidoVenda", M::Filha, ""},
    {"Venda", "Pedido de Venda- Relatório", "sbPedidoVendaRelatorio", "TFrmRelPedidos", M::Modal, ""},
    {"Venda", "Venda Expressa", "sbVendaExpressa", "TFrmVendaExpressa", M::Filha, ""},
    {"Venda", "NF-e", "sbNFe", "TFrmNotaFiscal", M::Filha, ""},
    {"Venda", "Consultar", "sbConsultarNFe", "TFrmNotaFiscalEmitidas", M::Filha, ""},
    {"Venda", "Relatório", "sbVendaRelatorio", "TFrmRelFaturamento", M::Modal, ""},
    {"Venda", "Entregas - Relatório", "sbEntregasRelatorio", "TFrmRelEntregas", M::Modal, ""},
    {"Venda", "PDV (NFC-e/ SAT/ Nota Manual)", "sbPDV", "", M::Programa, ""},
    {"Financeiro", "Receber - Lançamento", "sbReceberLancamento", "TFrmCtaReceber", M::Filha, ""},
    {"Financeiro", "Receber - Baixar", "sbReceberBaixar", "TFrmCtaReceberBaixas", M::Filha, ""},
    {"Financeiro", "Receber - Boleto Bancário", "sbReceberBoleto", "TFrmBoletoBancario", M::Filha, ""},
    {"Financeiro", "Receber - Carnê de Pagamento", "sbReceberCarne", "TFrmCarneImprimir", M::Filha, ""},
    {"Financeiro", "Receber - Relatório", "sbreceberRelatorio", "TFrmRelCtaReceber", M::Modal, ""},
    {"Financeiro", "Pagar - Lançamentos", "sbPagar", "TFrmCtaPagar", M::Filha, ""},
    {"Financeiro", "Pagar - Baixar", "sbPagarBaixar", "TFrmCtaPagarBaixas", M::Filha, ""},
    {"Financeiro", "Pagar - Relatório", "sbPagarRelatorio", "TFrmRelCtaPagar", M::Modal, ""},
    {"Financeiro", "Comissão - Comissão de Vendas", "sbComissaoVendas", "TFrmComissoes", M::Filha, ""},
    {"Financeiro", "Comissão - Relatório", "sbComissaoRelatorio", "TFrmComissoesRelatorios", M::ModalSemDono,
     ""},
    {"Financeiro", "Caixa - Lançamento", "sbLancamentoCaixa", "TFrmControleCaixa", M::Filha, ""},
    {"Financeiro", "Caixa - Relatório", "sbCaixaRelatorio", "TFrmRelFluxoCaixa", M::ModalSemDono, ""},
    {"Financeiro", "Contas a Receber (Vencimentos)", "sbGraficoReceberVencimentos", "TFrmDashboardGrafico",
     M::Grafico, "0"},
    {"Financeiro", "Contas a Receber (Status)", "sbGraficoReceberStatus", "TFrmDashboardGrafico", M::Grafico,
     "2"},
    {"Financeiro", "Contas a Pagar (Vencimentos)", "sbGraficoPagarVencimentos", "TFrmDashboardGrafico",
     M::Grafico, "1"},
    {"Financeiro", "Contas a Pagar (Status)", "sbGraficoPagarStatus", "TFrmDashboardGrafico", M::Grafico,
     "3"},
    {"Produtos", "Produtos - Cadastros", "sbProdutos", "TFrmProdutos", M::Filha, ""},
    {"Produtos", "Produtos - Atualizar Estoque", "sbAtualizarEstoque", "TFrmProdutosQuantidade", M::Modal,
     ""},
    {"Produtos", "Produtos - Pesquisar Estoque", "sbPesquisarEstoque", "TFrmProdutosPesquisaPreco", M::Modal,
     ""},
    {"Produtos", "Produtos - Relatório", "sbProdutosRelatorio", "TFrmRelEstoque", M::Modal, ""},
    {"Produtos", "Produto - Grupo", "sbProdutosGrupo", "TFrmGrupos", M::Filha, ""},
    {"Produtos", "Produto - Subgrupo", "sbProdutosSubGrupos", "TFrmSubGrupos", M::Filha, ""},
    {"Produtos", "NCM/CEST", "sbNCM", "TFrmTabelaNCM", M::Filha, ""},
    {"Produtos", "Compras - Entrada(XML)", "sbComprasEntradaXML", "TFrmCompra", M::Filha, ""},
    {"Produtos", "Compras - Relatório", "sbComprasRelatorio", "TFrmRelCompras", M::ModalSemDono, ""},
};

} // namespace

// The span takes its size from the array type, so a row added to the table is covered with no
// other change.
std::span<const TGrupoMenu> GruposMenu() {
    return Grupos;
}
// Same for the commands, in table order.
std::span<const TComando> ComandosMenu() {
    return Comandos;
}

// Scans in table order and returns the first row whose botao matches exactly, case included. For
// example, "sbreceberRelatorio" is found only with its lower-case r, and "sbReceberRelatorio"
// gives null.
const TComando* ComandoPorBotao(const QString& botao) {
    for (const TComando& c : Comandos)
        if (botao == QLatin1String(c.botao)) return &c;
    // Null for an unknown name, so callers must check before dereferencing.
    return nullptr;
}
