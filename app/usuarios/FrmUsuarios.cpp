/*
 * Maintains users and their per-command rights. QryDados lists USUARIO rows in the Registros grid
 * and feeds the Editar page's fields. QueryMenu holds the current user's USUARIOACESSO rows and
 * feeds the checkable rights grid. The Editar page is entered only through AbrirUsuario or
 * Adicionar, which set FMudarAba; PaginaMudou sends any other switch back, and FMudandoAba marks
 * switches made by the code itself. The password field is never loaded: text typed there is
 * uppercased and hashed into SENHA on save, and a blank field keeps the stored hash. Bulk right
 * changes run SQL with QueryMenu closed, then reload it.
 */
#include "FrmUsuarios.h"

#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/crypto/SenhaHash.h"
#include "platform/db/CoreTables.h"
#include "platform/db/Dataset.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmUsuarios::TFrmUsuarios(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FrmFrameBarra1 = new TFrmFrameBarra(this);
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Usuários"));
    layout->addWidget(FrmFrameBarra1);

    QryDados = new Dataset(GConexao, this);
    QryDados->setObjectName(QStringLiteral("QryDados"));
    QryDados->SetSQL(QStringLiteral("SELECT * FROM USUARIO"));
    QryDados->OnNewRecord = [](Dataset& ds) {
        ds.FieldByName(QStringLiteral("ACESSOVISIVEL")).SetAsString(QStringLiteral("NAO"));
    };
    QueryMenu = new Dataset(GConexao, this);
    QueryMenu->setObjectName(QStringLiteral("QueryMenu"));
    // In the order the rows were made, which is the order of the menu's buttons.
    QueryMenu->SetSQL(QStringLiteral("SELECT * FROM USUARIOACESSO\r\nWHERE\r\nID=:ID\r\nORDER BY CODIGO"));

    PageControl = new QTabWidget(this);
    tabRegistros = new QWidget(PageControl);
    tabEditar = new QWidget(PageControl);
    PageControl->addTab(tabRegistros, QStringLiteral("Registros"));
    PageControl->addTab(tabEditar, QStringLiteral("Editar"));
    layout->addWidget(PageControl, 1);

    GridUsuarios = new TDBGrade(tabRegistros);
    GridUsuarios->setObjectName(QStringLiteral("GridUsuarios"));
    // The list is read-only; a double click opens the user on the Editar page through the same
    // AbrirUsuario path as the tab.
    GridUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridUsuarios->SetDataset(QryDados, {{QStringLiteral("ID"), QStringLiteral("ID")},
                                        {QStringLiteral("USERNAME"), QStringLiteral("Usuário")}});
    Forma::Pecas(new QVBoxLayout(tabRegistros), {GridUsuarios});
    connect(GridUsuarios, &QAbstractItemView::doubleClicked, this,
            [this] { Protegido([this] { AbrirUsuario(); }); });

    auto* acoes = new TBarraAcoes(this);
    Forma::Pecas(
        new QVBoxLayout(tabEditar),
        {GrupoDados = Forma::Grupo(
             QStringLiteral("Dados do usuário"), tabEditar,
             Forma::Linhas({{QStringLiteral("ID"), EditID = Forma::Ligado(new TDBEdit(tabEditar), "EditID",
                                                                          QryDados, QStringLiteral("ID"))},
                            {QStringLiteral("Usuário"),
                             EditUsuario = Forma::Ligado(new TDBEdit(tabEditar), "EditUsuario", QryDados,
                                                         QStringLiteral("USERNAME"))},
                            {QStringLiteral("Senha"), EditSenha = new QLineEdit(tabEditar)}})),
         {Forma::Grupo(QStringLiteral("[Permissões]"), tabEditar,
                       Forma::Pilha({GridPermissoes = new TDBGrade(tabEditar), acoes})),
          1}});
    // ID is never typed, and USERNAME is kept in capitals, so "maria" is stored as MARIA.
    EditID->setEnabled(false);
    EditUsuario->SetMaiusculas(true);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    // EditSenha is not bound to SENHA; SpbSalvarClick copies a hash into the field only when text
    // was typed.
    EditSenha->setEchoMode(QLineEdit::Password);
    EditSenha->setPlaceholderText(QStringLiteral("em branco: mantém a senha atual"));
    // Typing a new password is a change of the user like any other.
    connect(EditSenha, &QLineEdit::textEdited, this, [this] {
        Protegido([this] {
            // Only a current row in Browse is put into Edit; in Insert or Edit the state is left
            // as it is.
            if (QryDados->Active() && !QryDados->IsEmpty() && QryDados->State() == DatasetState::Browse)
                QryDados->Edit();
        });
    });
    GridPermissoes->setObjectName(QStringLiteral("GridPermissoes"));
    // ACESSO is shown as a check box, checked for 'SIM' and unchecked for 'NAO'.
    GridPermissoes->SetDataset(QueryMenu, {{QStringLiteral("CATEGORIA"), QStringLiteral("Nivel")},
                                           {QStringLiteral("TITULO"), QStringLiteral("Menu")},
                                           {QStringLiteral("ACESSO"), QStringLiteral("Acesso"), true,
                                            QStringLiteral("SIM"), QStringLiteral("NAO")}});
    btnBloquearTodos = acoes->Botao(QStringLiteral("Bloquear todos"), [this] { btnBloquearTodosClick(); });
    btnRecriarMenus = acoes->Botao(QStringLiteral("Recriar Menus"), [this] { btnRecriarMenusClick(); });
    btnLiberarTodos = acoes->Botao(QStringLiteral("Liberar todos"), [this] { btnLiberarTodosClick(); });
    acoes->addStretch();

    FrmFrameBotoes1 = new TFrmFrameBotoes(this, EmpresaSessao);
    layout->addWidget(FrmFrameBotoes1);
    TFrmFrameBotoes* b = FrmFrameBotoes1;
    b->DefinirAcao(b->SpbAdicionar, [this] { SpbAdicionarClick(); });
    b->DefinirAcao(b->SpbSalvar, [this] { SpbSalvarClick(); });
    b->DefinirAcao(b->SpbCancelar, [this] { SpbCancelarClick(); });
    b->DefinirAcao(b->SpbProcurar, [] {});
    b->DefinirAcao(b->SpbSair, [this] { close(); });
    connect(QryDados, &Dataset::StateChanged, this, &TFrmUsuarios::dsDadosStateChange);
    // Leaving asks first when either dataset has pending changes or the password field holds text.
    PerguntarAoSair(this, QryDados);
    PerguntarAoSair(this, QueryMenu);
    PerguntarAoSair(this, [this] { return !EditSenha->text().isEmpty(); });
    connect(PageControl, &QTabWidget::currentChanged, this, &TFrmUsuarios::PaginaMudou);
}

