/*
 * A widget of three parts (a state combo, an editable city combo and a label for the code) bound
 * to one Dataset's UF, IDCIDADE and NOMECIDADE. Mostrar copies the current record into the
 * controls whenever the dataset scrolls, changes data, changes state or changes a record. The
 * user's choices go back through CadastroParceiro::AplicarMunicipio. FMostrando marks the time
 * Mostrar is setting the combos; during it, a state change does not refill the list and a typed
 * city is not written. The exterior entry appears only when the widget is built with
 * exteriorAdmitido.
 */
#include "EscolhaMunicipio.h"

#include "CadastroParceiro.h"
#include "business/masterdata/Municipios.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// The exterior is not in the IBGE table, so its code is checked first; an unknown code gives an
// empty optional.
std::optional<TMunicipio> Municipio(int codigo) {
    const TMunicipio exterior = TMunicipios::Exterior();
    if (codigo == exterior.Codigo) return exterior;
    return TMunicipios::Tabela().PorCodigo(codigo);
}
} // namespace

TEscolhaMunicipio::TEscolhaMunicipio(QWidget* parent, bool exteriorAdmitido)
    : QWidget(parent), FExteriorAdmitido(exteriorAdmitido) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    cbUF = new QComboBox(this);
    cbUF->setObjectName(QStringLiteral("cbUF"));
    // A blank first state lets a record without a state show nothing selected.
    cbUF->addItem(QString());
    cbUF->addItems(TMunicipios::Tabela().UFs());
    if (FExteriorAdmitido) cbUF->addItem(TMunicipios::Exterior().UF);
    cbCidade = new QComboBox(this);
    cbCidade->setObjectName(QStringLiteral("cbCidade"));
    cbCidade->setEditable(true);
    // Typed text never becomes a list item. Contains-matching in a popup finds a city from any
    // part of its name.
    cbCidade->setInsertPolicy(QComboBox::NoInsert);
    cbCidade->completer()->setFilterMode(Qt::MatchContains);
    cbCidade->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cbCidade->setMinimumWidth(260);
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigoCidade"));
    l->addWidget(new QLabel(QStringLiteral("UF"), this));
    l->addWidget(cbUF);
    l->addWidget(new QLabel(QStringLiteral("Cidade"), this));
    l->addWidget(cbCidade, 1);
    l->addWidget(new QLabel(QStringLiteral("Código Cidade"), this));
    l->addWidget(lblCodigo);
    // During Mostrar the refill is suppressed, because Mostrar refills the list itself only when
    // the state really differs.
    connect(cbUF, &QComboBox::currentTextChanged, this, [this](const QString& uf) {
        if (!FMostrando) EncherCidades(uf);
    });
    // Qt emits activated only for a choice the user makes, not for setCurrentIndex, so Mostrar's
    // own selections do not write back.
    connect(cbCidade, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Protegido([&] { CidadeEscolhida(i); }); });
    connect(cbCidade->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { CidadeDigitada(); }); });
}

void TEscolhaMunicipio::SetDataset(Dataset* ds) {
    FDataset = ds;
    // Any of these signals re-shows the record; with no dataset set, Mostrar leaves the controls
    // empty and disabled.
    for (auto sinal : {&Dataset::Scrolled, &Dataset::DataChanged, &Dataset::StateChanged})
        connect(ds, sinal, this, &TEscolhaMunicipio::Mostrar);
    connect(ds, &Dataset::RecordChanged, this, &TEscolhaMunicipio::Mostrar);
    Mostrar();
}

void TEscolhaMunicipio::EncherCidades(const QString& uf) {
    cbCidade->clear();
    const TMunicipio exterior = TMunicipios::Exterior();
    if (FExteriorAdmitido && uf == exterior.UF) cbCidade->addItem(exterior.Nome, exterior.Codigo);
    for (const TMunicipio& m : TMunicipios::Tabela().DaUF(uf))
        cbCidade->addItem(m.Nome, m.Codigo);
    // After a refill no city is selected until Mostrar or the user picks one.
    cbCidade->setCurrentIndex(-1);
}

