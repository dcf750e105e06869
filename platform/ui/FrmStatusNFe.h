#pragma once

#include <QWidget>

class QLabel;

// Borderless, non-modal window that follows a long NF-e operation.
class TFrmStatusNFe : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatusNFe(QWidget* parent = nullptr);
    QLabel* LblBarraTitulo;
    QLabel* lblStatus;
};
