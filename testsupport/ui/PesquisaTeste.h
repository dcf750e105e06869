#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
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