void TEscolhaMunicipio::Mostrar() {
    if (FMostrando) return;
    FMostrando = true;
    // An insert counts as open even on an empty dataset; otherwise there must be a current record.
    const bool aberto = FDataset && (FDataset->State() == DatasetState::Insert ||
                                     (FDataset->Active() && !FDataset->IsEmpty()));
    const QString uf = aberto ? FDataset->FieldByName(QStringLiteral("UF")).AsString() : QString();
    const int codigo = aberto ? FDataset->FieldByName(QStringLiteral("IDCIDADE")).AsInteger() : 0;
    // Refilling only on a state change keeps the list, and the typed text, when the state is
    // unchanged.
    if (cbUF->currentText() != uf) {
        cbUF->setCurrentText(uf);
        EncherCidades(uf);
    }
    // The exterior's code is not searched, because its city is the foreign name shown as edit
    // text; a code missing from the list, 0 included, also gives -1.
    cbCidade->setCurrentIndex(codigo == TMunicipios::Exterior().Codigo ? -1 : cbCidade->findData(codigo));
    if (cbCidade->currentIndex() < 0 && aberto)
        cbCidade->setEditText(FDataset->FieldByName(QStringLiteral("NOMECIDADE")).AsString());
    // The label is blank for a code of zero or less.
    lblCodigo->setText(codigo > 0 ? QString::number(codigo) : QString());
    // Chosen only while the record is being edited: browsing, the city is shown, never changed.
    const bool editavel = FDataset && FDataset->Active() && FDataset->State() != DatasetState::Browse;
    cbUF->setEnabled(editavel);
    cbCidade->setEnabled(editavel);
    FMostrando = false;
}

void TEscolhaMunicipio::CidadeEscolhida(int indice) {
    if (!FDataset || !FDataset->Active() || indice < 0) return;
    const auto m = Municipio(cbCidade->itemData(indice).toInt());
    if (!m) return;
    // A control never puts a browsed record into edit by itself.
    if (FDataset->State() == DatasetState::Browse) {
        Mostrar();
        return;
    }
    CadastroParceiro::AplicarMunicipio(*FDataset, *m);
}

bool TEscolhaMunicipio::Exterior() const {
    return FExteriorAdmitido && cbUF->currentText() == TMunicipios::Exterior().UF;
}

void TEscolhaMunicipio::CidadeDigitada() {
    // Only abroad is a city typed: in Brazil it is one of the list's.
    if (FMostrando || !Exterior() || !FDataset || !FDataset->Active()) return;
    const QString nome = cbCidade->currentText().trimmed().toUpper();
    // The name is compared trimmed and in capitals with the stored one, so retyping the same city
    // writes nothing.
    if (nome.isEmpty() || nome == FDataset->FieldByName(QStringLiteral("NOMECIDADE")).AsString()) return;
    if (FDataset->State() == DatasetState::Browse) FDataset->Edit();
    // The code and state stay the exterior's, and only the name is the typed one.
    TMunicipio exterior = TMunicipios::Exterior();
    exterior.Nome = nome;
    CadastroParceiro::AplicarMunicipio(*FDataset, exterior);
}

bool TEscolhaMunicipio::Escolher(int codigo) {
    const auto m = Municipio(codigo);
    // The pick is refused for an unknown code, for disabled combos (browsing or inactive) or for
    // the exterior when it is not admitted.
    if (!m || !cbCidade->isEnabled() || (!FExteriorAdmitido && m->UF == TMunicipios::Exterior().UF))
        return false;
    // A new state fires currentTextChanged, which refills the list before findData; for the
    // exterior this adds its entry, which findData then finds by code.
    cbUF->setCurrentText(m->UF);
    const int i = cbCidade->findData(codigo);
    cbCidade->setCurrentIndex(i);
    // Called directly, because setCurrentIndex does not emit activated.
    CidadeEscolhida(i);
    return true;
}
