#pragma once

#include <QList>

class Dataset;
class QAbstractItemView;
class QWidget;

// The rows a grid shows under the current record of another dataset, its master (a payment form's terms,
// a class's plan rows, a document's items): what the clerk typed in them is written before the master
// moves to another record, before a new master is added and before a save closes the screen; a master
// deleted takes them with it.

// Writes what the screen's grids over these datasets hold typed: a cell still being typed into, then a
// row not yet saved. What cannot be written is put to the clerk in one question that says why (the
// screen is not closing): "Voltar à linha" (the default) keeps it as typed, "Descartar" gives it up. True
// when the caller may go on.
bool GravarLinhasPendentes(QWidget* tela, const QList<Dataset*>& detalhes);

// What became of text typed that was to be written: written, kept as typed by the clerk ("Voltar à linha"),
// or given up ("Descartar").
enum class TDestinoDigitado { Gravado, Mantido, Descartado };

// The grid's open cell written because a click on a button leaves it (the button's work follows it): what
// cannot be written is put to the clerk in the same question. `mostrou` tells whether a box was shown.
TDestinoDigitado GravarCelulaAoClicar(QAbstractItemView& grade, bool& mostrou);

// The master's moves, additions and saves run GravarLinhasPendentes first: kept by the clerk, what cannot
// be written stops them (silently). Set once the screen has given the master its own handlers.
void GravarDetalhesAntesDoMestre(QWidget* tela, Dataset* mestre, const QList<Dataset*>& detalhes);
