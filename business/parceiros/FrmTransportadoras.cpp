/*
 * Builds the carrier register on top of TFrmRegistro: the record query and the search both keep to
 * CAD_CLIENTES rows of TIPO 'TRANSPORTADORA', and one page holds the company, contact, document
 * and address fields. Two detail datasets for the carrier's alerts and attachments hang off the
 * main dataset's open, post and close events, so they are reopened on the shown carrier's code or
 * closed along with it. A new record starts as a legal-person carrier, not blocked, with the
 * company's city.
 */
#include "FrmTransportadoras.h"

#include "CadastroParceiro.h"
#include "app/Global.h"
#include "platform/db/CoreTables.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBarra.h"

#include <QLabel>

TFrmTransportadoras::TFrmTransportadoras(QWidget* parent) : TFrmRegistro(parent) {
    setObjectName(QStringLiteral("FrmTransportadoras"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Transportadoras"));
    // The TIPO condition means a code belonging to another kind of party finds no row here, so it
    // cannot be opened as a carrier.
    db->SetSQL(QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nCODIGO=:CODIGO\r\nAND\r\n"
                              "TIPO='TRANSPORTADORA'"));
    QWidget* p = NovaPagina(QStringLiteral("Dados Cadastrais"));
    Campo(p, QStringLiteral("Código:"), QStringLiteral("CODIGO"));
    EditNome = Campo(p, QStringLiteral("Razão Social"), QStringLiteral("NOME"), true);
    Campo(p, QStringLiteral("Nome Fantasia"), QStringLiteral("NOME_FANTASIA"), true);
    Campo(p, QStringLiteral("E-mail (contato)"), QStringLiteral("EMAIL"));
    Campo(p, QStringLiteral("Site (home page)"), QStringLiteral("SITE"));
    Campo(p, QStringLiteral("Fone (DDD+Número)"), QStringLiteral("DDD_FONE"))->setMaximumWidth(50);
    Campo(p, QString(), QStringLiteral("FONE"));
    AdicionarTipoCadastro(p);
    AdicionarDocumento(p, QStringLiteral("CNPJ"));
    Campo(p, QStringLiteral("Incrição Estadual (ou RG)"), QStringLiteral("RG_IE"), true);
    Campo(p, QStringLiteral("Contato"), QStringLiteral("CONTATO"));
    Opcoes(p, QStringLiteral("Cadastro Ativo"), QStringLiteral("ATIVO"),
           {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});
    AdicionarEndereco(p);

    // Both detail queries take :CODIGO, which AbrirDetalhes fills from the carrier's CODIGO
    // column.
    db_Alertas = new Dataset(GConexao, this);
    db_Alertas->setObjectName(QStringLiteral("db_Alertas"));
    db_Alertas->SetSQL(QStringLiteral("select * from CAD_CLIENTES_ALERTAS\r\nWHERE\r\nIDCLIENTE=:CODIGO"));
    db_Anexos = new Dataset(GConexao, this);
    db_Anexos->setObjectName(QStringLiteral("db_Anexos"));
    db_Anexos->SetSQL(QStringLiteral("select * from CAD_CLIENTES_ANEXOS\r\nWHERE\r\nIDCLIENTE=:CODIGO"));
    // The group follows the carrier: opening it (a search, a reopening after a save) reopens them on its
    // code, closing it closes them.
    db->AfterOpen = [this, antes = db->AfterOpen](Dataset& ds) {
        // The handler set before this one, captured as `antes`, runs first, so the base screen's
        // reaction to the open is kept.
        if (antes) antes(ds);
        AbrirDetalhes();
    };
    // Reopening after a save gives the details the code of the record just written, e.g. a new
    // carrier's freshly assigned code.
    db->AfterPost = [this, antes = db->AfterPost](Dataset& ds) {
        if (antes) antes(ds);
        AbrirDetalhes();
    };
    // Closing the carrier closes both details together through TCoreTables::Fechar.
    db->AfterClose = [this](Dataset&) { TCoreTables::Fechar({db_Alertas, db_Anexos}); };

    // The search lists VIEW_CLIENTES rows of the same TIPO; each column entry is field, heading
    // and width, e.g. NOME under "RAZÃO SOCIAL:" at 40.
    ConfigurarPesquisa(
        QStringLiteral("SELECT * FROM VIEW_CLIENTES\r\nWHERE\r\nTIPO='TRANSPORTADORA'\r\nAND\r\n%WHERE%"),
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 12},
         {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ:"), 18},
         {QStringLiteral("NOME"), QStringLiteral("RAZÃO SOCIAL:"), 40},
         {QStringLiteral("NOME_FANTASIA"), QStringLiteral("NOME FANTASIA:"), 20},
         {QStringLiteral("VENDEDOR_NOME"), QStringLiteral("VENDEDOR:"), 25},
         {QStringLiteral("CIDADENOME"), QStringLiteral("CIDADE NOME:"), 30}});
}

void TFrmTransportadoras::AbrirDetalhes() {
    // With no carrier row (nothing shown, or a code that matched no carrier) the code is 0, so no
    // field of an empty dataset is read.
    const int codigo = db->IsEmpty() ? 0 : db->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    for (Dataset* detalhe : {db_Alertas, db_Anexos})
        detalhe->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    TCoreTables::Abrir({db_Alertas, db_Anexos});
}

void TFrmTransportadoras::NovoRegistro(Dataset& ds) {
    // The base runs first, so the values below override anything it set on the same fields.
    TFrmRegistro::NovoRegistro(ds);
    ds.FieldByName(QStringLiteral("CLASSIFICACAO")).SetAsString(QStringLiteral("J"));
    // TIPO must be TRANSPORTADORA or the record query, filtered on it, would not find the carrier
    // again after it is saved.
    ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("TRANSPORTADORA"));
    ds.FieldByName(QStringLiteral("BLOQUEADO")).SetAsString(QStringLiteral("N"));
    CadastroParceiro::PreencherCidadeEmpresa(ds);
}
