/*
 * Runs a search dialog whose rows of criteria (field, comparison, value, operator) are turned into
 * WHERE text by MontarWhere. That text is fed through the OnSetCountSQL and OnSetSearchSQL
 * callbacks into CountDataset and SearchDataset, and SearchDataset's rows are shown in a grid.
 * SearchDataset, CountDataset and both callbacks must be set before Inicializar, which builds the
 * rows, adds the stored user presets and restores saved criteria. Pesquisar may count the matches
 * against Max before opening the search, and done saves criteria and custom presets through
 * Guardar. FLinhas holds each row's widgets, and every handler of a row reaches its widgets
 * through the row's position k.
 */
#include "FrmEstSearchDialog.h"

#include "EstSearchDialogIntl.h"
#include "EstSearchDialogRegistry.h"
#include "FrmEstSearchPresetCustomize.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/LogExcecao.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Pads to two digits for the row widgets' object names: 3 gives "03" and 12 gives "12", so row 3's
// field list is "cbxField03".
QString DoisDigitos(int k) {
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

// Guards a widget signal: errors are shown, nothing unwinds into Qt.
template <typename F> auto Guardado(F f) {
    // The lambda takes and ignores any signal arguments, such as clicked's bool, so the same
    // wrapper fits every signal it is connected to.
    return [f](auto&&...) { Protegido(f); };
}

// The result grid fetches more rows as it scrolls; a fetch that fails is shown like any other error.
class ModeloResultadoPesquisa : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    using DatasetModel::Recarregar;
    // The view calls fetchMore from inside its own scrolling and painting, so an exception must be
    // stopped here.
    void fetchMore(const QModelIndex& pai) override {
        Protegido([&] { DatasetModel::fetchMore(pai); });
    }
};

// The grid's row numbers. Each search lays the grid out anew and the header measures every number it
// holds (a text layout each, a tenth of a search over a small table): a number's size is kept until the
// header's font or style changes.
class CabecalhoLinhas : public QHeaderView {
public:
    explicit CabecalhoLinhas(QWidget* pai) : QHeaderView(Qt::Vertical, pai) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    // Negative sections go straight to the base. Growing the list fills it with default, invalid
    // QSize values, so a section is measured only the first time it is asked for. Asking for
    // section 5 with an empty cache makes six entries and measures only the sixth.
    QSize sectionSizeFromContents(int secao) const override {
        if (secao < 0) return QHeaderView::sectionSizeFromContents(secao);
        if (secao >= FTamanhos.size()) FTamanhos.resize(secao + 1);
        QSize& tamanho = FTamanhos[secao];
        if (!tamanho.isValid()) tamanho = QHeaderView::sectionSizeFromContents(secao);
        return tamanho;
    }
    // A font or style change alters every number's measured size, so the cache is emptied and the
    // next requests measure again.
    bool event(QEvent* evento) override {
        if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) FTamanhos.clear();
        return QHeaderView::event(evento);
    }

private:
    // Mutable because sectionSizeFromContents is const but fills the cache.
    mutable QList<QSize> FTamanhos;
};

} // namespace

