#pragma once

#include <QColor>
#include <QList>
#include <QPointer>

#include <functional>

#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"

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
// it or the screen saves (a row whose fields depend on each other). With LinhaNova an empty last row
// takes a new record, and stays below it while it is typed, so that the keys that leave a row lead out
// of it; such a grid saves by row, since a new record needs its cells together.
class TModeloGrade : public DatasetRowsModel {
    Q_OBJECT
public:
    TModeloGrade(Dataset* dataset, QList<TColunaGrade> colunas, QObject* parent = nullptr);

    bool LinhaNova() const { return FLinhaNova; }
    void SetLinhaNova(bool linhaNova);
    bool GravarPorLinha = false;
    // Runs before a cell is written (a detail grid posts its master first).
    std::function<void()> AntesDeEditar;
    // The text colour of a cell (row, field name); an invalid colour keeps the grid's own.
    std::function<QColor(int linha, const QString& campo)> CorDoTexto;

    Dataset* GetDataset() const { return FDataset; }
    bool PorLinha() const { return GravarPorLinha || FLinhaNova; }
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

    void Acompanhar();
    QPointer<Dataset> FDataset;
    QList<TColunaGrade> FColunas;
    bool FLinhaNova = false;
};
