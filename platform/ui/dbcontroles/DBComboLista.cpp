/*
 * Binds a combo box to a code field: a query fills the items, each carrying its code as item data,
 * and each redraw selects the item whose code matches the field.
 */
#include "DBComboLista.h"

#include "LigacaoCampo.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"

TDBComboLista::TDBComboLista(QWidget* parent) : QComboBox(parent), TControleDados(this) {
    connect(FLigacao, &TLigacaoCampo::Mudou, this, &TDBComboLista::Mostrar);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // Nothing is written back while the list is being filled or redrawn.
        if (!FMostrando) FLigacao->Escrever(itemData(i));
    });
}

void TDBComboLista::SetCampo(Dataset* dataset, const QString& campo) {
    FLigacao->Ligar(dataset, campo);
    Mostrar();
}

void TDBComboLista::CarregarItens(Connection& conexao, const QString& sql) {
    FMostrando = true;
    clear();
    for (const auto& l : conexao.Query(sql).Linhas)
        addItem(l.value(0).toString() + QStringLiteral(" - ") + l.value(1).toString(), l.value(0));
    FMostrando = false;
    Mostrar();
}

void TDBComboLista::Mostrar() {
    FMostrando = true;
    const Field* f = FLigacao->Campo();
    QComboBox::setEnabled(FLigacao->Editavel());
    // A null field, or a code no item holds (findData gives -1), leaves the list blank.
    setCurrentIndex(f && !f->IsNull() ? findData(f->AsInteger()) : -1);
    FMostrando = false;
}
