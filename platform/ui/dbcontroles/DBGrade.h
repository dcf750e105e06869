#pragma once

#include "ModeloGrade.h"

#include <QPointer>
#include <QTableView>

#include <functional>

class Dataset;

// A grid over a dataset whose current row is the dataset's current record, both ways. The selected row
// is painted in the program's gold. In a grid that takes new rows, Insert goes to the new row (the
// screen's own Insert shortcut is not run from inside the grid); in one that saves by row, leaving the
// row posts it, and a refused row keeps the user there.
class TDBGrade : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrade(QWidget* parent = nullptr);
    ~TDBGrade() override;

    void SetDataset(Dataset* dataset, const QList<TColunaGrade>& colunas);
    TModeloGrade* Modelo() const { return FModelo; }
    // Runs when the focus enters the grid from outside it; a cell editor of the grid closing gives the
    // focus back to the grid without entering it (the clerk is still in the row being typed).
    std::function<void()> AoEntrar;

    // Insert's job: the new row, its first editable cell being typed into.
    void NovaLinha();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void MostrarAtual();
    void LinhaMudou(int linha, int coluna);
    bool InsertNaGrade(const QKeyEvent* e) const;
    TModeloGrade* FModelo = nullptr;
    bool FSincronizando = false;
    // The widget that had the focus last, before the one now getting it; the application-wide signal that
    // tells it is dropped in the destructor, before the child widgets go and move the focus.
    QPointer<QWidget> FFocoAnterior;
    QMetaObject::Connection FAvisoFoco;
};
