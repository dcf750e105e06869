#pragma once

#include <QDialog>

class QKeySequenceEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;
class TFrmEstSearchDialog;

// "Customize": keeps the search dialog's current criteria as a preset of the user's own, or removes one.
class TFrmEstSearchPresetCustomize : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEstSearchPresetCustomize(TFrmEstSearchDialog& dialogo);

    // Stores or removes; a refused description or shortcut is shown and the window stays open.
    void Confirmar();

    QRadioButton* rbStore;
    QRadioButton* rbRemove;
    QLineEdit* edtDescription;
    QKeySequenceEdit* edtShortcut;
    QListWidget* lstCustom;

private:
    TFrmEstSearchDialog& FDialogo;
};
