#include "FrmGeraParcelas.h"

#include "GeracaoParcelas.h"
#include "ModeloEditavel.h"
#include "PesquisasVenda.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DestruicaoTela.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

} // namespace

TFrmGeraParcelas::TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent, int notaFiscal)
    : QDialog(parent), FIDVenda(venda), FINotaFiscal(notaFiscal), FValorReceber(valorReceber) {
    setObjectName(QStringLiteral("FrmGeraParcelas"));
    setWindowTitle(QStringLiteral("Gerar Faturas"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    LbTitulo =
        new QLabel(QStringLiteral("Gerar Parcelas (") + Formatos::Dinheiro(valorReceber) + QStringLiteral(")"), this);
    layout->addWidget(LbTitulo);

    const ResultSet venda0 = GConexao->Query(
        QStringLiteral(
            "SELECT COALESCE(CLIENTE, 0), COALESCE(FORMAPAGTO, 0) FROM VENDAS WHERE CODIGO=:CODIGO "
            "AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    auto* dados = new QFormLayout;
    EdCliente = new QLineEdit(this);
    EdCliente->setPlaceholderText(QStringLiteral("<informar cliente>"));
    EdFormaPagto = new QLineEdit(this);
    EdFormaPagto->setPlaceholderText(QStringLiteral("F8 - Forma de Pagamento"));
    // F8, as the field says, searches the payment forms.
    auto* pesquisaForma = PesquisasVenda::FormaPagamento(this);
    connect(new QShortcut(QKeySequence(Qt::Key_F8), EdFormaPagto, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this, pesquisaForma] {
                Protegido([this, pesquisaForma] {
                    const QString codigo = PesquisasVenda::Escolher(pesquisaForma, QStringLiteral("CODIGO"));
                    if (codigo.isEmpty()) return;
                    EdFormaPagto->setText(codigo);
                    GravarVenda();
                });
            });
    if (!venda0.Linhas.empty()) {
        const int cliente = venda0.Linhas[0][0].toInt(), forma = venda0.Linhas[0][1].toInt();
        if (cliente > 0) EdCliente->setText(QString::number(cliente));
        if (forma > 0) EdFormaPagto->setText(QString::number(forma));
    }
    dados->addRow(QStringLiteral("Cliente"), EdCliente);
    dados->addRow(QStringLiteral("Forma de Pagamento"), EdFormaPagto);
    layout->addLayout(dados);
    connect(EdCliente, &QLineEdit::editingFinished, this, [this] { Protegido([this] { GravarVenda(); }); });
    connect(EdFormaPagto, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { GravarVenda(); }); });

    db_Parcelas = new Dataset(GConexao, this);
    db_Parcelas->setObjectName(QStringLiteral("db_Parcelas"));
    db_Parcelas->SetSQL(
        QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA "
                       "ORDER BY PARCELA"));
    db_Parcelas->AfterOpen = [](Dataset& ds) {
        ds.ExibirSomente({{"DATA", "Data:"},
                          {"VENCIMENTO", "Vencimento (*)"},
                          {"DOCUMENTO", "Documento/Parcela"},
                          {"VALOR", "Valor"},
                          {"CHQ_BANCO", "Cheque (Banco )"},
                          {"CHQ_AGENCIA", "Cheque (agência)"},
                          {"CHQ_CONTA_CORRENTE", "Cheque (C/C)"},
                          {"CHQ_EMITENTE", "Cheque (Nome do Emitente)"}});
        // Date, document and value come from the instalment routine; the rest is typed.
        for (const char* c : {"DATA", "DOCUMENTO", "VALOR"})
            ds.FieldByName(QString::fromLatin1(c)).ReadOnly = true;
        ds.FieldByName(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("###,##0.00");
    };
    auto* grupo =
        new QGroupBox(QStringLiteral("Parcelas (seta pra cima oupra baixo, grava sua alteração)"), this);
    auto* gl = new QVBoxLayout(grupo);
    GridParcelas = new QTableView(grupo);
    GridParcelas->setModel(new TModeloEditavel(db_Parcelas, GridParcelas));
    gl->addWidget(GridParcelas);
    LbTotal = new QLabel(grupo);
    gl->addWidget(LbTotal);
    layout->addWidget(grupo);

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& legenda, void (TFrmGeraParcelas::*acao)()) {
        auto* b = new QPushButton(legenda, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, acao] { Protegido([this, acao] { (this->*acao)(); }); });
        botoes->addWidget(b);
        return b;
    };
    BtnGerarParcelas = botao(QStringLiteral("Gerar Parcelas (F3)"), &TFrmGeraParcelas::BtnGerarParcelasClick);
    BtnOK = botao(QStringLiteral("Gravar e Sair (F5)"), &TFrmGeraParcelas::ConfirmarParcelas);
    BtnExcluir = botao(QStringLiteral("Excluir Parcelas (F11)"), &TFrmGeraParcelas::BtnExcluirClick);
    BtnSair = botao(QStringLiteral("Sair (Esc)"), &TFrmGeraParcelas::BtnSairClick);
    layout->addLayout(botoes);
    AbrirParcelas();
}

void TFrmGeraParcelas::AbrirParcelas() {
    db_Parcelas->Close();
    db_Parcelas->GetParams().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    db_Parcelas->GetParams().ParamByName(QStringLiteral("IDVENDA")).SetAsInteger(FIDVenda);
    db_Parcelas->Open();
    LbTotal->setText(QStringLiteral("Valor Total: ") + Formatos::Dinheiro(TGeracaoParcelas::Soma(FIDVenda)));
}

void TFrmGeraParcelas::GravarVenda() {
    TGeracaoParcelas::AtualizarVenda(FIDVenda, EdCliente->text().trimmed().toInt(),
                                     EdFormaPagto->text().trimmed().toInt());
}

void TFrmGeraParcelas::BtnGerarParcelasClick() {
    GravarVenda();
    TGeracaoParcelas::Gerar(FIDVenda, FValorReceber, FINotaFiscal);
    AbrirParcelas();
}

void TFrmGeraParcelas::ConfirmarParcelas() {
    if (TGeracaoParcelas::Quantidade(FIDVenda) > 0)
        accept();
    else
        MensagemAlerta(QStringLiteral("Não há parcelas geradas."));
}

void TFrmGeraParcelas::BtnExcluirClick() {
    TGeracaoParcelas::Excluir(FIDVenda);
    AbrirParcelas();
}

void TFrmGeraParcelas::BtnSairClick() {
    if (TGeracaoParcelas::Soma(FIDVenda) > Currency())
        MensagemAlerta(QStringLiteral("Clique em Gravar e Sair (F5)."));
    else
        reject();
}

void TFrmGeraParcelas::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F3:
        BtnGerarParcelas->click();
        break;
    case Qt::Key_F5:
        BtnOK->click();
        break;
    case Qt::Key_F6:
    case Qt::Key_F11: // the key its caption shows
        BtnExcluir->click();
        break;
    case Qt::Key_Escape:
        reject();
        break;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFrmGeraParcelas::done(int r) {
    db_Parcelas->Close();
    QDialog::done(r);
}

TFrmGeraParcelas::~TFrmGeraParcelas() { DesligarTela(this); }
