#include "DestruicaoTela.h"

#include <QWidget>

void DesligarTela(QWidget* tela) {
    for (QObject* filho : tela->findChildren<QObject*>()) QObject::disconnect(filho, nullptr, tela, nullptr);
    tela->hide();
}
