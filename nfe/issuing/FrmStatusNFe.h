#pragma once

#include <QWidget>

class QLabel;

// Borderless, non-modal window that follows a long NF-e operation: a teal title bar over the status text.
class TFrmStatusNFe : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatusNFe(QWidget* parent = nullptr);
    QWidget* pnTitulo;
    QLabel* LblBarraTitulo;
    QWidget* pnMensagens;
    QLabel* lblStatus;
};

// Shows or updates the program's one status window over the active window, or closes it (mostrar false).
// The start-up registers it as the messenger's NF-e status window.
void MostrarJanelaStatusNFe(const QString& titulo, const QString& status, bool mostrar);
