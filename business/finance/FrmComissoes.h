/*
 * Declares a finance screen for single commission entries, holding a button bar, a hidden search
 * dialog and one dataset, plus a search-click handler.
 */
#pragma once

#include "FrmFinanceiro.h"

class Dataset;
class TFrmFrameBotoes;
class TIDBEditDialog;

// Single entries of the salespeople's commission account.
class TFrmComissoes : public TFrmFinanceiro {
    Q_OBJECT
public:
    explicit TFrmComissoes(QWidget* parent = nullptr);
    ~TFrmComissoes() override;

    void SpbProcurarClick();

    TFrmFrameBotoes* FrmFrameBotoes1;
    TIDBEditDialog* dbDlgProcurar;
    Dataset* dbComissoes;
};
