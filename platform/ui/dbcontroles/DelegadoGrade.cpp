#include "DelegadoGrade.h"

#include "LigacaoCampo.h"
#include "ModeloGrade.h"

#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/Mensagens.h"

#include <QLineEdit>

const Field* TDelegadoGrade::Campo(const QModelIndex& index) {
    if (!index.isValid()) return nullptr;
    if (auto* m = qobject_cast<const TModeloGrade*>(index.model())) {
        Dataset* ds = m->GetDataset();
        return ds && ds->Active() ? ds->FindField(m->Coluna(index.column()).Campo) : nullptr;
    }
    if (auto* m = qobject_cast<const DatasetModel*>(index.model())) {
        Dataset* ds = m->GetDataset();
        const int i = m->FieldIndex(index.column());
        return ds && ds->Active() && i >= 0 ? &ds->Fields(i) : nullptr;
    }
    return nullptr;
}

QString TDelegadoGrade::Legenda(const QModelIndex& index) {
    QString t = index.model()->headerData(index.column(), Qt::Horizontal).toString().trimmed();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (t.isEmpty())
        if (const Field* f = Campo(index)) t = f->FieldName();
    return t;
}

QWidget* TDelegadoGrade::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const Field* f = Campo(index);
    if (!f || !EhCampoNumerico(f->DataType()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    // A text box, not Qt's spin boxes: those take neither "." for thousands nor a wheel turned by chance.
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setMaxLength(24);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void TDelegadoGrade::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const Field* f = Campo(index);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!f || !linha || !EhCampoNumerico(f->DataType()))
        return QStyledItemDelegate::setEditorData(editor, index);
    linha->setText(TextoEdicao(*f, index.data(Qt::EditRole)));
    linha->selectAll();
}

void TDelegadoGrade::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const Field* f = Campo(index);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!f || !linha || !EhCampoNumerico(f->DataType()))
        return QStyledItemDelegate::setModelData(editor, model, index);
    const QString texto = linha->text().trimmed();
    // Unchanged: nothing to write (a row is not put into edit by passing through its cells).
    if (texto == TextoEdicao(*f, index.data(Qt::EditRole))) return;
    bool ok = false;
    const QVariant valor = LerNumeroDigitado(texto, f->DataType(), &ok);
    if (!ok) {
        MensagemAviso(MensagemValorInvalido(texto, f->DataType(), Legenda(index)));
        return;
    }
    // The models read a plain text with a decimal point, whatever their own conversion.
    QString plano;
    if (valor.typeId() == qMetaTypeId<Currency>())
        plano = valor.value<Currency>().ToString(4);
    else if (valor.typeId() == QMetaType::Double)
        plano = Currency::FromDouble(valor.toDouble()).ToString(4);
    else if (valor.isValid())
        plano = QString::number(valor.toLongLong());
    model->setData(index, plano, Qt::EditRole);
}
