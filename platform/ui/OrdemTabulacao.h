#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Tab goes through a window's fields in reading order, and only then through its buttons: a space typed
// after a Tab never presses a button while fields are left to fill. The order is worked out from where
// the controls stand when the key is pressed (the page shown, the controls hidden or disabled by then),
// not from the order they were made in. A control that takes Tab for itself keeps it: a grid moving
// between its cells, a text box that holds tabs. Installed once on the application; it lasts as long as it.
class TOrdemTabulacao : public QObject {
    Q_OBJECT
public:
    static void Instalar();

    // The controls inside `raiz` that Tab stops at, in the order it stops: the fields in reading order,
    // then the buttons in reading order. Of an exclusive radio group only the checked button is a stop,
    // but `atual` always is.
    static QList<QWidget*> Ordem(QWidget* raiz, QWidget* atual = nullptr);
    // The control that takes the focus after (or before) `atual` among those of `raiz`, going round;
    // null when `atual` is not one of them.
    static QWidget* Proximo(QWidget* raiz, QWidget* atual, bool adiante);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    using QObject::QObject;
};
