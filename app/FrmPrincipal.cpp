/*
 * Drives the program's start-up and shutdown around a frameless main window that holds a title
 * bar, a side menu and an MDI area. FormCreate, run from the constructor, checks the INI file,
 * folders and write access, then connects, checks the database version and creates the data
 * modules. The first show runs ExecutarInicio: emitter check, login, company and parameters,
 * permissions. Each step reads GContinuarInicio, and FecharInicio clears it, shows one notice and
 * ends the process. Menu commands reach ExecutarComando. Closing asks each screen first, then
 * frees screens, data modules, globals and the connection in that order. A SIGTERM or a session
 * log-out ends without questions.
 */
#include "FrmPrincipal.h"

#include "BancoDados.h"
#include "Comandos.h"
#include "Conexao.h"
#include "Encerramento.h"
#include "FrmAboutBox.h"
#include "FrmAcesso.h"
#include "FrmSplash.h"
#include "Global.h"
#include "InfFile.h"
#include "JanelaFilha.h"
#include "MenuLateral.h"
#include "Parametros.h"
#include "Permissoes.h"
#include "RegistroTelas.h"
#include "Segredos.h"
#include "SinalTermino.h"
#include "Sistema.h"
#include "Telas.h"
#include "Usuario.h"
#include "graficos/FrmDashboardGrafico.h"
#include "platform/core/Funcoes.h"
#include "platform/ui/Dicas.h"
#include "platform/ui/ErroBanco.h"
#include "platform/ui/FiltroRoda.h"
#include "platform/ui/OrdemTabulacao.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensageiro.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QSessionManager>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The way out of a SIGTERM or a log-out asks nothing: no box is shown, and a close handler that still
// has a question (leave without saving?) is answered yes.
class TMensageiroEncerramento : public TMensageiro {
public:
    void Mostrar(Icone, const QString&, const QString&) override {}
    bool Confirmar(const QString&, const QString&) override { return true; }
    void StatusNFe(const QString&, const QString&, bool) override {}
};

// Holds the login step installed by RegistrarLogin. While it is empty, ExecutarLogin uses the
// login dialog.
TFrmPrincipal::TLogin& Login() {
    static TFrmPrincipal::TLogin l;
    return l;
}

// The start-up's closing notice: what is wrong and what to do about it.
QString TextoFechamento(const QString& motivo, const QString& sugestao) {
    // For example, TextoFechamento("x", "y") gives "[Fechando sistema]", a blank line, "Motivo:
    // x", a blank line, then "Sugestão: y".
    return QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: ") + motivo + QStringLiteral("\r\n\r\nSugestão: ") +
           sugestao;
}

// The suggestion used when one of the system folders is missing.
const QString SugestaoInstalacao =
    QStringLiteral("defina VELORA_HOME para a pasta em que o sistema está instalado, ou rode scripts/run.sh, "
                   "que cria as pastas e o banco de dados de demonstração.");

// Whether the program can write in a folder: a small file written, flushed and removed (the folder's
// permission bits alone do not say it, for a read-only disk or a full one).
bool PastaGravavel(const QString& pasta) {
    // The XXXXXX is replaced with a unique suffix, so two running copies do not clash. The
    // temporary file is removed when teste goes out of scope.
    QTemporaryFile teste(pasta + QStringLiteral("/.gravacao-XXXXXX"));
    return teste.open() && teste.write("ok", 2) == 2 && teste.flush();
}

// True only in developer builds, when a file with that name exists in the binaries folder. In
// other builds it is always false.
bool Marcador(const char* nome) {
#ifdef VELORA_DEVELOPER_MODE
    return QFile::exists(Caminhos::Binarios() + QLatin1Char('/') + QLatin1String(nome));
#else
    Q_UNUSED(nome);
    return false;
#endif
}

} // namespace

// Must be called before the window's first show, since ExecutarLogin reads it there.
void TFrmPrincipal::RegistrarLogin(TLogin login) {
    Login() = std::move(login);
}

// The wheel and tab-order filters are installed before any widget is built. FormCreate runs from
// the constructor, so a failure there ends the process before the window is ever shown.
TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("Sistema | Vendas"));
    setMinimumSize(900, 700);
    TFiltroRoda::Instalar();
    TOrdemTabulacao::Instalar();
    MontarTela();
    FormCreate();
}

