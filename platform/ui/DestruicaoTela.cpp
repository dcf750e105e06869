#include "DestruicaoTela.h"

#include <QWidget>

void DesligarTela(QWidget* tela) {
    // Its controls' signals go nowhere from now on, whoever listens (the screen, or one control for
    // another); destroyed() is still sent, so guarded pointers still learn of the end.
    tela->blockSignals(true);
    for (QObject* filho : tela->findChildren<QObject*>()) filho->blockSignals(true);
    tela->hide();
}
