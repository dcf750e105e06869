/*
 * Settles or reverses one receivable or payable title at a time. The TTipoTitulo given chooses the
 * form name, the captions, the party field and the chart nature offered. db_Titulo holds the
 * located title. Localizar opens it from the search dialog. Baixar and Estornar check it and hand
 * the writing to TBaixaTitulo inside GravarNoTituloGravado, so a title changed by another user is
 * shown again instead of failing. The window caption follows QUITADO. After any success the title
 * is closed and focus returns to Localizar.
 */
#include "FrmBaixaTitulo.h"

#include "BaixaTitulo.h"
#include "CamposTela.h"
#include "FrmTituloFinanceiro.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/db/AvisoGravacao.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensageiro.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TFrmBaixaTitulo::TFrmBaixaTitulo(const TTipoTitulo& tipo, QWidget* parent)
    : TFrmFinanceiro(tipo.Receber ? QStringLiteral("FrmCtaReceberBaixas")
                                  : QStringLiteral("FrmCtaPagarBaixas"),
                     tipo.Receber ? QStringLiteral("Contas a Receber - Recebimento de Titulos")
                                  : QStringLiteral("Contas a Pagar - Pagamento de Titulos"),
                     tipo.Receber ? QStringLiteral("Contas a Receber - Baixar Recebimento de Cliente")
                                  : QStringLiteral(" Contas a Pagar - Baixar Pagamento de Fornecedor"),
                     parent),
      FTipo(tipo) {
    const bool r = tipo.Receber;
    auto* layout = FLayoutTela;
    db_Titulo = new Dataset(GConexao, this);
    db_Titulo->setObjectName(r ? QStringLiteral("db_CtaReceber") : QStringLiteral("db_CtaPagar"));
    PrepararBaixa(*db_Titulo, tipo);
    PerguntarAoSair(this, db_Titulo);
    // Scrolling and data changes both refresh the caption, so it follows QUITADO as rows are read
    // or rewritten.
    connect(db_Titulo, &Dataset::Scrolled, this, [this] { AtualizarLegenda(); });
    connect(db_Titulo, &Dataset::DataChanged, this, [this] { AtualizarLegenda(); });

    auto* grade = new QGridLayout;
    layout->addLayout(grade);
    TCamposTela c(grade, db_Titulo);
    c.Texto(QStringLiteral("Data:"), QStringLiteral("DATA"), true);
    c.Texto(QStringLiteral("Vencimento:"), QStringLiteral("VENCIMENTO"), true);
    c.Texto(QStringLiteral("Documento:"), QStringLiteral("DOCUMENTO"), true);
    c.Texto(QStringLiteral("Nosso Número:"), QStringLiteral("NOSSONUMERO"), true);
    // The party comes from the located title and is only shown, never chosen here.
    c.Consulta(r ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"), tipo.CampoParte,
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), {QStringLiteral("NOME=NOME:")})
        ->setEnabled(false);
    c.Texto(QStringLiteral("Valor Documento"), QStringLiteral("VALOR"), true);
    edtDataPagto = c.Texto(QStringLiteral("Data Pagamento"), QStringLiteral("DATA_PAGTO"));
    edtValorPago = c.Texto(r ? QStringLiteral("Valor Recebido") : QStringLiteral("Valor Pago"),
                           QStringLiteral("VALOR_PAGO"));
    c.Texto(QStringLiteral("Desconto %"), QStringLiteral("DESCONTO"));
    c.Texto(QStringLiteral("Juros %"), QStringLiteral("DESPESAS_JUROS"));
    c.Texto(QStringLiteral("Valor Multa:"), QStringLiteral("DESPESAS_MULTA"));
    c.Texto(QStringLiteral("Despesas Cartório:"), QStringLiteral("DESPESAS_CARTORIO"));
    c.Texto(QStringLiteral("Outras Despesas"), QStringLiteral("DESPESAS_BOLETO"))
        ->setToolTip(QStringLiteral("Outras despesas (valor do boleto, etc..)"));
    c.Texto(QStringLiteral("Despesa Total"), QStringLiteral("DESPESAS_TOTAL"), true);
    c.Texto(QStringLiteral("Histórico"), QStringLiteral("HISTORICO"));
    // The lookup is kept so that a payable settled without CONTA_CREDITO can send focus to its
    // editor.
    dbEditConta = c.Consulta(r ? QStringLiteral("Creditar em Conta Corrente")
                               : QStringLiteral("Debitar em Conta Corrente"),
                             QStringLiteral("CONTA_CREDITO"), ConsultasFinanceiro::ContaCorrenteSql(),
                             QStringLiteral("DADOS_CONTA"), ConsultasFinanceiro::ContaCorrentePesquisa(),
                             {QStringLiteral("DADOS_CONTA=CONTA CORRENTE:")});
    c.Consulta(QStringLiteral("Conta Caixa:"), QStringLiteral("CONTACAIXA"),
               ConsultasFinanceiro::ContaCaixaSql(), QStringLiteral("NOME"),
               ConsultasFinanceiro::ContaCaixaPesquisa(),
               {QStringLiteral("CODIGO=CÓDIGO:"), QStringLiteral("NOME=NOME DA CONTA:")});
    // Receivables offer CREDITO plans and payables DEBITO plans. The by-code query and the search
    // both take :TIPO, which is given here.
    const QString natureza = r ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO");
    c.Consulta(
         QStringLiteral("Plano de Contas"), QStringLiteral("PLANO_CONTAS"),
         QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS WHERE CODIGO_PLANO=:CODIGO_PLANO AND TIPO=:TIPO"),
         QStringLiteral("NOME"),
         QStringLiteral("SELECT * FROM VIEW_PLANOCONTAS WHERE TIPO=:TIPO AND %WHERE%"),
         {QStringLiteral("CODIGO_PLANO=CÓDIGO"), QStringLiteral("NOME=PLANO DE CONTA")},
         QStringLiteral("CODIGO_PLANO"))
        ->DefinirParametro(QStringLiteral("TIPO"), natureza);
    layout->addStretch();

    dbDlgProcurar = CriarPesquisa(QStringLiteral("dbDlgProcurar"));
    // On closing, an edit in progress is cancelled before the title is closed, so typed values are
    // dropped, not posted.
    AoFechar = [this] {
        if (db_Titulo->State() == DatasetState::Edit) db_Titulo->Cancel();
        FecharTitulo(*db_Titulo);
    };

    auto* botoes = new TBarraAcoes(this);
    layout->addLayout(botoes);
    // Each row gives: the member that receives the button, its caption, its tooltip, its object
    // name, its handler and its key. Each row yields one button and one shortcut that clicks it.
    const std::tuple<QPushButton * TFrmBaixaTitulo::*, const char*, const char*, const char*,
                     void (TFrmBaixaTitulo::*)(), Qt::Key>
        acoes[] = {{&TFrmBaixaTitulo::btnLocalizar, "&Localizar (F7)", "Localizar Registro", "btnLocalizar",
                    &TFrmBaixaTitulo::btnLocalizarClick, Qt::Key_F7},
                   {&TFrmBaixaTitulo::btnBaixar, "&Baixar (F4)", "Salvar registro", "btnBaixar",
                    &TFrmBaixaTitulo::btnBaixarClick, Qt::Key_F4},
                   {&TFrmBaixaTitulo::btnCancelar, "&Cancelar (F5)", "Cancelar Edição", "btnCancelar",
                    &TFrmBaixaTitulo::btnCancelarClick, Qt::Key_F5},
                   {&TFrmBaixaTitulo::btnEstornar, "Estornar (F6)", "Reabir documento", "btnEstornar",
                    &TFrmBaixaTitulo::btnEstornarClick, Qt::Key_F6}};
    for (const auto& [membro, legenda, dica, nome, acao, tecla] : acoes) {
        // The handler is copied in through an init-capture because C++17 lambdas cannot capture
        // structured bindings.
        QPushButton* b = this->*membro = botoes->Botao(QString::fromUtf8(legenda),
                                                       [this, acao = acao] { (this->*acao)(); });
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(QString::fromUtf8(dica));
        // Both kinds show their keys, and every key shown works.
        connect(new QShortcut(QKeySequence(tecla), this), &QShortcut::activated, b, &QPushButton::click);
    }
    btnSair = botoes->Sair(QStringLiteral("Sai&r (Esc)"));
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Only the receivable screen gets a tooltip on Sair.
    btnSair->setToolTip(r ? QStringLiteral("Sair do contas a receber") : QString());
}

