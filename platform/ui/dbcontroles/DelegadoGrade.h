#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Field;
class QKeyEvent;

// The cell editor of the grids over a dataset. A number is typed as a Brazilian user writes it ("." groups
// thousands, "," is the decimal): the cell opens with its value in that form, and a text that does not read
// gives one message naming the column by its caption and stores nothing. Other cells edit as Qt's own.
// The keys that leave a cell are those of SairDaCelula.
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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Whether the editor's text reads as the cell's number; when not, its message was shown.
    bool TextoAceito(QWidget* editor, const QModelIndex& index) const;
};

// The keys that leave a cell being typed into, the same in every grid: an arrow up or down writes the
// cell and moves to the row above or below (on the last row it only writes it); Tab, Shift+Tab and Enter
// write it and open the next (previous) cell that takes typing, on the next row after a row's last. A
// text the cell refuses (`aceito` false, after its message) keeps the user in the cell. True when the key
// was one of these and was handled.
bool SairDaCelula(QAbstractItemDelegate& delegado, QWidget* editor, const QKeyEvent& tecla,
                  const std::function<bool(const QModelIndex&)>& aceito);
