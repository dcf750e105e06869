/*
 * Builds and runs the dialog that edits the database server connection: host, port, user, password
 * and database file. On the first show it fills the edits from ServidorSistema::Carregar, and
 * Digitado reads them back for a test or a save. Testing only reports the result. Ok saves the
 * values and then shuts the program down, so the new connection takes effect on the next run. A
 * context-menu action refills the edits with ServidorSistema::Padroes and saves nothing.
 */
#include "FrmServidorSistema.h"

#include "app/Encerramento.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/frames/FrmFrameBarra.h"

#include <QAction>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmServidorSistema::TFrmServidorSistema(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmServidorSistema"));
    setWindowTitle(QStringLiteral("Conectar ao Servidor"));
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new TFrmFrameBarra(this);
    barra->LblBarraTitulo->setText(QStringLiteral("Conectar Firebird"));
    raiz->addWidget(barra);
    auto* f = new QFormLayout;
    EditServidor = new QLineEdit(this);
    EditPorta = new QLineEdit(this);
    // The validator, owned by the edit, limits typing to 0..65535. An empty field is still
    // accepted as an intermediate state and reaches Digitado as port 0.
    EditPorta->setValidator(new QIntValidator(0, 65535, EditPorta));
    editUsurario = new QLineEdit(this);
    EditSenha = new QLineEdit(this);
    EditSenha->setEchoMode(QLineEdit::Password);
    EditLocalDB = new QLineEdit(this);
    auto* procurar = new QToolButton(this);
    procurar->setText(QStringLiteral("..."));
    QWidget* localDB = Forma::Junto(this, Forma::Fila({{EditLocalDB, 1}, procurar}));
    connect(procurar, &QToolButton::clicked, this, [this] {
        // Browsing starts from the path already typed. A cancelled dialog returns an empty string,
        // which leaves the edit unchanged.
        const QString arquivo = QFileDialog::getOpenFileName(this, QString(), EditLocalDB->text(),
                                                             QStringLiteral("Firebird (*.fdb);;Todos (*.*)"));
        if (!arquivo.isEmpty()) EditLocalDB->setText(arquivo);
    });
    f->addRow(QStringLiteral("Informe o nome (ou IP)  do servidor"), EditServidor);
    f->addRow(QStringLiteral("Porta Firewall: "), EditPorta);
    f->addRow(QStringLiteral("Usuario"), editUsurario);
    f->addRow(QStringLiteral("Senha:"), EditSenha);
    f->addRow(QStringLiteral("Banco de Dados"), localDB);
    raiz->addLayout(f);
    PainelMsg = new QLabel(this);
    PainelMsg->setObjectName(QStringLiteral("PainelMsg"));
    raiz->addWidget(PainelMsg);
    auto* botoes = new QHBoxLayout;
    btnTestar = new QPushButton(QStringLiteral("Testar conexão..."), this);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnFecharSistema = new QPushButton(QStringLiteral("Fechar Sistema"), this);
    // With autoDefault off on every button, no button becomes the dialog's default. Pressing Enter
    // in an edit therefore presses none of them, including Ok, which ends the program.
    for (QPushButton* b : {btnTestar, btnOk, btnCancelar, btnFecharSistema}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    // Testar and Ok run inside Protegido. Cancelar only rejects the dialog, and Fechar Sistema
    // calls EncerrarSistema with nothing saved.
    connect(btnTestar, &QPushButton::clicked, this, [this] { Protegido([this] { btnTestarClick(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Protegido([this] { btnOkClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFecharSistema, &QPushButton::clicked, this, [] { EncerrarSistema(); });

    // Actions added to the dialog make up its right-click menu, and Restaurar padrões is the only
    // one.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* restaurar = new QAction(QStringLiteral("Restaurar padrões"), this);
    restaurar->setObjectName(QStringLiteral("RestaurarPadroes"));
    connect(restaurar, &QAction::triggered, this, &TFrmServidorSistema::RestaurarPadroes);
    addAction(restaurar);
}

void TFrmServidorSistema::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends showEvent on every show, so FMostrado limits loading to the first one. Reopening
    // the same dialog keeps whatever was typed.
    if (FMostrado) return;
    FMostrado = true;
    Protegido([this] { FormShow(); });
}

void TFrmServidorSistema::FormShow() {
    Mostrar(ServidorSistema::Carregar());
}

void TFrmServidorSistema::Mostrar(const TDadosServidor& d) {
    EditServidor->setText(d.Servidor);
    EditPorta->setText(QString::number(d.Porta));
    editUsurario->setText(d.Usuario);
    EditSenha->setText(d.Senha);
    EditLocalDB->setText(d.BancoDados);
}

TDadosServidor TFrmServidorSistema::Digitado() const {
    // The port comes from toInt: "3050" gives 3050, while an empty or non-numeric field gives 0.
    return {EditServidor->text(), EditPorta->text().toInt(), editUsurario->text(), EditSenha->text(),
            EditLocalDB->text()};
}

void TFrmServidorSistema::btnTestarClick() {
    PainelMsg->setText(QStringLiteral("aguarde, conectando ao servidor remoto..."));
    // TestarConexao runs synchronously and holds the event loop, so repaint draws the waiting text
    // now rather than after the test. The second repaint clears the label before the message box
    // appears.
    PainelMsg->repaint();
    const bool ok = ServidorSistema::TestarConexao(Digitado());
    PainelMsg->clear();
    PainelMsg->repaint();
    if (ok)
        MensagemInformacao(QStringLiteral("Sucesso na conexão com servidor"));
    else
        AvisoSistema(
            QStringLiteral("Falha na conexão com o servidor\r\n\r\n Verificar: \r\n - nome ou IP do "
                           "servidor\r\n - firewall do Windows/Linux (liberar a porta 3050)\r\n - nome "
                           "do banco de dados\r\n - Senha do banco de dados"));
}

void TFrmServidorSistema::btnOkClick() {
    // The values are saved before the shutdown notice, so they are already stored when
    // EncerrarSistema ends the program.
    ServidorSistema::Gravar(Digitado());
    AvisoSistema(QStringLiteral(
        "O Sistema será fechado.\r\n\r\nExecute-o novamente, para carregar as configurações adequadas."));
    EncerrarSistema();
}

void TFrmServidorSistema::RestaurarPadroes() {
    // Only the edits change here; nothing is stored until Ok.
    Mostrar(ServidorSistema::Padroes());
}
