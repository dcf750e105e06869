/*
 * Lists and edits the current company's cash accounts on the simple CRUD screen. The constructor
 * ties the table and its search to that company, stamps each save with the change time and lays
 * out the date and balance edits. New records start with both dates set to the moment of creation,
 * and a search drops any pending edit before moving to the found account.
 */
#include "FrmConta.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QDateTime>
#include <QLabel>

TFrmConta::TFrmConta(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmConta"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Contas"));
    // The accounts belong to a company: only the current one's are listed and searched.
    const QString empresa = QString::number(EmpresaSessao());
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM CAD_CONTAS\r\nWHERE\r\nEMPRESA=:EMPRESA"));
    dbTabela->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    // Runs before every save, inserts included, so DATAALTERACAO holds the time of the last post.
    dbTabela->BeforePost = [](Dataset& ds) {
        ds.FieldByName(QStringLiteral("DATAALTERACAO")).SetAsDateTime(QDateTime::currentDateTime());
    };
    ConfigurarPesquisa(QStringLiteral("CAD_CONTAS"));
    // The company number is written into the search text itself, so whatever condition takes the
    // place of %WHERE% is joined by AND to the company filter.
    dbEditPesquisar->SearchQuery = QStringLiteral("SELECT * FROM CAD_CONTAS\r\nWHERE\r\nEMPRESA=") + empresa +
                                   QStringLiteral("\r\nAND\r\n%WHERE%");
    // NOME is removed and then added back so the search offers it once, matched anywhere in the
    // name and in upper case.
    dbEditPesquisar->SearchDialogFieldList.Delete(QStringLiteral("NOME"));
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("NOME"), QStringLiteral("NOME"),
                                               QStringLiteral("NOME DA CONTA:"), 60, {}, 0, FieldType::String,
                                               true, scContains, scUpper);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("SALDOINICIAL"), QStringLiteral("SALDOINICIAL"),
                                               QStringLiteral("SALDO INICIAL:"), 15, {}, 0,
                                               FieldType::Currency, false);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("SALDOATUAL"), QStringLiteral("SALDOATUAL"),
                                               QStringLiteral("SALDO ATUAL:"), 15, {}, 0, FieldType::Currency,
                                               false);
    // Each edit is bound to its field on the detail tab, and leitura disables it: of the four,
    // only the opening balance is open to typing.
    auto campo = [this](const char* nome, const QString& legenda, bool leitura) {
        auto* e = new TDBEdit(tabDetalhe);
        e->setObjectName(QStringLiteral("Edit") + QLatin1String(nome));
        e->SetCampo(dbTabela, QLatin1String(nome));
        e->setEnabled(!leitura);
        AdicionarCampo(legenda, e);
        return e;
    };
    campo("DATA", QStringLiteral("Data:"), true);
    campo("DATAALTERACAO", QStringLiteral("Data Ultima Alteração:"), true);
    campo("SALDOINICIAL", QStringLiteral("Saldo Inicial:"), false);
    campo("SALDOATUAL", QStringLiteral("Saldo Atual:"), true);
    FColunasGrade << TColunaGrade(QStringLiteral("SALDOATUAL"), QStringLiteral("Saldo Atual"));
}

void TFrmConta::dbTabelaNewRecord(Dataset& ds) {
    TFrmCrudSimples::dbTabelaNewRecord(ds);
    // One instant is read and used for both dates, so a new account starts with equal creation and
    // change times.
    const QDateTime agora = QDateTime::currentDateTime();
    ds.FieldByName(QStringLiteral("DATA")).SetAsDateTime(agora);
    ds.FieldByName(QStringLiteral("DATAALTERACAO")).SetAsDateTime(agora);
}

void TFrmConta::FrmFrameBotoes1SpbProcurarClick() {
    if (!dbEditPesquisar->Execute()) return;
    // A pending insert or edit is dropped, not saved, before moving to the chosen account.
    if (dbTabela->State() == DatasetState::Edit || dbTabela->State() == DatasetState::Insert)
        dbTabela->Cancel();
    dbTabela->Locate(QStringLiteral("CODIGO"),
                     dbEditPesquisar->ResultFieldAsInteger(QStringLiteral("CODIGO")));
    if (EditNome->isVisible() && EditNome->isEnabled()) EditNome->setFocus();
}
