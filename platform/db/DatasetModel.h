#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "FieldType.h"

class Dataset;

// A grid's view of a dataset: one column per visible field with its caption, the values as the fields
// display them, and the dataset's current record as the grid's current row. Over a dataset that fetches
// on demand (PacketRecords) the grid asks for more rows as it scrolls; a fetch error raises from
// fetchMore, so a screen that shows such a dataset runs it guarded.
class DatasetModel : public QAbstractTableModel {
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
    QPointer<Dataset> FDataset;
    QVector<int> FColunas;
    int FLinhas = 0; // the rows the views know of
};
