/*
 * Builds the receivable and payable title registers, one title dataset per screen. The base
 * constructor prepares that dataset for the given title kind, adds the search dialog and button
 * bar, and opens it with no title. Each subclass constructor then adds its fields, common ones
 * first. Searching configures the dialog for the kind and reopens the dataset on the picked code.
 * On receivables, a save refused for a concurrent change rereads the title and tells the clerk.
 */
#include "FrmTituloFinanceiro.h"

#include "CamposTela.h"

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

namespace ConsultasFinanceiro {
// The look-up field binds :EMPRESA to the session's company (TCamposTela::Consulta).
QString ContaCorrenteSql() {
    // Both :CODIGO and :EMPRESA must be bound, so an account of another company finds nothing.
    return QStringLiteral(
        "SELECT DADOS_CONTA FROM VIEW_CONTA_CORRENTE_DADOS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA");
}
QString ContaCorrentePesquisa() {
    // The company filter comes before %WHERE%, where the search criteria go, so no criterion can
    // widen it.
    return QStringLiteral("SELECT * FROM VIEW_CONTA_CORRENTE_DADOS WHERE EMPRESA=:EMPRESA AND %WHERE%");
}
QString ContaCaixaSql() {
    return QStringLiteral("SELECT * FROM CAD_CONTAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA");
}
QString ContaCaixaPesquisa() {
    return QStringLiteral("SELECT * FROM CAD_CONTAS WHERE EMPRESA=:EMPRESA AND %WHERE%");
}
} // namespace ConsultasFinanceiro

// FTipo is kept as a reference, so tipo must outlive the screen, as the globals TituloReceber and
// TituloPagar do.
TFrmTituloFinanceiro::TFrmTituloFinanceiro(const TTipoTitulo& tipo, QWidget* parent)
    : TFrmFinanceiro(tipo.Receber ? QStringLiteral("FrmCtaReceber") : QStringLiteral("FrmCtaPagar"),
                     QStringLiteral("Movimentação Financeira"),
                     tipo.Receber ? QStringLiteral("Contas a Receber") : QStringLiteral("Contas a Pagar"),
                     parent),
      FTipo(tipo) {
    // PrepararTitulo installs the SQL and hooks before any open, so even the first open binds the
    // session's company.
    dbTitulo = new Dataset(GConexao, this);
    dbTitulo->setObjectName(tipo.Receber ? QStringLiteral("db_ctaReceber") : QStringLiteral("db_CtaPagar"));
    PrepararTitulo(*dbTitulo, tipo);

    AreaCampos(dbTitulo);
    dbDlgProcurar = CriarPesquisa(QStringLiteral("dbDlgProcurar"));
    FrmFrameBotoes1 = CriarBotoes(dbTitulo);
    FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbProcurar, [this] { FrmFrameBotoes1SpbProcurarClick(); });
    if (tipo.Receber) {
        FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbImprimir, [] {});
        FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbSalvar, [this] { SpbSalvarReceberClick(); });
    }
    // Closing once before Open leaves a null code, so the screen starts empty; AoFechar repeats
    // that close whenever the screen closes.
    AoFechar = [this] { FecharTitulo(*dbTitulo); };
    FecharTitulo(*dbTitulo);
    dbTitulo->Open();
}

TFrmTituloFinanceiro::~TFrmTituloFinanceiro() = default;

