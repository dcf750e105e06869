#pragma once

#include "business/parceiros/FrmRegistro.h"

// Suppliers, outsourced services and manufacturers of the party register.
class TFrmFornecedores : public TFrmRegistro {
    Q_OBJECT
public:
    explicit TFrmFornecedores(QWidget* parent = nullptr);
    void NovoRegistro(Dataset& ds) override;
    // Leaving the state: anything but one of the 27 states (or nothing) is refused.
    bool UFSaida();

    TDBEdit* EditUF;
};

// Sellers, representatives and other staff.
class TFrmColaborador : public TFrmRegistro {
    Q_OBJECT
public:
    explicit TFrmColaborador(QWidget* parent = nullptr);
    void NovoRegistro(Dataset& ds) override;
    void FrmFrameBotoes1SpbAdicionarClick() override;
};

// The kinds of collaborator the screen saves ("Classificação") and therefore lists.
extern const QList<QPair<QString, QString>> TiposColaborador;
