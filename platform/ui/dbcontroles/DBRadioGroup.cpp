/*
 * Shows one text field of a dataset as radio buttons and writes it back: each added button carries
 * a value, the binding's change signal checks the button whose value matches the field, and a
 * click writes that button's value.
 */
#include "DBRadioGroup.h"

#include "LigacaoCampo.h"

#include "platform/db/Dataset.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TDBRadioGroup::TDBRadioGroup(const QString& titulo, QWidget* parent, int colunas)
    : QGroupBox(titulo, parent), TControleDados(this), FGrupo(new QButtonGroup(this)),
      FLayout(new QGridLayout(this)), FColunas(std::max(1, colunas)) {
    connect(FLigacao, &TLigacaoCampo::Mudou, this, &TDBRadioGroup::Mostrar);
    connect(FGrupo, &QButtonGroup::idClicked, this, [this](int id) {
        // A refused write leaves the field unchanged, so Mostrar puts the check back on the stored
        // value.
        if (!FLigacao->Escrever(FValores.at(id))) Mostrar();
    });
}

QRadioButton* TDBRadioGroup::AdicionarItem(const QString& legenda, const QString& valor) {
    auto* b = new QRadioButton(legenda, this);
    const int i = int(FBotoes.size());
    FBotoes << b;
    FValores << valor;
    FGrupo->addButton(b, i);
    // Items fill the columns top to bottom, as a radio group with several columns lays them out.
    const int porColuna = (int(FBotoes.size()) + FColunas - 1) / FColunas;
    for (int k = 0; k < FBotoes.size(); ++k)
        FLayout->addWidget(FBotoes[k], k % porColuna, k / porColuna);
    Mostrar();
    return b;
}

void TDBRadioGroup::SetCampo(Dataset* dataset, const QString& campo) {
    FLigacao->Ligar(dataset, campo);
}

int TDBRadioGroup::ItemIndex() const {
    return FGrupo->checkedId();
}

void TDBRadioGroup::Mostrar() {
    const Field* f = FLigacao->Campo();
    const int alvo = f ? int(FValores.indexOf(f->AsString())) : -1;
    // An exclusive group won't uncheck its checked button, so exclusivity is lifted to let every
    // button clear when alvo is -1.
    FGrupo->setExclusive(false);
    for (int i = 0; i < FBotoes.size(); ++i)
        FBotoes[i]->setChecked(i == alvo);
    FGrupo->setExclusive(true);
    for (QRadioButton* b : FBotoes)
        b->setEnabled(FLigacao->Editavel());
}
