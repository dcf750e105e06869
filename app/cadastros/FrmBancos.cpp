/*
 * Sets up the bank register on the simple-register base. It makes the code editable, since the
 * bank number is typed, adds a help button beside it, and refuses to save a record without a
 * positive number.
 */
#include "FrmBancos.h"

#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TFrmBancos::TFrmBancos(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmBancos"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Bancos"));
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM CAD_BANCOS\r\nORDER BY CODIGO"));
    ConfigurarPesquisa(QStringLiteral("CAD_BANCOS"));
    EditCodigo->setEnabled(true);
    lblCodigo->setText(QStringLiteral("Nº Banco"));
    btnAjuda = new QToolButton(tabDetalhe);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnAjuda->setText(QStringLiteral("?"));
    connect(btnAjuda, &QToolButton::clicked, this, [this] { btnAjudaClick(); });
    // The help button sits beside the number.
    const int i = LayoutDetalhe->indexOf(EditCodigo);
    int linha, coluna, l, c;
    LayoutDetalhe->getItemPosition(i, &linha, &coluna, &l, &c);
    LayoutDetalhe->removeWidget(EditCodigo);
    auto* caixa = new QHBoxLayout;
    caixa->addWidget(EditCodigo);
    caixa->addWidget(btnAjuda);
    caixa->addStretch();
    LayoutDetalhe->addLayout(caixa, linha, coluna);
}

// Focus goes to the code because the user types the bank number.
void TFrmBancos::FrmFrameBotoes1SpbAdicionarClick() {
    TFrmCrudSimples::FrmFrameBotoes1SpbAdicionarClick();
    EditCodigo->setFocus();
}

void TFrmBancos::FrmFrameBotoes1SpbSalvarClick() {
    EditNome->setFocus();
    // Saves only when CODIGO is above zero; 0 or an empty code throws instead, with focus back on
    // the code edit.
    if (dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger() > 0) {
        TFrmCrudSimples::FrmFrameBotoes1SpbSalvarClick();
        return;
    }
    EditCodigo->setFocus();
    throw EVeloraErro(QStringLiteral("Necessário informar o Nº do Banco."));
}

// Only shows guidance text; nothing is written to the record.
void TFrmBancos::btnAjudaClick() {
    MensagemAlerta(
        QStringLiteral(" Nº do Banco se refere a identificação do banco. \r\n\r\nExemplos: \r\n001 - "
                       "BANCO DO BRASIL  \r\n341 - ITAU   \r\ne assim por diante...  "));
}
