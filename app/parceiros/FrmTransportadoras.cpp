/*
 * Carrier registration form built on TFrmRegistro. db loads one CAD_CLIENTES row by CODIGO, and
 * only when its TIPO is 'TRANSPORTADORA'. The constructor lays out one page of fields bound to
 * that row's columns and sets up the search list. NovoRegistro fills a new row's fixed values.
 */
#include "FrmTransportadoras.h"

#include "CadastroParceiro.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBarra.h"

#include <QLabel>

TFrmTransportadoras::TFrmTransportadoras(QWidget* parent) : TFrmRegistro(parent) {
    setObjectName(QStringLiteral("FrmTransportadoras"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Transportadoras"));
    // A code that belongs to another kind of party loads no row here.
    db->SetSQL(QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nCODIGO=:CODIGO\r\nAND\r\n"
                              "TIPO='TRANSPORTADORA'"));
    QWidget* p = NovaPagina(QStringLiteral("Dados Cadastrais"));
    Campo(p, QStringLiteral("Código:"), QStringLiteral("CODIGO"));
    EditNome = Campo(p, QStringLiteral("Razão Social"), QStringLiteral("NOME"), true);
    Campo(p, QStringLiteral("Nome Fantasia"), QStringLiteral("NOME_FANTASIA"), true);
    Campo(p, QStringLiteral("E-mail (contato)"), QStringLiteral("EMAIL"));
    Campo(p, QStringLiteral("Site (home page)"), QStringLiteral("SITE"));
    // The phone takes two fields: the area code, capped at 50 px wide, and the number, with no
    // caption of its own.
    Campo(p, QStringLiteral("Fone (DDD+Número)"), QStringLiteral("DDD_FONE"))->setMaximumWidth(50);
    Campo(p, QString(), QStringLiteral("FONE"));
    AdicionarTipoCadastro(p);
    AdicionarDocumento(p, QStringLiteral("CNPJ"));
    Campo(p, QStringLiteral("Incrição Estadual (ou RG)"), QStringLiteral("RG_IE"), true);
    Campo(p, QStringLiteral("Contato"), QStringLiteral("CONTATO"));
    // Stores 'S' for Sim and 'N' for Não in ATIVO.
    Opcoes(p, QStringLiteral("Cadastro Ativo"), QStringLiteral("ATIVO"),
           {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});
    AdicionarEndereco(p);
    // The search is limited to carriers in its SQL text, ahead of the %WHERE% placeholder.
    ConfigurarPesquisa(
        QStringLiteral("SELECT * FROM VIEW_CLIENTES\r\nWHERE\r\nTIPO='TRANSPORTADORA'\r\nAND\r\n%WHERE%"),
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 12},
         {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ:"), 18},
         {QStringLiteral("NOME"), QStringLiteral("RAZÃO SOCIAL:"), 40},
         {QStringLiteral("NOME_FANTASIA"), QStringLiteral("NOME FANTASIA:"), 20},
         {QStringLiteral("VENDEDOR_NOME"), QStringLiteral("VENDEDOR:"), 25},
         {QStringLiteral("CIDADENOME"), QStringLiteral("CIDADE NOME:"), 30}});
}

void TFrmTransportadoras::NovoRegistro(Dataset& ds) {
    // The base defaults come first, so the values below override any it sets. TIPO must be
    // 'TRANSPORTADORA' or the saved row would fall outside db's own filter.
    TFrmRegistro::NovoRegistro(ds);
    ds.FieldByName(QStringLiteral("CLASSIFICACAO")).SetAsString(QStringLiteral("J"));
    ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("TRANSPORTADORA"));
    ds.FieldByName(QStringLiteral("BLOQUEADO")).SetAsString(QStringLiteral("N"));
    CadastroParceiro::PreencherCidadeEmpresa(ds);
}
