#pragma once

#include "ModeloGrade.h"

#include <QTableView>

#include <functional>

class Dataset;

// A grid over a dataset whose current row is the dataset's current record, both ways. The selected row
// is painted in the program's gold.
class TDBGrade : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrade(QWidget* parent = nullptr);

    void SetDataset(Dataset* dataset, const QList<TColunaGrade>& colunas);
    TModeloGrade* Modelo() const { return FModelo; }
    // Runs when the focus enters the grid.
    std::function<void()> AoEntrar;

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    void MostrarAtual();
    TModeloGrade* FModelo = nullptr;
    bool FSincronizando = false;
};
