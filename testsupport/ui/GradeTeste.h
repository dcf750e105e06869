#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

// The grid column that shows the field, or -1.
inline int ColunaDoCampo(const QTableView* grade, const QString& campo) {
    auto* modelo = qobject_cast<DatasetModel*>(grade->model());
    if (!modelo) return -1;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->GetDataset()->Fields(modelo->FieldIndex(c)).FieldName() == campo) return c;
    return -1;
}

inline bool CelulaEditavel(const QTableView* grade, int linha, const QString& campo) {
    return grade->model()->flags(grade->model()->index(linha, ColunaDoCampo(grade, campo))) &
           Qt::ItemIsEditable;
}

// Types into a cell of the item grid as a user does: the editor opens on the cell, takes the text, and the
// key leaves it (Enter, or an arrow to the next row: either saves); then the grid shows the items again.
inline void DigitarNaGrade(QTableView* grade, int linha, const QString& campo, const QString& texto,
                           Qt::Key tecla = Qt::Key_Return) {
    const int coluna = ColunaDoCampo(grade, campo);
    ASSERT_GE(coluna, 0) << campo.toStdString();
    const QModelIndex celula = grade->model()->index(linha, coluna);
    ASSERT_TRUE(CelulaEditavel(grade, linha, campo)) << campo.toStdString();
    grade->setFocus();
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
    ASSERT_TRUE(editor) << campo.toStdString();
    editor->setText(texto);
    QKeyEvent saida(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &saida);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