// Opens on the list page and binds the buttons frame to QryDados before the data is loaded.
void TFrmUsuarios::FormCreate() {
    PageControl->setCurrentWidget(tabRegistros);
    FrmFrameBotoes1->SetDataSource(QryDados);
    QryDados->Open();
}

// Gives 0 when the dataset is closed or has no ID field; callers treat anything below 1 as no
// saved user.
int TFrmUsuarios::IdUsuario() const {
    const Field* f = QryDados->Active() ? QryDados->FindField(QStringLiteral("ID")) : nullptr;
    return f ? f->AsInteger() : 0;
}

// The query is closed before its :ID is set, so the reopen lists the rights of the current user.
void TFrmUsuarios::CarregarPermissoes() {
    QueryMenu->Close();
    QueryMenu->ParamByName(QStringLiteral("ID")).SetAsInteger(IdUsuario());
    QueryMenu->Open();
}

// The user clicking the Editar tab is let through only if a user is already open (FMudarAba) or
// AbrirUsuario succeeds. AbrirUsuario returning false triggers Abort, Protegido then yields false,
// and the tab is sent back to Registros. FMudandoAba keeps that send-back from re-entering this
// slot.
void TFrmUsuarios::PaginaMudou(int) {
    if (FMudandoAba || PageControl->currentWidget() != tabEditar) return;
    // The "Editar" page is reached only by opening a user.
    const bool aberto = FMudarAba || Protegido([this] {
                            if (!AbrirUsuario()) Abort();
                        });
    if (!aberto) {
        FMudandoAba = true;
        PageControl->setCurrentWidget(tabRegistros);
        FMudandoAba = false;
    }
}