TFrmPrincipal::~TFrmPrincipal() {
    // Runs the shutdown only when closeEvent has not already run it.
    if (!FFechando) FormClose();
}

void TFrmPrincipal::MontarTela() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("BarraTitulo"));
    barra->setStyleSheet(
        QStringLiteral("#BarraTitulo { background: #008080; } #BarraTitulo QLabel { color: white; }"));
    auto* lb = new QHBoxLayout(barra);
    btnMenu = new QToolButton(barra);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setText(QStringLiteral("SISTEMA TESSALY"));
    btnMenu->setFixedWidth(200);
    btnMenu->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; background: transparent; border: none;"));
    // Shows or hides the side menu.
    connect(btnMenu, &QToolButton::clicked, this, [this] { PnlMenu->AlternarMenu(); });
    lblEmpresa = new QLabel(barra);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblUsuario = new QLabel(barra);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    auto* minimizar = new QToolButton(barra);
    minimizar->setText(QStringLiteral("–"));
    minimizar->setToolTip(QStringLiteral("Minimizar aplicação"));
    connect(minimizar, &QToolButton::clicked, this, [this] { showMinimized(); });
    Image4 = new QToolButton(barra);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setText(QStringLiteral("✕"));
    Image4->setToolTip(QStringLiteral("Fechar aplicação"));
    // The window's close button. Image4Click asks for confirmation before calling close().
    connect(Image4, &QToolButton::clicked, this, [this] { Protegido([this] { Image4Click(); }); });
    lb->addWidget(btnMenu);
    lb->addSpacing(20);
    lb->addWidget(lblEmpresa);
    lb->addStretch();
    lb->addWidget(lblUsuario);
    lb->addWidget(minimizar);
    lb->addWidget(Image4);
    setMenuWidget(barra); // the title bar spans the whole width, above the side menu

    AreaTelas = new QMdiArea(central);
    AreaTelas->setObjectName(QStringLiteral("AreaTelas"));
    AreaTelas->setBackground(Qt::white);
    layout->addWidget(AreaTelas, 1);
    setCentralWidget(central);

    MenuLateral = new QDockWidget(this);
    MenuLateral->setObjectName(QStringLiteral("MenuLateral"));
    MenuLateral->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget replaces the dock's title bar. NoDockWidgetFeatures keeps the menu from
    // being moved, floated or closed.
    MenuLateral->setTitleBarWidget(new QWidget(MenuLateral));
    PnlMenu = new TMenuLateral(MenuLateral);
    MenuLateral->setWidget(PnlMenu);
    // Kept so that ChecarEmitente can enable it again after disabling the other screens.
    sbConfig = PnlMenu->Botao(QStringLiteral("sbConfig"));
    // Every menu command goes through ExecutarComando inside Protegido.
    connect(PnlMenu, &TMenuLateral::ComandoAcionado, this,
            [this](const TComando* c) { Protegido([this, c] { ExecutarComando(*c); }); });
    addDockWidget(Qt::LeftDockWidgetArea, MenuLateral);
}

