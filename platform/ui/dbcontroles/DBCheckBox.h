#pragma once

#include "LigacaoCampo.h"

#include <QCheckBox>

class Dataset;

// A check box bound to one text field: checked stores the checked value ("SIM"), cleared the other
// ("NAO"); any other stored text shows as cleared (an empty one as checked, where so set).
class TDBCheckBox : public QCheckBox, public TControleDados {
    Q_OBJECT
public:
    TDBCheckBox(const QString& legenda, QWidget* parent = nullptr,
                const QString& marcado = QStringLiteral("SIM"),
                const QString& desmarcado = QStringLiteral("NAO"));
    // A field the user may not change shows disabled, set by the control on every record; the screen makes
    // it so with SetSomenteLeitura.
    void setEnabled(bool) = delete;
    void SetCampo(Dataset* dataset, const QString& campo);
    // An empty field shows as checked: for a flag whose unset value means the checked one.
    void SetVazioMarcado(bool vazioMarcado);

private:
    void Mostrar();

    QString FMarcado, FDesmarcado;
    bool FVazioMarcado = false;
};
