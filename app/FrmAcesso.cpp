/*
 * Runs the login dialog: the user picks a company from VIEW_EMPRESA and types a name and password,
 * and Entrar checks them in order (company, name, password, master login, then the database). A
 * successful check goes through ConfirmarAcesso, which stores the user id and company in the
 * globals, sets GLogado and closes with Accepted. FecharLogin, reached by "X", Esc or reject(),
 * clears GLogado and closes with Rejected. The FFecharTela flag is what lets closeEvent pass, so a
 * close only happens through those two paths. ExecutarDialogoAcesso wraps all of this as a modal
 * call that returns true or false.
 */
#include "FrmAcesso.h"

#include "Acesso.h"
#include "Global.h"
#include "InfFile.h"
#include "Sistema.h"
#include "Usuario.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Caminhos.h"
#include "platform/db/Connection.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Frameless, so the only ways out are the buttons and keys handled below. The fixed panel is kept
// centred by resizeEvent.
TFrmAcesso::TFrmAcesso(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FrmAcesso"));
    setWindowTitle(QStringLiteral("Login do Sistema"));
    resize(560, 440);
    pnlPrincipal = new QFrame(this);
    pnlPrincipal->setObjectName(QStringLiteral("pnlPrincipal"));
    // Smaller than the dialog's 560x440, which leaves a margin that resizeEvent splits evenly
    // around the panel.
    pnlPrincipal->setFixedSize(420, 380);
    auto* l = new QVBoxLayout(pnlPrincipal);
    auto* topo = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Login"), pnlPrincipal);
    titulo->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    btnFechar = new QPushButton(QStringLiteral("X"), pnlPrincipal);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setFixedWidth(32);
    btnFechar->setAutoDefault(false);
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(btnFechar);
    l->addLayout(topo);
    auto* termos =
        new QLabel(QStringLiteral("* Ao entrar você concorda com os termos de uso do Sistema"), pnlPrincipal);
    termos->setWordWrap(true);
    l->addWidget(termos);
    EditUsuario = new QLineEdit(pnlPrincipal);
    EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
    EditUsuario->setPlaceholderText(QStringLiteral("digite o nome do usuário"));
    EditSenha = new QLineEdit(pnlPrincipal);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setPlaceholderText(QStringLiteral("digite a senha"));
    EditSenha->setEchoMode(QLineEdit::Password);
    cbxEmpresa = new QComboBox(pnlPrincipal);
    cbxEmpresa->setObjectName(QStringLiteral("cbxEmpresa"));
    l->addWidget(new QLabel(QStringLiteral("NOME DO USUÁRIO"), pnlPrincipal));
    l->addWidget(EditUsuario);
    l->addWidget(new QLabel(QStringLiteral("SENHA"), pnlPrincipal));
    l->addWidget(EditSenha);
    l->addWidget(new QLabel(QStringLiteral("EMPRESA"), pnlPrincipal));
    l->addWidget(cbxEmpresa);
    auto* botoes = new QHBoxLayout;
    btnEntrar = new QPushButton(QStringLiteral("Entrar"), pnlPrincipal);
    btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
    btnEntrar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlPrincipal);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnEntrar);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);

    // Both the button and the Enter key in keyPressEvent run Entrar inside Protegido, so the two
    // paths behave the same.
    connect(btnEntrar, &QPushButton::clicked, this, [this] { Protegido([this] { Entrar(); }); });
    // Cancelar only clears the two fields; the dialog stays open.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        EditUsuario->clear();
        EditSenha->clear();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharLogin(); });

    // The company list: "(id) name (city)" for every company.
    if (GConexao && GConexao->Connected()) {
        // A null EMPRESA is given id 1. The text takes the form "(id) name (city)", for example
        // company 3 named "Loja" in "Recife" gives "(3) Loja (Recife)". Column 0 becomes the item
        // data and column 1 the shown text.
        const ResultSet r = GConexao->Query(QStringLiteral(
            "SELECT COALESCE(EMPRESA, 1) AS ID,  '(' ||CAST(EMPRESA AS  VARCHAR(3) ) || ') ' || "
            "TRIM(COALESCE(EMP_NOME, '')) || ' (' || TRIM(COALESCE(EMP_CIDADE,'')) || ')' AS DADOS FROM "
            "VIEW_EMPRESA"));
        for (const auto& linha : r.Linhas)
            cbxEmpresa->addItem(linha[1].toString(), linha[0].toInt());
    }
}

TFrmAcesso::~TFrmAcesso() = default;

bool TFrmAcesso::SelecionarEmpresa(int empresa) {
    // findData returns -1 for a company that is not listed. setCurrentIndex(-1) then clears the
    // selection, and Entrar sees no company.
    const int i = cbxEmpresa->findData(empresa);
    cbxEmpresa->setCurrentIndex(i);
    return i >= 0;
}

