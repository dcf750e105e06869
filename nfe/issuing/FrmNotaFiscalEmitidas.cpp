/*
 * Provides three windows for NF-e documents already issued: a justification dialog, a read-only
 * status viewer and the list of issued notes. The list window runs TNotasEmitidas::SQLLista for
 * the session's company into a grid of chosen columns. Each button passes the selected row's sale
 * code to a TNotasEmitidas operation, then reopens the list and selects the same row position
 * again. TNotasEmitidas asks for texts through PedirJustificativa, answered by the justification
 * dialog, and shows results through MostrarSituacao, answered by the status viewer. Without an
 * NF-e database FNotas stays empty and the operation buttons do nothing. Opening and closing the
 * window are written to the user log.
 */
#include "FrmNotaFiscalEmitidas.h"

#include "nfe/issuing/BaseDados.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QCloseEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// The one module name used by both log entries, on entering and on leaving.
const QString GModuloEmissao = Q("Processamento de Nota Fiscal Eletrônica");

} // namespace

TFrmNotaFiscalJustificativa::TFrmNotaFiscalJustificativa(const TPedidoJustificativa& pedido, QWidget* parent)
    : QDialog(parent), FPedido(pedido) {
    const bool cancelamento = pedido.Tipo == TTipoJustificativa::Cancelamento;
    const bool inutilizacao = pedido.Tipo == TTipoJustificativa::Inutilizacao;
    // Any type other than cancellation or inutilization is treated as a correction letter, for
    // object name, title and box caption alike.
    setObjectName(cancelamento   ? Q("FrmNotaFiscalCancelar")
                  : inutilizacao ? Q("FrmNotaFiscalInutilizar")
                                 : Q("FrmNotaFiscalCartaCorrecao"));
    const QString acao = cancelamento   ? Q(" | Cancelar ")
                         : inutilizacao ? Q(" | Inutilizar NF-e ")
                                        : Q(" | Carta de Correção ");
    setWindowTitle(Q("Nota Fiscal: ") + QString::number(pedido.NotaFiscal) + acao);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    if (inutilizacao) {
        auto* faixa = new QGroupBox(Q("Informe qual NF-e deseja inutilizar"), this);
        auto* f = new QFormLayout(faixa);
        const auto numero = [&](int valor) {
            auto* s = new QSpinBox(faixa);
            // QSpinBox clamps on setValue, so a request number of 0 shows as 1.
            s->setRange(1, 999999999);
            s->setValue(valor);
            return s;
        };
        EdNumeroInicial = numero(pedido.NumeroInicial);
        EdNumeroFinal = numero(pedido.NumeroFinal);
        EdAno = new QSpinBox(faixa);
        // The year is clamped the same way, so a request year of 2018 shows as 2019.
        EdAno->setRange(2019, 2030);
        EdAno->setValue(pedido.Ano);
        f->addRow(Q("Número Inicial"), EdNumeroInicial);
        f->addRow(Q("Número Final"), EdNumeroFinal);
        f->addRow(Q("Ano"), EdAno);
        layout->addWidget(faixa);
    } else {
        // Null spin boxes mark the non-inutilization types; BtnOkClick checks EdNumeroInicial to
        // decide whether to read a range.
        EdNumeroInicial = EdNumeroFinal = EdAno = nullptr;
    }
    auto* grupo =
        new QGroupBox(cancelamento ? Q("Motivo do Cancelamento [exigência da Receita Estadual: no minimo 16 "
                                       "caracteres]")
                                   : Q("Justificativa  [exigência da Receita Estadual: no minimo 16 "
                                       "caracteres]"),
                      this);
    auto* g = new QVBoxLayout(grupo);
    MemoJustificativa = new QPlainTextEdit(grupo);
    MemoJustificativa->setPlainText(pedido.Texto);
    g->addWidget(MemoJustificativa);
    LbContador = new QLabel(grupo);
    g->addWidget(LbContador);
    layout->addWidget(grupo);
    auto* registro = new QFormLayout;
    LbData =
        new QLabel(pedido.Data.isValid() ? pedido.Data.toString(Q("dd/MM/yyyy hh:mm:ss")) : QString(), this);
    LbUsuario = new QLabel(pedido.Usuario, this);
    registro->addRow(Q("Data:"), LbData);
    registro->addRow(Q("Usuário:"), LbUsuario);
    layout->addLayout(registro);
    auto* botoes = new QHBoxLayout;
    BtnOk = new QPushButton(Q("Ok"), this);
    BtnCancelar = new QPushButton(Q("Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(MemoJustificativa, &QPlainTextEdit::textChanged, this, [this] { AtualizarContador(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Protegido([this] { BtnOkClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    AtualizarContador();
}

void TFrmNotaFiscalJustificativa::AtualizarContador() {
    LbContador->setText(Q(" caracteres: ") +
                        QString::number(MemoJustificativa->toPlainText().trimmed().size()));
}

void TFrmNotaFiscalJustificativa::BtnOkClick() {
    // The text is stored untrimmed. RecusaJustificativa judges the whole request: an empty answer
    // accepts, and any other text is shown while the dialog stays open for correction.
    FPedido.Texto = MemoJustificativa->toPlainText();
    if (EdNumeroInicial) {
        FPedido.NumeroInicial = EdNumeroInicial->value();
        FPedido.NumeroFinal = EdNumeroFinal->value();
        FPedido.Ano = EdAno->value();
    }
    AtualizarContador();
    const QString recusa = RecusaJustificativa(FPedido);
    if (recusa.isEmpty())
        accept();
    else
        AvisoSistemaErro(recusa);
}

TFrmNotaFiscalSituacaoSEFAZ::TFrmNotaFiscalSituacaoSEFAZ(const QStringList& linhas, QWidget* parent)
    : QDialog(parent) {
    setObjectName(Q("FrmNotaFiscalSituacaoSEFAZ"));
    setWindowTitle(Q("NF-e (Nota Fiscal Eletrônica)"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Situação da Nota Fiscal na SEFAZ"), this));
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    // A fixed-width font keeps the lines' columns aligned.
    QFont fonte(Q("Courier New"));
    fonte.setPixelSize(13);
    Memo->setFont(fonte);
    Memo->setPlainText(linhas.join(QLatin1Char('\n')));
    layout->addWidget(Memo);
    auto* sair = new QPushButton(Q("Sair"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(sair, 0, Qt::AlignRight);
}

TFrmNotaFiscalEmitidas::TFrmNotaFiscalEmitidas(QWidget* parent) : QWidget(parent) {
    setObjectName(Q("FrmNotaFiscalEmitidas"));
    setWindowTitle(Q("Consultar NF-e/NFC-e"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("NF-e (Nota Fiscal Eletrônica)"), this));
    db_Vendas_NFE = new Dataset(GConexao, this);
    db_Vendas_NFE->setObjectName(Q("db_Vendas_NFE"));
    db_Vendas_NFE->SetSQL(TNotasEmitidas::SQLLista());
    // Runs on every Open, so each reopen after an action applies the visible columns and formats
    // again.
    db_Vendas_NFE->AfterOpen = [](Dataset& ds) {
        ds.ExibirSomente({{"EMISSAO", "Data"},
                          {"NOTAFISCAL", "Nota Fiscal"},
                          {"NFE_TRANSMITIDO", "Enviado"},
                          {"TIPONF", "Tipo"},
                          {"MODELO", "Modelo"},
                          {"QTDE_PRODUTOS", "Qtde Total"},
                          {"TOTAL_NF", "Valor Total"},
                          {"NFE_CHAVEACESSO", "Chave de Acesso"},
                          {"NFE_SITUACAOSEFAZ", "Situação"}});
        ds.FieldByName(Q("QTDE_PRODUTOS")).DisplayFormat = Formatos::MascaraQuantidade();
        ds.FieldByName(Q("TOTAL_NF")).DisplayFormat = Formatos::MascaraDinheiro();
    };
    GridNotas = new QTableView(this);
    GridNotas->setModel(new DatasetModel(db_Vendas_NFE, GridNotas));
    GridNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNotas->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each cell shows its whole value on one line.
    GridNotas->setWordWrap(false);
    // Each column takes its content's width, and the last one fills the rest.
    GridNotas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GridNotas->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(GridNotas, 1);

    if (TBaseDados* dados = BaseDadosNFe()) {
        FNotas = std::make_unique<TNotasEmitidas>(*dados);
        // Returns false on Cancelar so the operation can stop. On Ok the edited request replaces
        // the caller's.
        FNotas->PedirJustificativa = [this](TPedidoJustificativa& pedido) {
            TFrmNotaFiscalJustificativa dialogo(pedido, this);
            if (dialogo.exec() != QDialog::Accepted) return false;
            pedido = dialogo.Pedido();
            return true;
        };
        FNotas->MostrarSituacao = [this](const QStringList& linhas) {
            TFrmNotaFiscalSituacaoSEFAZ(linhas, this).exec();
        };
    }
    auto* barra = new QHBoxLayout;
    // Each button forwards its operation to Acao, which supplies the selected sale.
    const auto botao = [&](const char* legenda, std::function<void(TNotasEmitidas&, int)> acao) {
        auto* b = new QPushButton(Q(legenda), this);
        connect(b, &QPushButton::clicked, this, [this, acao] { Acao(acao); });
        barra->addWidget(b);
        return b;
    };
    BtnDANFE = botao("DANFE...", &TNotasEmitidas::ImprimirDANFE);
    BtnSituacao = botao("Situação na SEFAZ", &TNotasEmitidas::ConsultarSituacaoSEFAZ);
    BtnCancelar = botao("Cancelar NF-e", &TNotasEmitidas::Cancelar);
    BtnInutilizar = botao("Inutilizar NF-e", &TNotasEmitidas::Inutilizar);
    BtnEmail = botao("Enviar por e-Mail", &TNotasEmitidas::EnviarPorEmail);
    BtnCartaCorrecao = botao("Carta de Correção", &TNotasEmitidas::CartaCorrecao);
    // The result of a resend is shown once the operation returns.
    BtnReenviar = botao("Reenviar", [](TNotasEmitidas& notas, int venda) {
        MostrarReenvioNFe(notas.Reenviar(venda));
    });
    BtnFechar = new QPushButton(Q("Fechar"), this);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    barra->addWidget(BtnFechar);
    layout->addLayout(barra);

    // GUsuario may be null, and then nothing is logged; the destructor checks the same way.
    if (GUsuario)
        GUsuario->LogUsuario(GModuloEmissao, Q("Acessou o módulo Processamento de Nota Fiscal Eletrônica"));
    Protegido([this] { AbrirLista(); });
    DesabilitarDuranteOperacao(this);
}

TFrmNotaFiscalEmitidas::~TFrmNotaFiscalEmitidas() {
    // Runs when the window is deleted, which WA_DeleteOnClose does after an accepted close.
    if (GUsuario)
        GUsuario->LogUsuario(GModuloEmissao, Q("Saiu do módulo Processamento de Nota Fiscal Eletrônica"));
}

void TFrmNotaFiscalEmitidas::AbrirLista() {
    // Closed before the parameter is set, so Open runs the query again for the session's company.
    db_Vendas_NFE->Close();
    db_Vendas_NFE->ParamByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
    db_Vendas_NFE->Open();
}

int TFrmNotaFiscalEmitidas::VendaSelecionada() {
    const QModelIndex i = GridNotas->currentIndex();
    if (!i.isValid() || !db_Vendas_NFE->Active()) return 0;
    // Dataset records count from 1 and grid rows from 0, so row 2 moves to RecNo 3 before CODIGO
    // is read.
    db_Vendas_NFE->SetRecNo(i.row() + 1);
    return db_Vendas_NFE->FieldByName(Q("CODIGO")).AsInteger();
}

void TFrmNotaFiscalEmitidas::Acao(const std::function<void(TNotasEmitidas&, int)>& acao) {
    // Without FNotas, or without a selected row, no operation runs.
    if (!FNotas) return;
    const int venda = VendaSelecionada();
    if (venda <= 0) return;
    Protegido([&] { acao(*FNotas, venda); });
    // The row position is taken before the list is reopened and selected again afterwards, so the
    // user stays on the same line while the list shows the new state.
    const int linha = GridNotas->currentIndex().row();
    Protegido([this] { AbrirLista(); });
    GridNotas->selectRow(linha);
}

void TFrmNotaFiscalEmitidas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

void TFrmNotaFiscalEmitidas::closeEvent(QCloseEvent* e) {
    // Ignoring the close also keeps WA_DeleteOnClose from deleting the window while a request to
    // the authority is pending.
    if (SemOperacaoSefaz())
        QWidget::closeEvent(e);
    else
        e->ignore();
}
