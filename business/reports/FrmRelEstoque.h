#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosEstoque.h"

class QLineEdit;

// "Relatório de Matérias-Primas": the four stock listings, by manufacturer, group and product range.
class TFrmRelEstoque : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelEstoque(QWidget* dono = nullptr);

    TFiltroEstoque Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
    QButtonGroup* GbOrdenar;
    TFiltroCodigo Fornecedor, Grupo;
    QCheckBox* chk_Referencia;
    QWidget* PainelProdutos;
    QLineEdit* EditProdutoInicio;
    QLineEdit* EditProdutoFim;
};

// "Relatórios de Entregas": the sales orders by delivery date ("Romaneio de Vendas").
class TFrmRelEntregas : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelEntregas(QWidget* dono = nullptr);

    TFiltroEntregas Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
    QButtonGroup* RdPedidos;
    TFiltroCodigo Cliente;
    QCheckBox* chkRepres;
    QLineEdit* DCodRepres;
};
