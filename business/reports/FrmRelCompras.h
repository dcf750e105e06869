#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosCompras.h"

// "Relatório de Compras": the last 30 days and a supplier ("Todos os Fornecedores").
class TFrmRelCompras : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelCompras(QWidget* dono = nullptr);

    TFiltroCompras Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    TFiltroCodigo Fornecedor;
};
