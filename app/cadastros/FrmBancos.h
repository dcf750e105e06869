#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

class QToolButton;

// Banks, by their number in the national bank register (typed by the user).
class TFrmBancos : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmBancos(QWidget* parent = nullptr);

    void FrmFrameBotoes1SpbAdicionarClick() override;
    void FrmFrameBotoes1SpbSalvarClick() override;
    void btnAjudaClick();

    QToolButton* btnAjuda;
};
