#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

class TDBMemo;

// The NCM table: the code typed ("NCM/SH"), its CEST, description, segment and scale indicator.
class TFrmTabelaNCM : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmTabelaNCM(QWidget* parent = nullptr);
    void FrmFrameBotoes1SpbAdicionarClick() override;
    void tabDetalheShow() override;

    TDBEdit* EditCEST;
    TDBEdit* EditDescricao;
    TDBMemo* MemoDescricao;
    TIDBEditDialog* dbEditSegmento;
};
