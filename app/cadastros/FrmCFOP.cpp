/*
 * Builds the CFOP register on the simple-register base. The typed code replaces the base's name
 * and status, and the detail tab gets a description, Sim/Não choices bound to S/N columns, an ICMS
 * reduction and two memos. The search dialog lists code, name and operation with statements of its
 * own. The button handlers call the button frame directly instead of the base screen's handlers.
 */
#include "FrmCFOP.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Forma.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmCFOP::TFrmCFOP(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmCFOP"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("CFOP - Códigos Fiscais de Operações"));
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM CAD_CFOP\r\norder by CODIGO"));
    PageControl->setTabText(0, QStringLiteral("Registros"));
    PageControl->setTabText(1, QStringLiteral("Editar"));
    FColunasGrade = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Nome")}};

    TEstSearchDialogFieldList campos;
    campos.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("CFOP"), 10, {}, 0,
               FieldType::Integer);
    // DESCRICAO is the one search entry given a contains match and upper case.
    campos.Add(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), QStringLiteral("NOME:"), 90, {}, 0,
               FieldType::String, true, scContains, scUpper);
    campos.Add(QStringLiteral("OPERACAO"), QStringLiteral("OPERACAO"), QStringLiteral("Saída/Entrada"), 10,
               {}, 0, FieldType::String, false);
    dbEditPesquisar->SearchDialogFieldList = campos;
    // %WHERE% is the placeholder for the search conditions; the count statement uses the same one.
    dbEditPesquisar->SearchQuery =
        QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\n%WHERE%\r\nORDER BY CODIGO");
    dbEditPesquisar->CountQuery =
        QStringLiteral("SELECT COUNT(CODIGO) FROM CAD_CFOP\r\nWHERE\r\n%WHERE%\r\nORDER BY CODIGO");

    // The code is typed; the name and status of the base screen are not used.
    FValidarCampoNome = false;
    EditCodigo->setEnabled(true);
    lblCodigo->setText(QStringLiteral("Código"));
    // These three are removed from the layout as well as hidden, so the detail tab reserves no
    // space for them.
    for (QWidget* w :
         {static_cast<QWidget*>(lblNome), static_cast<QWidget*>(EditNome), static_cast<QWidget*>(rgStatus)}) {
        LayoutDetalhe->removeWidget(w);
        w->hide();
    }

    EditDescricao =
        Forma::Ligado(new TDBEdit(tabDetalhe), "EditDescricao", dbTabela, QStringLiteral("DESCRICAO"));
    EditDescricao->SetMaiusculas(true);
    AdicionarCampo(QStringLiteral("Descrição"), EditDescricao);

    // Builds a two-column radio group of Sim/Não that stores S or N in the named column of
    // dbTabela.
    auto simNao = [this](const char* nome, const QString& titulo, const char* campo) {
        auto* g = new TDBRadioGroup(titulo, tabDetalhe, 2);
        g->AdicionarItem(QStringLiteral("Sim"), QStringLiteral("S"));
        g->AdicionarItem(QStringLiteral("Não"), QStringLiteral("N"));
        return Forma::Ligado(g, nome, dbTabela, QLatin1String(campo));
    };
    auto* opcoes = new QWidget(tabDetalhe);
    auto* lo = new QGridLayout(opcoes);
    lo->setContentsMargins(0, 0, 0, 0);
    rgCalculaICMS = simNao("rgCalculaICMS", QStringLiteral("Calcula ICMS"), "CALCULA_ICMS");
    rgBaixaEstoque = simNao("rgBaixaEstoque", QStringLiteral("Baixa Estoque"), "BAIXA_ESTOQUE");
    // The operation group is built by hand because its values are S for Saída and E for Entrada,
    // not S/N.
    rgOperacao = new TDBRadioGroup(QStringLiteral("Tipo de Operação"), tabDetalhe, 2);
    rgOperacao->AdicionarItem(QStringLiteral("Saída"), QStringLiteral("S"));
    rgOperacao->AdicionarItem(QStringLiteral("Entrada"), QStringLiteral("E"));
    Forma::Ligado(rgOperacao, "rgOperacao", dbTabela, QStringLiteral("OPERACAO"));
    rgDentroEstado = simNao("rgDentroEstado", QStringLiteral("Dentro do Estado"), "DENTRO_ESTADO");
    rgCalculaIPI = simNao("rgCalculaIPI", QStringLiteral("Calcula IPI"), "CALCULA_IPI");
    rgCalculaISS = simNao("rgCalculaISS", QStringLiteral("Calcula ISS"), "CALCULA_ISS");
    // rgCalculaISS is created and bound but hidden, and it is left out of the grid below.
    rgCalculaISS->hide();
    int k = 0;
    // Five groups in a three-column grid: k/3 gives the row and k%3 the column, so the fourth
    // (k=3) starts row 1 at column 0.
    for (TDBRadioGroup* g : {rgCalculaICMS, rgBaixaEstoque, rgOperacao, rgDentroEstado, rgCalculaIPI}) {
        lo->addWidget(g, k / 3, k % 3);
        ++k;
    }
    AdicionarCampo({}, opcoes);

    auto* reducao =
        Forma::Tabela(new QGridLayout, 1,
                      {{QStringLiteral("Redução do ICMS - %"),
                        EditReducaoICMS = Forma::Ligado(new TDBEdit(tabDetalhe), "EditReducaoICMS", dbTabela,
                                                        QStringLiteral("REDUCAO_ICMS"))}});
    EditReducaoICMS->setMaximumWidth(120);
    // Column 2 takes the spare width, so the reduction edit keeps its 120-pixel limit inside the
    // Tributações group.
    reducao->setColumnStretch(2, 1);
    AdicionarCampo({}, Forma::Grupo(QStringLiteral("Tributações"), tabDetalhe, reducao));

    MemoFisco = Forma::Ligado(new TDBMemo(tabDetalhe), "MemoFisco", dbTabela, QStringLiteral("FISCO"));
    MemoFisco->setMaximumHeight(80);
    AdicionarCampo(QStringLiteral("Reservado ao Fisco"), MemoFisco);
    MemoDetalhe = Forma::Ligado(new TDBMemo(tabDetalhe), "MemoDetalhe", dbTabela, QStringLiteral("DETALHE"));
    MemoDetalhe->setMaximumHeight(80);
    AdicionarCampo(QStringLiteral("DADOS ADICIONAIS"), MemoDetalhe);
}

