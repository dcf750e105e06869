#pragma once

#include <QMdiSubWindow>

class QMdiArea;

// A child window of the main window's screen area. A press takes the hover from where the mouse is: the
// window that comes forward when another closes has seen no mouse move yet, and without it the first
// click on its close button would only move the hover there. The window goes with its screen: a screen
// that closes itself (Esc, "Sair") takes its frame along, and Esc that no control takes closes it.
class TJanelaFilha : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;
    // Puts the screen into a new child window of the area (the window is freed when it closes).
    static TJanelaFilha* Adicionar(QMdiArea* area, QWidget* tela);
    // Closes the screen's child window, or the screen itself when it stands alone.
    static void Fechar(QWidget* tela);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void SairComATela();
    // The next (or previous) control of the screen after the one with the focus, out of its grid.
    static void ProximoControle(QWidget* tela, bool adiante);
};
