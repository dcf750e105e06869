#pragma once

#include "FrmRegistro.h"

// Carriers: the parties of TIPO "TRANSPORTADORA", one at a time.
class TFrmTransportadoras : public TFrmRegistro {
    Q_OBJECT
public:
    explicit TFrmTransportadoras(QWidget* parent = nullptr);
    void NovoRegistro(Dataset& ds) override;
};
