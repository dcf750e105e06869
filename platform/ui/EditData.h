#pragma once

#include "platform/ui/dbcontroles/DelegadoGrade.h"

#include <QDate>
#include <QLineEdit>

class QAbstractItemView;

// Dates as the user types them, the same in every form field and grid cell: the digits with or without
// slashes ("10012027", "10/01/2027", "10/01/27"). The text is read when the user leaves it; one that does
// not read as a date gives one message naming the field by its caption, and nothing is stored.

// The message of a date that does not read, for the field known by that caption.
QString MensagemDataInvalida(const QString& texto, const QString& campo);

// A date form field: shows dd/mm/aaaa, keeps the last date that read.
class TEditData : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)
public:
    explicit TEditData(QWidget* parent = nullptr);
    TEditData(const QDate& data, QWidget* parent = nullptr);

    QDate date() const { return FData; }
    void setDate(const QDate& data);
    // Reads what was typed: the date when it reads (and dateChanged), else the message and false.
    bool Confirmar();
    // The date as typed, for an action about to use it: a text that does not read stops the action
    // (silently, after the message).
    QDate DataConfirmada();
    // The caption the message names: the one given, else the text of the label whose buddy this is.
    QString Legenda;
    // What the user may type into a date: digits and slashes, a date's width.
    static void PrepararDigitacao(QLineEdit* edit);
    // The width that shows a whole date in the edit (a period's boxes too).
    static int LarguraData(const QLineEdit* edit);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dateChanged(const QDate& data);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString NomeCampo() const;
    QDate FData;
    bool FConfirmando = false;
    QString FRecusado; // told once: refused again without a key typed, no second box
};

// The editor of a date cell: typed as in TEditData; a text that does not read is refused with the
// column's caption and the cell keeps its value. The keys that leave the cell are the grid's own
// (SairDaCelula).
class TDelegadoData : public TDelegadoCelula {
    Q_OBJECT
public:
    using TDelegadoCelula::TDelegadoCelula;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opcao,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // Puts the date editor on every date column of a grid over a dataset, again whenever its columns
    // change (a dataset opened later).
    static void Instalar(QAbstractItemView* grade);

protected:
    bool TextoAceito(QWidget* editor, const QModelIndex& index) const override;
    bool Escrever(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& index) const override;
};
