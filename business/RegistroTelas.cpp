/*
 * Binds each screen's class name to a factory that builds that screen under a given parent widget,
 * through RegistrarTela. The three helpers differ only in how the screen is constructed: directly,
 * through TFrmRegistro::Criar, or through TFrmCrudSimples::Criar. A screen must be registered with
 * the helper that matches its kind. The same start-up call also installs the purchase print
 * function.
 */
#include "RegistroTelas.h"

#include "app/Telas.h"
#include "finance/FrmBaixaTitulo.h"
#include "finance/FrmComissoes.h"
#include "finance/FrmContaCorrente.h"
#include "finance/FrmControleCaixa.h"
#include "finance/FrmPlanoContas.h"
#include "finance/FrmTituloFinanceiro.h"
#include "masterdata/FrmClientes.h"
#include "masterdata/FrmConta.h"
#include "masterdata/FrmFornecedores.h"
#include "masterdata/FrmGrupos.h"
#include "masterdata/FrmProdutos.h"
#include "masterdata/FrmProdutosQuantidade.h"
#include "masterdata/FrmTabelaNCM.h"
#include "masterdata/FrmTabelaPreco.h"
#include "parceiros/FrmTransportadoras.h"
#include "purchases/FrmCompra.h"
#include "reports/FrmRelCaixa.h"
#include "reports/FrmRelClientes.h"
#include "reports/FrmRelComissoesPedidos.h"
#include "reports/FrmRelCompras.h"
#include "reports/FrmRelCtaPagar.h"
#include "reports/FrmRelCtaReceber.h"
#include "reports/FrmRelEstoque.h"
#include "reports/FrmRelFaturamento.h"
#include "reports/RelatoriosCompras.h"
#include "sales/FrmPedidoVenda.h"
#include "sales/FrmVendaExpressa.h"

namespace {

// The lambda captures nothing, so a registration stores only the type. The screen is constructed
// only when its factory is called with the parent dono.
template <class T> void Registrar(const char* classe) {
    RegistrarTela(QString::fromLatin1(classe), [](QWidget* dono) { return new T(dono); });
}

// Screens built on TFrmRegistro go through its Criar, not a plain new.
template <class T> void RegistrarRegistro(const char* classe) {
    RegistrarTela(QString::fromLatin1(classe), [](QWidget* dono) { return TFrmRegistro::Criar<T>(dono); });
}

// Simple CRUD screens are built by TFrmCrudSimples::Criar for their type.
template <class T> void RegistrarCrud(const char* classe) {
    RegistrarTela(QString::fromLatin1(classe), [](QWidget* dono) { return TFrmCrudSimples::Criar<T>(dono); });
}

} // namespace

// Each key is the class name spelled out as a string. Renaming a class means changing its string
// as well, or the screen stays registered under the old name.
void RegistrarTelasNegocio() {
    Registrar<TFrmTabelaPreco>("TFrmTabelaPreco");
    Registrar<TFrmVendaExpressa>("TFrmVendaExpressa");
    Registrar<TFrmPedidoVenda>("TFrmPedidoVenda");
    Registrar<TFrmProdutosQuantidade>("TFrmProdutosQuantidade");
    Registrar<TFrmProdutosPesquisaPreco>("TFrmProdutosPesquisaPreco");
    Registrar<TFrmCtaReceber>("TFrmCtaReceber");
    Registrar<TFrmCtaPagar>("TFrmCtaPagar");
    Registrar<TFrmCtaReceberBaixas>("TFrmCtaReceberBaixas");
    Registrar<TFrmCtaPagarBaixas>("TFrmCtaPagarBaixas");
    Registrar<TFrmControleCaixa>("TFrmControleCaixa");
    Registrar<TFrmComissoes>("TFrmComissoes");
    Registrar<TFrmPlanoContas>("TFrmPlanoContas");
    Registrar<TFrmCompra>("TFrmCompra");
    RegistrarRegistro<TFrmClientes>("TFrmClientes");
    RegistrarRegistro<TFrmFornecedores>("TFrmFornecedores");
    RegistrarRegistro<TFrmColaborador>("TFrmColaborador");
    RegistrarRegistro<TFrmProdutos>("TFrmProdutos");
    RegistrarRegistro<TFrmTransportadoras>("TFrmTransportadoras");
    RegistrarCrud<TFrmConta>("TFrmConta");
    RegistrarCrud<TFrmGrupos>("TFrmGrupos");
    RegistrarCrud<TFrmSubGrupos>("TFrmSubGrupos");
    RegistrarCrud<TFrmTabelaNCM>("TFrmTabelaNCM");
    RegistrarCrud<TFrmContaCorrente>("TFrmContaCorrente");
    Registrar<TFrmRelCtaReceber>("TFrmRelCtaReceber");
    Registrar<TFrmRelCtaPagar>("TFrmRelCtaPagar");
    Registrar<TFrmRelCompras>("TFrmRelCompras");
    Registrar<TFrmRelFaturamento>("TFrmRelFaturamento");
    Registrar<TFrmRelMovCaixa>("TFrmRelMovCaixa");
    Registrar<TFrmRelFluxoCaixa>("TFrmRelFluxoCaixa");
    Registrar<TFrmComissoesRelatorios>("TFrmComissoesRelatorios");
    Registrar<TFrmRelPedidos>("TFrmRelPedidos");
    Registrar<TFrmRelClientes>("TFrmRelClientes");
    Registrar<TFrmRelEstoque>("TFrmRelEstoque");
    Registrar<TFrmRelEntregas>("TFrmRelEntregas");
    // TFrmCompra prints through this static function member. It is assigned only here, so printing
    // a purchase works only after RegistrarTelasNegocio has run.
    TFrmCompra::ImprimirCompra = ImprimirEspelhoCompra;
}
