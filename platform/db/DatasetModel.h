#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

#include "FieldType.h"

class Dataset;

// A table model whose rows follow a dataset's. While the dataset stays open, a change of its rows (a
// record written, appended, removed or read again) reaches the views as rows added or removed at the end
// and the rest repainted, not as a reset: a view keeps its current cell and the cell being typed into.
class DatasetRowsModel : public QAbstractTableModel {
    Q_OBJECT
protected:
    using QAbstractTableModel::QAbstractTableModel;
    // The views learn of `linhas` rows, `colunas` columns: a reset when the dataset was closed or opened
    // since the last call (`aberto` is whether it is open now), or when `reiniciar` says so; otherwise
    // the rows are added or removed at the end and every cell repainted. `mudar` runs inside a reset,
    // where the model may change what its columns are.
    void AcompanharLinhas(bool aberto, int linhas, int colunas, bool reiniciar = false,
                          const std::function<void()>& mudar = {});
    int FLinhas = 0; // the rows the views know of

private:
    bool FAberto = false;
};

// A grid's view of a dataset: one column per visible field with its caption, the values as the fields
// display them, and the dataset's current record as the grid's current row. Over a dataset that fetches
// on demand (PacketRecords) the grid asks for more rows as it scrolls; a fetch error raises from
// fetchMore, so a screen that shows such a dataset runs it guarded.
class DatasetModel : public DatasetRowsModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The dataset's field index behind a grid column.
    int FieldIndex(int coluna) const;
    Dataset* GetDataset() const { return FDataset; }
    // Numbers to the right, the rest to the left.
    static int Alinhamento(FieldType tipo);

protected:
    // Takes the dataset's visible fields and rows anew (a reset of the model).
    void Recarregar();

private:
    // Follows a change of the dataset: a reset only when it was opened or closed or its columns changed.
    void Acompanhar(bool reiniciar);
    QVector<int> ColunasVisiveis() const;
    int LinhasDoDataset() const;
    QPointer<Dataset> FDataset;
    QVector<int> FColunas;
};
