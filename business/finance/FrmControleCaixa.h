#pragma once

#include "FrmFinanceiro.h"

class Dataset;
class QTabWidget;
class TDBEdit;
class TDBGrade;
class TFrmFrameBotoes;
class TIDBEditDialog;

// The cash book: manual credit and debit entries classified by the chart of accounts, beside the
// entries settlements write.
class TFrmControleCaixa : public TFrmFinanceiro {
    Q_OBJECT
public:
    explicit TFrmControleCaixa(QWidget* parent = nullptr);
    ~TFrmControleCaixa() override;

    void SpbAdicionarClick();
    void SpbCancelarClick();
    void SpbExcluirClick();
    void SpbImprimirClick();
    void SpbProcurarClick();

    TFrmFrameBotoes* FrmFrameBotoes1;
    TDBGrade* cxGrid;
    TDBEdit* edtDocumento;
    TIDBEditDialog* dbEditPlano;
    TIDBEditDialog* dbDlgProcurar;
    Dataset* db_CAIXA;
};