void TFrmPrincipal::FormCreate() {
    // From the first step on: a SIGTERM during the start-up ends it at the next step that waits on events.
    InstalarTerminoPorSinal(this, [this] { EncerrarSemPerguntar(); });
    // Fills the primary screen's available area, which leaves out panels such as a taskbar.
    if (QScreen* tela = QGuiApplication::primaryScreen()) setGeometry(tela->availableGeometry());
    RegistrarTelasNucleo();
    FDirPrincipal = true;
    // In developer builds, the "semlogin.log" marker skips the login dialog and counts as logged
    // in.
    GModoDesenvolvedor = Marcador("semlogin.log");
    GLogado = GModoDesenvolvedor;
    StatusSplash(QStringLiteral("Checando configurações..."));
    FErroConectaDB = false;
    // The default for every QLocale created afterwards, so numbers and dates are read and shown
    // the Brazilian way.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Must come before anything below, which reads GSistema and GInfFile.
    CriarObjetosGlobais();
    GContinuarInicio = true;
    // A damaged file is reported before anything reads it or writes over it.
    if (QFile::exists(GSistema->ArquivoCFG)) {
        if (const QString defeito = GInfFile->Defeito(); !defeito.isEmpty()) {
            FecharInicio(QStringLiteral("o arquivo de configuração \"%1\" está danificado (%2).")
                             .arg(QDir::toNativeSeparators(GSistema->ArquivoCFG), defeito),
                         QStringLiteral("corrija essa linha, ou apague o arquivo: na próxima vez que o sistema "
                                        "for aberto, ele cria um novo com os valores padrão."));
            return;
        }
    }
    // The folders first, then whether the program can write there: a folder it cannot write stops the
    // start-up here, not half-way through the login.
    ChecarPastas();
    // ChecarPastas has already shown its notice and ended the process.
    if (!FDirPrincipal) return;
    if (!PastaGravavel(Caminhos::Binarios())) {
        FecharInicio(QStringLiteral("não é possível gravar na pasta do sistema \"%1\".")
                         .arg(QDir::toNativeSeparators(Caminhos::Binarios())),
                     QStringLiteral("dê ao usuário permissão de escrita na pasta \"%1\" e nas suas subpastas, "
                                    "ou defina VELORA_HOME para uma pasta em que ele possa gravar.")
                         .arg(QDir::toNativeSeparators(Caminhos::Raiz())));
        return;
    }
    try {
        // On the first run the default INI file is written before being loaded. A failure of
        // either one arrives as EVeloraErro.
        if (!QFile::exists(GSistema->ArquivoCFG)) GInfFile->GravarINI();
        GInfFile->CarregarINI();
    } catch (const EVeloraErro& e) {
        FecharInicio(e.Mensagem(), QStringLiteral("confira se há espaço no disco e permissão de escrita na pasta "
                                                  "\"%1\".")
                                       .arg(QDir::toNativeSeparators(Caminhos::Binarios())));
        return;
    }
    // Order matters: the company from the INI file, then the connection, and the version check
    // only once the connection is open.
    CarregarEmpresa();
    ConectarBanco();
    if (!GContinuarInicio || !ChecarVersaoBanco()) return;
    // The data modules need the open connection and the session's company.
    FDataModules = CriarDataModules(*FConexao, EmpresaSessao());
    if (::BaseDados) ::BaseDados->SetCertificados();
    // Again after the database client, which installs a SIGTERM handler of its own (where main did not keep
    // the signal from it).
    InstalarTerminoPorSinal(this, [this] { EncerrarSemPerguntar(); });
    // A session log-out ends the program the same way a SIGTERM does, without questions.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { Protegido([this] { EncerrarSemPerguntar(); }); });
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));
}

void TFrmPrincipal::FecharInicio(const QString& motivo, const QString& sugestao) {
    // Cleared first, so every later step that checks the flag stops, even when a test replaces the
    // way out and EncerrarSistema returns.
    GContinuarInicio = false;
    MensagemInformacao(TextoFechamento(motivo, sugestao));
    EncerrarSistema();
}

void TFrmPrincipal::MostrarPastaInexistente(const QString& caminho) {
    // The ".fdb" suffix, in any letter case, picks the database notice. For example
    // "/dados/BASE.FDB" counts as a database, and any other path as a folder.
    const bool banco = caminho.endsWith(QStringLiteral(".fdb"), Qt::CaseInsensitive);
    FecharInicio(banco ? QStringLiteral("o banco de dados \"%1\" não existe.").arg(QDir::toNativeSeparators(caminho))
                       : QStringLiteral("a pasta do sistema \"%1\" não existe.").arg(QDir::toNativeSeparators(caminho)),
                 banco ? QStringLiteral("confira a chave Database do arquivo de configuração \"%1\", ou rode "
                                        "scripts/run.sh, que cria o banco de dados de demonstração.")
                             .arg(QDir::toNativeSeparators(TInfFile::Arquivo()))
                       : SugestaoInstalacao);
}

