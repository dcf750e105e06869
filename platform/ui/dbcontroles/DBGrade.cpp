#include "DBGrade.h"

#include "platform/db/Dataset.h"
#include "platform/ui/EditData.h"
#include "platform/ui/LogExcecao.h"

#include <QHeaderView>

TDBGrade::TDBGrade(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
    verticalHeader()->hide();
    // 55293 is the colour of the selected row in the program's grids.
    setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: #FDD700; selection-color: black; }"));
}

void TDBGrade::SetDataset(Dataset* dataset, const QList<TColunaGrade>& colunas) {
    QAbstractItemModel* antigo = model();
    FModelo = new TModeloGrade(dataset, colunas, this);
    setModel(FModelo);
    delete antigo;
    TDelegadoData::Instalar(this);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (FSincronizando || !atual.isValid()) return;
                Dataset* ds = FModelo->GetDataset();
                if (!ds || !ds->Active() || ds->State() == DatasetState::Insert) return;
                const int linha = atual.row();
                if (linha < ds->RecordCount() && linha + 1 != ds->RecNo())
                    Protegido([&] { ds->SetRecNo(linha + 1); });
            });
    connect(dataset, &Dataset::Scrolled, this, &TDBGrade::MostrarAtual);
    connect(FModelo, &QAbstractItemModel::modelReset, this, [this] {
        resizeColumnsToContents();
        MostrarAtual();
    });
    MostrarAtual();
}

void TDBGrade::MostrarAtual() {
    Dataset* ds = FModelo ? FModelo->GetDataset() : nullptr;
    if (!ds || !ds->Active() || (ds->IsEmpty() && ds->State() != DatasetState::Insert)) return;
    const int linha = ds->State() == DatasetState::Insert ? ds->RecordCount() : ds->RecNo() - 1;
    if (currentIndex().row() == linha) return;
    FSincronizando = true;
    setCurrentIndex(FModelo->index(linha, std::max(0, currentIndex().column())));
    FSincronizando = false;
}

void TDBGrade::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    if (AoEntrar) Protegido(AoEntrar);
}
