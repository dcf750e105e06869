#include "DBGrade.h"

#include "DelegadoGrade.h"

#include "platform/core/Excecoes.h"
#include "platform/db/AvisoGravacao.h"
#include "platform/db/Dataset.h"
#include "platform/ui/EditData.h"
#include "platform/ui/LogExcecao.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

TDBGrade::TDBGrade(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    // Each cell shows its whole value on one line: the columns take their contents' width, the last one
    // the room left.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
    verticalHeader()->hide();
    setItemDelegate(new TDelegadoGrade(this));
    // 55293 is the colour of the selected row in the program's grids.
    setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: #FDD700; selection-color: black; }"));
    FAvisoFoco = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* depois) { FFocoAnterior = depois; });
}

TDBGrade::~TDBGrade() {
    disconnect(FAvisoFoco);
}

void TDBGrade::SetDataset(Dataset* dataset, const QList<TColunaGrade>& colunas) {
    QAbstractItemModel* antigo = model();
    FModelo = new TModeloGrade(dataset, colunas, this);
    setModel(FModelo);
    delete antigo;
    TDelegadoData::Instalar(this);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!FSincronizando && atual.isValid()) LinhaMudou(atual.row(), atual.column());
            });
    // A cell still being typed into is written before the screen saves the row; a text it refuses stops
    // the save, the cell still open with it.
    AdicionarEscritaPendente(dataset, this, [this] {
        if (FModelo && FModelo->PorLinha() && !GravarCelulaAberta(*this)) Abort();
    });
    connect(dataset, &Dataset::Scrolled, this, &TDBGrade::MostrarAtual);
    connect(dataset, &Dataset::StateChanged, this, &TDBGrade::MostrarAtual);
    connect(dataset, &Dataset::DataChanged, this, &TDBGrade::MostrarAtual);
    // A reset (the dataset changed state) moves the current row without the user.
    connect(FModelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] { FSincronizando = true; });
    connect(FModelo, &QAbstractItemModel::modelReset, this, [this] {
        FSincronizando = false;
        MostrarAtual();
    });
    MostrarAtual();
}

void TDBGrade::LinhaMudou(int linha, int coluna) {
    Dataset* ds = FModelo->GetDataset();
    if (!ds || !ds->Active()) return;
    const int pendente = FModelo->PorLinha() ? FModelo->LinhaPendente() : -1;
    if (pendente >= 0 && linha != pendente) {
        if (!FModelo->GravarLinha()) {
            // Refused (the message named what is missing): back to the row, as typed.
            QTimer::singleShot(0, this, [this] { MostrarAtual(); });
            return;
        }
        if (linha < FModelo->rowCount()) {
            FSincronizando = true;
            setCurrentIndex(FModelo->index(linha, coluna));
            FSincronizando = false;
        }
    }
    if (ds->State() == DatasetState::Insert) return;
    // A move the dataset refuses (its detail rows kept as typed) leaves the grid on the current record.
    if (linha < ds->RecordCount() && linha + 1 != ds->RecNo() && !Protegido([&] { ds->SetRecNo(linha + 1); }))
        QTimer::singleShot(0, this, [this] { MostrarAtual(); });
}

bool TDBGrade::InsertNaGrade(const QKeyEvent* e) const {
    return FModelo && FModelo->LinhaNova() && e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier;
}

bool TDBGrade::event(QEvent* e) {
    // The key is the grid's before any shortcut of the screen sees it.
    if (e->type() == QEvent::ShortcutOverride && InsertNaGrade(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QTableView::event(e);
}

void TDBGrade::keyPressEvent(QKeyEvent* e) {
    if (InsertNaGrade(e)) {
        NovaLinha();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TDBGrade::NovaLinha() {
    if (!FModelo || !FModelo->LinhaNova()) return;
    int coluna = 0;
    while (coluna < FModelo->columnCount() && !FModelo->Coluna(coluna).Editavel)
        ++coluna;
    if (coluna >= FModelo->columnCount()) return;
    setCurrentIndex(FModelo->index(FModelo->rowCount() - 1, coluna));
    const QModelIndex ultima = FModelo->index(FModelo->rowCount() - 1, coluna);
    // A row refused on the way stays current, and nothing new opens.
    if (currentIndex().row() == ultima.row()) edit(ultima);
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
    // The application tells of a change of focus after its focus events: the last change it told is
    // where this focus comes from.
    const QWidget* antes = FFocoAnterior;
    const bool deDentro = antes && antes != this && isAncestorOf(antes);
    if (AoEntrar && !deDentro) Protegido(AoEntrar);
}