void TFrmPrincipal::ChecarPastas() {
    // The database path is read before the folders are checked, so it is at hand for the final
    // test.
    const QString caminhoBanco = GInfFile->LerCaminhoFDB();
    FDirPrincipal = true;
    // Checked in the order root, binaries, database folder. Only the first missing one is
    // reported.
    for (const QString& pasta : {Caminhos::Raiz(), Caminhos::Binarios(), Caminhos::BancoDados()}) {
        if (!QDir(pasta).exists()) {
            FDirPrincipal = false;
            // Every folder except the root is shown with a trailing "/".
            MostrarPastaInexistente(pasta + (pasta == Caminhos::Raiz() ? QString() : QStringLiteral("/")));
            return;
        }
    }
    // The database counts as present when either the INI file's path or the default path exists.
    if (!QFile::exists(caminhoBanco) && !QFile::exists(TInfFile::CaminhoPadraoBanco())) {
        FDirPrincipal = false;
        MostrarPastaInexistente(caminhoBanco);
    }
}

void TFrmPrincipal::CriarPastas() {
    // mkpath creates the missing parent folders as well and leaves existing ones as they are.
    for (const char* p : {"NFE/GERADAS", "SCHEMAS", "NFE/PDF", "NFE/INUTILIZADAS", "NFE/EVENTOS",
                          "NFE/SALVAR", "NFCE/GERADAS", "ZIPADOS"})
        QDir().mkpath(Caminhos::Caminho(QLatin1String(p)));
}

void TFrmPrincipal::ConectarBanco() {
    FErroConectaDB = false;
    FConexao = std::make_unique<Connection>();
    // The global points at the new connection before it opens.
    GConexao = FConexao.get();
    ConnectionParams parametros;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor when the block is left, whether Open returns or throws.
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        // parametros lives outside the try, so the catch can name the database, server and user
        // that failed.
        parametros = ConfigurarConexao(FConexao.get(), 0);
        FConexao->Open(parametros);
    } catch (const std::exception& e) {
        GContinuarInicio = false;
        FErroConectaDB = true;
        // Exceptions that are not database errors skip the classified notice and go straight to
        // the generic one.
        const auto* erro = dynamic_cast<const EDatabaseError*>(&e);
        // A database or server that is not what the INI file says: what is wrong and where to fix it, in
        // one notice; the server's own words go to the log.
        if (erro) {
            // An empty motivo means a class with no specific wording. The error is then translated
            // instead.
            const QString motivo = MotivoFalhaConexao(*erro, parametros);
            if (!motivo.isEmpty()) {
                RegistrarExcecao(objectName(), motivo, erro->Mensagem());
                FecharInicio(motivo, QStringLiteral("confira as chaves Database, Server e porta do arquivo de "
                                                    "configuração \"%1\".")
                                         .arg(QDir::toNativeSeparators(TInfFile::Arquivo())));
                return;
            }
            TraduzirErroBanco(*erro);
        }
        // Another copy of the program holds the file, or the installer has it shut while it upgrades it:
        // installing Firebird again would not help.
        if (!erro || (erro->Classe() != ClasseErroBanco::BancoEmUso &&
                      erro->Classe() != ClasseErroBanco::BancoFechado)) {
            const QString produto = GBancoDados->SQLNome + QStringLiteral("  ") + GBancoDados->SQLVersao;
            MensagemInformacao(
                QStringLiteral("[Fechando sistema]\r\nErro no ") + produto + QStringLiteral(".\r\n\r\n") +
                QStringLiteral("Banco de dados exigido: ") + produto + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Sugestão: \r\nInstale o ") + produto + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Sem outra versão do FB no mesmo computador."));
        }
        EncerrarSistema();
        return;
    }
    // Prepared here but opened in AbrirEmpresa, once the session's company is known.
    FEmpresa = std::make_unique<Dataset>(FConexao.get());
    FEmpresa->SetSQL(QStringLiteral("SELECT * FROM VIEW_EMPRESA\nWHERE \nEMPRESA=:EMPRESA"));
}

