#pragma once

#include "FrmRelatorioFiltro.h"

// "Relatório de Movimento de Caixa", opened from the cash book: the cash closings of a period. The two
// banded kinds before it are shown and not offered.
class TFrmRelMovCaixa : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelMovCaixa(QWidget* dono = nullptr);
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
};

// "Relatório Financeiro": the day-by-day cash flow of receivables and payables.
class TFrmRelFluxoCaixa : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelFluxoCaixa(QWidget* dono = nullptr);
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;
};
