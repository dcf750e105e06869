#pragma once

#include "LigacaoCampo.h"

#include <QComboBox>

class Connection;
class Dataset;

// A drop-down list bound to a code field: each item shows "code - description" and stores its code; a
// value no item has leaves the list blank.
class TDBComboLista : public QComboBox, public TControleDados {
    Q_OBJECT
public:
    explicit TDBComboLista(QWidget* parent = nullptr);
    // Disabled is the control's own, from the field and SetSomenteLeitura (see TDBCheckBox).
    void setEnabled(bool) = delete;
    void SetCampo(Dataset* dataset, const QString& campo);
    // The items from the two first columns (code, description) of a query's rows.
    void CarregarItens(Connection& conexao, const QString& sql);

private:
    void Mostrar();
    bool FMostrando = false;
};