bool TFrmPrincipal::ChecarVersaoBanco() {
    const ConnectionParams& p = FConexao->Parameters();
    const QString banco = QDir::toNativeSeparators(p.Database);
    TDefinicoesDoBanco definicoes;
    try {
        // Any exception here is logged with its detail and ends the start-up, since an unchecked
        // database is not used.
        definicoes = ConferirDefinicoesDoBanco(*FConexao);
    } catch (const std::exception& e) {
        const QString motivo =
            QStringLiteral(
                "não foi possível conferir se o banco de dados \"%1\" é desta versão do sistema (o "
                "detalhe está no registro de erros, \"%2\").")
                .arg(banco, QDir::toNativeSeparators(Caminhos::Log() + QStringLiteral("/excessoes.log")));
        RegistrarExcecao(objectName(), motivo, MensagemDeExcecao(e));
        FecharInicio(motivo, QStringLiteral("abra o sistema novamente."));
        return false;
    }
    // Atuais true means the definitions match this version and the start-up goes on.
    if (definicoes.Atuais) return true;
    const QStringList& faltam = definicoes.Faltam;
    // Joins the missing names Portuguese-style. For example {"A"} gives "A", and {"A","B","C"}
    // gives "A, B e C".
    const QString lista = faltam.size() <= 1 ? faltam.value(0)
                                             : faltam.mid(0, faltam.size() - 1).join(QStringLiteral(", ")) +
                                                   QStringLiteral(" e ") + faltam.last();
    const QString script =
        QStringLiteral("rode scripts/preparar-instalacao.sh \"%1\", que dá ao banco de dados as definições "
                       "desta versão, mantém todos os seus dados e guarda uma cópia dele como estava; depois "
                       "abra o sistema novamente.")
            .arg(banco);
    // An empty Faltam list means the definitions differ without being an earlier version's. A
    // non-empty list names what is missing, with "falta" or "faltam" matching the count.
    FecharInicio(
        faltam.isEmpty()
            ? QStringLiteral("o banco de dados \"%1\" é de outra versão do sistema: as definições dele não "
                             "são as desta versão.")
                  .arg(banco)
            : QStringLiteral("o banco de dados \"%1\" é de uma versão anterior do sistema: %2 nele %3.")
                  .arg(banco, faltam.size() == 1 ? QStringLiteral("falta") : QStringLiteral("faltam"), lista),
        p.Server.isEmpty()
            ? QStringLiteral("feche o sistema nos outros computadores e ") + script
            : QStringLiteral("no servidor \"%1\", com o sistema fechado em todos os computadores e o "
                             "serviço do Firebird parado, ")
                      .arg(p.Server) +
                  script);
    return false;
}

QString TFrmPrincipal::MotivoFalhaConexao(const EDatabaseError& erro, const ConnectionParams& p) {
    const QString banco = QDir::toNativeSeparators(p.Database);
    // For example server "db" with port 3050 gives "db:3050". A port of 0 or less is left out.
    const QString servidor = p.Server + (p.Porta > 0 ? QStringLiteral(":%1").arg(p.Porta) : QString());
    switch (erro.Classe()) {
    case ClasseErroBanco::ArquivoInexistente:
        return QStringLiteral("o banco de dados \"%1\" não existe.").arg(banco);
    case ClasseErroBanco::ArquivoInvalido:
        return QStringLiteral("o arquivo \"%1\" não é um banco de dados do sistema (ou está danificado).").arg(banco);
    case ClasseErroBanco::SemPermissao:
        return QStringLiteral("o sistema não tem permissão para abrir o banco de dados \"%1\".").arg(banco);
    case ClasseErroBanco::ServidorInacessivel:
        return QStringLiteral("o servidor de banco de dados \"%1\" não respondeu.").arg(servidor);
    case ClasseErroBanco::LoginRecusado:
        return QStringLiteral("o servidor de banco de dados recusou o usuário \"%1\" e a sua senha.").arg(p.Usuario);
    // Other classes get no specific wording. ConectarBanco then translates the server's own
    // message.
    default:
        return {};
    }
}

void TFrmPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // FMostrada makes FormShow run only on the first show, not when the window is restored after
    // being minimised.
    if (FMostrada) return;
    FMostrada = true;
    Protegido([this] { FormShow(); });
}

void TFrmPrincipal::FormShow() {
    // Whatever fails before the user is in stops the start-up with a notice: the main window never opens
    // half logged in.
    try {
        ExecutarInicio();
    } catch (const EAbort&) {
        // The silent abort is passed on untouched so that Protegido handles it. It is not turned
        // into a notice.
        throw;
    } catch (const EDatabaseError& e) {
        // The server's words are for the log; the user reads what failed and where to look.
        const QString motivo =
            QStringLiteral("o banco de dados não concluiu uma operação da partida do sistema (o detalhe está no "
                           "registro de erros, \"%1\").")
                .arg(QDir::toNativeSeparators(Caminhos::Log() + QStringLiteral("/excessoes.log")));
        RegistrarExcecao(objectName(), motivo, e.Mensagem());
        FecharInicio(motivo, QStringLiteral("confira se há espaço no disco e permissão de escrita na pasta do banco "
                                            "de dados, e abra o sistema novamente."));
    } catch (const std::exception& e) {
        RegistrarExcecao(objectName(), MensagemDeExcecao(e));
        FecharInicio(MensagemDeExcecao(e), QStringLiteral("corrija o problema e abra o sistema novamente."));
    }
}

