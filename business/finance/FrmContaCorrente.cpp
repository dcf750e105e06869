/*
 * Builds the bank-account screen on the simple CRUD base and keeps a second dataset, dbBoleto,
 * beside the account table dbTabela. dbBoleto holds the boleto settings of the account whose code
 * is in FContaAtual. FContaAtual follows the current row on scroll, on showing the detail tab, on
 * entering the boleto group and after a save. It is zeroed for a new account and when the tab
 * tabPrincipal shows, and most of these paths then reopen dbBoleto through AbrirBoletoConfig.
 * Typed settings are posted before the account row moves, written with the account in one
 * transaction by Gravar, and dropped by Cancelar. An application-wide focus hook runs
 * gbBoletoEnter as the focus comes into the group.
 */
#include "FrmContaCorrente.h"

#include "CamposTela.h"
#include "ContaCorrente.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/EntradaArea.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

TFrmContaCorrente::TFrmContaCorrente(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmContaCorrente"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Conta Corrente"));
    PrepararContasCorrentes(*dbTabela);
    // The handler already set on the table is kept and run after the screen's own
    // dbTabelaNewRecord, so both initialise a new account.
    auto novo = dbTabela->OnNewRecord;
    dbTabela->OnNewRecord = [this, novo](Dataset& ds) {
        dbTabelaNewRecord(ds);
        novo(ds);
    };
    // After each move FContaAtual follows the new row, and the settings are reopened for it when
    // nothing is being typed.
    connect(dbTabela, &Dataset::Scrolled, this, [this] { ContaAtualDaLinha(); });
    // Boleto settings typed for an account are written before another account shows, as a move writes the
    // account's own typed fields.
    dbTabela->BeforeScroll = [this](Dataset& contas) {
        if (!BoletoDigitado()) return;
        // The row is still the one being left, so FContaAtual names the account the typed settings
        // belong to; the getter handed to PrepararBoletoConfig below returns this member.
        FContaAtual = contas.FieldByName(QStringLiteral("CODIGO")).AsInteger();
        dbBoleto->Post();
    };

    // :EMPRESA is bound next, and %WHERE% takes the criteria picked in the search dialog.
    dbEditPesquisar->SearchQuery =
        QStringLiteral("SELECT * FROM VIEW_CONTA_CORRENTE_DADOS\r\nWHERE\r\nEMPRESA=:EMPRESA AND %WHERE%");
    dbEditPesquisar->DefinirParametro(QStringLiteral("EMPRESA"), EmpresaSessao());
    // The default DESCRICAO criterion gives way to DADOS_CONTA, matched anywhere in the text and
    // in upper case.
    dbEditPesquisar->SearchDialogFieldList.Delete(QStringLiteral("DESCRICAO"));
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("DADOS_CONTA"), QStringLiteral("DADOS_CONTA"),
                                               QStringLiteral("DADOS DA CONTA:"), 90, {}, 0,
                                               FieldType::String, true, scContains, scUpper);
    FColunasGrade = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                     {QStringLiteral("BANCO"), QStringLiteral("Cód Banco")},
                     {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
                     {QStringLiteral("CTA_CORRENTE"), QStringLiteral("Conta Corrente")},
                     {QStringLiteral("NOME_CORRENTISTA"), QStringLiteral("Correntisa")},
                     {QStringLiteral("NOME_AGENCIA"), QStringLiteral("Nome da Agência")},
                     {QStringLiteral("SALDOINICIAL"), QStringLiteral("Saldo Inicial")}};

    // The base's name edit is bound to the account holder, the field gbBoletoEnter checks before
    // the settings take the account's data.
    EditNome->SetCampo(dbTabela, QStringLiteral("NOME_CORRENTISTA"));
    lblNome->setText(QStringLiteral("Correntista da Conta (Seu nome ou nome da empresa)"));
    TCamposTela c(LayoutDetalhe, dbTabela);
    // Kept as a member because NomeBanco reads the bank name this lookup shows; the list entries
    // pair a column with its heading, as "CODIGO=CÓDIGO:".
    dbEditBanco = c.Consulta(QStringLiteral("Banco"), QStringLiteral("BANCO"),
                             QStringLiteral("SELECT * FROM CAD_BANCOS WHERE CODIGO=:CODIGO"),
                             QStringLiteral("NOME"), QStringLiteral("SELECT * FROM CAD_BANCOS WHERE %WHERE%"),
                             {QStringLiteral("CODIGO=CÓDIGO:"), QStringLiteral("NOME=NOME:")});
    c.Texto(QStringLiteral("Agência"), QStringLiteral("AGENCIA"));
    c.Texto(QStringLiteral("Digito"), QStringLiteral("AGENCIA_DIG"));
    c.Texto(QStringLiteral("Conta Corrente"), QStringLiteral("CTA_CORRENTE"));
    c.Texto(QStringLiteral("Digito"), QStringLiteral("CTA_CORRENTE_DIG"));
    c.Texto(QStringLiteral("Nome da Agência"), QStringLiteral("NOME_AGENCIA"));
    c.Texto(QStringLiteral("Gerente da Conta"), QStringLiteral("CONTATO"));
    c.Texto(QStringLiteral("Fone da Agência"), QStringLiteral("FONE"));
    c.Texto(QStringLiteral("Saldo Inicial:"), QStringLiteral("SALDOINICIAL"));

    dbBoleto = new Dataset(GConexao, this);
    dbBoleto->setObjectName(QStringLiteral("dbBoleto"));
    // A getter, not a value, so the settings always use the account code current at the moment
    // they need it.
    PrepararBoletoConfig(*dbBoleto, *dbTabela, [this] { return FContaAtual; });
    // Closing the screen while settings are typed asks first, as it does for the account itself.
    PerguntarAoSair(this, dbBoleto);
    // Typing in the settings only switches the bar into editing; nothing here switches it back.
    connect(dbBoleto, &Dataset::StateChanged, this, [this] {
        const auto s = dbBoleto->State();
        if (s == DatasetState::Edit || s == DatasetState::Insert) FrmFrameBotoes1->AtivaEdicao();
    });
    gbBoleto = new QGroupBox(QStringLiteral("Configurar Boleto Bancário"), tabDetalhe);
    gbBoleto->setObjectName(QStringLiteral("gbBoleto"));
    auto* gb = new QGridLayout(gbBoleto);
    TCamposTela b(gb, dbBoleto);
    b.Texto(QStringLiteral("Banco"), QStringLiteral("BANCO"), true);
    b.Texto(QStringLiteral("Nome do Banco"), QStringLiteral("BANCONOME"), true);
    b.Texto(QStringLiteral("Agência"), QStringLiteral("AGENCIA"), true);
    b.Texto(QStringLiteral("Dígito"), QStringLiteral("AGENCIADIGITO"), true);
    // The code the bank gave the beneficiary, named as the bank of the settings names it.
    b.Texto(RotuloCodigoBeneficiario(0), QStringLiteral("CEDENTECODIGO"));
    // Relies on Texto having placed the new label in column 0 of the grid's last row; qobject_cast
    // gives null if that widget is not a QLabel.
    lblCodigoBeneficiario = qobject_cast<QLabel*>(gb->itemAtPosition(gb->rowCount() - 1, 0)->widget());
    // The label follows the settings' BANCO whether it changes by typing, by a move or by a
    // reload.
    connect(dbBoleto, &Dataset::DataChanged, this, &TFrmContaCorrente::RotularCodigo);
    connect(dbBoleto, &Dataset::Scrolled, this, &TFrmContaCorrente::RotularCodigo);
    connect(dbBoleto, &Dataset::RecordChanged, this, &TFrmContaCorrente::RotularCodigo);
    b.Texto(QStringLiteral("Dígito"), QStringLiteral("DIGITO"));
    b.Texto(QStringLiteral("Carteira"), QStringLiteral("CARTEIRA"));
    b.Texto(QStringLiteral("Nosso número"), QStringLiteral("PROXIMONOSSONUMERO"));
    b.Texto(QStringLiteral("Próxima remessa"), QStringLiteral("PROXIMAREMESSA"));
    auto* instrucoes = new TDBMemo;
    instrucoes->SetCampo(dbBoleto, QStringLiteral("INSTRUCOES"));
    b.Linha(QStringLiteral("Instruções do Boleto"), instrucoes);
    // Labels and stored values pair by position: "Jurídica" is stored as "J" and "Física" as "F".
    b.Lista(QStringLiteral("Sua Inscrição:"), QStringLiteral("TIPOINSCRICAO"),
            {QStringLiteral("Jurídica"), QStringLiteral("Física")},
            {QStringLiteral("J"), QStringLiteral("F")});
    b.Texto(QStringLiteral("Nome do Cedente"), QStringLiteral("NOME_CEDENTE"));
    b.Texto(QStringLiteral("Convênio"), QStringLiteral("CONVENIO"));
    b.Texto(QStringLiteral("Código de transmissão"), QStringLiteral("CODIGOTRANSMISSAO"));
    // The chosen format is stored as its extension, for example "&RTF - Microsoft Word" as "rtf".
    b.Lista(QStringLiteral("Ao exportar boletos gerar arquivo:"), QStringLiteral("EXPORTAR"),
            {QStringLiteral("&PDF - Adobe Reader"), QStringLiteral("&RTF - Microsoft Word"),
             QStringLiteral("&HTML - Formato internet")},
            {QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("htm")});
    // The whole group goes into the detail area as one unlabelled row.
    AdicionarCampo({}, gbBoleto);

    // The group is entered as the focus moves into it from outside.
    FFocoGrupo = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* depois) {
        // Example: focus moving from the agency field to the group's Banco field goes on; a move
        // between two fields of the group, a move out of it, or no widget getting focus returns.
        if ((antes && gbBoleto->isAncestorOf(antes)) || !depois || !gbBoleto->isAncestorOf(depois)) return;
        EntrarNaArea(
            gbBoleto, [this] { gbBoletoEnter(); }, [this] { return EditNome; });
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        // Back on the main page no account is current; dbBoleto is not reopened here.
        if (PageControl->currentWidget() == tabPrincipal) FContaAtual = 0;
    });
}

