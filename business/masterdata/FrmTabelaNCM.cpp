/*
 * Configures the simple CRUD base for the CAD_NCM table. It reuses the base's code edit as the
 * user-typed NCM/SH and rebinds the base name edit to DESCRICAO. It then adds a CEST edit, a
 * description memo, a segment lookup and an S/N scale choice to the detail tab, and sets the grid
 * columns. Adding a record and showing the detail tab both put focus on the code edit when it can
 * take it.
 */
#include "FrmTabelaNCM.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QLabel>

TFrmTabelaNCM::TFrmTabelaNCM(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmTabelaNCM"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Tabela NCM"));
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM CAD_NCM"));
    dbTabela->KeyFields = {QStringLiteral("ID")};
    dbEditPesquisar->SearchQuery = QStringLiteral("SELECT * FROM CAD_NCM\r\nWHERE\r\n%WHERE%");
    // The base's CODIGO search entry is replaced, so the code is labelled NCM/SH and searched as
    // text by containment in upper case.
    dbEditPesquisar->SearchDialogFieldList.Delete(QStringLiteral("CODIGO"));
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                               QStringLiteral("NCM/SH"), 12, {}, 0, FieldType::String, true,
                                               scContains, scUpper);
    FValidarCampoNome = false;
    // The code is enabled so the user types the NCM itself into it.
    EditCodigo->setEnabled(true);
    lblCodigo->setText(QStringLiteral("NCM/SH"));
    EditNome->SetCampo(dbTabela, QStringLiteral("DESCRICAO"));
    // Upper-casing is turned off so descriptions keep the case they are typed in.
    EditNome->SetMaiusculas(false);
    lblNome->setText(QStringLiteral("Descrição"));
    EditDescricao = EditNome;
    EditCEST = new TDBEdit(tabDetalhe);
    EditCEST->setObjectName(QStringLiteral("EditCEST"));
    EditCEST->SetCampo(dbTabela, QStringLiteral("CEST"));
    AdicionarCampo(QStringLiteral("CEST"), EditCEST);
    MemoDescricao = new TDBMemo(tabDetalhe);
    // The memo and EditNome are both bound to DESCRICAO, so they show and edit the same value.
    MemoDescricao->SetCampo(dbTabela, QStringLiteral("DESCRICAO"));
    AdicionarCampo(QString(), MemoDescricao);
    dbEditSegmento = new TIDBEditDialog(tabDetalhe);
    dbEditSegmento->setObjectName(QStringLiteral("dbEditSegmento"));
    dbEditSegmento->SetConnection(GConexao);
    dbEditSegmento->ConnectionDialog = GConexao;
    // Turns a typed IDSEGMENTO into the segment NOME through :CODIGO; the search dialog finds
    // segments by integer code or by name containment.
    dbEditSegmento->SQLdbFazBusca = true;
    dbEditSegmento->SQLdbSQL = QStringLiteral("SELECT NOME  FROM CAD_SEGMENTO\r\nWHERE\r\nCODIGO=:CODIGO");
    dbEditSegmento->SQLdbCampoParametro = QStringLiteral("CODIGO");
    dbEditSegmento->SQLdbCampoRetorno = QStringLiteral("NOME");
    dbEditSegmento->SearchQuery = QStringLiteral("SELECT * FROM CAD_SEGMENTO\r\nWHERE\r\n%WHERE%");
    dbEditSegmento->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                              QStringLiteral("CÓDIGO:"), 10, {}, 0, FieldType::Integer);
    dbEditSegmento->SearchDialogFieldList.Add(QStringLiteral("NOME"), QStringLiteral("NOME"),
                                              QStringLiteral("NOME:"), 60, {}, 0, FieldType::String, true,
                                              scContains, scUpper);
    dbEditSegmento->SetDataBinding(dbTabela, QStringLiteral("IDSEGMENTO"));
    AdicionarCampo(QStringLiteral("ID Segmento"), dbEditSegmento);
    auto* escala = new TDBRadioGroup(
        QStringLiteral("Indicador de Escala Relevante [conforme Cláusula 23 do Convenio ICMS 52/2017]"),
        tabDetalhe, 2);
    escala->setObjectName(QStringLiteral("rgIndEscala"));
    escala->AdicionarItem(QStringLiteral("S"), QStringLiteral("S"));
    escala->AdicionarItem(QStringLiteral("N"), QStringLiteral("N"));
    escala->SetCampo(dbTabela, QStringLiteral("INDESCALA"));
    AdicionarCampo(QString(), escala);
    // Grid columns; STATUS comes last with the values S and N.
    FColunasGrade = {{QStringLiteral("CODIGO"), QStringLiteral("NCM/SH")},
                     {QStringLiteral("CEST"), QStringLiteral("CEST")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                     {QStringLiteral("STATUS"), QStringLiteral("ATIVADO"), false, QStringLiteral("S"),
                      QStringLiteral("N")}};
}

void TFrmTabelaNCM::FrmFrameBotoes1SpbAdicionarClick() {
    TFrmCrudSimples::FrmFrameBotoes1SpbAdicionarClick();
    // Focus goes to the code only when it is visible and enabled, since setting focus on a hidden
    // or disabled edit does nothing useful.
    if (EditCodigo->isVisible() && EditCodigo->isEnabled()) EditCodigo->setFocus();
}

void TFrmTabelaNCM::tabDetalheShow() {
    if (EditCodigo->isVisible() && EditCodigo->isEnabled()) EditCodigo->setFocus();
}
