#pragma once

#include "FrmRegistro.h"

// Carriers: the parties of TIPO "TRANSPORTADORA", one at a time.
class TFrmTransportadoras : public TFrmRegistro {
    Q_OBJECT
public:
    explicit TFrmTransportadoras(QWidget* parent = nullptr);
    void NovoRegistro(Dataset& ds) override;

    // The carrier's alerts and attachments: neither shown nor edited here, but opened and closed with
    // the carrier, on its CODIGO.
    Dataset* db_Alertas;
    Dataset* db_Anexos;

private:
    void AbrirDetalhes();
};
