/*
 * Binds a check box to one text field through the control's link: each change the link reports
 * redraws the box, and a click writes the checked or cleared value.
 */
#include "DBCheckBox.h"

#include "LigacaoCampo.h"

#include "platform/db/Dataset.h"

TDBCheckBox::TDBCheckBox(const QString& legenda, QWidget* parent, const QString& marcado,
                         const QString& desmarcado)
    : QCheckBox(legenda, parent), TControleDados(this), FMarcado(marcado), FDesmarcado(desmarcado) {
    connect(FLigacao, &TLigacaoCampo::Mudou, this, &TDBCheckBox::Mostrar);
    connect(this, &QCheckBox::clicked, this, [this](bool marcado) {
        // A write the link refuses redraws from the field, so the box returns to the stored value.
        if (!FLigacao->Escrever(marcado ? FMarcado : FDesmarcado)) Mostrar();
    });
}

void TDBCheckBox::SetCampo(Dataset* dataset, const QString& campo) {
    FLigacao->Ligar(dataset, campo);
}

void TDBCheckBox::SetVazioMarcado(bool vazioMarcado) {
    FVazioMarcado = vazioMarcado;
    Mostrar();
}

void TDBCheckBox::Mostrar() {
    const Field* f = FLigacao->Campo();
    // No field shows cleared; with SetVazioMarcado, blank or whitespace-only text shows checked.
    setChecked(f && (f->AsString() == FMarcado || (FVazioMarcado && f->AsString().trimmed().isEmpty())));
    QCheckBox::setEnabled(FLigacao->Editavel());
}
