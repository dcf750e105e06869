#pragma once

#include "FrmFinanceiro.h"

class Dataset;
class QTabWidget;
class TDBEdit;
class TDBGrade;
class TFrmFrameBotoes;
class TIDBEditDialog;

// The chart of accounts: classes, and under each class its plan rows, typed in a grid.
class TFrmPlanoContas : public TFrmFinanceiro {
    Q_OBJECT
public:
    explicit TFrmPlanoContas(QWidget* parent = nullptr);
    ~TFrmPlanoContas() override;

    void SpbAdicionarClick();
    void SpbCancelarClick();
    void SpbSalvarClick();
    void SpbProcurarClick();
    void cxGridDblClick();
    // F8 in the plan grid: moves to the plan row picked in the search.
    void ProcurarPlano();

    TFrmFrameBotoes* FrmFrameBotoes1;
    QWidget* tabEditar;
    TDBGrade* cxGridClasses;
    TDBGrade* cxGridPlanos;
    TDBEdit* edtCodigo;
    TIDBEditDialog* dbDlgClasses;
    TIDBEditDialog* dbDlgPlanos;
    Dataset* db_Classes;
    Dataset* db_Planos;

private:
    // Where the clerk corrects a class whose save, on entering its plan rows, was refused.
    QWidget* CampoACorrigir() const;
};
