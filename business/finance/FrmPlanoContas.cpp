#include "FrmPlanoContas.h"

#include "CamposTela.h"
#include "PlanoContas.h"

#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/EntradaArea.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
TIDBEditDialog* Pesquisa(TIDBEditDialog* d, const QString& tabela, const QString& codigo,
                         const QString& rotuloCodigo, int larguraCodigo, const QString& nome,
                         const QString& rotuloNome, int larguraNome) {
    d->SearchQuery = QStringLiteral("SELECT * FROM %1\r\nWHERE\r\n%WHERE%").arg(tabela);
    d->MaxCriteria = 2;
    d->SearchDialogFieldList.Add(codigo, codigo, rotuloCodigo, larguraCodigo, {}, 0, FieldType::String, true,
                                 scBeginsWith);
    d->SearchDialogFieldList.Add(nome, nome, rotuloNome, larguraNome, {}, 0, FieldType::String, true,
                                 scContains, scUpper);
    d->SearchDialogFieldList.Add(QStringLiteral("TIPO"), QStringLiteral("TIPO"), QStringLiteral("TIPO:"), 10,
                                 {}, 0, FieldType::String, false);
    return d;
}
} // namespace

TFrmPlanoContas::TFrmPlanoContas(QWidget* parent)
    : TFrmFinanceiro(QStringLiteral("FrmPlanoContas"), QStringLiteral("Plano de Contas"),
                     QStringLiteral("Plano de Contas"), parent) {
    db_Classes = new Dataset(GConexao, this);
    db_Planos = new Dataset(GConexao, this);
    PrepararClasses(*db_Classes);
    PrepararPlanos(*db_Planos, *db_Classes);
    connect(db_Classes, &Dataset::Scrolled, this,
            [this] { Protegido([this] { AbrirPlanos(*db_Planos, *db_Classes); }); });

    cxGridClasses = CriarPaginas(QStringLiteral("Editar"), [this] { cxGridDblClick(); });
    tabEditar = tabEdicao;

    auto* le = new QVBoxLayout(tabEditar);
    auto* grade = new QGridLayout;
    le->addLayout(grade);
    TCamposTela c(grade, db_Classes);
    edtCodigo = c.Texto(QStringLiteral("Código:"), QStringLiteral("CODIGO"));
    c.Texto(QStringLiteral("Descrição:"), QStringLiteral("DESCRICAO"))->SetMaiusculas(true);
    c.Lista(QStringLiteral("Classificação:"), QStringLiteral("TIPO"),
            {QStringLiteral("&Crédito"), QStringLiteral("&Débito"), QStringLiteral("&Nenhum")},
            {QStringLiteral("CREDITO"), QStringLiteral("DEBITO"), QStringLiteral("*")});
    auto* grupo =
        new QGroupBox(QStringLiteral("[F8 = Procurar] | [INSERT = Inserir] | [Ctrl + Delete = Excluir]"));
    le->addWidget(grupo, 1);
    cxGridPlanos = new TDBGrade(grupo);
    cxGridPlanos->setToolTip(QStringLiteral("CTRL + DELETE  -  Excluir Linha"));
    (new QVBoxLayout(grupo))->addWidget(cxGridPlanos);
    // Entering the plan rows saves the class first, so that they have a class to belong to; refused, the
    // clerk is taken to the class's field to correct. A plan row still being typed is judged when the clerk
    // leaves it (or by Gravar), never on the way back into it: the class's save, which would write it, then
    // waits for Gravar.
    cxGridPlanos->AoEntrar = [this] {
        EntrarNaArea(
            cxGridPlanos,
            [this] {
                if (db_Classes->State() != DatasetState::Browse && db_Classes->Active() &&
                    db_Planos->State() == DatasetState::Browse)
                    FrmFrameBotoes1->SpbSalvarClick();
            },
            [this] { return CampoACorrigir(); });
    };
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), cxGridPlanos, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f8, &QShortcut::activated, this, [this] { Protegido([this] { ProcurarPlano(); }); });
    auto* excluir = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), cxGridPlanos, nullptr, nullptr,
                                  Qt::WidgetShortcut);
    connect(excluir, &QShortcut::activated, this, [this] {
        Protegido([this] {
            if (!db_Planos->IsEmpty()) db_Planos->Delete();
        });
    });

    dbDlgClasses =
        Pesquisa(CriarPesquisa(QStringLiteral("dbDlgClasses")), QStringLiteral("PLANO_CONTAS_CLASSE"),
                 QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO:"), 15, QStringLiteral("DESCRICAO"),
                 QStringLiteral("NOME:"), 75);
    dbDlgPlanos =
        Pesquisa(CriarPesquisa(QStringLiteral("dbDlgPlanos")), QStringLiteral("PLANO_CONTAS_DETALHES"),
                 QStringLiteral("CODIGO_PLANO"), QStringLiteral("CODIGO PLANO:"), 20, QStringLiteral("NOME"),
                 QStringLiteral("DESCRIÇÃO:"), 70);

    FrmFrameBotoes1 = CriarBotoes(db_Classes);
    TFrmFrameBotoes* b = FrmFrameBotoes1;
    AoFechar = [this] {
        db_Planos->Close();
        db_Classes->Close();
    };
    b->DefinirAcao(b->SpbAdicionar, [this] { SpbAdicionarClick(); });
    b->DefinirAcao(b->SpbCancelar, [this] { SpbCancelarClick(); });
    b->DefinirAcao(b->SpbSalvar, [this] { SpbSalvarClick(); });
    b->DefinirAcao(b->SpbProcurar, [this] { SpbProcurarClick(); });
    db_Classes->Open();
    AbrirPlanos(*db_Planos, *db_Classes);
    cxGridClasses->SetDataset(db_Classes, {{QStringLiteral("CODIGO"), QStringLiteral("Código:")},
                                           {QStringLiteral("TIPO"), QStringLiteral("Classificação:")},
                                           {QStringLiteral("DESCRICAO"), QStringLiteral("Classes:")}});
    cxGridPlanos->SetDataset(db_Planos,
                             {{QStringLiteral("CODIGO_PLANO"), QStringLiteral("CÓDIGO DO PLANO:"), true},
                              {QStringLiteral("NOME"), QStringLiteral("NOME:"), true},
                              {QStringLiteral("TIPO"), QStringLiteral("NATUREZA:"), true}});
    cxGridPlanos->Modelo()->SetLinhaNova(true);
    // A plan row needs its code and its name: it is saved whole, never cell by cell.
    cxGridPlanos->Modelo()->GravarPorLinha = true;
    PerguntarAoSair(this, db_Planos);
    // A plan row typed belongs to the class shown: it is written before another class is.
    GravarDetalhesAntesDoMestre(this, db_Classes, {db_Planos});
    PageControl->setCurrentWidget(tabRegistros);
}

