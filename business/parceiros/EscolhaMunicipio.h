#pragma once

#include <QPointer>
#include <QWidget>

class Dataset;
class QComboBox;
class QLabel;

// The city of a party chosen from the IBGE table: a state, then one of its cities. The choice writes the
// city code, name, state and state code together, so the four never disagree. Where the register admits
// parties abroad, the state "EX" offers the exterior, whose foreign city is typed.
class TEscolhaMunicipio : public QWidget {
    Q_OBJECT
public:
    explicit TEscolhaMunicipio(QWidget* parent = nullptr, bool exteriorAdmitido = false);
    void SetDataset(Dataset* ds);
    // Chooses the city by its IBGE code (as the user would); false when the code is not in the table or the
    // record is not being edited.
    bool Escolher(int codigo);

    QComboBox* cbUF;
    QComboBox* cbCidade;
    QLabel* lblCodigo;

private:
    void Mostrar();
    void EncherCidades(const QString& uf);
    void CidadeEscolhida(int indice);
    void CidadeDigitada();
    bool Exterior() const;

    QPointer<Dataset> FDataset;
    bool FMostrando = false;
    bool FExteriorAdmitido;
};