// Fields appear in call order, so these six come before each subclass's own.
void TFrmTituloFinanceiro::CamposComuns(TCamposTela& c) {
    c.Texto(QStringLiteral("Data:"), QStringLiteral("DATA"));
    c.Texto(QStringLiteral("Valor:"), QStringLiteral("VALOR"));
    c.Texto(QStringLiteral("Vencimento:"), QStringLiteral("VENCIMENTO"));
    c.Texto(QStringLiteral("Nota Fiscal"), QStringLiteral("NOTAFISCAL"));
    c.Texto(QStringLiteral("Nosso Número"), QStringLiteral("NOSSONUMERO"));
    c.Texto(QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"));
}

void TFrmTituloFinanceiro::SpbSalvarReceberClick() {
    // What another seat changed in a receivable since it was opened here (the nosso número a remittance
    // gave it, say) is not written over: the clerk is told, and sees the title as it is now.
    try {
        // Only ERegistroAlterado is caught; any other failure of the save propagates.
        FrmFrameBotoes1->SpbSalvarClick();
    } catch (const ERegistroAlterado&) {
        MostrarTituloAlterado(*dbTitulo);
    }
}

void TFrmTituloFinanceiro::FrmFrameBotoes1SpbProcurarClick() {
    // The dialog is configured again on every search, so it always carries the session's company
    // and this register's order and columns.
    ConfigurarPesquisaTitulos(*dbDlgProcurar, FTipo, TUsoPesquisaTitulo::Cadastro);
    if (!dbDlgProcurar->Execute()) return;
    // AbrirTitulo reopens within the session's company, so only that company's title can show.
    AbrirTitulo(*dbTitulo, int(dbDlgProcurar->ResultFieldAsInteger(QStringLiteral("CODIGO"))));
}

namespace {
// Display texts and stored values pair by position: Sim is stored as S, Não as N.
const QStringList SimNao{QStringLiteral("Sim"), QStringLiteral("Não")};
const QStringList SN{QStringLiteral("S"), QStringLiteral("N")};

void Protesto(TCamposTela& c) {
    c.Lista(QStringLiteral("Inclusão no Serviço de Proteção ao Crédito"), QStringLiteral("PROTESTOSTATUS"),
            {QStringLiteral("NÃO"), QStringLiteral("SERASA"), QStringLiteral("SPC"),
             QStringLiteral("CARTÓRIO"), QStringLiteral("OUTROS")},
            {QStringLiteral("NAO"), QStringLiteral("SERASA"), QStringLiteral("SPC"),
             QStringLiteral("CARTORIO"), QStringLiteral("OUTROS")});
}

// The condition must be empty or end in AND, because %WHERE% follows it directly, e.g.
// "TIPO='VENDEDOR' AND %WHERE%".
QString PesquisaPartes(const QString& condicao) {
    // condicao is one of this screen's fixed filters.
    return QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE ") + condicao + QStringLiteral("%WHERE%");
}
} // namespace

// Client and seller share the look-up SQL; only the seller's search is limited to TIPO='VENDEDOR'.
TFrmCtaReceber::TFrmCtaReceber(QWidget* parent) : TFrmTituloFinanceiro(TituloReceber, parent) {
    TCamposTela c = AreaCampos(dbTitulo);
    CamposComuns(c);
    c.Texto(QStringLiteral("Histórico [aparece nos relatórios]:"), QStringLiteral("HISTORICO"));
    const QString cliente = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO");
    const QStringList nomes{QStringLiteral("NOME=Razão Social:"),
                            QStringLiteral("NOME_FANTASIA=Nome Fantasia")};
    c.Consulta(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), cliente, QStringLiteral("NOME"),
               PesquisaPartes({}), nomes);
    c.Consulta(QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR"), cliente, QStringLiteral("NOME"),
               PesquisaPartes(QStringLiteral("TIPO='VENDEDOR' AND ")), nomes);
    c.Consulta(QStringLiteral("Forma de Pagamento"), QStringLiteral("FORMA_PAGTO"),
               QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE CODIGO=:CODIGO"),
               QStringLiteral("NOME"), QStringLiteral("SELECT * FROM CAD_FORMAPAGTO WHERE %WHERE%"),
               {QStringLiteral("NOME=NOME:")})
        ->Editor()
        ->setPlaceholderText(QStringLiteral("F8 - Forma de Pagamento"));
    c.Consulta(QStringLiteral("Conta Bancária"), QStringLiteral("CONTA_CREDITO"),
               ConsultasFinanceiro::ContaCorrenteSql(), QStringLiteral("DADOS_CONTA"),
               ConsultasFinanceiro::ContaCorrentePesquisa(), {QStringLiteral("DADOS_CONTA=CONTA CORRENTE:")});
    c.Lista(QStringLiteral("Especie de Documento"), QStringLiteral("ESPECIE"),
            {QStringLiteral("DINHEIRO"), QStringLiteral("A VISTA"), QStringLiteral("A PRAZO"),
             QStringLiteral("C-CREDITO"), QStringLiteral("C-DEBITO"), QStringLiteral("DUPLICATA"),
             QStringLiteral("BOLETO"), QStringLiteral("DDA"), QStringLiteral("CHEQUE"),
             QStringLiteral("CARTEIRA"), QStringLiteral("TICKET")},
            {});
    c.Lista(QStringLiteral("Enviado pra Remessa"), QStringLiteral("GERARREMESSA"), SimNao, SN);
    Protesto(c);
    c.Lista(QStringLiteral("Descontato em Borderô"), QStringLiteral("DESCONTADO"), SimNao, SN);
    // New titles start with N here, and the disabled control keeps the clerk from changing it on
    // this screen.
    c.Lista(QStringLiteral("Quitado"), QStringLiteral("QUITADO"), SimNao, SN)->setEnabled(false);
}

// The supplier search offers only the listed kinds, and COALESCE counts a null ATIVO as active.
TFrmCtaPagar::TFrmCtaPagar(QWidget* parent) : TFrmTituloFinanceiro(TituloPagar, parent) {
    TCamposTela c = AreaCampos(dbTitulo);
    CamposComuns(c);
    c.Texto(QStringLiteral("Histórico:"), QStringLiteral("HISTORICO"));
    c.Consulta(
        QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
        PesquisaPartes(QStringLiteral("TIPO in ('FORNECEDOR','OFICINA','TERCEIRIZADO','TRANSPORTADORA') "
                                      "AND COALESCE(ATIVO,'S')<>'N' AND ")),
        {QStringLiteral("NOME=Razão Social:"), QStringLiteral("NOME_FANTASIA=Nome Fantasia")});
    c.Texto(QStringLiteral("Observação:"), QStringLiteral("OBSERVACAO"));
    c.Lista(QStringLiteral("Especie de Documento"), QStringLiteral("ESPECIE"),
            {QStringLiteral("A VISTA"), QStringLiteral("A PRAZO"), QStringLiteral("CARTAO"),
             QStringLiteral("DUPLICATA"), QStringLiteral("BOLETO"), QStringLiteral("DDA"),
             QStringLiteral("CHEQUE"), QStringLiteral("CARTEIRA"), QStringLiteral("TICKET")},
            {});
    Protesto(c);
    c.Lista(QStringLiteral("Quitado"), QStringLiteral("QUITADO"), SimNao, SN)->setEnabled(false);
}