void TFrmPrincipal::ExecutarInicio() {
    // A FormCreate that stopped leaves the flag false, and nothing below runs.
    if (!GContinuarInicio) return;
    StatusSplash(QStringLiteral("Checando conexão com banco de dados..."));
    CriarPastas();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    GConexao = FConexao.get();
    GContinuarInicio = true;
    // Outside the developer marker, the default database file must exist.
    if (!Marcador("SenhaPadrao.txt") && !QFile::exists(TInfFile::CaminhoPadraoBanco())) {
        MostrarPastaInexistente(TInfFile::CaminhoPadraoBanco());
        return;
    }
    // ChecarEmitente returning false leaves only the settings screen usable.
    if (!ChecarEmitente()) return;
    StatusSplash(QStringLiteral("Checando configurações iniciais..."));
    if (GContinuarInicio) {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) AplicarEstiloDica(*app);
        GSistema->ExeName = QFileInfo(QApplication::applicationFilePath()).completeBaseName().toUpper();
        if (FrmSplash) FrmSplash->close();
    }
    // Outside developer mode the login runs now. The user label is filled before the login and
    // again after it, once the name is known.
    if (!GModoDesenvolvedor) {
        GContinuarInicio = true;
        GLogado = true;
        lblUsuario->setText(QStringLiteral(" Usuário: ") + GUsuario->Nome());
        if (GContinuarInicio) ExecutarLogin();
    }
    // Each step checks the flag again, since the one before it may have stopped the start-up.
    if (GContinuarInicio) AbrirEmpresa();
    if (GContinuarInicio) AtualizarParametros();
    if (GContinuarInicio) SetarEmpresa();
    if (GContinuarInicio && GParametros->SegredosDeOutraEstacao)
        MensagemAlerta(Segredos::MensagemOutraEstacao());
    if (GContinuarInicio) VerificacoesFinais();
    if (!GContinuarInicio) return;
    // Developer mode shows a fixed user name, since no login took place.
    if (GModoDesenvolvedor) {
        GUsuario->SetNome(QStringLiteral("Desenvolvedor"));
        lblUsuario->setText(QStringLiteral(" Usuário: ") + GUsuario->Nome() +
                            QStringLiteral(" (Desenvolvedor)"));
    }
    // Permissions are applied only once the user and company are known.
    AplicarPermissoes(this);
    GUsuario->LogUsuario(QStringLiteral("Sistema"),
                         QStringLiteral("acessou sistema ") + QApplication::applicationDisplayName());
    // The side menu starts collapsed once the start-up is complete.
    PnlMenu->Recolher();
}

bool TFrmPrincipal::ChecarEmitente() {
    Dataset q(FConexao.get());
    // A single row of CONFIG_PARAMETROS is enough to count the emitter as registered.
    q.SetSQL(QStringLiteral("SELECT FIRST 1 * FROM CONFIG_PARAMETROS"));
    q.Open();
    if (!q.IsEmpty()) return true;
    // When the user declines, the start-up goes on without an emitter.
    if (!MensagemConfirmacao(QStringLiteral("Não foi cadastrado o Emitente, deseja cadastrar agora?")))
        return true;
    AbrirFormulario(QStringLiteral("TFrmConfigurar"), AreaTelas, QStringLiteral("Configurações"));
    // Every child widget whose "tag" property is 1 is disabled. Only sbConfig is enabled again.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("tag").toInt() == 1) w->setEnabled(false);
    sbConfig->setEnabled(true);
    // Stops the rest of the start-up, including the login, while the settings screen is open.
    GContinuarInicio = false;
    return false;
}

