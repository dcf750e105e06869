/*
 * Builds the Customize window over a search dialog: the user either stores the dialog's current
 * criteria under a description and an optional shortcut, or removes one of the user's own presets
 * picked from a sorted list. On OK, Confirmar hands that choice to the owning dialog's
 * ArmazenarPreset or RemoverPreset, and the window closes only if that call runs through Protegido
 * successfully.
 */
#include "FrmEstSearchPresetCustomize.h"

#include "EstSearchDialogIntl.h"
#include "FrmEstSearchDialog.h"
#include "platform/ui/LogExcecao.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmEstSearchPresetCustomize::TFrmEstSearchPresetCustomize(TFrmEstSearchDialog& dialogo)
    : QDialog(&dialogo), FDialogo(dialogo) {
    const TEstSearchDialogIntl& t = SearchDialogIntl();
    setWindowTitle(t.CustomizeCaption);
    auto* l = new QVBoxLayout(this);
    rbStore = new QRadioButton(t.CustomizeStore, this);
    rbStore->setChecked(true);
    l->addWidget(rbStore);
    auto* form = new QFormLayout;
    edtDescription = new QLineEdit(this);
    edtShortcut = new QKeySequenceEdit(this);
    form->addRow(t.CustomizeDescription, edtDescription);
    form->addRow(t.CustomizeShortcut, edtShortcut);
    l->addLayout(form);
    rbRemove = new QRadioButton(t.CustomizeRemove, this);
    l->addWidget(rbRemove);
    l->addWidget(new QLabel(t.CustomizeCustomized, this));
    lstCustom = new QListWidget(this);
    lstCustom->setSortingEnabled(true);
    // Only presets flagged Custom are listed, so the screen's own presets can never be picked for
    // removal.
    for (int i = 0; i < dialogo.Presets().Count(); ++i)
        if (dialogo.Presets().Items(i).Custom) lstCustom->addItem(dialogo.Presets().Items(i).Name);
    if (lstCustom->count() > 0) lstCustom->setCurrentRow(0);
    // With no custom preset, removal is disabled and only storing remains possible.
    rbRemove->setEnabled(lstCustom->count() > 0);
    l->addWidget(lstCustom);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    l->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, [this] {
        // accept runs only when Protegido reports success, so a refused description or shortcut
        // leaves this window open for correcting.
        if (Protegido([this] { Confirmar(); })) accept();
    });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFrmEstSearchPresetCustomize::Confirmar() {
    if (rbStore->isChecked()) {
        const QKeySequence tecla = edtShortcut->keySequence();
        // Only the first key combination of the sequence is kept; an empty sequence passes 0,
        // meaning no shortcut.
        FDialogo.ArmazenarPreset(edtDescription->text(), tecla.isEmpty() ? 0 : tecla[0].toCombined());
    } else if (QListWidgetItem* item = lstCustom->currentItem()) {
        FDialogo.RemoverPreset(item->text());
    }
}
