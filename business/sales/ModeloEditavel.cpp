#include "ModeloEditavel.h"

#include "platform/ui/LogExcecao.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

Qt::ItemFlags TModeloEditavel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = DatasetModel::flags(index);
    if (index.isValid() && GetDataset() && !GetDataset()->Fields(FieldIndex(index.column())).ReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloEditavel::setData(const QModelIndex& index, const QVariant& valor, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    Dataset& ds = *GetDataset();
    const bool gravado = Protegido([&] {
        ds.SetRecNo(index.row() + 1);
        ds.Edit();
        Field& campo = ds.Fields(FieldIndex(index.column()));
        if (campo.DataType() == FieldType::Date)
            campo.SetAsDate(QDate::fromString(valor.toString(), QStringLiteral("dd/MM/yyyy")));
        else
            campo.SetAsString(valor.toString());
        ds.Post();
    });
    // A refused value is shown and dropped; the row goes back to what is stored.
    if (!gravado && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert)) ds.Cancel();
    return gravado;
}
