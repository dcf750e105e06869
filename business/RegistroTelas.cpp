#include "RegistroTelas.h"

#include "app/Telas.h"
#include "masterdata/FrmClientes.h"
#include "masterdata/FrmConta.h"
#include "masterdata/FrmFornecedores.h"
#include "masterdata/FrmGrupos.h"
#include "masterdata/FrmProdutos.h"
#include "masterdata/FrmProdutosQuantidade.h"
#include "masterdata/FrmTabelaNCM.h"
#include "masterdata/FrmTabelaPreco.h"
#include "sales/FrmPedidoVenda.h"
#include "sales/FrmVendaExpressa.h"

void RegistrarTelasNegocio() {
    RegistrarTela(QStringLiteral("TFrmTabelaPreco"), [](QWidget* dono) { return new TFrmTabelaPreco(dono); });
    RegistrarTela(QStringLiteral("TFrmVendaExpressa"),
                  [](QWidget* dono) { return new TFrmVendaExpressa(dono); });
    RegistrarTela(QStringLiteral("TFrmPedidoVenda"), [](QWidget* dono) { return new TFrmPedidoVenda(dono); });
    RegistrarTela(QStringLiteral("TFrmClientes"),
                  [](QWidget* dono) { return TFrmRegistro::Criar<TFrmClientes>(dono); });
    RegistrarTela(QStringLiteral("TFrmFornecedores"),
                  [](QWidget* dono) { return TFrmRegistro::Criar<TFrmFornecedores>(dono); });
    RegistrarTela(QStringLiteral("TFrmColaborador"),
                  [](QWidget* dono) { return TFrmRegistro::Criar<TFrmColaborador>(dono); });
    RegistrarTela(QStringLiteral("TFrmProdutos"),
                  [](QWidget* dono) { return TFrmRegistro::Criar<TFrmProdutos>(dono); });
    RegistrarTela(QStringLiteral("TFrmConta"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmConta>(dono); });
    RegistrarTela(QStringLiteral("TFrmGrupos"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmGrupos>(dono); });
    RegistrarTela(QStringLiteral("TFrmSubGrupos"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmSubGrupos>(dono); });
    RegistrarTela(QStringLiteral("TFrmTabelaNCM"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmTabelaNCM>(dono); });
    RegistrarTela(QStringLiteral("TFrmProdutosQuantidade"),
                  [](QWidget* dono) { return new TFrmProdutosQuantidade(dono); });
    RegistrarTela(QStringLiteral("TFrmProdutosPesquisaPreco"),
                  [](QWidget* dono) { return new TFrmProdutosPesquisaPreco(dono); });
}