void TFrmAcesso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
#ifdef VELORA_DEVELOPER_MODE
    // In developer builds, a marker file in the binaries folder pre-fills the user name.
    if (QFile::exists(Caminhos::Binarios() + QStringLiteral("/SenhaPadrao.txt")))
        EditUsuario->setText(QStringLiteral("KWOBLE"));
#endif
    // Each show resets both flags, so an earlier login of the same dialog object carries no weight
    // now.
    FFecharTela = false;
    GLogado = false;
    // The company last saved in the INI file, with 1 when the key is missing.
    SelecionarEmpresa(TInfFile().LerItemINI(QStringLiteral("PARAMETROS"), QStringLiteral("Empresa"), 1));
    EditUsuario->setFocus();
}

void TFrmAcesso::Entrar() {
    // No selection (index -1) becomes 0. Both that and any id below 1 are refused here.
    const int empresa = cbxEmpresa->currentIndex() >= 0 ? cbxEmpresa->currentData().toInt() : 0;
    if (empresa < 1) {
        MensagemAlerta(QStringLiteral("Informe a empresa que deseja trabalhar"));
        return;
    }
    // Name and password are stored upper-cased. Every check below reads them back through
    // GUsuario, so it receives the upper-case form.
    GUsuario->SetNome(EditUsuario->text().toUpper());
    GUsuario->SetSenha(EditSenha->text().toUpper());
    const QString nome = GUsuario->Nome();
    if (nome.isEmpty()) {
        FFecharTela = false;
        GLogado = false;
        MensagemAlerta(QStringLiteral("Você esqueceu de informar o seu nome de Login"));
        EditUsuario->setFocus();
        return;
    }
    if (GUsuario->Senha().isEmpty()) {
        FFecharTela = false;
        GLogado = false;
        MensagemAlerta(QStringLiteral("Você esqueceu de informar a sua senha Login"));
        EditSenha->setFocus();
        return;
    }
    // The master login skips the database check and logs in with user id 0.
    if (EhLoginMestre(nome, GUsuario->Senha())) {
        ConfirmarAcesso(0);
        return;
    }
    // Reconhecido false means the name and password pair was not accepted. A recognised user can
    // still be Bloqueado.
    const TConferenciaAcesso c = ConferirUsuario(*GConexao, nome, GUsuario->Senha());
    if (!c.Reconhecido) {
        FFecharTela = false;
        GLogado = false;
        MensagemAlerta(QStringLiteral("Usuário \"") + nome +
                       QStringLiteral("\" não foi reconhecido pelo sistema.\r\nAcesso negado"));
        EditUsuario->setFocus();
        return;
    }
    if (c.Bloqueado) {
        // GLogado is cleared before the notice is shown.
        GLogado = false;
        AvisoSistemaAbortar(
            QStringLiteral("Prezado(a) ") + nome + QStringLiteral(", \r\n") +
            QStringLiteral("Você está cadastrado no sistema, porém seu acesso não está autorizado.") +
            QStringLiteral("\r\nPor favor, informe o administrador do sistema."));
    }
    ConfirmarAcesso(c.ID);
}

// Every successful path ends here. The user id and the chosen company go to the globals before the
// dialog closes, so the caller reads them once exec() returns.
void TFrmAcesso::ConfirmarAcesso(int idUsuario) {
    GUsuario->ID = idUsuario;
    GSistema->SetEmpresa(cbxEmpresa->currentData().toInt());
    GLogado = true;
    // Set before done() so that closeEvent lets the window close.
    FFecharTela = true;
    done(QDialog::Accepted);
}

// "X", Esc and reject() all come here. GLogado false makes ExecutarDialogoAcesso return false
// whatever exec() reports.
void TFrmAcesso::FecharLogin() {
    GLogado = false;
    FFecharTela = true;
    done(QDialog::Rejected);
}

void TFrmAcesso::reject() {
    FecharLogin();
}

void TFrmAcesso::closeEvent(QCloseEvent* e) {
    // Without a login the window only closes through "X" or Esc (Alt+F4 does nothing).
    if (!FFecharTela) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmAcesso::keyPressEvent(QKeyEvent* e) {
    // Return and Enter are not passed on to QDialog, which would press the default button as well.
    // Entrar runs here exactly once.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Protegido([this] { Entrar(); });
        return;
    }
    QDialog::keyPressEvent(e); // Esc reaches reject()
}

void TFrmAcesso::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Centres the panel. For the starting 560x440 the offsets are (560-420)/2 = 70 and (440-380)/2
    // = 30.
    pnlPrincipal->move((width() - pnlPrincipal->width()) / 2, (height() - pnlPrincipal->height()) / 2);
}

bool ExecutarDialogoAcesso(QWidget* dono) {
    TFrmAcesso dialogo(dono);
    // Both conditions are required: the dialog must be Accepted and GLogado must be set.
    return dialogo.exec() == QDialog::Accepted && GLogado;
}
