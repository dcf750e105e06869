#pragma once

#include "business/purchases/FrmCompra.h"
#include "platform/db/Dataset.h"

#include <QPushButton>
#include <QRadioButton>
#include <QString>

// The purchase screen, shown, on a new typed purchase: supplier 5's invoice `nota` series 1, its header typed
// and not yet saved.
inline TFrmCompra* TelaCompraManual(QWidget* dono, const QString& nota) {
    auto* tela = new TFrmCompra(dono);
    tela->show();
    tela->rbManual->click();
    tela->BtnAdicionar->click();
    Dataset& h = *tela->Compra->QryEntrada;
    h.FieldByName(QStringLiteral("NOTAFISCAL")).SetAsString(nota);
    h.FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("1"));
    h.FieldByName(QStringLiteral("FORNECEDOR")).SetAsInteger(5);
    return tela;
}
