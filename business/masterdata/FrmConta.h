#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

// Cash accounts of the current company, with their opening and current balances.
class TFrmConta : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmConta(QWidget* parent = nullptr);
    void dbTabelaNewRecord(Dataset& ds) override;
    void FrmFrameBotoes1SpbProcurarClick() override;
};
