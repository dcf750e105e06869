#include "DatasetModel.h"

#include "Dataset.h"

#include "platform/core/Currency.h"

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), FDataset(dataset) {
    connect(dataset, &Dataset::DataChanged, this, &DatasetModel::Recarregar);
    connect(dataset, &Dataset::StateChanged, this, &DatasetModel::Recarregar);
    connect(dataset, &Dataset::RecordChanged, this, [this](int) {
        const int linha =
            FDataset->State() == DatasetState::Insert ? FDataset->RecordCount() : FDataset->RecNo() - 1;
        if (linha >= 0 && !FColunas.isEmpty())
            emit dataChanged(index(linha, 0), index(linha, int(FColunas.size()) - 1));
    });
    connect(dataset, &Dataset::RowsFetched, this, [this](int primeira, int ultima) {
        beginInsertRows({}, FLinhas, FLinhas + ultima - primeira);
        FLinhas += ultima - primeira + 1;
        endInsertRows();
    });
    Recarregar();
}

void DatasetModel::Recarregar() {
    beginResetModel();
    FColunas.clear();
    if (FDataset)
        for (int i = 0; i < FDataset->FieldCount(); ++i)
            if (FDataset->Fields(i).Visible) FColunas << i;
    FLinhas = !FDataset || !FDataset->Active()
                  ? 0
                  : FDataset->RecordCount() + (FDataset->State() == DatasetState::Insert ? 1 : 0);
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !FDataset ? 0 : FLinhas;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && FDataset && FDataset->Active() && FDataset->HaLinhasPendentes();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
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
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= FColunas.size()) return {};
    const Field& f = FDataset->Fields(FColunas.at(section));
    return f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel;
}
