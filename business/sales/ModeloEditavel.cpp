/*
 * A dataset model that makes each column editable when its field is not read-only, and saves each
 * typed value to its row at once. setData moves the dataset to the row, edits, writes the field
 * according to its type and posts, all inside Protegido. When gravado comes back false, a pending
 * edit or insert is cancelled, so the grid shows the stored row again.
 */
#include "ModeloEditavel.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/ui/EditData.h"
#include "platform/ui/LogExcecao.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

Qt::ItemFlags TModeloEditavel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = DatasetModel::flags(index);
    // Editable only when a dataset is attached and this column's field is not read-only; otherwise
    // the base model's flags are kept unchanged.
    if (index.isValid() && GetDataset() && !GetDataset()->Fields(FieldIndex(index.column())).ReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloEditavel::setData(const QModelIndex& index, const QVariant& valor, int role) {
    // Only EditRole on a cell that flags() reports as editable is written; anything else leaves
    // the dataset untouched and returns false.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    Dataset& ds = *GetDataset();
    const bool gravado = Protegido([&] {
        // Model rows count from 0 and dataset records from 1, so row 0 is record 1.
        ds.SetRecNo(index.row() + 1);
        ds.Edit();
        Field& campo = ds.Fields(FieldIndex(index.column()));
        if (campo.DataType() == FieldType::Date && valor.metaType().id() != QMetaType::QDate &&
            !valor.toString().trimmed().isEmpty()) {
            // Text from an editor other than the date cell's: read as the user types a date.
            const QDate d = Datas::LerData(valor.toString());
            if (!d.isValid())
                throw EVeloraErro(MensagemDataInvalida(
                    valor.toString(),
                    headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
            campo.SetAsDate(d);
        } else if (campo.DataType() == FieldType::Date) {
            // A real date value, or blank text, is stored as given; blank becomes a null value and
            // clears the date.
            campo.SetValue(valor.toString().trimmed().isEmpty() ? QVariant() : valor);
        } else
            campo.SetAsString(valor.toString());
        ds.Post();
    });
    // A refused value is shown and dropped; the row goes back to what is stored.
    if (!gravado && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert)) ds.Cancel();
    return gravado;
}
