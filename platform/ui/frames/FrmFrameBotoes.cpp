/*
 * Builds a screen's bottom bar of record buttons over a dataset: add, edit, cancel, save, delete,
 * print, search, an extra one and exit. The buttons come from one table giving each its member,
 * text, hint, own handler and shortcut key. AtivaEdicao and DesativaEdicao switch between browse
 * and edit states, enabling only Gravar and Cancelar while a record is being typed. Every click
 * runs through Protegido, and DefinirAcao lets a screen replace any button's handler. Saving
 * stamps the company column from the FEmpresa callback.
 */
#include "FrmFrameBotoes.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QToolButton>

namespace {

// The company column is stamped on save unless the screen marked it to keep its value.
constexpr int TagManterEmpresa = 99;

// The key a button's hint names presses it while the screen has the focus, as long as the button can
// be pressed (a key of a disabled button is left to the screen).
class TTeclaDoBotao : public QObject {
public:
    // Parented to the button, so it is deleted with it.
    TTeclaDoBotao(QToolButton* botao, QShortcut* atalho) : QObject(botao), FBotao(botao), FAtalho(atalho) {
        botao->installEventFilter(this);
        connect(atalho, &QShortcut::activated, botao, &QToolButton::click);
        Atualizar();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ShowToParent ||
            e->type() == QEvent::HideToParent)
            Atualizar();
        // Returning false lets the button handle its events as usual.
        return false;
    }

private:
    // isHidden reads the button's own hide flag, so a key stays on for a shown button while its
    // screen is not yet visible.
    void Atualizar() { FAtalho->setEnabled(FBotao->isEnabled() && !FBotao->isHidden()); }
    QToolButton* FBotao;
    QShortcut* FAtalho;
};