void TFrmPrincipal::ExecutarLogin() {
    // A registered login step takes precedence over the dialog. Either one returning false clears
    // GLogado, and the program ends.
    const bool entrou = Login() ? Login()(this) : ExecutarDialogoAcesso(this);
    if (!entrou) GLogado = false;
    if (!GLogado) {
        GContinuarInicio = false;
        EncerrarSistema();
        return;
    }
    // Saves the chosen company, so the next login dialog selects it.
    cfg_EmpresaGravar(EmpresaSessao());
    GUsuario->SetNome(PrimeiraMaiuscula(GUsuario->Nome()));
    lblUsuario->setText(QStringLiteral(" Usuário: ") + GUsuario->Nome());
    GUsuario->LogUsuario(QStringLiteral("Sistema"),
                         QStringLiteral("acessou sistema ") + QApplication::applicationDisplayName());
    AplicarPermissoes(this);
}

void TFrmPrincipal::AbrirEmpresa() {
    // The parameters are reopened for the session's company first. The dataset is closed before
    // its parameter changes, then opened again.
    if (::BaseDados) ::BaseDados->ReabrirParametros(EmpresaSessao());
    FEmpresa->Close();
    FEmpresa->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    FEmpresa->Open();
}

void TFrmPrincipal::SetarEmpresa() {
    cfg_EmpresaGravar(EmpresaSessao());
    // For example company 2 with trade name "Loja" reads "TRABALHANDO COM A EMPRESA : 2  Loja".
    lblEmpresa->setText(QStringLiteral("TRABALHANDO COM A EMPRESA : ") + QString::number(EmpresaSessao()) +
                        QStringLiteral("  ") + GParametros->Empresa.NomeFantasia);
}

void TFrmPrincipal::VerificacoesFinais() {
    AbrirEmpresa();
    if (!GLogado) {
        GContinuarInicio = false;
        EncerrarSistema();
        return;
    }
    AbrirEmpresa();
}

void TFrmPrincipal::ExecutarComando(const TComando& c) {
    const QString legenda = QString::fromUtf8(c.legenda);
    const QString classe = QString::fromLatin1(c.tela);
    PnlMenu->SubMenuExpandido(QString());
    // The rights are checked here too, not only by the state of the button.
    if (!ChecarAcessoTela(classe, legenda)) return;
    switch (c.modo) {
    case TModoAbertura::Filha:
        AbrirFormulario(classe, AreaTelas, legenda);
        break;
    case TModoAbertura::Modal:
        AbrirModal(classe, this, legenda);
        break;
    case TModoAbertura::ModalSemDono:
        AbrirModal(classe, nullptr, legenda);
        break;
    case TModoAbertura::Sobre: {
        // Closing the about window only hides it; the next command shows it again, modally.
        if (!FSobre) {
            FSobre = new TFrmAboutBox(this);
            FSobre->show();
        } else {
            FSobre->exec();
        }
        break;
    }
    case TModoAbertura::Clientes: {
        // Only one customers screen is open at a time. GClientesAberto is set before it opens and
        // cleared when it is destroyed or when opening throws.
        if (GClientesAberto) return;
        GTipoCliente = QString::fromLatin1(c.tipo);
        GClientesAberto = true;
        // GTipoCliente holds the command's type only while the screen is built. Limpar clears it
        // when this block is left, on return and on throw alike.
        struct Limpar {
            ~Limpar() { GTipoCliente.clear(); }
        } limpar;
        QWidget* tela = nullptr;
        try {
            tela = AbrirFormulario(classe, AreaTelas, legenda);
        } catch (...) {
            GClientesAberto = false;
            throw;
        }
        connect(tela, &QObject::destroyed, [] { GClientesAberto = false; });
        break;
    }
    case TModoAbertura::Listagem: {
        const QString tipo = QString::fromLatin1(c.tipo);
        // The callback receives the screen. A type of "CLIENTE" gives the customer report title,
        // and any other type the supplier one, with fTipoRelatorio holding the type as it came.
        AbrirModal(classe, this, legenda, [&](QWidget* tela) {
            tela->setWindowTitle(tipo == QLatin1String("CLIENTE")
                                     ? QStringLiteral("Relatório de Cliente")
                                     : QStringLiteral("Relatório de Fornecedor"));
            tela->setProperty("fTipoRelatorio", tipo);
        });
        break;
    }
    case TModoAbertura::Grafico: {
        // Any previous charts window is taken out first, so at most one exists at a time.
        FecharGraficos();
        FGraficos = new TFrmDashboardGrafico;
        FGraficos->setAttribute(Qt::WA_DeleteOnClose);
        TJanelaFilha* janela = TJanelaFilha::Adicionar(AreaTelas, FGraficos);
        // The level is the command's type read as a number. For example "2" gives TNivel(2), and
        // non-numeric text gives 0.
        FGraficos->MostrarNivel(TFrmDashboardGrafico::TNivel(QByteArray(c.tipo).toInt()));
        janela->showMaximized();
        AreaTelas->setActiveSubWindow(janela);
        break;
    }
    case TModoAbertura::Programa: {
        // An external program in the binaries folder, started detached. A missing file, one that
        // is not executable or one that fails to start shows the same warning.
        const QString programa = Caminhos::Binarios() + QStringLiteral("/DaduzaZEZ");
        if (!QFileInfo(programa).isExecutable() || !QProcess::startDetached(programa, {}))
            MensagemAviso(QStringLiteral("O programa de PDV não está instalado nesta estação."));
        break;
    }
    }
}