TFrmPlanoContas::~TFrmPlanoContas() = default;

QWidget* TFrmPlanoContas::CampoACorrigir() const {
    // The class's fields are named after their columns; the code is the one left when none is missing.
    const QString campo = CampoQueFaltaNaClasse(*db_Classes);
    if (campo.isEmpty()) return edtCodigo;
    for (const char* prefixo : {"edt", "rg"})
        if (auto* w = tabEditar->findChild<QWidget*>(QLatin1String(prefixo) + campo)) return w;
    return edtCodigo;
}

void TFrmPlanoContas::cxGridDblClick() {
    if (db_Classes->IsEmpty()) {
        MensagemAlerta(QStringLiteral("Não há dados para editar"));
        Abort();
    }
    PageControl->setCurrentWidget(tabEditar);
}

void TFrmPlanoContas::SpbAdicionarClick() {
    PageControl->setCurrentWidget(tabEditar);
    FrmFrameBotoes1->SpbAdicionarClick();
    // A new class has no plan rows yet: its grid shows none, not the last class's.
    AbrirPlanos(*db_Planos, *db_Classes);
    edtCodigo->setFocus();
}

void TFrmPlanoContas::SpbCancelarClick() {
    PageControl->setCurrentWidget(tabRegistros);
    FrmFrameBotoes1->SpbCancelarClick();
    if (db_Planos->State() != DatasetState::Browse && db_Planos->Active()) db_Planos->Cancel();
    // The class shown again (a new one cancelled gives way to the one before it) shows its own rows.
    AbrirPlanos(*db_Planos, *db_Classes);
}

void TFrmPlanoContas::SpbSalvarClick() {
    FrmFrameBotoes1->SpbSalvarClick();
    if (!GravarLinhasPendentes(this, {db_Planos})) return;
    AbrirPlanos(*db_Planos, *db_Classes);
}

void TFrmPlanoContas::SpbProcurarClick() {
    if (!dbDlgClasses->Execute()) return;
    // Class codes are text: the picked one is found as it is, a code such as "1.A" included.
    db_Classes->Locate(QStringLiteral("CODIGO"), dbDlgClasses->ResultFieldAsString(QStringLiteral("CODIGO")));
}

void TFrmPlanoContas::ProcurarPlano() {
    if (!dbDlgPlanos->Execute()) return;
    db_Planos->Locate(QStringLiteral("CODIGO_PLANO"),
                      dbDlgPlanos->ResultFieldAsString(QStringLiteral("CODIGO_PLANO")));
}
