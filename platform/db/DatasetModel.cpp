/*
 * Keeps a grid model in step with a Dataset. The constructor hooks the dataset's signals, and each
 * change goes through Acompanhar, which compares the visible columns and row count with what the
 * views were last told. AcompanharLinhas turns that difference into a reset, or into rows inserted
 * or removed at the end followed by a repaint. Rows fetched on demand arrive through RowsFetched
 * as plain inserts. The read methods take any row through ValueAt, so the dataset's current record
 * never moves.
 */
#include "DatasetModel.h"

#include "Dataset.h"

#include "platform/core/Currency.h"

void DatasetRowsModel::AcompanharLinhas(bool aberto, int linhas, int colunas, bool reiniciar,
                                        const std::function<void()>& mudar) {
    // A closed dataset, or one opened since the last call, shares no rows with what the views
    // hold, so only a reset fits; mudar runs between begin and end so the views see new columns
    // only inside the reset.
    if (reiniciar || !aberto || !FAberto) {
        beginResetModel();
        if (mudar) mudar();
        FLinhas = linhas;
        FAberto = aberto;
        endResetModel();
        return;
    }
    // With 5 rows known and 7 now, rows 5..6 are inserted; with 7 known and 4 now, rows 4..6 are
    // removed.
    if (linhas > FLinhas) {
        beginInsertRows({}, FLinhas, linhas - 1);
        FLinhas = linhas;
        endInsertRows();
    } else if (linhas < FLinhas) {
        beginRemoveRows({}, linhas, FLinhas - 1);
        FLinhas = linhas;
        endRemoveRows();
    }
    // The rows kept may hold other values now (a record written or read again), so every cell is
    // repainted.
    if (FLinhas > 0 && colunas > 0) emit dataChanged(index(0, 0), index(FLinhas - 1, colunas - 1));
}

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : DatasetRowsModel(parent), FDataset(dataset) {
    connect(dataset, &Dataset::DataChanged, this, [this] { Acompanhar(false); });
    connect(dataset, &Dataset::StateChanged, this, [this] { Acompanhar(false); });
    connect(dataset, &Dataset::RecordChanged, this, [this](int) {
        // While inserting, the new record is an extra row after the last (LinhasDoDataset counts
        // it); otherwise RecNo is 1-based. An empty dataset gives -1 and nothing is repainted.
        const int linha =
            FDataset->State() == DatasetState::Insert ? FDataset->RecordCount() : FDataset->RecNo() - 1;
        if (linha >= 0 && !FColunas.isEmpty())
            emit dataChanged(index(linha, 0), index(linha, int(FColunas.size()) - 1));
    });
    connect(dataset, &Dataset::RowsFetched, this, [this](int primeira, int ultima) {
        // The range is inclusive: rows 3..5 fetched add three rows after the FLinhas already
        // known.
        beginInsertRows({}, FLinhas, FLinhas + ultima - primeira);
        FLinhas += ultima - primeira + 1;
        endInsertRows();
    });
    // Starts with a reset so the model takes the dataset as it stands now.
    Recarregar();
}

void DatasetModel::Recarregar() {
    Acompanhar(true);
}

void DatasetModel::Acompanhar(bool reiniciar) {
    QVector<int> colunas = ColunasVisiveis();
    // Inserts and removes only cover rows, so different visible columns force a reset.
    const bool mesmas = colunas == FColunas;
    AcompanharLinhas(FDataset && FDataset->Active(), LinhasDoDataset(), int(colunas.size()),
                     reiniciar || !mesmas, [&] { FColunas = std::move(colunas); });
}

QVector<int> DatasetModel::ColunasVisiveis() const {
    QVector<int> colunas;
    if (FDataset)
        for (int i = 0; i < FDataset->FieldCount(); ++i)
            if (FDataset->Fields(i).Visible) colunas << i;
    return colunas;
}

int DatasetModel::LinhasDoDataset() const {
    return !FDataset || !FDataset->Active()
               ? 0
               : FDataset->RecordCount() + (FDataset->State() == DatasetState::Insert ? 1 : 0);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !FDataset ? 0 : FLinhas;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && FDataset && FDataset->Active() && FDataset->HaLinhasPendentes();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    // Asks for at least one row even when PacketRecords is 0 or less.
    if (canFetchMore(parent)) FDataset->BuscarLinhas(std::max(FDataset->PacketRecords, 1));
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColunas.size());
}

int DatasetModel::FieldIndex(int coluna) const {
    return coluna >= 0 && coluna < FColunas.size() ? FColunas[coluna] : -1;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!FDataset || !index.isValid()) return {};
    Field& f = FDataset->Fields(FColunas.at(index.column()));
    const QVariant v = FDataset->ValueAt(index.row(), f.Index());
    switch (role) {
    case Qt::DisplayRole:
        return f.DisplayTextOf(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return Alinhamento(f.DataType());
    default:
        return {};
    }
}

int DatasetModel::Alinhamento(FieldType tipo) {
    switch (tipo) {
    case FieldType::Currency:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !FDataset) return {};
    // Row headers show the 1-based record number.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= FColunas.size()) return {};
    const Field& f = FDataset->Fields(FColunas.at(section));
    return f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel;
}
