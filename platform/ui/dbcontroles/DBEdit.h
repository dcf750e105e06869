#pragma once

#include "LigacaoCampo.h"

#include <QLineEdit>
#include <QVariant>

class Dataset;
class Field;

// A line edit bound to one field of a dataset. Text is written as it is typed, so that a save pressed
// without leaving the edit keeps it. A date, time or number is typed whole and written when the user
// leaves the edit or saves: a value that does not read gives one message naming the field by its
// caption, and the save stops. Dates are typed in a dd/mm/aaaa mask; numbers as a Brazilian user writes
// them ("1.234,56"), shown with the thousands separated while the edit has no focus; a number's text is
// selected on entry, so that what is typed replaces it. The edit is as wide as the field's values.
class TDBEdit : public QLineEdit, public TControleDados {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    // Read-only is the screen's through SetSomenteLeitura: the line edit's own flag is set by the control
    // on every record it shows.
    void setReadOnly(bool) = delete;

    void SetCampo(Dataset* dataset, const QString& campo);
    // Upper-case input (the letters typed are shown and stored in upper case).
    void SetMaiusculas(bool m) { FMaiusculas = m; }
    // Writes text typed and not yet written; false (after the message) when it does not read.
    bool Confirmar();
    // The caption the user knows the field by: the field's label, else the text of the label whose
    // buddy this edit is, else the field's name.
    QString Legenda() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Mostrar();
    void Digitado(const QString& texto);
    bool Conferido() const;
    // Characters the field's values take (0: no particular width).
    int Caracteres() const;

    bool FMaiusculas = false;
    bool FPendente = false;
    bool FSelecionarAoSoltar = false;
    bool FConfirmando = false;
    // The text last refused: refused again (leaving, then saving) without a key typed, it stops the save
    // without a second box.
    QString FRecusado;
    int FConferencias = 0;
    // The field's value before the text being typed, put back when that text is refused.
    QVariant FAntes;
};
