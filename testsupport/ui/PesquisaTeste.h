#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QTimer>

// Answers the search dialog that the next key or click opens: a search with no criteria, whose codes go to
// `listados` when given, and the row of `codigo` picked. `aberto` then tells whether it opened.
inline void EscolherNaPesquisa(int codigo, bool& aberto, QList<int>* listados = nullptr) {
    aberto = false;
    QTimer::singleShot(0, [&aberto, codigo, listados] {
        auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        aberto = true;
        d->Pesquisar();
        Dataset& ds = *d->SearchDataset;
        if (listados)
            for (ds.First(); !ds.Eof(); ds.Next())
                *listados << ds.FieldByName(QStringLiteral("CODIGO")).AsInteger();
        ds.Locate(QStringLiteral("CODIGO"), codigo);
        d->Ok();
        if (d->isVisible()) d->reject();
    });
}

// The codes the dialog lists when its first line compares the field of index `campo` in its list, by that
// field's own comparison, with `valor` typed.
inline QList<int> CodigosPesquisados(TFrmEstSearchDialog& d, int campo, const QString& valor) {
    if (d.FLinhas.isEmpty()) d.AdicionarLinha();
    QComboBox* campos = d.FLinhas[0].cbxField;
    if (campos->currentData() != campo) {
        campos->setCurrentIndex(campos->findData(campo));
        emit campos->activated(campos->currentIndex());
    }
    d.FLinhas[0].edtValue->setText(valor);
    d.Pesquisar();
    QList<int> codigos;
    Dataset& ds = *d.SearchDataset;
    for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
        codigos << ds.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    return codigos;
}