TFrmContaCorrente::~TFrmContaCorrente() {
    disconnect(FFocoGrupo);
}

void TFrmContaCorrente::FormCreate() {
    TFrmCrudSimples::FormCreate();
    // The settings open after the base's set-up, for whatever account is current by then (0 when
    // none).
    AbrirBoletoConfig(*dbBoleto, FContaAtual);
}

void TFrmContaCorrente::FormClose() {
    TFrmCrudSimples::FormClose();
    dbBoleto->Close();
}

// Example: an open table on the row with CODIGO 7 gives 7; a closed or empty table gives 0.
void TFrmContaCorrente::ContaAtualDaLinha() {
    FContaAtual = dbTabela->Active() && !dbTabela->IsEmpty()
                      ? dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger()
                      : 0;
    // Settings still typed are this account's (a move writes them first): they stay as typed.
    if (dbTabela->State() == DatasetState::Browse && !BoletoDigitado())
        AbrirBoletoConfig(*dbBoleto, FContaAtual);
}

bool TFrmContaCorrente::BoletoDigitado() const {
    return dbBoleto->Active() &&
           (dbBoleto->State() == DatasetState::Edit || dbBoleto->State() == DatasetState::Insert);
}

void TFrmContaCorrente::RotularCodigo() {
    // A stored row or one being typed supplies BANCO; otherwise the label falls back to the one
    // for 0, the same label the field is created with.
    const bool linha = dbBoleto->Active() && (!dbBoleto->IsEmpty() || BoletoDigitado());
    lblCodigoBeneficiario->setText(
        RotuloCodigoBeneficiario(linha ? dbBoleto->FieldByName(QStringLiteral("BANCO")).AsInteger() : 0));
}

