#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>

#include <functional>

#include "platform/db/Dataset.h"

// A grid column over one field. A column with a checked value shows the field as a check box that
// writes the checked or the unchecked value; any other value shows clear.
struct TColunaGrade {
    TColunaGrade(QString campo, QString legenda, bool editavel = false, QString marcado = {},
                 QString desmarcado = {})
        : Campo(std::move(campo)), Legenda(std::move(legenda)), Editavel(editavel),
          Marcado(std::move(marcado)), Desmarcado(std::move(desmarcado)) {}
    QString Campo;
    QString Legenda;
    bool Editavel = false;
    QString Marcado;
    QString Desmarcado;
    bool Caixa() const { return !Marcado.isEmpty(); }
};

// A grid's view of a dataset with the columns the screen names. Editable cells write their record at
// once (each cell edit is posted), or, with GravarPorLinha, the row is posted whole when the user leaves
// it or the screen saves (a row whose fields depend on each other); with LinhaNova an empty last row
// takes a new record.
class TModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    TModeloGrade(Dataset* dataset, QList<TColunaGrade> colunas, QObject* parent = nullptr);

    bool LinhaNova = false;
    bool GravarPorLinha = false;
    // Runs before a cell is written (a detail grid posts its master first).
    std::function<void()> AntesDeEditar;
    // The text colour of a cell (row, field name); an invalid colour keeps the grid's own.
    std::function<QColor(int linha, const QString& campo)> CorDoTexto;

    Dataset* GetDataset() const { return FDataset; }
    const TColunaGrade& Coluna(int i) const { return FColunas.at(i); }
    // The row being typed into and not yet posted, or -1.
    int LinhaPendente() const;
    // Posts the row being typed into; false (after the dataset's message) when it is refused, and the
    // row stays as typed.
    bool GravarLinha();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& valor, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int Registros() const;
    void Gravar(int linha, int coluna, const QVariant& valor);

    QPointer<Dataset> FDataset;
    QList<TColunaGrade> FColunas;
    int FLinhas = 0; // the rows the views know of
};
