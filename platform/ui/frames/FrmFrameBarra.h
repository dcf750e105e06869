#pragma once

#include <QWidget>

class QLabel;

// The title bar at the top of a screen; each screen writes its title into LblBarraTitulo. A double click
// on the title maximises the screen or brings it back to its normal size (dialogs excepted).
class TFrmFrameBarra : public QWidget {
    Q_OBJECT
public:
    explicit TFrmFrameBarra(QWidget* parent = nullptr);

    void LblBarraTituloDblClick();

    QWidget* pnTitulo;
    QLabel* LblBarraTitulo;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
};
