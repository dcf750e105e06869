/*
 * Implements the base of the finance screens. The constructor stacks the title bar in a
 * zero-margin vertical layout, and each builder appends to that same layout in call order, so
 * pages built before the bar sit above it. AreaCampos builds its two grids once inside a scroll
 * area. Closing runs AoFechar under Protegido and always accepts, and Esc closes the screen.
 */
#include "FrmFinanceiro.h"

#include "CamposTela.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/AreaRolagem.h"
#include "platform/ui/DestruicaoTela.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmFinanceiro::TFrmFinanceiro(const QString& nome, const QString& legenda, const QString& titulo,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(nome);
    setWindowTitle(legenda);
    FLayoutTela = new QVBoxLayout(this);
    FLayoutTela->setContentsMargins(0, 0, 0, 0);
    FrmFrameBarra1 = new TFrmFrameBarra(this);
    FrmFrameBarra1->LblBarraTitulo->setText(titulo);
    FLayoutTela->addWidget(FrmFrameBarra1);
}

// DesligarTela runs as the screen is destroyed.
TFrmFinanceiro::~TFrmFinanceiro() { DesligarTela(this); }

TCamposTela TFrmFinanceiro::AreaCampos(Dataset* dataset) {
    // Built on the first call only; later calls get a new TCamposTela over the same two grids.
    if (!FGradeCampos) {
        FGradeCampos = new QGridLayout;
        FGradeListas = new QGridLayout;
        auto* colunas = new QHBoxLayout;
        // Fields and lists share the width 3 to 2.
        colunas->addLayout(FGradeCampos, 3);
        auto* direita = new QVBoxLayout;
        direita->addLayout(FGradeListas);
        direita->addStretch();
        colunas->addLayout(direita, 2);
        auto* conteudo = new QVBoxLayout;
        conteudo->addLayout(colunas);
        conteudo->addStretch();
        // Stretch 1, so the scroll area takes the height the bar and title leave.
        FLayoutTela->addWidget(new TAreaRolagem(conteudo, this), 1);
    }
    return TCamposTela(FGradeCampos, dataset, FGradeListas);
}

TIDBEditDialog* TFrmFinanceiro::CriarPesquisa(const QString& nome) {
    auto* d = new TIDBEditDialog(this);
    d->setObjectName(nome);
    // Hidden: only its dialog is shown, on the session's connection.
    d->hide();
    d->SetConnection(GConexao);
    d->ConnectionDialog = GConexao;
    return d;
}

TFrmFrameBotoes* TFrmFinanceiro::CriarBotoes(Dataset* dataset) {
    auto* b = new TFrmFrameBotoes(this, EmpresaSessao);
    FLayoutTela->addWidget(b);
    b->SetDataSource(dataset);
    PerguntarAoSair(this, dataset);
    // Edit or Insert switches the bar into editing and any other state switches it off; the bar is
    // the context, so the link ends with it.
    connect(dataset, &Dataset::StateChanged, b, [b, dataset] {
        const auto s = dataset->State();
        if (s == DatasetState::Edit || s == DatasetState::Insert)
            b->AtivaEdicao();
        else
            b->DesativaEdicao();
    });
    return b;
}

TDBGrade* TFrmFinanceiro::CriarPaginas(const QString& edicao, std::function<void()> duploClique) {
    PageControl = new QTabWidget(this);
    tabRegistros = new QWidget;
    tabEdicao = new QWidget;
    PageControl->addTab(tabRegistros, QStringLiteral("Registros"));
    PageControl->addTab(tabEdicao, edicao);
    FLayoutTela->addWidget(PageControl, 1);
    auto* grade = new TDBGrade(tabRegistros);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(tabRegistros))->addWidget(grade);
    // Run under Protegido, so an exception or an Abort in the handler, such as an empty table
    // refused, ends there.
    connect(grade, &QAbstractItemView::doubleClicked, this, [duploClique] { Protegido(duploClique); });
    return grade;
}

void TFrmFinanceiro::closeEvent(QCloseEvent* e) {
    if (AoFechar) Protegido(AoFechar);
    // Accepted even when AoFechar fails.
    e->accept();
}

void TFrmFinanceiro::keyPressEvent(QKeyEvent* e) {
    // Esc closes the screen; every other key goes to QWidget.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
