#pragma once

#include "LigacaoCampo.h"

#include <QPlainTextEdit>

class Dataset;

// A multi-line text edit bound to one text field.
class TDBMemo : public QPlainTextEdit, public TControleDados {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    void SetCampo(Dataset* dataset, const QString& campo);
    // Read-only is the screen's through SetSomenteLeitura (see TDBEdit).
    void setReadOnly(bool) = delete;

private:
    void Mostrar();
    bool FMostrando = false;
};
