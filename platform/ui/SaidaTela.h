#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class Dataset;
class QWidget;

// A screen holding typed data it has not saved asks before it closes, however it is closed (Esc, its
// "Sair", its window's close button, the main window closing): "Há alterações não gravadas. Deseja sair
// sem gravar?"; "Não" keeps it open with what was typed. The screen says what it holds, in as many calls
// as it needs; one question covers them all.

// The records the screen edits in this dataset.
void PerguntarAoSair(QWidget* tela, Dataset* dataset);
// Typing the screen keeps outside its datasets (a password, a document's fields): true while it holds some.
void PerguntarAoSair(QWidget* tela, std::function<bool()> alterada);

// The question itself, the screen's cells typed into kept as typed while it is on screen: "Sim" closes
// them unwritten and gives true, "Não" leaves them as they are.
bool SairSemGravar(QWidget* tela);
// The same hold of the typed cells around another question: when `descartar` answers true the cells are
// closed unwritten and the result is true.
bool DescartarCelulasDigitadas(QWidget* tela, const std::function<bool()>& descartar);

// The dataset's record is being edited and holds something typed: a field changed, or a control's text
// not yet written to it.
bool RegistroAlterado(Dataset* dataset);

// The entry fields of a screen that shows its document in plain fields, as it last showed or saved it:
// a field typed into since holds another value. The cells of grids are left out (they write at once).
class TCamposMostrados {
public:
    void Guardar(const QWidget* raiz);
    bool Alterados() const;

private:
    QList<QPair<QPointer<const QWidget>, QString>> FValores;
};
