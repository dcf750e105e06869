#include "FrmPrincipal.h"

#include "BancoDados.h"
#include "Comandos.h"
#include "Conexao.h"
#include "Encerramento.h"
#include "FrmAboutBox.h"
#include "FrmAcesso.h"
#include "FrmSplash.h"
#include "Funcoes.h"
#include "Global.h"
#include "InfFile.h"
#include "JanelaFilha.h"
#include "MenuLateral.h"
#include "Parametros.h"
#include "Permissoes.h"
#include "RegistroTelas.h"
#include "Segredos.h"
#include "Sistema.h"
#include "Telas.h"
#include "Usuario.h"
#include "graficos/FrmDashboardGrafico.h"
#include "platform/ui/ErroBanco.h"
#include "platform/ui/LogExcecao.h"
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
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TFrmPrincipal::TLogin& Login() {
    static TFrmPrincipal::TLogin l;
    return l;
}

bool Marcador(const char* nome) {
#ifdef VELORA_DEVELOPER_MODE
    return QFile::exists(Caminhos::Binarios() + QLatin1Char('/') + QLatin1String(nome));
#else
    Q_UNUSED(nome);
    return false;
#endif
}

} // namespace

void TFrmPrincipal::RegistrarLogin(TLogin login) {
    Login() = std::move(login);
}

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("Sistema | Vendas"));
    setMinimumSize(900, 700);
    MontarTela();
    FormCreate();
}

TFrmPrincipal::~TFrmPrincipal() {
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
    MenuLateral->setTitleBarWidget(new QWidget(MenuLateral));
    PnlMenu = new TMenuLateral(MenuLateral);
    MenuLateral->setWidget(PnlMenu);
    sbConfig = PnlMenu->Botao(QStringLiteral("sbConfig"));
    connect(PnlMenu, &TMenuLateral::ComandoAcionado, this,
            [this](const TComando* c) { Protegido([this, c] { ExecutarComando(*c); }); });
    addDockWidget(Qt::LeftDockWidgetArea, MenuLateral);
}

void TFrmPrincipal::FormCreate() {
    if (QScreen* tela = QGuiApplication::primaryScreen()) setGeometry(tela->availableGeometry());
    RegistrarTelasNucleo();
    FDirPrincipal = true;
    GModoDesenvolvedor = Marcador("semlogin.log");
    GLogado = GModoDesenvolvedor;
    StatusSplash(QStringLiteral("Checando configurações..."));
    FErroConectaDB = false;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    CriarObjetosGlobais();
    if (!QFile::exists(GSistema->ArquivoCFG)) GInfFile->GravarINI();
    GInfFile->CarregarINI();
    GContinuarInicio = true;
    ChecarPastas();
    if (!FDirPrincipal) {
        GContinuarInicio = false;
        MensagemInformacao(
            QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: Diretório do sistema não existe.\r\n\r\n"
                           "Sugestão: Instale o VeloraVizevizu corretamente."));
        EncerrarSistema();
        return;
    }
    CarregarEmpresa();
    ConectarBanco();
    if (!GContinuarInicio) return;
    FDataModules = CriarDataModules(*FConexao, GSistema->Empresa());
    if (::BaseDados) ::BaseDados->SetCertificados();
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));
}

void TFrmPrincipal::MostrarPastaInexistente(const QString& caminho) {
    MensagemInformacao(QStringLiteral("Pasta (ou arquivo) não existe") + QStringLiteral("\r\n\"") + caminho +
                       QStringLiteral("\"\r\n\r\n") +
                       QStringLiteral("Programador, esteja atento a esses detalhes (básicos).") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("Dica: Use o instalador do ") +
                       QStringLiteral("VeloraVizevizu") +
                       QStringLiteral(" para criar toda estrutura de pastas"));
}