// A positive width or height from the settings is used, and the other side falls back to 640 or
// 480. A width of 800 with a height of 0 gives 800x480.
TFrmEstSearchDialog::TFrmEstSearchDialog(const TEstSearchDialogSettings& config, const QString& chaveRegistro,
                                         QWidget* parent)
    : QDialog(parent), FConfig(config), FChave(chaveRegistro) {
    const TEstSearchDialogIntl& t = SearchDialogIntl();
    setObjectName(QStringLiteral("FrmEstSearchDialog"));
    setWindowTitle(FConfig.DialogCaption);
    if (FConfig.DialogWidth > 0 || FConfig.DialogHeight > 0)
        resize(FConfig.DialogWidth > 0 ? FConfig.DialogWidth : 640,
               FConfig.DialogHeight > 0 ? FConfig.DialogHeight : 480);
    else
        resize(640, 480);
    // Keeps MaxCriteria at least 1 and never below CriteriaCount. Max 0 with Count 3 becomes Max
    // 3, and Count 0 becomes Count 1 with Max 1.
    FConfig.MaxCriteria = std::max({1, FConfig.MaxCriteria, FConfig.CriteriaCount});
    FConfig.CriteriaCount = std::max(1, FConfig.CriteriaCount);

    auto* tudo = new QVBoxLayout(this);
    lblTitulo = new QLabel(t.DialogCaption, this);
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    tudo->addWidget(lblTitulo);

    auto* cabecalho = new QHBoxLayout;
    for (const QString& r : {t.LabelField, t.LabelComparison, t.LabelValue, t.LabelOperator}) {
        // Headings over the rows of criteria, with no control of their own: the accelerator is dropped.
        auto* l = new QLabel(QString(r).remove(QLatin1Char('&')), this);
        l->setTextFormat(Qt::PlainText);
        // The Value heading gets stretch 2, like each row's value edit in AdicionarLinha, so the
        // headings line up over the row columns.
        cabecalho->addWidget(l, r == t.LabelValue ? 2 : 1);
    }
    tudo->addLayout(cabecalho);
    FPainelLinhas = new QWidget(this);
    FPainelLinhas->setObjectName(QStringLiteral("pnlCriteria"));
    // AdicionarLinha appends each row's panel to this layout through FPainelLinhas->layout().
    auto* linhas = new QVBoxLayout(FPainelLinhas);
    linhas->setContentsMargins(0, 0, 0, 0);
    tudo->addWidget(FPainelLinhas);

    auto* acoes = new QHBoxLayout;
    btnMore = new QPushButton(t.ButtonMore, this);
    btnLess = new QPushButton(t.ButtonLess, this);
    btnSearch = new QPushButton(t.ButtonSearch, this);
    cbxPreset = new QComboBox(this);
    cbxPreset->setObjectName(QStringLiteral("cbxPreset"));
    btnCustomize = new QPushButton(t.ButtonCustomize, this);
    for (QWidget* w :
         {static_cast<QWidget*>(btnMore), static_cast<QWidget*>(btnLess), static_cast<QWidget*>(btnSearch),
          static_cast<QWidget*>(cbxPreset), static_cast<QWidget*>(btnCustomize)})
        acoes->addWidget(w);
    acoes->addStretch();
    tudo->addLayout(acoes);

    grdResult = new QTableView(this);
    grdResult->setObjectName(QStringLiteral("grdResult"));
    grdResult->setVerticalHeader(new CabecalhoLinhas(grdResult));
    grdResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResult->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid gets Return and Enter in eventFilter; its viewport gets the wheel.
    grdResult->installEventFilter(this);
    grdResult->viewport()->installEventFilter(this);
    tudo->addWidget(grdResult, 1);
    stbInfo = new QLabel(this);
    stbInfo->setObjectName(QStringLiteral("stbInfo"));
    stbInfo->setTextFormat(Qt::PlainText);
    tudo->addWidget(stbInfo);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    btnOk = new QPushButton(QStringLiteral("(F2) - &Selecionar"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    rodape->addWidget(btnOk);
    rodape->addWidget(btnCancel);
    tudo->addLayout(rodape);

    if (FConfig.ShowHint) {
        btnMore->setToolTip(t.HintMore);
        btnLess->setToolTip(t.HintLess);
        btnSearch->setToolTip(t.HintSearch);
        btnCustomize->setToolTip(t.HintCustomize);
        cbxPreset->setToolTip(t.HintPreset);
    }

    connect(btnMore, &QPushButton::clicked, this, Guardado([this] { AdicionarLinha(); }));
    connect(btnLess, &QPushButton::clicked, this, Guardado([this] { RemoverLinha(); }));
    connect(btnSearch, &QPushButton::clicked, this, Guardado([this] { Pesquisar(); }));
    connect(btnOk, &QPushButton::clicked, this, Guardado([this] { Ok(); }));
    // In the modal style Cancel rejects, which goes through done and so saves. Otherwise it closes
    // the window.
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { FConfig.SearchStyle == ssModal ? reject() : (void)close(); });
    connect(btnCustomize, &QPushButton::clicked, this, Guardado([this] { Personalizar(); }));
    // The combo's item data is the preset's index in SearchPresetList. ListarPresets skips presets
    // without criteria, so a combo position need not match the list index.
    connect(cbxPreset, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const int indice = cbxPreset->itemData(i).toInt();
        Protegido([this, indice] { EscolherPreset(indice); });
    });
    connect(grdResult, &QTableView::doubleClicked, this, Guardado([this] { Ok(); }));

    // Each shortcut is an action on the dialog with window context, so it fires wherever focus is
    // in the dialog.
    auto atalho = [this](const QKeySequence& tecla, std::function<void()> f) {
        auto* a = new QAction(this);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Guardado(std::move(f)));
        addAction(a);
    };
    atalho(QKeySequence(Qt::Key_F2), [this] { Ok(); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { AdicionarLinha(); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { RemoverLinha(); });
    // F5 opens customisation only while its button is shown and enabled, which Inicializar decides
    // from ShowPresets and ShowPresetsCustomization.
    atalho(QKeySequence(Qt::Key_F5), [this] {
        if (btnCustomize->isVisible() && btnCustomize->isEnabled()) Personalizar();
    });
}

TFrmEstSearchDialog::~TFrmEstSearchDialog() = default;

// findData gives -1 when no item carries the data, so an unknown value leaves the combo with no
// current item.
void TFrmEstSearchDialog::Escolher(QComboBox* c, int dado) {
    c->setCurrentIndex(c->findData(dado));
}

// The field combo's item data is the field's index in SearchDialogFieldList, not its position in
// the sorted combo. The result is null when no field is chosen.
const TEstSearchDialogField* TFrmEstSearchDialog::CampoDaLinha(int k) const {
    const QVariant d = FLinhas[k].cbxField->currentData();
    return d.isValid() ? &FConfig.SearchDialogFieldList.Items(d.toInt()) : nullptr;
}

// Gives one line per row, in screen order. Comparison and Operator stay empty when their combo has
// no current item, and MontarWhere receives them that way.
QList<TEstSearchLine> TFrmEstSearchDialog::Linhas() const {
    QList<TEstSearchLine> r;
    for (int k = 0; k < FLinhas.size(); ++k) {
        const TLinha& l = FLinhas[k];
        TEstSearchLine s;
        s.Field = CampoDaLinha(k);
        if (l.cbxComparison->currentIndex() >= 0)
            s.Comparison = TSearchComparison(l.cbxComparison->currentData().toInt());
        s.Value = l.edtValue->text();
        if (l.cbxOperator->currentIndex() >= 0)
            s.Operator = TSearchOperator(l.cbxOperator->currentData().toInt());
        r << s;
    }
    return r;
}

void TFrmEstSearchDialog::Inicializar() {
    // The four checks throw before any widget is touched, so a dialog missing a dataset or
    // callback stays as it was built.
    if (!SearchDataset) throw EEstSearchDialogException::Interno(QStringLiteral("Search dataset not set"));
    if (!CountDataset) throw EEstSearchDialogException::Interno(QStringLiteral("Count dataset not set"));
    if (!OnSetSearchSQL)
        throw EEstSearchDialogException::Interno(QStringLiteral("Search query set event not set"));
    if (!OnSetCountSQL)
        throw EEstSearchDialogException::Interno(QStringLiteral("Count query set event not set"));
    // Stays true while rows, presets and stored criteria are being set up, and is reset just
    // before any search at start.
    FInicializando = true;
    stbInfo->clear();
    const TEstSearchDialogFieldList& campos = FConfig.SearchDialogFieldList;
    // Until the first search the grid shows the field list's columns, empty.
    auto* vazio = new QStandardItemModel(0, campos.Count(), grdResult);
    for (int i = 0; i < campos.Count(); ++i)
        vazio->setHeaderData(i, Qt::Horizontal, campos.Items(i).DisplayLabel);
    delete grdResult->model();
    grdResult->setModel(vazio);
    for (int i = 0; i < campos.Count(); ++i)
        if (const int largura = LarguraColuna(campos.Items(i))) grdResult->setColumnWidth(i, largura);

    // Takes the first searchable field in list order, not label order. It stays -1 when none is
    // searchable, and EscolherCampo then leaves row 0 without a field.
    int primeiro = -1;
    for (int i = 0; i < campos.Count() && primeiro < 0; ++i)
        if (campos.Items(i).Search) primeiro = i;
    AdicionarLinha();
    EscolherCampo(0, primeiro);
    FLinhas[0].edtValue->clear();
    // Row k is offered list field k. A field that exists but is not searchable clears the row.
    // When k is past the list's end, the row keeps the field AdicionarLinha copied from the row
    // above: with 3 fields and CriteriaCount 5, rows 3 and 4 repeat row 2's field.
    while (FLinhas.size() < FConfig.CriteriaCount) {
        AdicionarLinha();
        EscolherCampo(int(FLinhas.size()) - 1, int(FLinhas.size()) - 1);
    }
    // With a single row allowed there are no operators, so the + and - buttons are hidden.
    const bool comOperadores = FConfig.MaxCriteria >= 2;
    btnMore->setVisible(comOperadores);
    btnLess->setVisible(comOperadores);
    btnOk->setEnabled(false);

    // The user's own presets join the screen's before the list is built.
    TEstSearchDialogRegistry registro(FChave, FConfig.StoreVersion);
    // Stored user presets are appended after the screen's own, so screen preset indices such as
    // StartPreset keep their meaning.
    for (const TEstSearchPresetItem& p : registro.LerPresets())
        FConfig.SearchPresetList.Add(p);
    ListarPresets();
    // StartPreset is used only when it is in range and has criteria, since ListarPresets lists no
    // empty preset.
    if (FConfig.StartPreset >= 0 && FConfig.StartPreset < FConfig.SearchPresetList.Count() &&
        FConfig.SearchPresetList.Items(FConfig.StartPreset).Criteria.Count() > 0)
        EscolherPreset(FConfig.StartPreset);
    const bool customizar = FConfig.ShowPresets && FConfig.ShowPresetsCustomization;
    btnCustomize->setVisible(customizar);
    btnCustomize->setEnabled(customizar);

    // Stored fields and comparisons are combo positions, as Guardar writes them, and a position
    // past the combo's count is skipped. Field is restored before comparison because MudarCampo
    // rebuilds the comparison list. At least one row is kept even when nothing is stored, and the
    // last row gets no operator.
    if (FConfig.Store != dsNone)
        if (const auto guardadas = registro.LerCriterios()) {
            const auto& ls = *guardadas;
            const int n = std::min<int>(int(ls.size()), FConfig.MaxCriteria);
            while (FLinhas.size() < n)
                AdicionarLinha();
            while (FLinhas.size() > std::max(1, n))
                RemoverLinha();
            for (int k = 0; k < n; ++k) {
                TLinha& l = FLinhas[k];
                if (ls[k].Field < l.cbxField->count()) {
                    l.cbxField->setCurrentIndex(ls[k].Field);
                    if (ls[k].Field >= 0) MudarCampo(k);
                }
                if (ls[k].Comparison < l.cbxComparison->count()) {
                    l.cbxComparison->setCurrentIndex(ls[k].Comparison);
                    if (ls[k].Comparison >= 0) MudarComparacao(k);
                }
                if (FConfig.Store == dsFieldsAndValues) l.edtValue->setText(ls[k].Value);
                if (k + 1 < n && ls[k].Operator < l.cbxOperator->count())
                    l.cbxOperator->setCurrentIndex(ls[k].Operator);
            }
        }
    FLinhas[0].edtValue->setFocus();
    // Runs the init callback for row 0 again after restoring, since restoring may have changed its
    // controls.
    IniciarControles(0);
    FInicializando = false;
    // Without StartOpen, Enter in a value edit runs the search through the default button.
    if (FConfig.StartOpen)
        Pesquisar();
    else
        btnSearch->setDefault(true);
}

// Does nothing once MaxCriteria rows exist. The new row k is named with k + 1, so the first row's
// widgets end in "01".
void TFrmEstSearchDialog::AdicionarLinha() {
    if (FLinhas.size() >= FConfig.MaxCriteria) return;
    const TEstSearchDialogIntl& t = SearchDialogIntl();
    const int k = int(FLinhas.size());
    TLinha l;
    l.pnlCriteriaLine = new QWidget(FPainelLinhas);
    l.pnlCriteriaLine->setObjectName(QStringLiteral("pnlCriteriaLine") + DoisDigitos(k + 1));
    auto* h = new QHBoxLayout(l.pnlCriteriaLine);
    h->setContentsMargins(0, 0, 0, 0);
    l.cbxField = new QComboBox(l.pnlCriteriaLine);
    l.cbxField->setObjectName(QStringLiteral("cbxField") + DoisDigitos(k + 1));
    l.cbxComparison = new QComboBox(l.pnlCriteriaLine);
    l.cbxComparison->setObjectName(QStringLiteral("cbxComparison") + DoisDigitos(k + 1));
    l.edtValue = new QLineEdit(l.pnlCriteriaLine);
    l.edtValue->setObjectName(QStringLiteral("edtValue") + DoisDigitos(k + 1));
    l.cbxOperator = new QComboBox(l.pnlCriteriaLine);
    l.cbxOperator->setObjectName(QStringLiteral("cbxOperator") + DoisDigitos(k + 1));
    h->addWidget(l.cbxField, 1);
    h->addWidget(l.cbxComparison, 1);
    h->addWidget(l.edtValue, 2);
    h->addWidget(l.cbxOperator, 1);
    if (FConfig.ShowHint) {
        l.cbxField->setToolTip(t.HintField);
        l.cbxComparison->setToolTip(t.HintComparison);
        l.edtValue->setToolTip(t.HintValue);
        l.cbxOperator->setToolTip(t.HintOperator);
    }

    // Fields sorted by their label, each entry carrying its place in the field list.
    QList<int> ordem;
    for (int i = 0; i < FConfig.SearchDialogFieldList.Count(); ++i)
        if (FConfig.SearchDialogFieldList.Items(i).Search) ordem << i;
    std::stable_sort(ordem.begin(), ordem.end(), [this](int a, int b) {
        return QString::localeAwareCompare(FConfig.SearchDialogFieldList.Items(a).DisplayLabel,
                                           FConfig.SearchDialogFieldList.Items(b).DisplayLabel) < 0;
    });
    for (int i : ordem)
        l.cbxField->addItem(FConfig.SearchDialogFieldList.Items(i).DisplayLabel, i);
    // Operators are added in enum order, so a combo position equals the operator's value. That is
    // why soAnd and soAndAll serve as positions on the next line.
    for (int o = 0; o < SearchOperatorCount; ++o)
        l.cbxOperator->addItem(SearchOperatorText(TSearchOperator(o)), o);
    l.cbxOperator->setCurrentIndex(k == 0 ? soAnd : soAndAll);
    // The new row copies the row above's field position and its comparison items instead of
    // calling MudarCampo. It then picks position 2 or the last item: five comparisons give
    // position 2, one gives 0, none gives -1.
    if (k > 0) {
        const TLinha& acima = FLinhas[k - 1];
        l.cbxField->setCurrentIndex(acima.cbxField->currentIndex());
        for (int i = 0; i < acima.cbxComparison->count(); ++i)
            l.cbxComparison->addItem(acima.cbxComparison->itemText(i), acima.cbxComparison->itemData(i));
        l.cbxComparison->setCurrentIndex(std::min(2, l.cbxComparison->count() - 1));
    }
    FPainelLinhas->layout()->addWidget(l.pnlCriteriaLine);
    FLinhas << l;

    // The handlers capture k. Rows are only removed from the end, so a row keeps its position for
    // as long as it exists, and a row added again gets the same k.
    connect(l.cbxField, qOverload<int>(&QComboBox::activated), this,
            [this, k] { Protegido([this, k] { MudarCampo(k); }); });
    connect(l.cbxComparison, qOverload<int>(&QComboBox::activated), this,
            [this, k] { Protegido([this, k] { MudarComparacao(k); }); });
    // textEdited fires on user typing only, not on setText. Select is enabled only while the
    // dataset is open and has rows.
    connect(l.edtValue, &QLineEdit::textEdited, this, [this] {
        btnSearch->setDefault(true);
        btnOk->setEnabled(SearchDataset && SearchDataset->Active() && !SearchDataset->IsEmpty());
    });
    // The event filter routes arrow, page and wheel input in the value edit to the grid and the
    // lists, in TeclaNoValor.
    l.edtValue->installEventFilter(this);
    AtualizarBotoes();
    IniciarControles(k);
}

// Always removes the last row and keeps at least one. Deleting the panel deletes the row's child
// widgets with it.
void TFrmEstSearchDialog::RemoverLinha() {
    if (FLinhas.size() <= 1) return;
    delete FLinhas.takeLast().pnlCriteriaLine;
    AtualizarBotoes();
}

// Every row but the last shows an operator, since an operator joins a row to the next one.
void TFrmEstSearchDialog::AtualizarBotoes() {
    const bool comOperadores = FConfig.MaxCriteria >= 2;
    for (int k = 0; k < FLinhas.size(); ++k)
        FLinhas[k].cbxOperator->setVisible(comOperadores && k + 1 < FLinhas.size());
    btnLess->setEnabled(comOperadores && FLinhas.size() > 1);
    btnMore->setEnabled(comOperadores && FLinhas.size() < FConfig.MaxCriteria);
}

// indiceNaLista is an index into the field list. An index that is negative, not searchable, or
// past the end on row 0 clears the row's field.
void TFrmEstSearchDialog::EscolherCampo(int k, int indiceNaLista) {
    QComboBox* c = FLinhas[k].cbxField;
    const bool pesquisavel = indiceNaLista >= 0 && indiceNaLista < FConfig.SearchDialogFieldList.Count() &&
                             FConfig.SearchDialogFieldList.Items(indiceNaLista).Search;
    if (!pesquisavel) {
        if (indiceNaLista >= FConfig.SearchDialogFieldList.Count() && k > 0) return; // keeps the line above's
        c->setCurrentIndex(-1);
        return;
    }
    Escolher(c, indiceNaLista);
    MudarCampo(k);
}

// Rebuilds the comparison list for the field's type, chooses its default and optionally clears the
// value. It then goes through MudarComparacao, so the init callback sees the new state. Focus
// always returns to row 0's value.
void TFrmEstSearchDialog::MudarCampo(int k) {
    TLinha& l = FLinhas[k];
    l.cbxComparison->clear();
    if (const TEstSearchDialogField* f = CampoDaLinha(k)) {
        const QList<TSearchComparison> oferecidas = ComparisonsForFieldType(f->Type);
        for (TSearchComparison c : oferecidas)
            l.cbxComparison->addItem(SearchComparisonText(c), int(c));
        // The field's own default is used only if its type offers it. Otherwise the type's default
        // is chosen, and if that is not offered either, Escolher leaves no comparison.
        const TSearchComparison padrao = oferecidas.contains(f->DefaultComparison)
                                             ? f->DefaultComparison
                                             : DefaultComparisonForFieldType(f->Type);
        Escolher(l.cbxComparison, padrao);
    }
    if (FConfig.ClearValueOnFieldChange) l.edtValue->clear();
    MudarComparacao(k);
    FLinhas[0].edtValue->setFocus();
}

void TFrmEstSearchDialog::MudarComparacao(int k) {
    TLinha& l = FLinhas[k];
    const int c = l.cbxComparison->currentData().toInt();
    // Empty and not-empty take no value, so the edit is greyed but keeps its text. The index check
    // stops the invalid data of an empty list, read as 0, from counting as a comparison.
    const bool semValor = l.cbxComparison->currentIndex() >= 0 && (c == scEmpty || c == scNotEmpty);
    l.edtValue->setStyleSheet(semValor ? QStringLiteral("color: grey;") : QString());
    IniciarControles(k);
}

void TFrmEstSearchDialog::IniciarControles(int k) {
    // Does nothing without the callback or for a position outside the rows.
    if (!FConfig.OnInitControls || k < 0 || k >= FLinhas.size()) return;
    const TLinha& l = FLinhas[k];
    TEstSearchInitControls c;
    c.Field = CampoDaLinha(k);
    c.FieldList = l.cbxField;
    // The callback receives -1 when no comparison is chosen.
    c.Comparison = l.cbxComparison->currentIndex() >= 0 ? l.cbxComparison->currentData().toInt() : -1;
    c.ComparisonList = l.cbxComparison;
    c.Value = l.edtValue;
    // isHidden reads the explicit hide flag, so the value is right even before the dialog is
    // shown.
    c.OperatorVisible = !l.cbxOperator->isHidden();
    c.OperatorList = l.cbxOperator;
    FConfig.OnInitControls(c);
}

// Rebuilds the combo and every preset shortcut action from scratch, deleting the old actions first
// so no stale shortcut fires.
void TFrmEstSearchDialog::ListarPresets() {
    qDeleteAll(FAtalhos);
    FAtalhos.clear();
    cbxPreset->clear();
    for (int i = 0; i < FConfig.SearchPresetList.Count(); ++i) {
        const TEstSearchPresetItem& p = FConfig.SearchPresetList.Items(i);
        if (p.Criteria.Count() == 0) continue;
        // MaxCriteria grows to the largest preset, so choosing a preset can always add enough
        // rows.
        FConfig.MaxCriteria = std::max(FConfig.MaxCriteria, p.Criteria.Count());
        QString texto = p.Name;
        if (p.ShortCut != 0) {
            const QKeySequence tecla(p.ShortCut);
            // A preset with a shortcut is listed as its name followed by the key in the platform's
            // own text, in brackets.
            texto = QStringLiteral("%1 (%2)").arg(p.Name, tecla.toString(QKeySequence::NativeText));
            auto* a = new QAction(this);
            a->setShortcut(tecla);
            connect(a, &QAction::triggered, this, [this, i] { Protegido([this, i] { EscolherPreset(i); }); });
            addAction(a);
            FAtalhos << a;
        }
        cbxPreset->addItem(texto, i);
    }
    cbxPreset->setVisible(cbxPreset->count() > 0 && FConfig.ShowPresets);
    // Refreshes the + button after MaxCriteria may have grown.
    AtualizarBotoes();
}

void TFrmEstSearchDialog::EscolherPreset(int indice) {
    const TEstSearchPresetItem& p = FConfig.SearchPresetList.Items(indice);
    const TEstSearchPresetCriteria& cr = p.Criteria;
    // Resizes the rows to the preset's count, keeping at least one. The loop also checks the row
    // count in case AdicionarLinha stopped at MaxCriteria.
    while (FLinhas.size() > std::max(1, cr.Count()))
        RemoverLinha();
    while (FLinhas.size() < cr.Count())
        AdicionarLinha();
    for (int i = 0; i < cr.Count() && i < FLinhas.size(); ++i) {
        const TEstSearchDialogCriterium& c = cr.Items(i);
        TLinha& l = FLinhas[i];
        // A field name missing from the list or from the combo leaves the row without a field, and
        // then MudarCampo is skipped.
        const int campo = FConfig.SearchDialogFieldList.IndexOf(c.FieldName);
        l.cbxField->setCurrentIndex(l.cbxField->findData(campo));
        if (l.cbxField->currentIndex() >= 0) MudarCampo(i);
        const int comp = l.cbxComparison->findData(int(c.Comparison));
        // An unknown comparison falls back to the first offered one.
        l.cbxComparison->setCurrentIndex(comp >= 0 ? comp : 0);
        MudarComparacao(i);
        // The value is set after MudarCampo, which may clear it.
        l.edtValue->setText(c.Value);
        if (i + 1 < FLinhas.size()) Escolher(l.cbxOperator, int(c.Operator));
    }
    const int foco = cr.InitialFocusItemIndex;
    // InitialFocusItemIndex outside the rows gives focus to row 0.
    FLinhas[foco >= 0 && foco < FLinhas.size() ? foco : 0].edtValue->setFocus();
    const int pos = cbxPreset->findData(indice);
    // The combo shows the chosen preset only when it is listed.
    if (pos >= 0) cbxPreset->setCurrentIndex(pos);
}

// The name is trimmed and compared without case, and only against custom presets, so a custom
// preset may share a screen preset's name. " Clientes " clashes with an existing custom
// "clientes". A shortcut of 0 means none and is never checked.
void TFrmEstSearchDialog::ArmazenarPreset(const QString& descricao, int atalho) {
    const TEstSearchDialogIntl& t = SearchDialogIntl();
    const QString nome = descricao.trimmed();
    if (nome.isEmpty()) throw EVeloraErro(t.ErrorDescriptionEmpty);
    for (int i = 0; i < FConfig.SearchPresetList.Count(); ++i) {
        const TEstSearchPresetItem& p = FConfig.SearchPresetList.Items(i);
        if (!p.Custom) continue;
        if (p.Name.compare(nome, Qt::CaseInsensitive) == 0) throw EVeloraErro(t.ErrorDescriptionInUse);
        if (atalho != 0 && p.ShortCut == atalho) throw EVeloraErro(t.ErrorShortcutInUse);
    }
    TEstSearchPresetItem p;
    p.Name = nome;
    p.ShortCut = atalho;
    p.Custom = true;
    // Rows without a field are left out. A missing comparison becomes scEqual and a missing
    // operator becomes soAnd.
    for (int k = 0; k < FLinhas.size(); ++k) {
        const TEstSearchDialogField* f = CampoDaLinha(k);
        if (!f) continue;
        const TLinha& l = FLinhas[k];
        p.Criteria.Add(
            f->FieldName,
            l.cbxComparison->currentIndex() >= 0 ? TSearchComparison(l.cbxComparison->currentData().toInt())
                                                 : scEqual,
            l.edtValue->text(),
            l.cbxOperator->currentIndex() >= 0 ? TSearchOperator(l.cbxOperator->currentData().toInt())
                                               : soAnd);
    }
    FConfig.SearchPresetList.Add(p);
    ListarPresets();
}

// Removes the first custom preset whose name matches exactly, with case. The list is rebuilt even
// when nothing matched.
void TFrmEstSearchDialog::RemoverPreset(const QString& nome) {
    for (int i = 0; i < FConfig.SearchPresetList.Count(); ++i) {
        const TEstSearchPresetItem& p = FConfig.SearchPresetList.Items(i);
        if (p.Custom && p.Name == nome) {
            FConfig.SearchPresetList.RemoveAt(i);
            break;
        }
    }
    ListarPresets();
}

void TFrmEstSearchDialog::Personalizar() {
    TFrmEstSearchPresetCustomize janela(*this);
    janela.exec();
}

void TFrmEstSearchDialog::Pesquisar() {
    // The local struct's destructor restores the cursor on every exit, including each throw below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    stbInfo->clear();
    TEstSearchWhere where;
    try {
        where = MontarWhere(Linhas(), {FConfig.IgnoreEmptyValues, FConfig.CaseFormatUpper,
                                       FConfig.CaseFormatLower, FConfig.AdditionalWhere});
    } catch (const EEstSearchDialogException& e) {
        // Focuses the value of the line the error names, then lets the error reach the caller.
        if (e.Linha >= 0 && e.Linha < FLinhas.size()) FLinhas[e.Linha].edtValue->setFocus();
        throw;
    }
    // Each configured search parameter is given its value by name in the same Params the callbacks
    // receive.
    for (int i = 0; i < FConfig.SearchParams.Count(); ++i)
        where.Parametros.ParamByName(FConfig.SearchParams.Items(i).Name())
            .SetValue(FConfig.SearchParams.Items(i).Value());
    // With Max set, the count query runs first so a search too large is never opened.
    if (FConfig.Max > 0) {
        const QString sql = where.AplicarEm(FConfig.CountQuery, FConfig.TrueExpression);
        qint64 total = 0;
        // Any std::exception from the callback or the open is rethrown with the SQL that failed.
        try {
            OnSetCountSQL(sql, where.Parametros);
            CountDataset->Open();
        } catch (const std::exception& e) {
            throw EEstSearchDialogException::Interno(
                QStringLiteral("Não foi determinado um contador, invalid count query (%1)\r\n%2")
                    .arg(MensagemDeExcecao(e), sql));
        }
        if (CountDataset->FieldCount() == 0) {
            CountDataset->Close();
            throw EEstSearchDialogException::Interno(
                QStringLiteral("Cannot find count field, search count query has an invalid format"));
        }
        // The first column must read as an integer. A text such as "abc" fails toLongLong, and the
        // type name is taken while the dataset is still open.
        bool ok = false;
        total = CountDataset->Fields(0).Value().toLongLong(&ok);
        const QString tipo = NomeTipo(CountDataset->Fields(0).DataType());
        CountDataset->Close();
        if (!ok)
            throw EEstSearchDialogException::Interno(
                QStringLiteral("Cannot determine count, invalid count fieldtype (%1)").arg(tipo));
        // With Max 500 and a total of 812, the status line reports both numbers and no search
        // runs.
        if (total > FConfig.Max) {
            // The rows of the previous search stay.
            stbInfo->setText(SearchDialogIntl().TooManyRecords.arg(total).arg(FConfig.Max));
            FLinhas[0].edtValue->setFocus();
            return;
        }
    }
    const QString sql = where.AplicarEm(FConfig.SearchQuery, FConfig.TrueExpression);
    // Closed before PacketRecords changes, so the new packet size applies to the open below.
    SearchDataset->Close();
    // On screen the first packet is what the grid shows, and two rows more so that it does not ask for
    // the next packet at once: fetching the rows is most of a search's cost. The rest comes as it scrolls.
    struct TPrimeiroPacote {
        Dataset& Busca;
        const int Pacote = Busca.PacketRecords;
        ~TPrimeiroPacote() { Busca.PacketRecords = Pacote; }
    } pacote{*SearchDataset};
    if (pacote.Pacote > 0 && grdResult->isVisible()) {
        const int cabem =
            grdResult->viewport()->height() / std::max(1, grdResult->verticalHeader()->defaultSectionSize());
        SearchDataset->PacketRecords = std::min(pacote.Pacote, cabem + 2);
    }
    try {
        OnSetSearchSQL(sql, where.Parametros);
        SearchDataset->Open();
    } catch (const std::exception& e) {
        SearchDataset->Close();
        throw EEstSearchDialogException::Interno(
            QStringLiteral("Cannot determine result, invalid search query (%1)\r\n%2")
                .arg(MensagemDeExcecao(e), sql));
    }
    // Columns are set up only after a successful open. FResultQuery keeps the SQL that produced
    // the rows.
    ConfigurarColunas();
    FResultQuery = sql;
    const bool temLinha = !SearchDataset->IsEmpty();
    btnOk->setEnabled(temLinha);
    if (temLinha) {
        btnOk->setDefault(true);
        // Selecting the first row also moves the dataset to it through SincronizarLinhaAtual.
        grdResult->setCurrentIndex(grdResult->model()->index(0, 0));
    } else {
        btnSearch->setDefault(true);
    }
    FLinhas[0].edtValue->setFocus();
}

void TFrmEstSearchDialog::ConfigurarColunas() {
    const TEstSearchDialogFieldList& campos = FConfig.SearchDialogFieldList;
    // Dataset fields not in the field list are hidden. Listed fields take the list's label and,
    // when given, its format.
    for (int i = 0; i < SearchDataset->FieldCount(); ++i) {
        Field& f = SearchDataset->Fields(i);
        const TEstSearchDialogField* c = campos.ItemByFieldName(f.FieldName());
        f.Visible = c != nullptr;
        if (!c) continue;
        f.DisplayLabel = c->DisplayLabel;
        if (!c->DisplayFormat.isEmpty()) f.DisplayFormat = c->DisplayFormat;
    }
    // The model picks up the columns' captions and visibility anew; the grid keeps the one of the previous
    // search over the same dataset (a new model costs the grid more than the rows it shows).
    auto* modelo = dynamic_cast<ModeloResultadoPesquisa*>(grdResult->model());
    // The model is reused when it already wraps this dataset. Otherwise the old model is deleted
    // only after the grid holds the new one.
    if (modelo && modelo->GetDataset() == SearchDataset) {
        modelo->Recarregar();
    } else {
        QAbstractItemModel* antigo = grdResult->model();
        modelo = new ModeloResultadoPesquisa(SearchDataset, grdResult);
        grdResult->setModel(modelo);
        delete antigo;
        // setModel gives the grid a new selection model, so the row-sync connection is made again
        // for each new model. A reused model keeps its connection.
        connect(grdResult->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { SincronizarLinhaAtual(); });
    }
    QHeaderView* cab = grdResult->horizontalHeader();
    int destino = 0;
    // Columns are placed in field list order, matched by name without case. With list [B, A] and
    // dataset columns A, B, C, B moves to visual 0 and A to 1, and C stays after them.
    for (int i = 0; i < campos.Count(); ++i) {
        const TEstSearchDialogField& c = campos.Items(i);
        for (int col = 0; col < modelo->columnCount(); ++col) {
            if (SearchDataset->Fields(modelo->FieldIndex(col))
                    .FieldName()
                    .compare(c.FieldName, Qt::CaseInsensitive))
                continue;
            cab->moveSection(cab->visualIndex(col), destino++);
            if (const int largura = LarguraColuna(c)) grdResult->setColumnWidth(col, largura);
        }
    }
}

// A pixel width wins. Otherwise DisplayWidth counts characters as widths of '0' plus 4: 10
// characters with a 7 px '0' give 74. A result of 0 leaves the column's width as it is.
int TFrmEstSearchDialog::LarguraColuna(const TEstSearchDialogField& c) const {
    if (c.DisplayColumnWidth > 0) return c.DisplayColumnWidth;
    const int zero = grdResult->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return c.DisplayWidth > 0 ? zero * c.DisplayWidth + 4 : 0;
}

void TFrmEstSearchDialog::SincronizarLinhaAtual() {
    // Grid rows count from 0 and RecNo from 1. The record moves only when it differs, and not when
    // no row is current.
    const int linha = grdResult->currentIndex().row();
    if (SearchDataset && SearchDataset->Active() && linha >= 0 && linha + 1 != SearchDataset->RecNo())
        SearchDataset->SetRecNo(linha + 1);
}

void TFrmEstSearchDialog::MoverGrade(int passos) {
    QAbstractItemModel* m = grdResult->model();
    if (!m || m->rowCount() == 0) return;
    // With no current row the move counts from row 0. With 10 rows, row 8 moved by +5 stops at row
    // 9. The current column is kept, or 0.
    const int atual = std::max(0, grdResult->currentIndex().row());
    const int alvo = std::clamp(atual + passos, 0, m->rowCount() - 1);
    grdResult->setCurrentIndex(m->index(alvo, std::max(0, grdResult->currentIndex().column())));
}

// Up and Down without Ctrl or Shift move the grid one row, and PageUp and PageDown move it a page
// whatever the modifiers. Ctrl cycles the row's field list, Shift its comparisons, and Ctrl+Shift
// its operator. Other keys return false and reach the edit.
bool TFrmEstSearchDialog::TeclaNoValor(int k, QKeyEvent* tecla) {
    const int chave = tecla->key();
    const bool sobe = chave == Qt::Key_Up || chave == Qt::Key_PageUp;
    if (chave != Qt::Key_Up && chave != Qt::Key_Down && chave != Qt::Key_PageUp && chave != Qt::Key_PageDown)
        return false;
    const Qt::KeyboardModifiers mods = tecla->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (chave == Qt::Key_PageUp || chave == Qt::Key_PageDown || mods == Qt::NoModifier ||
        (mods != Qt::ControlModifier && mods != Qt::ShiftModifier &&
         mods != (Qt::ControlModifier | Qt::ShiftModifier))) {
        // The page is the span of visible rows. visualIndexAt gives -1 below the last row, so max
        // keeps at least one step.
        const int pagina =
            std::max(1, grdResult->verticalHeader()->visualIndexAt(grdResult->viewport()->height()) -
                            grdResult->verticalHeader()->visualIndexAt(0));
        const bool deUmEmUm = chave == Qt::Key_Up || chave == Qt::Key_Down;
        MoverGrade((sobe ? -1 : 1) * (deUmEmUm ? 1 : pagina));
        return true;
    }
    QComboBox* lista = mods == Qt::ControlModifier ? FLinhas[k].cbxField
                       : mods == Qt::ShiftModifier ? FLinhas[k].cbxComparison
                                                   : FLinhas[k].cbxOperator;
    // The last row shows no operator, so the key is swallowed there without effect.
    if (lista == FLinhas[k].cbxOperator && k + 1 == FLinhas.size()) return true;
    const int n = lista->count();
    if (n == 0) return true;
    // Cycles with wrap-around: with 4 items, Up from 0 gives (0 - 1 + 4) % 4 = 3. Down from no
    // item (-1) gives 0.
    lista->setCurrentIndex((lista->currentIndex() + (sobe ? -1 : 1) + n) % n);
    if (lista == FLinhas[k].cbxField) MudarCampo(k);
    if (lista == FLinhas[k].cbxComparison) MudarComparacao(k);
    return true;
}

bool TFrmEstSearchDialog::eventFilter(QObject* objeto, QEvent* evento) {
    // A wheel over the grid or over any value edit moves the grid one row per event, upward when
    // the wheel turns away from the user.
    if (evento->type() == QEvent::Wheel &&
        (objeto == grdResult->viewport() || qobject_cast<QLineEdit*>(objeto))) {
        MoverGrade(static_cast<QWheelEvent*>(evento)->angleDelta().y() > 0 ? -1 : 1);
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == grdResult && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            Protegido([this] { Ok(); });
            return true;
        }
        for (int k = 0; k < FLinhas.size(); ++k)
            if (objeto == FLinhas[k].edtValue) {
                bool tratada = false;
                // If TeclaNoValor throws, tratada stays false and the key still reaches the edit.
                Protegido([&] { tratada = TeclaNoValor(k, tecla); });
                return tratada;
            }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmEstSearchDialog::Ok() {
    // Without rows Select is disabled, so F2, double-click and Enter do nothing.
    if (!btnOk->isEnabled()) return;
    if (FConfig.SearchStyle == ssModal)
        accept();
    else if (OnOk)
        OnOk();
}

// Fields and comparisons are saved as combo positions, which Inicializar reads back. Values are
// kept only for dsFieldsAndValues. Custom presets are written even when Store is dsNone.
void TFrmEstSearchDialog::Guardar() {
    TEstSearchDialogRegistry registro(FChave, FConfig.StoreVersion);
    if (FConfig.Store != dsNone) {
        QList<TEstSearchStoredLine> linhas;
        for (const TLinha& l : FLinhas)
            linhas << TEstSearchStoredLine{l.cbxField->currentIndex(), l.cbxComparison->currentIndex(),
                                           l.edtValue->text(), l.cbxOperator->currentIndex()};
        registro.GravarCriterios(linhas, FConfig.Store == dsFieldsAndValues);
    }
    QList<TEstSearchPresetItem> proprios;
    for (int i = 0; i < FConfig.SearchPresetList.Count(); ++i)
        if (FConfig.SearchPresetList.Items(i).Custom) proprios << FConfig.SearchPresetList.Items(i);
    registro.GravarPresets(proprios);
}

// Every accept or reject saves first, and a failed save is shown without stopping the close. In
// the non-modal style OnCancel runs after closing, whatever the result.
void TFrmEstSearchDialog::done(int resultado) {
    Protegido([this] { Guardar(); });
    QDialog::done(resultado);
    if (FConfig.SearchStyle != ssModal && OnCancel) OnCancel();
}

TEstSearchDialogResultRecord TFrmEstSearchDialog::GetResultRecord() const {
    // The dataset's current record follows the grid's current row through SincronizarLinhaAtual.
    return SearchDataset ? TEstSearchDialogResultRecord::DoRegistroAtual(*SearchDataset)
                         : TEstSearchDialogResultRecord();
}

// One "NAME=value" entry for each field of the current record's result.
QStringList TFrmEstSearchDialog::GetResultList() const {
    QStringList r;
    const TEstSearchDialogResultRecord registro = GetResultRecord();
    for (const TEstSearchDialogResultField& f : registro.Campos())
        r << QStringLiteral("%1=%2").arg(f.FieldName, f.FieldValue);
    return r;
}
