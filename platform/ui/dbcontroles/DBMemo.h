#pragma once

#include <QPlainTextEdit>

class Dataset;
class TLigacaoCampo;

// A multi-line text edit bound to one text field.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    void SetCampo(Dataset* dataset, const QString& campo);

private:
    void Mostrar();
    TLigacaoCampo* FLigacao;
    bool FMostrando = false;
};
