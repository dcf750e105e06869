#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

class TDBMemo;

// The CFOP codes with their tax flags, read by the sale look-ups and the NF-e issuing. The code is
// typed by the user; the screen keeps the page on edit and save.
class TFrmCFOP : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmCFOP(QWidget* parent = nullptr);

    void FormCreate() override;
    void FrmFrameBotoes1SpbAdicionarClick() override;
    void FrmFrameBotoes1SpbEditarClick() override;
    void FrmFrameBotoes1SpbSalvarClick() override;
    void FrmFrameBotoes1SpbCancelarClick() override;
    void tabDetalheShow() override;

    TDBEdit* EditDescricao;
    TDBRadioGroup* rgCalculaICMS;
    TDBRadioGroup* rgBaixaEstoque;
    TDBRadioGroup* rgOperacao;
    TDBRadioGroup* rgDentroEstado;
    TDBRadioGroup* rgCalculaIPI;
    TDBRadioGroup* rgCalculaISS;
    TDBEdit* EditReducaoICMS;
    TDBMemo* MemoFisco;
    TDBMemo* MemoDetalhe;
};