void TFrmCFOP::FormCreate() {
    TFrmCrudSimples::FormCreate();
    // The flag is set again after the base's FormCreate, so the name check stays off whatever that
    // call did.
    FValidarCampoNome = false;
    Field& codigo = dbTabela->FieldByName(QStringLiteral("CODIGO"));
    codigo.Required = true;
    codigo.DisplayLabel = QStringLiteral("Código");
    // The four digits of the CFOP read as they are written.
    codigo.DisplayFormat.clear();
}

// Shows the detail tab before starting the insert, then puts focus on the typed code.
void TFrmCFOP::FrmFrameBotoes1SpbAdicionarClick() {
    MostrarDetalhe();
    FrmFrameBotoes1->SpbAdicionarClick();
    EditCodigo->setFocus();
}

// Edit and save go straight to the button frame, not through the base screen's handlers.
void TFrmCFOP::FrmFrameBotoes1SpbEditarClick() {
    FrmFrameBotoes1->SpbEditarClick();
}

void TFrmCFOP::FrmFrameBotoes1SpbSalvarClick() {
    FrmFrameBotoes1->SpbSalvarClick();
}

// After a cancel, the grid tab is shown again.
void TFrmCFOP::FrmFrameBotoes1SpbCancelarClick() {
    FrmFrameBotoes1->SpbCancelarClick();
    MostrarGrade();
}

// Showing the detail tab runs nothing on this screen.
void TFrmCFOP::tabDetalheShow() {}
