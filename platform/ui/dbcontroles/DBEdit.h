#pragma once

#include <QLineEdit>

class Dataset;
class TLigacaoCampo;

// A line edit bound to one field of a dataset. Typing puts the record in edit and writes the field at
// once, so that a save pressed without leaving the edit keeps what was typed.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

    void SetCampo(Dataset* dataset, const QString& campo);
    // Upper-case input (the letters typed are shown and stored in upper case).
    void SetMaiusculas(bool m) { FMaiusculas = m; }
    TLigacaoCampo* Ligacao() const { return FLigacao; }

private:
    void Mostrar();
    void Digitado(const QString& texto);

    TLigacaoCampo* FLigacao;
    bool FMaiusculas = false;
};