TFrmBaixaTitulo::~TFrmBaixaTitulo() = default;

bool TFrmBaixaTitulo::TituloAberto() const {
    // Every action needs an active dataset that holds a row; the title is closed after each
    // success.
    return db_Titulo->Active() && !db_Titulo->IsEmpty();
}

QString TFrmBaixaTitulo::Legenda(const QString& estado) const {
    const QString base =
        FTipo.Receber ? QStringLiteral("Contas a Receber") : QStringLiteral("Contas a Pagar");
    // For a receivable, "[Titulo Aberto]" gives "Contas a Receber - [Titulo Aberto]", and an empty
    // state gives "Contas a Receber".
    return estado.isEmpty() ? base : base + QStringLiteral(" - ") + estado;
}

void TFrmBaixaTitulo::AtualizarLegenda() {
    // With no title open, the caption stays as it was.
    if (!TituloAberto()) return;
    const bool quitado = db_Titulo->FieldByName(QStringLiteral("QUITADO")).AsString() == QLatin1String("S");
    setWindowTitle(
        Legenda(quitado ? QStringLiteral("[Titulo já foi baixado]") : QStringLiteral("[Titulo Aberto]")));
}

bool TFrmBaixaTitulo::GravarNoTituloGravado(const std::function<void()>& gravar) {
    try {
        // Only ERegistroAlterado is caught here; any other exception passes on to the button's
        // caller.
        gravar();
        return true;
    } catch (const ERegistroAlterado&) {
        MostrarBaixaAlterada(*db_Titulo);
        // The caption is recomputed from the row as it was read again.
        AtualizarLegenda();
        return false;
    }
}

