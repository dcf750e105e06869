/*
 * Builds two party-register screens over CAD_CLIENTES, one for suppliers and one for
 * collaborators, told apart by the TIPO column. Both lay out their page through the inherited
 * field helpers, give each lookup its own fixed queries and set the search query and its columns;
 * NovoRegistro then fills each kind's defaults. The collaborator kinds live in one shared list
 * that feeds the option group, the record query and the search, so the kinds a user can save and
 * the kinds listed come from the same values.
 */
#include "FrmFornecedores.h"

#include "business/parceiros/CadastroParceiro.h"
#include "platform/core/Funcoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"

#include <QDate>
#include <QLabel>

namespace {
// Joins two conditions with AND after WHERE: Sql("SELECT * FROM T", "A=1", "B=2") gives "SELECT *
// FROM T\r\nWHERE\r\nA=1\r\nAND\r\nB=2".
QString Sql(const QString& inicio, const QString& condicao, const QString& fim) {
    return inicio + QStringLiteral("\r\nWHERE\r\n") + condicao + QStringLiteral("\r\nAND\r\n") + fim;
}

// Only the second member of each pair, the stored value, goes into the list, each wrapped in
// single quotes: {"Vendedor(a)", "VENDEDOR"} and {"Televendas", "TELEVENDA"} give "TIPO IN
// ('VENDEDOR','TELEVENDA')".
QString ListaTipos(const QList<QPair<QString, QString>>& tipos) {
    QStringList r;
    for (const auto& t : tipos)
        r << QLatin1Char('\'') + t.second + QLatin1Char('\'');
    return QStringLiteral("TIPO IN (") + r.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

// Each pair holds the caption shown in the Classificação options and the value written to TIPO.
const QList<QPair<QString, QString>> TiposColaborador = {
    {QStringLiteral("Vendedor(a)"), QStringLiteral("VENDEDOR")},
    {QStringLiteral("Representante"), QStringLiteral("REPRESENTANTE")},
    {QStringLiteral("Operador(a) de Caixa"), QStringLiteral("OPERADORCAIXA")},
    {QStringLiteral("Televendas"), QStringLiteral("TELEVENDA")}};

namespace {
// Every kind the screen saves is one its query and search admit, so a saved collaborator never vanishes;
// companies and employees registered elsewhere stay listed too.
QString TiposAdmitidos() {
    // The two extra kinds carry empty captions because ListaTipos reads only the values; the
    // result is TIPO IN
    // ('VENDEDOR','REPRESENTANTE','OPERADORCAIXA','TELEVENDA','EMPRESA','FUNCIONARIO').
    return ListaTipos(TiposColaborador + QList<QPair<QString, QString>>{{{}, QStringLiteral("EMPRESA")},
                                                                        {{}, QStringLiteral("FUNCIONARIO")}});
}
} // namespace

TFrmFornecedores::TFrmFornecedores(QWidget* parent) : TFrmRegistro(parent) {
    setObjectName(QStringLiteral("FrmFornecedores"));
    FExteriorAdmitido = false; // a supplier's state is one of the 27
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Fornecedores"));
    setWindowTitle(QStringLiteral("Fornecedores"));
    // Besides matching the code, the record query admits only the three supplier kinds.
    db->SetSQL(Sql(QStringLiteral("SELECT * FROM CAD_CLIENTES"),
                   QStringLiteral("TIPO IN ('FORNECEDOR','TERCEIRIZADO','FABRICANTE')"),
                   QStringLiteral("CODIGO=:CODIGO")));
    QWidget* p = NovaPagina(QStringLiteral("Dados Gerais"));
    Campo(p, QStringLiteral("Código"), QStringLiteral("CODIGO"));
    AdicionarTipoCadastro(p);
    AdicionarDocumento(p, QStringLiteral("CNPJ/CPF"));
    EditNome = Campo(p, QStringLiteral("Razão Social"), QStringLiteral("NOME"), true);
    Campo(p, QStringLiteral("Nome Fantasia"), QStringLiteral("NOME_FANTASIA"), true);
    Campo(p, QStringLiteral("IE/RG"), QStringLiteral("RG_IE"), true);
    Campo(p, QStringLiteral("Contato"), QStringLiteral("CONTATO"));
    // The area code takes two characters; FONE, with no caption of its own, holds the number.
    Campo(p, QStringLiteral("Fone"), QStringLiteral("DDD_FONE"))->setMaxLength(2);
    Campo(p, QString(), QStringLiteral("FONE"));
    Campo(p, QStringLiteral("E-mail"), QStringLiteral("EMAIL"));
    Campo(p, QStringLiteral("Site (home page)"), QStringLiteral("SITE"));
    AdicionarEndereco(p, false);
    EditUF = Campo(p, QStringLiteral("UF"), QStringLiteral("UF"), true);
    EditUF->setMaxLength(2);
    // The state is checked when its edit loses focus or Enter is pressed, through Protegido; the
    // returned bool is not used here, and a refusal shows only through the message and the
    // returned focus.
    connect(EditUF, &QLineEdit::editingFinished, this, [this] { Protegido([this] { UFSaida(); }); });
    Campo(p, QStringLiteral("Valor Serviços:"), QStringLiteral("VALOR_SERVICOS"));
    Consulta(p, QStringLiteral("Região"), QStringLiteral("REGIAO"),
             QStringLiteral("SELECT * FROM CAD_REGIOES\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_REGIOES\r\nWHERE\r\n%WHERE%"));
    // The plan lookup shows NOME and keys on CODIGO_PLANO, and its search offers only debit plans.
    Consulta(p, QStringLiteral("Plano de Contas"), QStringLiteral("PLANO_CONTAS"),
             QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS\r\nWHERE\r\nCODIGO_PLANO=:CODIGO_PLANO"),
             QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS\r\nWHERE\r\nTIPO='DEBITO'\r\nAND\r\n%WHERE%"),
             QStringLiteral("NOME"), QStringLiteral("CODIGO_PLANO"));
    // CFOP is limited to entry operations (OPERACAO='E') both when a code is typed and when
    // searching, so either path yields the same set.
    Consulta(p, QStringLiteral("CFOP"), QStringLiteral("CFOP"),
             QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\nOPERACAO='E'\r\nAND\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\nOPERACAO='E'\r\nAND\r\n%WHERE%"),
             QStringLiteral("DESCRICAO"));
    Consulta(p, QStringLiteral("Centro de Custo:"), QStringLiteral("CENTROCUSTO"),
             QStringLiteral("SELECT * FROM CAD_DEPARTAMENTOS\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_DEPARTAMENTOS\r\nWHERE\r\n%WHERE%"));
    // Only parties of kind TRANSPORTADORA can be picked as carrier.
    Consulta(
        p, QStringLiteral("Transportadora:"), QStringLiteral("TRANSPORTADORA"),
        QStringLiteral(
            "SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO='TRANSPORTADORA'\r\nAND\r\nCODIGO=:CODIGO"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO='TRANSPORTADORA'\r\nAND\r\n%WHERE%"));
    auto* obs = new TDBMemo(p);
    obs->SetCampo(db, QStringLiteral("OBSERVACAO"));
    Linha(p, QStringLiteral("Detalhes"), obs);
    // The search puts its own conditions first, then restricts the kinds and sorts by name; the
    // listed columns are 10, 40, 18 and 30 wide.
    ConfigurarPesquisa(QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\n%WHERE%\r\nAND\r\n"
                                      "TIPO IN ('FORNECEDOR','OFICINA','TERCEIRIZADO')\r\nORDER BY NOME"),
                       {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO:"), 10},
                        {QStringLiteral("NOME"), QStringLiteral("NOME:"), 40},
                        {QStringLiteral("CPF_CNPJ"), QStringLiteral("CNPJ/CPF:"), 18},
                        {QStringLiteral("NOME_FANTASIA"), QStringLiteral("NOME FANTASIA:"), 30}});
}

void TFrmFornecedores::NovoRegistro(Dataset& ds) {
    // The base defaults are written first, so the supplier kind, the legal-person classification J
    // and the company's city are the last values set.
    TFrmRegistro::NovoRegistro(ds);
    ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("FORNECEDOR"));
    ds.FieldByName(QStringLiteral("CLASSIFICACAO")).SetAsString(QStringLiteral("J"));
    CadastroParceiro::PreencherCidadeEmpresa(ds);
}

bool TFrmFornecedores::UFSaida() {
    // The text is trimmed before ValidarUF; on refusal the user is told, focus goes back to the
    // state edit and false is returned.
    if (ValidarUF(EditUF->text().trimmed())) return true;
    MensagemInformacao(QStringLiteral("Estado não exite"));
    EditUF->setFocus();
    return false;
}

TFrmColaborador::TFrmColaborador(QWidget* parent) : TFrmRegistro(parent) {
    setObjectName(QStringLiteral("FrmColaborador"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Colaboradores"));
    setWindowTitle(QStringLiteral("Cadastro de Colaboradores"));
    // The code match comes first and the kind list after, so a record loads only when its TIPO is
    // among TiposAdmitidos.
    db->SetSQL(Sql(QStringLiteral("SELECT * FROM CAD_CLIENTES"), QStringLiteral("CODIGO=:CODIGO"),
                   TiposAdmitidos()));
    QWidget* p = NovaPagina(QStringLiteral("Dados Cadastrais"));
    Campo(p, QStringLiteral("Código:"), QStringLiteral("CODIGO"));
    // Both the captions and the stored values of the option group come from TiposColaborador, the
    // same list the query admits.
    Opcoes(p, QStringLiteral("Classificação"), QStringLiteral("TIPO"), TiposColaborador);
    AdicionarTipoCadastro(p);
    AdicionarDocumento(p, QStringLiteral("CNPJ/CPF"));
    EditNome = Campo(p, QStringLiteral("Razão Social"), QStringLiteral("NOME"), true);
    Campo(p, QStringLiteral("Nome Fantasia"), QStringLiteral("NOME_FANTASIA"), true);
    Campo(p, QStringLiteral("Incrição Estadual (I.E.)"), QStringLiteral("RG_IE"), true);
    Campo(p, QStringLiteral("Contato"), QStringLiteral("CONTATO"));
    Campo(p, QStringLiteral("Fone (DDD+Número)"), QStringLiteral("DDD_FONE"))->setMaxLength(2);
    Campo(p, QString(), QStringLiteral("FONE"));
    Campo(p, QStringLiteral("Cel. (DDD+Número)"), QStringLiteral("DDD_CELULAR"))->setMaxLength(2);
    Campo(p, QString(), QStringLiteral("CELULAR"));
    Campo(p, QStringLiteral("E-mail (contato)"), QStringLiteral("EMAIL"));
    Campo(p, QStringLiteral("Site (home page)"), QStringLiteral("SITE"));
    Campo(p, QStringLiteral("Comissão (%)"), QStringLiteral("COMISSAO"));
    Campo(p, QStringLiteral("Salário (campo opcional)"), QStringLiteral("SALARIO"));
    Consulta(p, QStringLiteral("Região"), QStringLiteral("REGIAO"),
             QStringLiteral("SELECT * FROM CAD_REGIOES\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_REGIOES\r\nWHERE\r\n%WHERE%"));
    Consulta(
        p, QStringLiteral("Transportadora:"), QStringLiteral("TRANSPORTADORA"),
        QStringLiteral(
            "SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO='TRANSPORTADORA'\r\nAND\r\nCODIGO=:CODIGO"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO='TRANSPORTADORA'\r\nAND\r\n%WHERE%"));
    // The lookup reads only DADOS_CONTA for the chosen code, and that is also the column it
    // displays.
    Consulta(p, QStringLiteral("Conta Corrente (C/C bancária)"), QStringLiteral("CONTACORRENTE"),
             QStringLiteral("SELECT DADOS_CONTA   FROM VIEW_CONTA_CORRENTE_DADOS\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM VIEW_CONTA_CORRENTE_DADOS\r\nWHERE\r\n%WHERE%"),
             QStringLiteral("DADOS_CONTA"));
    AdicionarEndereco(p);
    auto* obs = new TDBMemo(p);
    obs->SetCampo(db, QStringLiteral("OBSERVACAO"));
    Linha(p, QStringLiteral("Observações"), obs);
    ConfigurarPesquisa(
        Sql(QStringLiteral("SELECT * FROM CAD_CLIENTES"), TiposAdmitidos(), QStringLiteral("%WHERE%")),
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO:"), 10},
         {QStringLiteral("NOME"), QStringLiteral("NOME:"), 60}});
}

void TFrmColaborador::NovoRegistro(Dataset& ds) {
    // A new collaborator starts as an active, commissioned, unblocked natural person of kind
    // VENDEDOR, which is in TiposColaborador, so a record saved with these defaults stays listed.
    TFrmRegistro::NovoRegistro(ds);
    ds.FieldByName(QStringLiteral("CLASSIFICACAO")).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("BLOQUEADO")).SetAsString(QStringLiteral("N"));
    ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("VENDEDOR"));
    ds.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    ds.FieldByName(QStringLiteral("COMISSIONAR")).SetAsString(QStringLiteral("S"));
    CadastroParceiro::PreencherCidadeEmpresa(ds);
}

void TFrmColaborador::FrmFrameBotoes1SpbAdicionarClick() {
    // The base handler runs first; the cursor then lands on the CNPJ/CPF edit so entry starts with
    // the document.
    TFrmRegistro::FrmFrameBotoes1SpbAdicionarClick();
    EditDocumento->setFocus();
}