void TFrmPrincipal::ChecarPastas() {
    const QString caminhoBanco = GInfFile->LerCaminhoFDB();
    FDirPrincipal = true;
    for (const QString& pasta : {Caminhos::Raiz(), Caminhos::Binarios(), Caminhos::BancoDados()}) {
        if (!QDir(pasta).exists()) {
            MostrarPastaInexistente(pasta + (pasta == Caminhos::Raiz() ? QString() : QStringLiteral("/")));
            FDirPrincipal = false;
            return;
        }
    }
    if (!QFile::exists(caminhoBanco) && !QFile::exists(TInfFile::CaminhoPadraoBanco())) {
        MostrarPastaInexistente(caminhoBanco);
        FDirPrincipal = false;
    }
}

void TFrmPrincipal::CriarPastas() {
    for (const char* p : {"NFE/GERADAS", "SCHEMAS", "NFE/PDF", "NFE/INUTILIZADAS", "NFE/EVENTOS",
                          "NFE/SALVAR", "NFCE/GERADAS", "ZIPADOS"})
        QDir().mkpath(Caminhos::Caminho(QLatin1String(p)));
}

void TFrmPrincipal::ConectarBanco() {
    FErroConectaDB = false;
    FConexao = std::make_unique<Connection>();
    GConexao = FConexao.get();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        FConexao->Open(ConfigurarConexao(FConexao.get(), 0));
    } catch (const std::exception& e) {
        GContinuarInicio = false;
        FErroConectaDB = true;
        const auto* erro = dynamic_cast<const EDatabaseError*>(&e);
        if (erro) TraduzirErroBanco(*erro);
        // Another copy of the program holds the file: installing Firebird again would not help.
        if (!erro || erro->Classe() != ClasseErroBanco::BancoEmUso) {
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
    FEmpresa = std::make_unique<Dataset>(FConexao.get());
    FEmpresa->SetSQL(QStringLiteral("SELECT * FROM VIEW_EMPRESA\nWHERE \nEMPRESA=:EMPRESA"));
}

void TFrmPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (FMostrada) return;
    FMostrada = true;
    Protegido([this] { FormShow(); });
}

void TFrmPrincipal::FormShow() {
    if (!GContinuarInicio) return;
    StatusSplash(QStringLiteral("Checando conexão com banco de dados..."));
    CriarPastas();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    GConexao = FConexao.get();
    GContinuarInicio = true;
    if (!Marcador("SenhaPadrao.txt") && !QFile::exists(TInfFile::CaminhoPadraoBanco())) {
        GContinuarInicio = false;
        MostrarPastaInexistente(TInfFile::CaminhoPadraoBanco());
        EncerrarSistema();
        return;
    }
    if (!ChecarEmitente()) return;
    StatusSplash(QStringLiteral("Checando configurações iniciais..."));
    if (GContinuarInicio) {
        GSistema->ExeName = QFileInfo(QApplication::applicationFilePath()).completeBaseName().toUpper();
        if (FrmSplash) FrmSplash->close();
    }
    if (!GModoDesenvolvedor) {
        GContinuarInicio = true;
        GLogado = true;
        lblUsuario->setText(QStringLiteral(" Usuário: ") + GUsuario->Nome());
        if (GContinuarInicio) ExecutarLogin();
    }
    if (GContinuarInicio) AbrirEmpresa();
    if (GContinuarInicio) AtualizarParametros();
    if (GContinuarInicio) SetarEmpresa();
    if (GContinuarInicio && GParametros->SegredosDeOutraEstacao)
        MensagemAlerta(Segredos::MensagemOutraEstacao());
    if (GContinuarInicio) VerificacoesFinais();
    if (!GContinuarInicio) return;
    if (GModoDesenvolvedor) {
        GUsuario->SetNome(QStringLiteral("Desenvolvedor"));
        lblUsuario->setText(QStringLiteral(" Usuário: ") + GUsuario->Nome() +
                            QStringLiteral(" (Desenvolvedor)"));
    }
    AplicarPermissoes(this);
    GUsuario->LogUsuario(QStringLiteral("Sistema"),
                         QStringLiteral("acessou sistema ") + QApplication::applicationDisplayName());
    PnlMenu->Recolher();
}