bool TFrmUsuarios::AbrirUsuario() {
    // Needs an open dataset whose current row has an ID of 1 or more; otherwise nothing changes
    // and false is returned.
    if (!QryDados->Active() || !QryDados->FindField(QStringLiteral("ID")) || IdUsuario() < 1) return false;
    CarregarPermissoes();
    MostrarEdicao();
    QryDados->Edit();
    return true;
}

void TFrmUsuarios::MostrarEdicao() {
    // FMudarAba stays true until Salvar or Cancelar, marking the Editar page as legitimately open,
    // and FMudandoAba hides this switch from PaginaMudou.
    FMudarAba = true;
    FMudandoAba = true;
    PageControl->setCurrentWidget(tabEditar);
    FMudandoAba = false;
    // Clearing the field keeps a password typed for one user from being saved onto another.
    EditSenha->clear();
}

void TFrmUsuarios::SpbAdicionarClick() {
    if (!QryDados->Active())
        MensagemAlerta(QStringLiteral("Tabela não está ativa."));
    else if (QryDados->State() == DatasetState::Edit || QryDados->State() == DatasetState::Insert)
        MensagemAlerta(QStringLiteral("Há um registro em edição no momento."));
    // The page is shown before the buttons frame starts the new row, and the rights are reloaded
    // after it, so QueryMenu follows the ID of the new row.
    MostrarEdicao();
    EditUsuario->setFocus();
    FrmFrameBotoes1->SpbAdicionarClick();
    CarregarPermissoes(); // a new user has no rights yet
}

void TFrmUsuarios::SpbSalvarClick() {
    // Focus leaves the bound edits before their fields are read below.
    GrupoDados->setFocus();
    const bool editando =
        QryDados->State() == DatasetState::Edit || QryDados->State() == DatasetState::Insert;
    if (editando) {
        if (QryDados->FieldByName(QStringLiteral("USERNAME")).AsString().trimmed().isEmpty()) {
            MensagemAlerta(QStringLiteral("Campo \"Usuário\" é obrigatorio."));
            EditUsuario->setFocus();
            // Abort ends the whole save, so the row stays in Insert or Edit and the user can
            // correct it.
            Abort();
        }
        Field& senha = QryDados->FieldByName(QStringLiteral("SENHA"));
        // A blank field keeps the stored password; a new user must be given one.
        if (EditSenha->text().isEmpty() && senha.AsString().isEmpty()) {
            MensagemAlerta(QStringLiteral("Campo \"Senha\" é obrigatorio."));
            EditSenha->setFocus();
            Abort();
        }
        // The text is uppercased before hashing, so saving "Segredo1" and later checking
        // "segredo1" match.
        if (!EditSenha->text().isEmpty()) senha.SetAsString(SenhaHash::Gerar(EditSenha->text().toUpper()));
    }
    FrmFrameBotoes1->SpbSalvarClick();
    EditSenha->clear();
    // The user row is posted by the frame first, then pending rights changes are written and the
    // rights reloaded. FMudarAba is cleared before returning to the list, so reaching Editar again
    // requires opening a user.
    TCoreTables::Gravar({QueryMenu});
    CarregarPermissoes();
    FMudarAba = false;
    PageControl->setCurrentWidget(tabRegistros);
}

void TFrmUsuarios::SpbCancelarClick() {
    // Pending rights changes are dropped before the frame cancels the user row.
    TCoreTables::Cancelar({QueryMenu});
    FrmFrameBotoes1->SpbCancelarClick();
    EditSenha->clear();
    FMudarAba = false;
    PageControl->setCurrentWidget(tabRegistros);
}

void TFrmUsuarios::dsDadosStateChange() {
    const DatasetState s = QryDados->State();
    // The buttons frame follows QryDados: edit mode in Edit or Insert, browse mode otherwise.
    if (s == DatasetState::Edit || s == DatasetState::Insert)
        FrmFrameBotoes1->AtivaEdicao();
    else
        FrmFrameBotoes1->DesativaEdicao();
}