void TFrmBaixaTitulo::btnLocalizarClick() {
    // An edit of the previous title is discarded before another is searched for, so its typed
    // values are never posted.
    if (db_Titulo->State() == DatasetState::Edit) db_Titulo->Cancel();
    ConfigurarPesquisaTitulos(*dbDlgProcurar, FTipo, TUsoPesquisaTitulo::Baixa);
    if (!dbDlgProcurar->Execute()) return;
    // AbrirTitulo runs first, so PrepararLocalizado works on the title just located.
    AbrirTitulo(*db_Titulo, int(dbDlgProcurar->ResultFieldAsInteger(QStringLiteral("CODIGO"))));
    TBaixaTitulo(*db_Titulo, FTipo).PrepararLocalizado();
    AtualizarLegenda();
    edtDataPagto->setFocus();
}

void TFrmBaixaTitulo::btnCancelarClick() {
    // Both edit and insert are cancelled. Only the receivable screen resets its caption; the
    // payable one keeps the last caption.
    if (db_Titulo->State() == DatasetState::Edit || db_Titulo->State() == DatasetState::Insert)
        db_Titulo->Cancel();
    FecharTitulo(*db_Titulo);
    if (FTipo.Receber) setWindowTitle(Legenda({}));
}

void TFrmBaixaTitulo::btnBaixarClick() {
    if (!TituloAberto()) {
        AvisoSistema(QStringLiteral("Primeiro você deve localize um documento"));
        return;
    }
    // A date or value typed and refused was told once; the settlement does not go on to ask for it again.
    ExecutarEscritasPendentes(db_Titulo);
    TBaixaTitulo baixa(*db_Titulo, FTipo);
    // Any non-empty refusal stops the settlement. A refusal text beginning "Informe a data" is
    // recognised by that text to send focus to the payment date, so rewording that message in
    // TBaixaTitulo loses the focus.
    const QString recusa = baixa.RecusaBaixa();
    if (!recusa.isEmpty()) {
        MensagemAlerta(recusa);
        if (recusa.startsWith(QStringLiteral("Informe a data"))) edtDataPagto->setFocus();
        return;
    }
    // These checks apply to payables only. Answering yes stops and focuses the field. Answering no
    // settles anyway, with nothing paid or with no bank account.
    if (!FTipo.Receber) {
        if (db_Titulo->FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency() <= Currency(0) &&
            MensagemConfirmacao(
                QStringLiteral("Campo Valor Pago está sem valor, deseja cancelar baixa e corrigir? "))) {
            edtValorPago->setFocus();
            return;
        }
        if (db_Titulo->FieldByName(QStringLiteral("CONTA_CREDITO")).IsNull() &&
            MensagemConfirmacao(
                QStringLiteral("Você não definou uma conta bancária para este crédito. Deseja corrigir?"))) {
            dbEditConta->Editor()->setFocus();
            return;
        }
    }
    // Asked before anything is written, so that no transaction stays open while the user decides.
    const bool complementar = baixa.Saldo() > Currency(0) &&
                              Mensageiro().Confirmar(baixa.TituloPergunta(), baixa.PerguntaComplementar());
    // A refused write returns without the success message and leaves the title shown as it now is.
    if (!GravarNoTituloGravado([&] { baixa.Baixar(complementar); })) return;
    // Receivables show "[Titulo baixado]" and payables "[Titulo já foi baixado]". The caption
    // outlives the title, which is closed next.
    if (db_Titulo->FieldByName(QStringLiteral("QUITADO")).AsString() == QLatin1String("S"))
        setWindowTitle(Legenda(FTipo.Receber ? QStringLiteral("[Titulo baixado]")
                                             : QStringLiteral("[Titulo já foi baixado]")));
    MensagemInformacao(QStringLiteral("Baixa realizada com sucesso!"));
    FecharTitulo(*db_Titulo);
    btnLocalizar->setFocus();
}

