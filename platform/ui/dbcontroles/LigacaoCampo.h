#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/db/Dataset.h"
class Field;

// The link of a data-aware control to one field of a dataset: it says when the control must show the
// field again, and writes what the user typed, putting the record in edit first as a data source with
// automatic editing does.
class TLigacaoCampo : public QObject {
    Q_OBJECT
public:
    explicit TLigacaoCampo(QObject* parent = nullptr) : QObject(parent) {}

    void Ligar(Dataset* dataset, const QString& campo);
    Dataset* GetDataset() const { return FDataset; }
    const QString& NomeCampo() const { return FCampo; }
    // The field, or null while the dataset is closed or has no such field.
    Field* Campo() const;
    // The user may type into the control: the dataset is open and the field can be written.
    bool Editavel() const;
    // True while the link itself is writing (the control need not show the value it just typed).
    bool Escrevendo() const { return FEscrevendo; }
    // Writes the value typed; a refused value is shown as an error (unless the caller shows its own)
    // and false is returned.
    bool Escrever(const QVariant& valor, bool mostrarErro = true);
    // Puts the record in edit, as the first key typed into a control does.
    void ComecarEdicao();

signals:
    void Mudou();

private:
    QPointer<Dataset> FDataset;
    QString FCampo;
    bool FEscrevendo = false;
};

// The text a data-aware edit shows for a field's value while it is typed into: numbers without thousands
// separators and with a decimal comma, dates as dd/MM/yyyy.
QString TextoEdicao(const Field& campo);
