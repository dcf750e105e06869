#pragma once

#include <QComboBox>

class Connection;
class Dataset;
class TLigacaoCampo;

// A drop-down list bound to a code field: each item shows "code - description" and stores its code; a
// value no item has leaves the list blank.
class TDBComboLista : public QComboBox {
    Q_OBJECT
public:
    explicit TDBComboLista(QWidget* parent = nullptr);
    void SetCampo(Dataset* dataset, const QString& campo);
    // The items from the two first columns (code, description) of a query's rows.
    void CarregarItens(Connection& conexao, const QString& sql);

private:
    void Mostrar();
    TLigacaoCampo* FLigacao;
    bool FMostrando = false;
};