void TFrmBaixaTitulo::btnEstornarClick() {
    if (!TituloAberto()) {
        AvisoSistema(QStringLiteral("Primeiro você deve localize um documento"));
        return;
    }
    // Only a title with QUITADO "S" can be reversed.
    if (db_Titulo->FieldByName(QStringLiteral("QUITADO")).AsString() != QLatin1String("S")) {
        MensagemAlerta(QStringLiteral("Documento não foi baixado, não há o que estornar"));
        return;
    }
    // A complementary title paid, or billed by the bank, stops it before the question (and again after it, as
    // it stands then).
    if (const QString recusa = TBaixaTitulo(*db_Titulo, FTipo).RecusaEstorno(); !recusa.isEmpty()) {
        MensagemAlerta(recusa);
        return;
    }
    if (!MensagemConfirmacao(QStringLiteral("Confirma estorno do documento?"))) return;
    // The document is read before the reversal, so the message names it as it was located.
    const QString documento = db_Titulo->FieldByName(QStringLiteral("DOCUMENTO")).AsString();
    if (!GravarNoTituloGravado([this] { TBaixaTitulo(*db_Titulo, FTipo).Estornar(); })) return;
    // The caption changes only if the reversal left QUITADO as "N".
    if (db_Titulo->FieldByName(QStringLiteral("QUITADO")).AsString() == QLatin1String("N"))
        setWindowTitle(Legenda(QStringLiteral("[Titulo Aberto]")));
    MensagemInformacao(QStringLiteral("Documento ") + documento + QStringLiteral(" foi reaberto."));
    FecharTitulo(*db_Titulo);
    btnLocalizar->setFocus();
}