QString TFrmContaCorrente::NomeBanco() const {
    // The text the bank lookup shows, trimmed; empty when the lookup has no such control.
    auto* nome = dbEditBanco->SQLdbFocusControl.data();
    return nome ? nome->text().trimmed() : QString();
}

void TFrmContaCorrente::tabDetalheShow() {
    TFrmCrudSimples::tabDetalheShow();
    ContaAtualDaLinha();
}

// A new account starts with no current code and no settings shown, and the focus goes straight to
// the bank.
void TFrmContaCorrente::FrmFrameBotoes1SpbAdicionarClick() {
    TFrmCrudSimples::FrmFrameBotoes1SpbAdicionarClick();
    // A new account has no boleto settings until it is written: the group shows none, not the last one's.
    FContaAtual = 0;
    AbrirBoletoConfig(*dbBoleto, FContaAtual);
    dbEditBanco->Editor()->setFocus();
}

void TFrmContaCorrente::FrmFrameBotoes1SpbSalvarClick() {
    // Nothing is written unless NomeInformado returns true.
    if (!NomeInformado()) return;
    // The account and the boleto settings typed with it are written in one transaction, the settings
    // carrying the account as saved. Refused or failed, neither is written and both stay as typed, with
    // Gravar and Cancelar.
    const int contaAntes = FContaAtual;
    const bool gravou = Protegido([this] {
        Dataset::GravarJuntos({dbTabela, dbBoleto}, [this] {
            FrmFrameBotoes1->SpbSalvarClick();
            // Taken after the bar's save, so a new account contributes the code it was saved with.
            FContaAtual = dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger();
            if (!BoletoDigitado()) return;
            PreencherBoletoConfig(*dbTabela, *dbBoleto, NomeBanco());
            dbBoleto->Post();
        });
    });
    // On failure the bar is put back into editing so the clerk can correct and try again.
    if (!gravou) {
        FContaAtual = contaAntes;
        FrmFrameBotoes1->AtivaEdicao();
        return;
    }
    // MostrarGrade, Refresh and Locate may change FContaAtual through the tab and scroll handlers
    // above, so the saved code is held here and put back before the settings reopen.
    const int codigo = FContaAtual;
    MostrarGrade();
    dbTabela->Refresh();
    dbTabela->Locate(QStringLiteral("CODIGO"), codigo);
    FContaAtual = codigo;
    AbrirBoletoConfig(*dbBoleto, FContaAtual);
}

