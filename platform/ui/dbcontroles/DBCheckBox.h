#pragma once

#include <QCheckBox>

class Dataset;
class TLigacaoCampo;

// A check box bound to one text field: checked stores the checked value ("SIM"), cleared the other
// ("NAO"); any other stored text shows as cleared (an empty one as checked, where so set).
class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TDBCheckBox(const QString& legenda, QWidget* parent = nullptr,
                const QString& marcado = QStringLiteral("SIM"),
                const QString& desmarcado = QStringLiteral("NAO"));
    void SetCampo(Dataset* dataset, const QString& campo);
    // An empty field shows as checked: for a flag whose unset value means the checked one.
    void SetVazioMarcado(bool vazioMarcado);

private:
    void Mostrar();

    TLigacaoCampo* FLigacao;
    QString FMarcado, FDesmarcado;
    bool FVazioMarcado = false;
};
