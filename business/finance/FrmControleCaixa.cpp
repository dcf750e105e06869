/*
 * Builds the cash-book screen around db_CAIXA, which feeds both the read-only grid on the
 * Registros page and the labelled fields on the Edição page. The button bar made on that dataset
 * switches editing with its state. Add, cancel, delete, print and search are routed from the bar
 * to this screen's handlers, which move between the two pages around the bar's own actions. The
 * dataset is opened once in the constructor, reopened before each new entry and closed through
 * AoFechar when the screen closes.
 */
#include "FrmControleCaixa.h"

#include "CamposTela.h"
#include "ControleCaixa.h"
#include "FrmTituloFinanceiro.h"

#include "app/Global.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Object name, window title and the title bar's text, in that order.
TFrmControleCaixa::TFrmControleCaixa(QWidget* parent)
    : TFrmFinanceiro(QStringLiteral("FrmControleCaixa"), QStringLiteral("Controle de Caixa"),
                     QStringLiteral("Lançamento Caixa"), parent) {
    db_CAIXA = new Dataset(GConexao, this);
    db_CAIXA->setObjectName(QStringLiteral("db_CAIXA"));
    PrepararCaixa(*db_CAIXA);

    // A double click on a grid row opens the edit page for that row.
    cxGrid = CriarPaginas(QStringLiteral("Edição"), [this] { PageControl->setCurrentWidget(tabEdicao); });

    auto* le = new QVBoxLayout(tabEdicao);
    auto* grade = new QGridLayout;
    le->addLayout(grade);
    // The stretch keeps the fields at the top of the page.
    le->addStretch();
    TCamposTela c(grade, db_CAIXA);
    c.Texto(QStringLiteral("Data Documento"), QStringLiteral("DATA"));
    // Kept so that Adicionar can put the focus on the document number.
    edtDocumento = c.Texto(QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"));
    c.Texto(QStringLiteral("Histórico"), QStringLiteral("HISTORICO"));
    c.Texto(QStringLiteral("Valor Crédito"), QStringLiteral("VLR_CREDITO"));
    c.Texto(QStringLiteral("Valor Débito"), QStringLiteral("VLR_DEBITO"));
    // Kept to set its placeholder; the lookup is shown by NOME and its list carries code, name and
    // type.
    dbEditPlano =
        c.Consulta(QStringLiteral("Plano de Contas"), QStringLiteral("PLN_CONTA"),
                   QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS WHERE CODIGO_PLANO=:CODIGO_PLANO"),
                   QStringLiteral("NOME"), QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS WHERE %WHERE%"),
                   {QStringLiteral("CODIGO_PLANO=CÓDIGO"), QStringLiteral("NOME=PLANO DE CONTA"),
                    QStringLiteral("TIPO=TIPO")},
                   QStringLiteral("CODIGO_PLANO"));
    dbEditPlano->Editor()->setPlaceholderText(QStringLiteral("F8 - Pesquisar"));
    c.Texto(QStringLiteral("Operação"), QStringLiteral("DC"), true);
    // The company number goes into the search SQL as text, not as a bound parameter.
    const QString empresa = QString::number(EmpresaSessao());
    c.Consulta(QStringLiteral("Conta Caixa:"), QStringLiteral("CONTACAIXA"),
               ConsultasFinanceiro::ContaCaixaSql(), QStringLiteral("NOME"),
               ConsultasFinanceiro::ContaCaixaPesquisa(),
               {QStringLiteral("CODIGO=CÓDIGO:"), QStringLiteral("NOME=NOME DA CONTA:")});

    dbDlgProcurar = CriarPesquisa(QStringLiteral("dbDlgProcurar"));
    dbDlgProcurar->SearchQuery = QStringLiteral("SELECT * FROM VIEW_FIN_CAIXA_CONTAS WHERE EMPRESA=") +
                                 empresa + QStringLiteral(" AND %WHERE%");
    // The search dialog takes at most three criteria at once.
    dbDlgProcurar->MaxCriteria = 3;
    auto& f = dbDlgProcurar->SearchDialogFieldList;
    f.Add(QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO:"), 20, {}, 0,
          FieldType::String, true, scContains);
    f.Add(QStringLiteral("HISTORICO"), QStringLiteral("HISTORICO"), QStringLiteral("HISTÓRICO:"), 40, {}, 0,
          FieldType::String, true, scContains);
    f.Add(QStringLiteral("CONTACAIXANOME"), QStringLiteral("CONTACAIXANOME"), QStringLiteral("CONTA CAIXA:"),
          30, {}, 0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("DATA"), QStringLiteral("DATA"), QStringLiteral("DATA:"), 10, {}, 0, FieldType::Date,
          false);
    // Receipts and expenses take the same shape: width 15, money mask, currency type.
    for (const auto& [campo, rotulo] :
         {std::pair{"RECEITAS", "RECEITAS:"}, std::pair{"DESPESAS", "DESPESAS:"}})
        f.Add(QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromLatin1(rotulo), 15,
              Formatos::MascaraDinheiro(), 0, FieldType::Currency, false);

    // Made after the pages, so the bar sits below them; closing with an entry typed asks first.
    FrmFrameBotoes1 = CriarBotoes(db_CAIXA);
    TFrmFrameBotoes* b = FrmFrameBotoes1;
    b->DefinirAcao(b->SpbAdicionar, [this] { SpbAdicionarClick(); });
    b->DefinirAcao(b->SpbCancelar, [this] { SpbCancelarClick(); });
    b->DefinirAcao(b->SpbExcluir, [this] { SpbExcluirClick(); });
    b->DefinirAcao(b->SpbImprimir, [this] { SpbImprimirClick(); });
    b->DefinirAcao(b->SpbProcurar, [this] { SpbProcurarClick(); });
    // Run by the base's closeEvent under Protegido.
    AoFechar = [this] { db_CAIXA->Close(); };
    // Opened before the grid is given the dataset and its columns.
    db_CAIXA->Open();
    cxGrid->SetDataset(db_CAIXA, {{QStringLiteral("DATA"), QStringLiteral("Data Emissão:")},
                                  {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                                  {QStringLiteral("DC"), QStringLiteral("Operação")},
                                  {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
                                  {QStringLiteral("VLR_CREDITO"), QStringLiteral("Crédito")},
                                  {QStringLiteral("VLR_DEBITO"), QStringLiteral("Débito")}});
}

TFrmControleCaixa::~TFrmControleCaixa() = default;

void TFrmControleCaixa::SpbAdicionarClick() {
    PageControl->setCurrentWidget(tabEdicao);
    // Closing and reopening runs the query again before the bar inserts the new entry.
    db_CAIXA->Close();
    db_CAIXA->Open();
    FrmFrameBotoes1->SpbAdicionarClick();
    edtDocumento->setFocus();
}

// The bar discards the typed entry first, then the grid page shows.
void TFrmControleCaixa::SpbCancelarClick() {
    FrmFrameBotoes1->SpbCancelarClick();
    PageControl->setCurrentWidget(tabRegistros);
}

void TFrmControleCaixa::SpbExcluirClick() {
    // Taken before the bar deletes, while the row to delete is still current; an empty table gives
    // an empty text.
    GTextoLog = db_CAIXA->IsEmpty() ? QString() : TextoLogExclusaoCaixa(*db_CAIXA);
    const QString texto = GTextoLog;
    // The bar refuses an empty table and asks; a "no" ends here with nothing logged.
    FrmFrameBotoes1->SpbExcluirClick();
    // Logged with the text taken before the deletion.
    GUsuario->LogUsuario(QStringLiteral("controle de caixa"), texto);
}

void TFrmControleCaixa::SpbImprimirClick() {
    // The report opens in the MDI area of the top-level window; with no such area nothing happens.
    if (auto* mdi = window()->findChild<QMdiArea*>())
        AbrirFormulario(QStringLiteral("TFrmRelMovCaixa"), mdi,
                        QStringLiteral("Relatório de Movimento de Caixa"));
}

void TFrmControleCaixa::SpbProcurarClick() {
    if (!dbDlgProcurar->Execute()) return;
    // A pending edit is discarded so the move does not carry it to another row.
    if (db_CAIXA->State() != DatasetState::Browse) db_CAIXA->Cancel();
    db_CAIXA->Locate(QStringLiteral("CODIGO"), dbDlgProcurar->ResultFieldAsInteger(QStringLiteral("CODIGO")));
}
