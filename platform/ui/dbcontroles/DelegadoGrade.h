#pragma once

#include <QStyledItemDelegate>

class Field;

// The cell editor of the grids over a dataset. A number is typed as a Brazilian user writes it ("." groups
// thousands, "," is the decimal): the cell opens with its value in that form, and a text that does not read
// gives one message naming the column by its caption and stores nothing. Other cells edit as Qt's own.
class TDelegadoGrade : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The field behind a cell of a grid model over a dataset, or null.
    static const Field* Campo(const QModelIndex& index);
    // The column's caption as the user reads it, without the colon.
    static QString Legenda(const QModelIndex& index);
};
