#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

// Lines of business, which the customer screen picks.
class TFrmAtividades : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmAtividades(QWidget* parent = nullptr);
};