// QueryMenu is closed while acao changes USUARIOACESSO directly, then reopened for the current
// user. If acao throws, the reload still runs before the exception is passed on, so the grid is
// not left closed.
void TFrmUsuarios::ComPermissoesFechadas(const std::function<void()>& acao) {
    QueryMenu->Close();
    try {
        acao();
    } catch (...) {
        CarregarPermissoes();
        throw;
    }
    CarregarPermissoes();
}

void TFrmUsuarios::SetarAcesso(const QString& acao) {
    ComPermissoesFechadas([&] {
        // Changes only the current user's rows that have a non-empty MENU.
        QryDados->GetConnection()->ExecSQL(
            QStringLiteral("UPDATE USUARIOACESSO SET ACESSO=:ACAO\r\nWHERE\r\nID=:ID\r\nAND\r\nMENU<>''"),
            {{QStringLiteral("ACAO"), acao}, {QStringLiteral("ID"), IdUsuario()}});
    });
}

void TFrmUsuarios::btnBloquearTodosClick() {
    SetarAcesso(QStringLiteral("NAO"));
}

void TFrmUsuarios::btnLiberarTodosClick() {
    SetarAcesso(QStringLiteral("SIM"));
}

void TFrmUsuarios::btnRecriarMenusClick() {
    if (!MensagemConfirmacao(
            QStringLiteral("Esse processo irá recriar todos os Menus para este usuário... Continuar?")))
        return;
    // Rights rows need the user's ID, so an unsaved user is turned away after the confirmation.
    if (IdUsuario() < 1) {
        MensagemAlerta(QStringLiteral("Grave o usuário antes de recriar os menus."));
        return;
    }
    // The command buttons are those of the main window that carry tag 1.
    QList<QAbstractButton*> comandos;
    // window() is this screen's top-level window, so the buttons come from the main window the
    // screen lives in.
    for (QAbstractButton* b : window()->findChildren<QAbstractButton*>())
        if (b->property("tag").toInt() == 1) comandos << b;
    FCategoria.clear();
    for (QAbstractButton* b : comandos)
        FCategoria << b->text();
    AvisoSistema(FCategoria.join(QLatin1Char('\n')));

    // Grid repainting is frozen during the rebuild; Descongelar turns it back on in its
    // destructor, on a normal return or an exception alike.
    GridPermissoes->setUpdatesEnabled(false);
    struct Descongelar {
        QWidget* grade;
        ~Descongelar() { grade->setUpdatesEnabled(true); }
    } descongelar{GridPermissoes};
    ComPermissoesFechadas([this] {
        QryDados->GetConnection()->ExecSQL(QStringLiteral("DELETE FROM USUARIOACESSO\r\nWHERE\r\nID=:ID"),
                                           {{QStringLiteral("ID"), IdUsuario()}});
    });
    // Rows are made in the order of FCategoria, which is the order of the buttons, so sorting by
    // CODIGO gives the menu's order back. Each row stores the caption in CATEGORIA and MENU, the
    // button's object name in TITULO, and 'NAO' in ACESSO.
    for (const QString& legenda : std::as_const(FCategoria))
        for (QAbstractButton* b : comandos) {
            if (b->text() != legenda) continue;
            QueryMenu->Append();
            QueryMenu->FieldByName(QStringLiteral("ID")).SetAsInteger(IdUsuario());
            QueryMenu->FieldByName(QStringLiteral("CATEGORIA")).SetAsString(legenda);
            QueryMenu->FieldByName(QStringLiteral("TITULO")).SetAsString(b->objectName());
            QueryMenu->FieldByName(QStringLiteral("MENU")).SetAsString(legenda);
            QueryMenu->FieldByName(QStringLiteral("ACESSO")).SetAsString(QStringLiteral("NAO"));
            // Each row is posted as it is made; the test finds all of them in USUARIOACESSO right
            // after the click, with no Salvar.
            QueryMenu->Post();
        }
}
