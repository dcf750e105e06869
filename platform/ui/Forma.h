#pragma once

#include <QString>

#include <initializer_list>

class Dataset;
class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QTabWidget;
class QLineEdit;
class QTableView;
class QVBoxLayout;
class QWidget;

// The small pieces a screen's form is written with, so that its constructor reads as the list of what it
// shows, in reading order: controls are made where they stand in the list (the Tab key follows where
// they stand on the screen, TOrdemTabulacao).
namespace Forma {

// One piece of a row or a column: a control or a layout, and the share of spare room it takes (0: only
// its own size). A piece with neither is a spring that takes the room left.
struct TPeca {
    TPeca(QWidget* controle, int estica = 0) : Controle(controle), Estica(estica) {}
    TPeca(QLayout* layout, int estica = 0) : Layout(layout), Estica(estica) {}
    static TPeca Mola() { return TPeca(static_cast<QWidget*>(nullptr)); }

    QWidget* Controle = nullptr;
    QLayout* Layout = nullptr;
    int Estica = 0;
};

// A labelled line of a form: the caption (its "&" gives the key that moves to the control) and the
// control; without a caption the piece takes the whole line.
struct TLinha {
    TLinha(const QString& rotulo, TPeca peca) : Rotulo(rotulo), Peca(peca), Rotulada(true) {}
    TLinha(TPeca peca) : Peca(peca) {}
    TLinha(QWidget* controle) : Peca(controle) {}
    TLinha(QLayout* layout) : Peca(layout) {}

    QString Rotulo;
    TPeca Peca;
    bool Rotulada = false;
};

// Puts the pieces into the row or column, in order; returns it.
QBoxLayout* Pecas(QBoxLayout* layout, std::initializer_list<TPeca> pecas);
QHBoxLayout* Fila(std::initializer_list<TPeca> pecas);
QVBoxLayout* Pilha(std::initializer_list<TPeca> pecas);

// Puts the lines into the form, in order; returns it.
QFormLayout* Linhas(QFormLayout* form, std::initializer_list<TLinha> linhas);
QFormLayout* Linhas(std::initializer_list<TLinha> linhas);

// Captions and controls side by side in the grid, `colunas` pairs to a line, in reading order.
QGridLayout* Tabela(QGridLayout* grade, int colunas, std::initializer_list<TLinha> linhas);

// A data-aware control (an edit, a memo, a check or radio box) named for the tests and bound to its column.
template <class T> T* Ligado(T* controle, const char* nome, Dataset* ds, const QString& coluna) {
    controle->setObjectName(QLatin1String(nome));
    controle->SetCampo(ds, coluna);
    return controle;
}

// A group box (a plain frame without a title) around the layout; the name is the object name tests find.
QGroupBox* Grupo(const QString& titulo, QWidget* pai, QLayout* conteudo, const QString& nome = {});

// A widget holding the row with no margin of its own: an edit with its button on one line of a form.
QWidget* Junto(QWidget* pai, QHBoxLayout* fila);

// A new page of the tabs whose contents scroll when the display is shorter than they are (the buttons
// below the pages stay in view); returns the contents' column.
QVBoxLayout* PaginaRolagem(QTabWidget* abas, const QString& titulo);

// The caption the user knows a field by: the text of the label whose buddy it is, without its "&" and
// its closing ":"; empty when no label names it.
QString LegendaDoRotulo(const QWidget* campo);

// The width of an edit that shows `caracteres` digits, its frame and margins included: codes and numbers
// do not stretch across the screen.
int LarguraDigitos(const QWidget* campo, int caracteres);

// The read-only box beside a look-up's code that shows the name found, named "edtNome" + the column for the
// tests, with room for a whole name of its own.
QLineEdit* NomeAoLado(QWidget* pai, const QString& coluna);

// The grid's columns as wide as what they show, but the one under the caption `legenda` (a description),
// which takes the room left; kept when the model gets its rows or columns again.
void ColunaQueEstica(QTableView* grade, const QString& legenda);

} // namespace Forma
