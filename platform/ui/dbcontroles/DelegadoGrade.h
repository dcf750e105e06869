#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>

class Field;
class QAbstractItemView;
class QFocusEvent;
class QKeyEvent;

// The base of the program's cell editors: the text typed is checked, then written, as one step, whether
// the cell is left by a key, by a click elsewhere or because the screen writes what is typed. A refusal,
// of the text or of the value by the row, is told in one message: while it is on screen the cell keeps its
// editor (its box takes the focus, which is not the clerk leaving the cell), and a key or a click that
// leaves the cell keeps the clerk in it with the text (the click goes nowhere). The keys that leave a cell
// are those of SairDaCelula. A click on a button asks instead what the buttons that save ask of a row that
// cannot be written: "Voltar à linha" keeps the clerk in the cell, "Descartar" gives the text up and the
// button does its work, as it does when reached by its key.
class TDelegadoCelula : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;
    // Writes the editor's text into its cell: false when it was refused (its message shown).
    bool Gravar(QWidget* editor, const QModelIndex& index) const;
    // The editor's text is being checked and written now.
    bool Gravando(const QWidget* editor) const { return editor && FGravando == editor; }

protected:
    // Whether the editor's text reads as the cell's value; when not, its message names the column.
    virtual bool TextoAceito(QWidget* editor, const QModelIndex& index) const;
    // Writes the value read from the editor into the model: false when the model refuses it.
    virtual bool Escrever(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The editor lost the focus: to a click elsewhere in its window, or otherwise (another screen opened
    // from the menu, another program), where its text is written and the cell closed or, refused, it is told
    // and stays typed in its open cell, which takes the focus again when its screen is brought back.
    // True when handled here.
    bool SairPeloFoco(QWidget* editor, const QFocusEvent& foco);
    mutable bool FGravou = true;
    // The editor being checked and written: a write it starts (a detail's master saved first) finds it so.
    mutable QPointer<QWidget> FGravando;
};

// The cell editor of the grids over a dataset. A number is typed as a Brazilian user writes it ("." groups
// thousands, "," is the decimal): the cell opens with its value in that form, and a text that does not read
// gives one message naming the column by its caption and stores nothing. Other cells edit as Qt's own.
class TDelegadoGrade : public TDelegadoCelula {
    Q_OBJECT
public:
    using TDelegadoCelula::TDelegadoCelula;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // The field behind a cell of a grid model over a dataset, or null.
    static const Field* Campo(const QModelIndex& index);
    // The column's caption as the user reads it, without the colon.
    static QString Legenda(const QModelIndex& index);

protected:
    bool TextoAceito(QWidget* editor, const QModelIndex& index) const override;
    bool Escrever(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The keys that leave a cell being typed into, the same in every grid: an arrow up or down writes the
// cell and moves to the row above or below (on the last row it only writes it); Tab, Shift+Tab and Enter
// write it and open the next (previous) cell that takes typing, on the next row after a row's last. A
// text refused (after its message) keeps the user in the cell. True when the key was one of these and
// was handled.
bool SairDaCelula(const TDelegadoCelula& delegado, QWidget* editor, const QKeyEvent& tecla);

// The editor open on the grid's current cell, if any.
QWidget* CelulaAberta(const QAbstractItemView& grade);
// Writes the text typed in the grid's open cell, if any, and closes it: false when the text was refused
// (its message shown), the cell then still open with it.
bool GravarCelulaAberta(QAbstractItemView& grade);
// Closes the cell's editor without writing its text.
void DescartarCelula(QWidget* editor);

// While a box is on screen it has the focus: these cells keep their editors and text rather than be
// written and closed as a cell left is. For as long as the object lives.
class TCelulasRetidas : public QObject {
public:
    explicit TCelulasRetidas(const QList<QWidget*>& editores);
    ~TCelulasRetidas() override;

protected:
    bool eventFilter(QObject*, QEvent* e) override;

private:
    QList<QPointer<QWidget>> FEditores;
};