QToolButton* Botao(QWidget* pai, const QString& nome, const QString& legenda, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(legenda);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The screen the bar sits in: the widget of its child window in the main window's work area, else its
// own window.
QWidget* TelaDaBarra(QWidget* barra) {
    // The first widget whose parent is a QMdiSubWindow is the screen's content; with none, the
    // top-level window is the screen.
    for (QWidget* w = barra; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return barra->window();
}

} // namespace

TFrmFrameBotoes::TFrmFrameBotoes(QWidget* parent, std::function<int()> empresa)
    : QWidget(parent), FEmpresa(std::move(empresa)) {
    setObjectName(QStringLiteral("FrmFrameBotoes1"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fora = new QHBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    PanelBotoesBottom = new QWidget(this);
    PanelBotoesBottom->setObjectName(QStringLiteral("PanelBotoesBottom"));
    PanelBotoesBottom->setAutoFillBackground(true);
    PanelBotoesBottom->setStyleSheet(QStringLiteral("#PanelBotoesBottom { background: white; }"));
    fora->addWidget(PanelBotoesBottom);

    // The buttons in the bar's order: name, caption, hint, the bar's own handler (none: the screen's).
    struct Definicao {
        QToolButton* TFrmFrameBotoes::*botao;
        const char* nome;
        const char* legenda;
        const char* dica;
        void (TFrmFrameBotoes::*acao)();
        int tecla; // the key the hint names (0: none)
    };
    static const Definicao botoes[] = {
        {&TFrmFrameBotoes::SpbAdicionar, "SpbAdicionar", "Adicionar",
         "[tecla INSERT] Adicionar novo registro", &TFrmFrameBotoes::SpbAdicionarClick, Qt::Key_Insert},
        {&TFrmFrameBotoes::SpbEditar, "SpbEditar", "Alterar", "[tecla F3] Alterar registro",
         &TFrmFrameBotoes::SpbEditarClick, Qt::Key_F3},
        {&TFrmFrameBotoes::SpbCancelar, "SpbCancelar", "Cancelar", "[tecla F4] Cancelar alterações",
         &TFrmFrameBotoes::SpbCancelarClick, Qt::Key_F4},
        {&TFrmFrameBotoes::SpbSalvar, "SpbSalvar", "Gravar", "[tecla F5] Salvar registro",
         &TFrmFrameBotoes::SpbSalvarClick, Qt::Key_F5},
        {&TFrmFrameBotoes::SpbExcluir, "SpbExcluir", "Excluir", "[tecla F6] Excluir registro",
         &TFrmFrameBotoes::SpbExcluirClick, Qt::Key_F6},
        {&TFrmFrameBotoes::SpbImprimir, "SpbImprimir", "Imprimir", "[tecla F11] Imprimir registro", nullptr,
         Qt::Key_F11},
        {&TFrmFrameBotoes::SpbProcurar, "SpbProcurar", "Procurar", "Procurar registro", nullptr, 0},
        {&TFrmFrameBotoes::SpbExtra, "SpbExtra", "", "", nullptr, 0},
        {&TFrmFrameBotoes::SpbSair, "SpbSair", "Sair", "Sair", &TFrmFrameBotoes::SpbSairClick, 0},
    };
    auto* linha = new QHBoxLayout(PanelBotoesBottom);
    for (const Definicao& d : botoes) {
        QToolButton* b = Botao(PanelBotoesBottom, QString::fromUtf8(d.nome), QString::fromUtf8(d.legenda),
                               QString::fromUtf8(d.dica));
        // The table's member pointer stores the new button into its named field.
        this->*d.botao = b;
        if (d.botao == &TFrmFrameBotoes::SpbExtra) linha->addStretch(); // Extra and Sair sit on the right
        linha->addWidget(b);
        // Imprimir, Procurar and Extra get no handler here; the screen sets one through
        // DefinirAcao.
        if (d.acao) DefinirAcao(b, [this, acao = d.acao] { (this->*acao)(); });
        // With WidgetWithChildrenShortcut on the parent, the key works wherever focus is inside
        // the screen, not only on the bar.
        if (d.tecla)
            new TTeclaDoBotao(b, new QShortcut(QKeySequence(d.tecla), parent ? parent : this, nullptr,
                                               nullptr, Qt::WidgetWithChildrenShortcut));
    }
    // The hide also turns off F11 through the button's TTeclaDoBotao, until a screen shows the
    // button.
    SpbImprimir->hide();
    SpbExtra->hide();
    // The bar starts in the browse state.
    DesativaEdicao();
}

void TFrmFrameBotoes::DefinirAcao(QToolButton* botao, std::function<void()> acao) {
    // Every earlier clicked handler is dropped, so a screen's action replaces the bar's own
    // instead of running beside it.
    disconnect(botao, &QToolButton::clicked, nullptr, nullptr);
    connect(botao, &QToolButton::clicked, this, [acao = std::move(acao)] { Protegido(acao); });
}

Dataset& TFrmFrameBotoes::Aberto() {
    if (!FDataSource) throw EVeloraErro(QStringLiteral("A barra de botões não está ligada a uma tabela."));
    // A closed dataset is opened on first use.
    if (!FDataSource->Active()) FDataSource->Open();
    return *FDataSource;
}

bool TFrmFrameBotoes::Editando() const {
    return FDataSource &&
           (FDataSource->State() == DatasetState::Edit || FDataSource->State() == DatasetState::Insert);
}

void TFrmFrameBotoes::SpbAdicionarClick() {
    Dataset& ds = Aberto();
    // Pressed while a record is being typed, it appends nothing new; it only switches the buttons.
    if (!Editando()) ds.Append();
    AtivaEdicao();
}

void TFrmFrameBotoes::SpbEditarClick() {
    Dataset& ds = Aberto();
    if (ds.IsEmpty()) {
        MensagemInformacao(
            QStringLiteral("Não há dados para alterar.\r\nLocalize o registro desejado ou inclua "
                           "clicando no primeiro botão"));
        // Abort follows the message so Edit is never reached on an empty dataset.
        Abort();
    }
    if (!Editando()) ds.Edit();
    AtivaEdicao();
}

void TFrmFrameBotoes::SpbExcluirClick() {
    Dataset& ds = Aberto();
    if (ds.IsEmpty()) {
        MensagemAlerta(QStringLiteral("Não há dados para excluir"));
        Abort();
    }
    // A declined confirmation stops here with nothing deleted.
    if (!MensagemConfirmacao(QStringLiteral("Deseja realmente excluir este registro?"))) Abort();
    ds.Delete();
    DesativaEdicao();
}

void TFrmFrameBotoes::SpbSalvarClick() {
    Dataset& ds = Aberto();
    if (Editando()) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            Field& f = ds.Fields(i);
            // Only the first field named EMPRESA in any letter case is stamped, and only when its
            // Tag is not TagManterEmpresa.
            if (f.FieldName().toUpper() == QLatin1String("EMPRESA") && f.Tag != TagManterEmpresa) {
                f.SetAsInteger(FEmpresa());
                break;
            }
        }
        // If Post throws, DesativaEdicao is not reached and the buttons stay in the edit state for
        // the user to correct the record.
        ds.Post();
    }
    DesativaEdicao();
}

void TFrmFrameBotoes::SpbCancelarClick() {
    DesativaEdicao();
    if (FDataSource && FDataSource->Active() && !FDataSource->IsEmpty() && Editando()) FDataSource->Cancel();
}

void TFrmFrameBotoes::SpbSairClick() {
    TelaDaBarra(this)->close();
}

void TFrmFrameBotoes::Navegar(void (*mover)(Dataset&)) {
    Dataset& ds = Aberto();
    // Moving is ignored while a record is being typed, so the pending record is not left.
    if (!Editando()) mover(ds);
}

void TFrmFrameBotoes::SpbPrimeiroClick() {
    Navegar([](Dataset& ds) { ds.First(); });
}
void TFrmFrameBotoes::SpbAnteriorClick() {
    Navegar([](Dataset& ds) { ds.Prior(); });
}
void TFrmFrameBotoes::SpbProximoClick() {
    Navegar([](Dataset& ds) { ds.Next(); });
}
void TFrmFrameBotoes::SpbUltimoClick() {
    Navegar([](Dataset& ds) { ds.Last(); });
}

void TFrmFrameBotoes::AtivaEdicao() {
    // Sair is disabled with the others, so the bar cannot close the screen in the middle of an
    // edit.
    for (QToolButton* b : {SpbAdicionar, SpbEditar, SpbExcluir, SpbProcurar, SpbImprimir, SpbSair})
        b->setEnabled(false);
    SpbSalvar->setEnabled(true);
    SpbCancelar->setEnabled(true);
}

void TFrmFrameBotoes::DesativaEdicao() {
    for (QToolButton* b : {SpbAdicionar, SpbEditar, SpbExcluir, SpbProcurar, SpbImprimir, SpbSair})
        b->setEnabled(true);
    SpbSalvar->setEnabled(false);
    SpbCancelar->setEnabled(false);
    // Any record still in edit is cancelled here, so each caller that reaches this call without
    // posting discards its changes.
    if (Editando()) FDataSource->Cancel();
}

void TFrmFrameBotoes::ChecarCampos() {
    if (!FDataSource) return;
    for (int i = 0; i < FDataSource->FieldCount(); ++i) {
        Field& f = FDataSource->Fields(i);
        // A required field whose text is empty or only spaces aborts the save with no message of
        // its own.
        if (f.Required && QString(f.AsString()).remove(QLatin1Char(' ')).isEmpty()) Abort();
    }
}
