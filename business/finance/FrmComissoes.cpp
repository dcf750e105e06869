/*
 * Edits the representatives' commission account. dbComissoes, prepared by PrepararComissoes, is
 * bound field by field to edits, lists and lookups, and a button frame drives navigation and
 * editing on it. The search picks one commission by code and reopens the dataset on it. Closing
 * the screen closes the dataset.
 */
#include "FrmComissoes.h"

#include "CamposTela.h"
#include "Comissoes.h"
#include "FrmTituloFinanceiro.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TFrmComissoes::TFrmComissoes(QWidget* parent)
    : TFrmFinanceiro(QStringLiteral("FrmComissoes"),
                     QStringLiteral("Comissões [Conta Corrente de Representantes]"),
                     QStringLiteral("Comissões [Conta Corrente de Representantes]"), parent) {
    dbComissoes = new Dataset(GConexao, this);
    dbComissoes->setObjectName(QStringLiteral("dbComissoes"));
    // The dataset is prepared before any field is bound, because AreaCampos and each control read
    // it.
    PrepararComissoes(*dbComissoes);

    TCamposTela c = AreaCampos(dbComissoes);
    // The representative and the customer share this by-code query on CAD_CLIENTES; only their
    // searches differ. Representatives must have TIPO 'VENDEDOR'. Customers must have TIPO
    // 'CLIENTE' and ATIVO other than 'N', where a null ATIVO counts as active.
    const QString parte = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO");
    c.Consulta(QStringLiteral("Representante"), QStringLiteral("VENDEDOR"), parte, QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='VENDEDOR' AND %WHERE%"),
               {QStringLiteral("NOME=NOME:")});
    c.Consulta(
        QStringLiteral("Cliente (origem da comissão)"), QStringLiteral("CLIENTE"), parte,
        QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO in ('CLIENTE') AND COALESCE(ATIVO,'S')<>'N' "
                       "AND %WHERE%"),
        {QStringLiteral("NOME=NOME:")});
    c.Texto(QStringLiteral("Nota Fiscal"), QStringLiteral("NOTAFISCAL"));
    c.Texto(QStringLiteral("Pedido"), QStringLiteral("PEDIDO"));
    c.Texto(QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"));
    c.Texto(QStringLiteral("Data: "), QStringLiteral("DATA"));
    c.Texto(QStringLiteral("Vencimento:"), QStringLiteral("VENCIMENTO"));
    c.Texto(QStringLiteral("Valor da Comissão:"), QStringLiteral("VALOR"));
    c.Texto(QStringLiteral("Valor da Venda:"), QStringLiteral("VALOR_VENDA"));
    c.Texto(QStringLiteral("Comissão%"), QStringLiteral("COMISSAO"));
    c.Texto(QStringLiteral("Conferência"), QStringLiteral("CONFERENCIA"));
    // DC and ORIGEM are given no separate stored values, unlike QUITADO, whose captions Sim and
    // Não stand for S and N.
    c.Lista(QStringLiteral("Tipo [crédito/débito]"), QStringLiteral("DC"),
            {QStringLiteral("CREDITO"), QStringLiteral("DEBITO")}, {});
    c.Lista(QStringLiteral("Origem"), QStringLiteral("ORIGEM"),
            {QStringLiteral("NF-E"), QStringLiteral("PEDIDO"), QStringLiteral("MANUAL")}, {});
    c.Lista(QStringLiteral("Quitado"), QStringLiteral("QUITADO"),
            {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("S"), QStringLiteral("N")})
        ->setEnabled(false);
    c.Texto(QStringLiteral("Histórico [aparece nos relatórios]:"), QStringLiteral("HISTORICO"));
    c.Texto(QStringLiteral("Observação:"), QStringLiteral("OBSERVACAO"));
    c.Consulta(QStringLiteral("Forma de Pagamento"), QStringLiteral("FORMA_PAGTO"),
               QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE CODIGO=:CODIGO"),
               QStringLiteral("NOME"), QStringLiteral("SELECT * FROM CAD_FORMAPAGTO WHERE %WHERE%"),
               {QStringLiteral("NOME=NOME:")});
    // Only the search is limited to DEBITO plans. A code typed directly is looked up by
    // CODIGO_PLANO alone, whatever its type.
    c.Consulta(QStringLiteral("Plano de Contas"), QStringLiteral("PLANO_CONTAS"),
               QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS WHERE CODIGO_PLANO=:CODIGO_PLANO"),
               QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS WHERE TIPO='DEBITO' AND %WHERE%"),
               {QStringLiteral("CODIGO_PLANO=CÓDIGO"), QStringLiteral("NOME=PLANO DE CONTA")},
               QStringLiteral("CODIGO_PLANO"));
    c.Consulta(QStringLiteral("Departamento:"), QStringLiteral("DEPARTAMENTO"),
               QStringLiteral("SELECT * FROM CAD_DEPARTAMENTOS WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_DEPARTAMENTOS WHERE %WHERE%"),
               {QStringLiteral("NOME=NOME:")});
    c.Consulta(QStringLiteral("Conta Caixa:"), QStringLiteral("CONTACAIXA"),
               ConsultasFinanceiro::ContaCaixaSql(), QStringLiteral("NOME"),
               ConsultasFinanceiro::ContaCaixaPesquisa(),
               {QStringLiteral("CODIGO=CÓDIGO:"), QStringLiteral("NOME=NOME DA CONTA:")});
    c.Consulta(QStringLiteral("Conta Bancária"), QStringLiteral("CONTACORRENTE"),
               ConsultasFinanceiro::ContaCorrenteSql(), QStringLiteral("DADOS_CONTA"),
               ConsultasFinanceiro::ContaCorrentePesquisa(), {QStringLiteral("DADOS_CONTA=CONTA CORRENTE:")});

    dbDlgProcurar = CriarPesquisa(QStringLiteral("dbDlgProcurar"));
    // The frame gets the same dataset, and its search button is redirected to SpbProcurarClick.
    FrmFrameBotoes1 = CriarBotoes(dbComissoes);
    FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbProcurar, [this] { SpbProcurarClick(); });
    FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbImprimir, [] {});
    AoFechar = [this] { dbComissoes->Close(); };
    // The dataset is opened last, once every control and action is bound to it.
    dbComissoes->Open();
}

TFrmComissoes::~TFrmComissoes() = default;

void TFrmComissoes::SpbProcurarClick() {
    // The search is set up again before each run.
    ConfigurarPesquisaComissoes(*dbDlgProcurar);
    if (!dbDlgProcurar->Execute()) return;
    // The dataset is closed before CODIGO is set, and reopening is what applies it. A cancelled
    // search leaves the rows as they were.
    dbComissoes->Close();
    dbComissoes->ParamByName(QStringLiteral("CODIGO"))
        .SetAsInteger(dbDlgProcurar->ResultFieldAsInteger(QStringLiteral("CODIGO")));
    dbComissoes->Open();
}
