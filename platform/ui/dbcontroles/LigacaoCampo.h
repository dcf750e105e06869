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
// separators and with a decimal comma, dates as dd/MM/yyyy. The second form takes another value of the
// field's kind (a grid row other than the current one).
QString TextoEdicao(const Field& campo);
QString TextoEdicao(const Field& campo, const QVariant& valor);

// A number typed by the user, read as a Brazilian user writes it ("." groups thousands, "," is the
// decimal): the value for a field of that type, or an invalid QVariant when the text does not read
// (a whole number where the field holds whole numbers). An empty text is a null value.
bool EhCampoNumerico(FieldType tipo);
QVariant LerNumeroDigitado(const QString& texto, FieldType tipo, bool* ok);
// The one message for a typed value that does not read, naming the field by its caption.
QString MensagemValorInvalido(const QString& texto, FieldType tipo, const QString& legenda);
