/*
 * Presents a dataset's records as grid rows through the columns given, reading cell values by row
 * index with ValueAt and writing edits back through the dataset's current record. Writes go per
 * cell (moved to, edited, posted, cancelled on failure) or, when PorLinha() holds, stay pending
 * until GravarLinha or a write to another row posts them. Registros counts real rows, an appended
 * record included; rowCount adds the blank LinhaNova row after them, which reads empty and turns a
 * first non-empty write into Append. Dataset signals call Acompanhar, keeping the base's row
 * bookkeeping in step.
 */
#include "ModeloGrade.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/LogExcecao.h"

TModeloGrade::TModeloGrade(Dataset* dataset, QList<TColunaGrade> colunas, QObject* parent)
    : DatasetRowsModel(parent), FDataset(dataset), FColunas(std::move(colunas)) {
    connect(dataset, &Dataset::DataChanged, this, &TModeloGrade::Acompanhar);
    connect(dataset, &Dataset::StateChanged, this, &TModeloGrade::Acompanhar);
    // The changed row is the current record: while inserting the appended record sits after the
    // RecordCount stored ones, otherwise it is RecNo minus one (RecNo counts from 1).
    connect(dataset, &Dataset::RecordChanged, this, [this](int) {
        const int linha =
            FDataset->State() == DatasetState::Insert ? FDataset->RecordCount() : FDataset->RecNo() - 1;
        if (linha >= 0 && !FColunas.isEmpty())
            emit dataChanged(index(linha, 0), index(linha, int(FColunas.size()) - 1));
    });
    Acompanhar();
}

void TModeloGrade::Acompanhar() {
    AcompanharLinhas(FDataset && FDataset->Active(), rowCount(), int(FColunas.size()));
}

void TModeloGrade::SetLinhaNova(bool linhaNova) {
    FLinhaNova = linhaNova;
    Acompanhar();
}

int TModeloGrade::Registros() const {
    if (!FDataset || !FDataset->Active()) return 0;
    // The appended record is not yet in RecordCount: 5 stored records while inserting give 6 rows,
    // and 7 rows in rowCount with LinhaNova.
    return FDataset->RecordCount() + (FDataset->State() == DatasetState::Insert ? 1 : 0);
}

int TModeloGrade::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !FDataset || !FDataset->Active()) return 0;
    return Registros() + (FLinhaNova ? 1 : 0);
}

int TModeloGrade::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColunas.size());
}

QVariant TModeloGrade::data(const QModelIndex& index, int role) const {
    // The LinhaNova row lies at or past Registros() and reads empty in every role.
    if (!FDataset || !index.isValid() || index.row() >= Registros()) return {};
    const TColunaGrade& c = FColunas.at(index.column());
    const Field* f = FDataset->FindField(c.Campo);
    if (!f) return {};
    const QVariant v = FDataset->ValueAt(index.row(), f->Index());
    if (c.Caixa()) {
        // A box shows checked only when the text equals Marcado; Desmarcado, null or any other
        // value shows clear.
        if (role == Qt::CheckStateRole) return v.toString() == c.Marcado ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return f->DisplayTextOf(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return DatasetModel::Alinhamento(f->DataType());
    case Qt::ForegroundRole: {
        const QColor cor = CorDoTexto ? CorDoTexto(index.row(), c.Campo) : QColor();
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags TModeloGrade::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!index.isValid()) return f;
    const TColunaGrade& c = FColunas.at(index.column());
    if (c.Editavel) f |= c.Caixa() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool TModeloGrade::setData(const QModelIndex& index, const QVariant& valor, int role) {
    if (!FDataset || !index.isValid()) return false;
    const TColunaGrade& c = FColunas.at(index.column());
    if (!c.Editavel) return false;
    QVariant gravar;
    if (c.Caixa()) {
        if (role != Qt::CheckStateRole) return false;
        gravar = valor.value<Qt::CheckState>() == Qt::Checked ? c.Marcado : c.Desmarcado;
    } else {
        if (role != Qt::EditRole) return false;
        // Blank or all-space text is written as null, so clearing a cell empties the field.
        gravar = valor.toString().trimmed().isEmpty() ? QVariant() : valor;
    }
    const int linha = index.row();
    const int coluna = index.column();
    // Gravar's exceptions stay inside Protegido, which turns them into false for the view.
    return Protegido([&] { Gravar(linha, coluna, gravar); });
}

int TModeloGrade::LinhaPendente() const {
    if (!FDataset || !FDataset->Active()) return -1;
    switch (FDataset->State()) {
    case DatasetState::Insert:
        return FDataset->RecordCount();
    case DatasetState::Edit:
        return FDataset->RecNo() - 1;
    default:
        return -1;
    }
}

bool TModeloGrade::GravarLinha() {
    if (LinhaPendente() < 0) return true;
    return Protegido([this] { FDataset->Post(); });
}

void TModeloGrade::Gravar(int linha, int coluna, const QVariant& valor) {
    Dataset& ds = *FDataset;
    // Only the LinhaNova row lies at or past Registros(), so nova means writing into the blank
    // last row.
    const bool nova = linha >= Registros();
    // An empty new row stays unwritten.
    if (nova && valor.isNull()) return;
    if (AntesDeEditar) AntesDeEditar();
    if (PorLinha()) {
        // Another row still being typed is posted first; refused, it keeps the user there.
        const int pendente = LinhaPendente();
        // Abort leaves before the dataset moves, so the rejected row stays current with its typed
        // values.
        if (pendente >= 0 && pendente != linha && !GravarLinha()) Abort();
        if (nova) {
            ds.Append();
        } else if (ds.State() == DatasetState::Browse) {
            // When the row is already in Edit or Insert the value joins the pending record without
            // moving; it is posted later by GravarLinha.
            if (ds.RecNo() != linha + 1) ds.SetRecNo(linha + 1);
            ds.Edit();
        }
        ds.FieldByName(FColunas.at(coluna).Campo).SetValue(valor);
        return;
    }
    try {
        if (nova) {
            ds.Append();
        } else if (ds.State() != DatasetState::Insert) {
            if (ds.RecNo() != linha + 1) ds.SetRecNo(linha + 1);
            ds.Edit();
        }
        ds.FieldByName(FColunas.at(coluna).Campo).SetValue(valor);
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

QVariant TModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers number rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < FColunas.size() ? FColunas.at(section).Legenda : QVariant();
}