TFrmDashboardGrafico* TFrmPrincipal::Graficos() const {
    return FGraficos;
}

void TFrmPrincipal::FecharGraficos() {
    // With no charts window there is nothing to close.
    if (!FGraficos) return;
    // Out of the area at once, so that the next command finds a single charts window.
    if (auto* janela = qobject_cast<QMdiSubWindow*>(FGraficos->parentWidget())) {
        AreaTelas->removeSubWindow(janela);
        janela->deleteLater();
    } else {
        FGraficos->deleteLater();
    }
    FGraficos = nullptr;
}

void TFrmPrincipal::Image4Click() {
    // close() runs closeEvent, which asks each open screen first.
    if (MensagemConfirmacao(QStringLiteral("Deseja realmente sair do sistema?"))) close();
}

void TFrmPrincipal::keyPressEvent(QKeyEvent* e) {
    // F12 is always consumed. Only in developer builds with the marker does it restore the window
    // at 1366x768.
    if (e->key() == Qt::Key_F12) {
        if (Marcador("SenhaPadrao.txt")) {
            showNormal();
            resize(1366, 768);
        }
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TFrmPrincipal::closeEvent(QCloseEvent* e) {
    // Each screen is asked first: one that keeps its unsaved changes ("Não") keeps the program open.
    // The way out without questions has cancelled every edit already, so none refuses there.
    if (!FFechando)
        for (QMdiSubWindow* janela : AreaTelas->subWindowList())
            if (!janela->close()) {
                // The screen that refused is brought to the front so the user sees what kept the
                // program open.
                AreaTelas->setActiveSubWindow(janela);
                e->ignore();
                return;
            }
    e->accept();
    // The screens close first (they may still log), then the data modules, then the connection.
    FormClose();
    // The process ends after the shutdown, even when closeEvent was reached through close() from
    // EncerrarSemPerguntar.
    EncerrarSistema();
}

void TFrmPrincipal::EncerrarSemPerguntar() {
    // A second call during the shutdown does nothing.
    if (FFechando) return;
    // Nothing is half-posted on the way out: every pending edit of the open screens is cancelled, so
    // no screen asks and nothing is written.
    for (Dataset* ds : findChildren<Dataset*>())
        if (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert) {
            try {
                ds->Cancel();
            } catch (const std::exception&) {
                // A handler that refuses the cancel keeps nothing: the record is dropped with the screen.
            }
        }
    // DefinirMensageiro returns the messenger it replaces. The silent one is active only during
    // close(), and the previous one is put back afterwards.
    std::unique_ptr<TMensageiro> anterior = DefinirMensageiro(std::make_unique<TMensageiroEncerramento>());
    close();
    DefinirMensageiro(std::move(anterior));
}

void TFrmPrincipal::FormClose() {
    // Runs once. Screens close first, then the company dataset, the data modules and the globals,
    // with the connection last, since each of the earlier ones may still use it.
    if (FFechando) return;
    FFechando = true;
    AreaTelas->closeAllSubWindows();
    FEmpresa.reset();
    FDataModules.reset();
    LiberarObjetosGlobais();
    FConexao.reset();
}