void TFrmContaCorrente::FrmFrameBotoes1SpbCancelarClick() {
    // What was typed in the boleto group since the last Gravar goes with the account's own fields.
    if (BoletoDigitado()) dbBoleto->Cancel();
    TFrmCrudSimples::FrmFrameBotoes1SpbCancelarClick();
}

void TFrmContaCorrente::gbBoletoEnter() {
    // Nothing is written here. An account only shown keeps its settings as stored (typed into, they are
    // saved by Gravar); one being typed without its holder, whom the settings name, sends the clerk to the
    // name first, before the box: its close would enter the group again.
    const DatasetState estado = dbTabela->State();
    // Only while the account is in Edit or Insert.
    if (estado != DatasetState::Edit && estado != DatasetState::Insert) return;
    if (NomeEmBranco()) {
        EditNome->setFocus();
        NomeInformado();
        return;
    }
    // Settings not yet typed into are first loaded for the account being typed, taken from its
    // CODIGO field.
    if (!BoletoDigitado()) {
        FContaAtual = dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger();
        AbrirBoletoConfig(*dbBoleto, FContaAtual);
    }
    // The account's data as typed, with the bank name the lookup shows, go into the settings
    // without posting them.
    PreencherBoletoConfig(*dbTabela, *dbBoleto, NomeBanco());
}
