#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/db/Dataset.h"
class Field;
class QWidget;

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
    // The screen's own read-only: while it is set the control takes no typing and the link writes nothing,
    // on every record the control shows, whatever the field allows.
    void SetSomenteLeitura(bool somenteLeitura);
    // The user may type into the control: the screen has not made it read-only, the dataset is open and
    // the field can be written.
    bool Editavel() const;
    // Read-only by the screen or by the field, not merely for want of a record: how the control looks.
    bool Bloqueado() const;
    // True while the link itself is writing (the control need not show the value it just typed).
    bool Escrevendo() const { return FEscrevendo; }
    // Writes the value typed; a refused value is shown as an error (unless the caller shows its own)
    // and false is returned. Nothing is written while the screen has the control read-only (false).
    bool Escrever(const QVariant& valor, bool mostrarErro = true);
    // Puts the record in edit, as the first key typed into a control does.
    void ComecarEdicao();

signals:
    void Mudou();

private:
    QPointer<Dataset> FDataset;
    QString FCampo;
    bool FEscrevendo = false;
    bool FSomenteLeitura = false;
};

// What every data-aware control has: its link to the field, through which the screen makes it read-only.
// The control shows itself read-only (or disabled) from the link alone, again on every record it shows, so
// the screen says it here and not with the widget's own flag.
class TControleDados {
public:
    TLigacaoCampo* Ligacao() const { return FLigacao; }
    void SetSomenteLeitura(bool somenteLeitura) { FLigacao->SetSomenteLeitura(somenteLeitura); }

protected:
    explicit TControleDados(QObject* controle) : FLigacao(new TLigacaoCampo(controle)) {}
    ~TControleDados() = default;

    TLigacaoCampo* const FLigacao;
};

// A data-aware edit the screen or its field makes read-only looks so: its box in the window's colour (its
// text stays black, unlike a disabled one's); any other takes the colours of the screen again.
void PintarSomenteLeitura(QWidget* controle, bool somenteLeitura);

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
