#pragma once

#include "LigacaoCampo.h"

#include <QGroupBox>
#include <QList>

class Dataset;
class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A radio group bound to one text field: each button stores its value; a value that no button has
// leaves them all clear.
class TDBRadioGroup : public QGroupBox, public TControleDados {
    Q_OBJECT
public:
    explicit TDBRadioGroup(const QString& titulo, QWidget* parent = nullptr, int colunas = 1);

    QRadioButton* AdicionarItem(const QString& legenda, const QString& valor);
    void SetCampo(Dataset* dataset, const QString& campo);
    QRadioButton* Botao(int i) const { return FBotoes.at(i); }
    int Count() const { return int(FBotoes.size()); }
    // The index of the checked button, -1 when none is.
    int ItemIndex() const;

private:
    void Mostrar();

    QButtonGroup* FGrupo;
    QGridLayout* FLayout;
    QList<QRadioButton*> FBotoes;
    QStringList FValores;
    int FColunas;
};