bool TFrmPrincipal::ChecarEmitente() {
    Dataset q(FConexao.get());
    q.SetSQL(QStringLiteral("SELECT FIRST 1 * FROM CONFIG_PARAMETROS"));
    q.Open();
    if (!q.IsEmpty()) return true;
    if (!MensagemConfirmacao(QStringLiteral("Não foi cadastrado o Emitente, deseja cadastrar agora?")))
        return true;
    AbrirFormulario(QStringLiteral("TFrmConfigurar"), AreaTelas, QStringLiteral("Configurações"));
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("tag").toInt() == 1) w->setEnabled(false);
    sbConfig->setEnabled(true);
    GContinuarInicio = false;
    return false;
}

void TFrmPrincipal::ExecutarLogin() {
    const bool entrou = Login() ? Login()(this) : ExecutarDialogoAcesso(this);
    if (!entrou) GLogado = false;
    if (!GLogado) {
        GContinuarInicio = false;
        EncerrarSistema();
        return;
    }
    cfg_EmpresaGravar(GSistema->Empresa());
    GUsuario->SetNome(PrimeiraMaiuscula(GUsuario->Nome()));
    lblUsuario->setText(QStringLiteral(" Usuário: ") + GUsuario->Nome());
    GUsuario->LogUsuario(QStringLiteral("Sistema"),
                         QStringLiteral("acessou sistema ") + QApplication::applicationDisplayName());
    AplicarPermissoes(this);
}

void TFrmPrincipal::AbrirEmpresa() {
    if (::BaseDados) ::BaseDados->ReabrirParametros(GSistema->Empresa());
    FEmpresa->Close();
    FEmpresa->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(GSistema->Empresa());
    FEmpresa->Open();
}

void TFrmPrincipal::SetarEmpresa() {
    cfg_EmpresaGravar(GSistema->Empresa());
    lblEmpresa->setText(QStringLiteral("TRABALHANDO COM A EMPRESA : ") +
                        QString::number(GSistema->Empresa()) + QStringLiteral("  ") +
                        GParametros->Empresa.NomeFantasia);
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
        if (GClientesAberto) return;
        GTipoCliente = QString::fromLatin1(c.tipo);
        GClientesAberto = true;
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
        AbrirModal(classe, this, legenda, [&](QWidget* tela) {
            tela->setWindowTitle(tipo == QLatin1String("CLIENTE")
                                     ? QStringLiteral("Relatório de Cliente")
                                     : QStringLiteral("Relatório de Fornecedor"));
            tela->setProperty("fTipoRelatorio", tipo);
        });
        break;
    }
    case TModoAbertura::Grafico: {
        FecharGraficos();
        FGraficos = new TFrmDashboardGrafico;
        FGraficos->setAttribute(Qt::WA_DeleteOnClose);
        TJanelaFilha* janela = TJanelaFilha::Adicionar(AreaTelas, FGraficos);
        FGraficos->MostrarNivel(TFrmDashboardGrafico::TNivel(QByteArray(c.tipo).toInt()));
        janela->showMaximized();
        AreaTelas->setActiveSubWindow(janela);
        break;
    }
    case TModoAbertura::Programa: {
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
    if (MensagemConfirmacao(QStringLiteral("Deseja realmente sair do sistema?"))) close();
}

void TFrmPrincipal::keyPressEvent(QKeyEvent* e) {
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
    if (FConexao) FConexao->Close();
    e->accept();
    FormClose();
    EncerrarSistema();
}

void TFrmPrincipal::FormClose() {
    if (FFechando) return;
    FFechando = true;
    AreaTelas->closeAllSubWindows();
    FEmpresa.reset();
    FDataModules.reset();
    LiberarObjetosGlobais();
    FConexao.reset();
}
