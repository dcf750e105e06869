#pragma once

#include <QScrollArea>

// The scroll area around a screen's or a dialog's contents, never around its button bar: it asks for
// the room its contents want, up to what a 1366x768 display leaves to them, and scrolls what does not
// fit, so that the buttons stay in view on a small display.
class TAreaRolagem : public QScrollArea {
    Q_OBJECT
public:
    // Takes the contents (a widget, or a layout given a widget of its own).
    explicit TAreaRolagem(QWidget* conteudo, QWidget* parent = nullptr);
    explicit TAreaRolagem(QLayout* conteudo, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The most a dialog's contents take: a 1366x768 display (or a smaller one) less the window's title,
    // the screen's title bar and its button bar.
    static QSize EspacoMaximo();
};
