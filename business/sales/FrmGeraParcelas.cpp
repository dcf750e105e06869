#include "FrmGeraParcelas.h"

#include "CamposConsultaVenda.h"
#include "GeracaoParcelas.h"
#include "ModeloEditavel.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DestruicaoTela.h"
#include "platform/ui/EditData.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

TFrmGeraParcelas::TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent)
    : TFrmGeraParcelas(venda, valorReceber, parent, 0, false) {}

TFrmGeraParcelas::TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent, int notaFiscal,
                                   bool valorEditavel)
    : QDialog(parent), FIDVenda(venda), FINotaFiscal(notaFiscal), FValorReceber(valorReceber),
      FValorEditavel(valorEditavel) {
    setObjectName(QStringLiteral("FrmGeraParcelas"));
    setWindowTitle(QStringLiteral("Gerar Faturas"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    LbTitulo = new QLabel(
        QStringLiteral("Gerar Parcelas (") + Formatos::Dinheiro(valorReceber) + QStringLiteral(")"), this);
    layout->addWidget(LbTitulo);

    const ResultSet venda0 = GConexao->Query(
        QStringLiteral(
            "SELECT COALESCE(CLIENTE, 0), COALESCE(FORMAPAGTO, 0) FROM VENDAS WHERE CODIGO=:CODIGO "
            "AND EMPRESA=:EMPRESA"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    namespace C = CamposConsultaVenda;
    const TCampoConsulta cliente = C::Cliente(this, QStringLiteral("EditCliente"), C::TClientes::Ativos,
                                              QStringLiteral("<informar cliente>"));
    EdCliente = cliente.Consulta;
    LbCliente = cliente.Nome;
    const TCampoConsulta forma =
        C::FormaPagamento(this, QStringLiteral("EditPagamento"), QStringLiteral("<informar pagamento>"));
    EdFormaPagto = forma.Consulta;
    EdFormaPagto->Editor()->setPlaceholderText(QStringLiteral("F8 - Forma de Pagamento"));
    LbFormaPagto = forma.Nome;
    if (!venda0.Linhas.empty()) {
        C::MostrarCodigo(EdCliente, venda0.Linhas[0][0].toInt());
        C::MostrarCodigo(EdFormaPagto, venda0.Linhas[0][1].toInt());
    }
    layout->addLayout(Forma::Linhas(
        {{QStringLiteral("Cliente"), cliente.Caixa}, {QStringLiteral("Forma de Pagamento"), forma.Caixa}}));
    // Leaving either field, or picking in its search, writes it into the sale.
    C::AoEscolher(EdCliente, [this] { GravarVenda(); });
    C::AoEscolher(EdFormaPagto, [this] { GravarVenda(); });

    db_Parcelas = new Dataset(GConexao, this);
    db_Parcelas->setObjectName(QStringLiteral("db_Parcelas"));
    db_Parcelas->SetSQL(
        QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA "
                       "ORDER BY PARCELA"));
    db_Parcelas->AfterOpen = [this](Dataset& ds) {
        ds.ExibirSomente({{"DATA", "Data:"},
                          {"VENCIMENTO", "Vencimento (*)"},
                          {"DOCUMENTO", "Documento/Parcela"},
                          {"VALOR", "Valor"},
                          {"CHQ_BANCO", "Cheque (Banco )"},
                          {"CHQ_AGENCIA", "Cheque (agência)"},
                          {"CHQ_CONTA_CORRENTE", "Cheque (C/C)"},
                          {"CHQ_EMITENTE", "Cheque (Nome do Emitente)"}});
        // Date, document and (unless this dialog takes them typed) value come from the instalment routine;
        // due date and cheque data are typed.
        for (const char* c : {"DATA", "DOCUMENTO"})
            ds.FieldByName(QString::fromLatin1(c)).ReadOnly = true;
        ds.FieldByName(QStringLiteral("VALOR")).ReadOnly = !FValorEditavel;
        ds.FieldByName(QStringLiteral("VALOR")).DisplayFormat = Formatos::MascaraDinheiro();
    };
    db_Parcelas->BeforePost = [](Dataset& ds) { ConferirValorParcela(ds); };
    db_Parcelas->AfterPost = [this](Dataset&) { MostrarTotal(); };
    layout->addWidget(
        Forma::Grupo(QStringLiteral("Parcelas (seta pra cima oupra baixo, grava sua alteração)"), this,
                     Forma::Pilha({GridParcelas = new QTableView(this), LbTotal = new QLabel(this)})));
    GridParcelas->setModel(new TModeloEditavel(db_Parcelas, GridParcelas));
    GridParcelas->setItemDelegate(new TDelegadoGrade(GridParcelas));
    TDelegadoData::Instalar(GridParcelas);
    // Each caption and value whole: the columns take their contents' width, the emitter's name the room
    // left, and the grid (so the dialog) grows to hold them all, again as typing widens a column (once the
    // header is done sizing its sections: a grid resized in their midst is not stretched again).
    Forma::ColunaQueEstica(GridParcelas, QStringLiteral("Cheque (Nome do Emitente)"));
    connect(GridParcelas->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TFrmGeraParcelas::MostrarColunasInteiras, Qt::QueuedConnection);

    auto* botoes = new TBarraAcoes(this);
    const auto botao = [&](const QString& legenda, void (TFrmGeraParcelas::*acao)()) {
        QPushButton* b = botoes->Botao(legenda, [this, acao] { (this->*acao)(); });
        b->setAutoDefault(false);
        return b;
    };
    BtnGerarParcelas = botao(QStringLiteral("Gerar Parcelas (F3)"), &TFrmGeraParcelas::BtnGerarParcelasClick);
    BtnOK = botao(QStringLiteral("Gravar e Sair (F5)"), &TFrmGeraParcelas::ConfirmarParcelas);
    BtnExcluir = botao(QStringLiteral("Excluir Parcelas (F11)"), &TFrmGeraParcelas::BtnExcluirClick);
    BtnSair = botao(QStringLiteral("Sair (Esc)"), &TFrmGeraParcelas::BtnSairClick);
    layout->addLayout(botoes);
    // Room for the grid's eight columns, well inside a 1366x768 display (wider when they need it).
    resize(900, 460);
    AbrirParcelas();
    GuardarValores();
}

void TFrmGeraParcelas::GuardarValores() {
    FValoresGuardados = TGeracaoParcelas::Valores(FIDVenda);
    FSomaGuardada = Currency();
    for (const Currency& v : FValoresGuardados)
        FSomaGuardada += v;
}

void TFrmGeraParcelas::AbrirParcelas() {
    db_Parcelas->Close();
    db_Parcelas->GetParams().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    db_Parcelas->GetParams().ParamByName(QStringLiteral("IDVENDA")).SetAsInteger(FIDVenda);
    db_Parcelas->Open();
    MostrarTotal();
    MostrarColunasInteiras();
}

void TFrmGeraParcelas::MostrarColunasInteiras() {
    const QHeaderView* colunas = GridParcelas->horizontalHeader();
    const QAbstractItemView* grade = GridParcelas;
    int largura = GridParcelas->verticalHeader()->sizeHint().width() + 2 * GridParcelas->frameWidth() +
                  GridParcelas->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < colunas->count(); ++c) {
        if (colunas->isSectionHidden(c)) continue;
        largura += colunas->sectionResizeMode(c) == QHeaderView::Stretch
                       ? colunas->sectionSizeHint(c)
                       : std::max(colunas->sectionSizeHint(c), grade->sizeHintForColumn(c));
    }
    if (largura == GridParcelas->minimumWidth()) return;
    GridParcelas->setMinimumWidth(largura);
    layout()->activate();
}

void TFrmGeraParcelas::MostrarTotal() {
    LbTotal->setText(QStringLiteral("Valor Total: ") + Formatos::Dinheiro(TGeracaoParcelas::Soma(FIDVenda)));
}

bool TFrmGeraParcelas::GravarVenda() {
    // A sale that refuses the change says why; nothing is split by values it does not hold.
    return Protegido([this] {
        TGeracaoParcelas::AtualizarVenda(FIDVenda, CamposConsultaVenda::Codigo(EdCliente),
                                         CamposConsultaVenda::Codigo(EdFormaPagto));
    });
}

void TFrmGeraParcelas::BtnGerarParcelasClick() {
    if (!GravarVenda()) return;
    if (TGeracaoParcelas::Gerar(FIDVenda, FValorReceber, FINotaFiscal)) GuardarValores();
    AbrirParcelas();
}

bool TFrmGeraParcelas::SomaConfere() {
    // An open sale is concluded with them: they must add up to its total as it is stored now, which may
    // have changed since they were split (an item added after a "no" to the conclusion). A concluded one's
    // typed values keep the sum it was concluded with; never against the payment form's terms of today:
    // they may have changed since the split, with an instalment already settled.
    const QString diferenca = TGeracaoParcelas::Aberta(FIDVenda) ? TGeracaoParcelas::ConferirTotal(FIDVenda)
                              : FValorEditavel ? TGeracaoParcelas::ConferirSoma(FIDVenda, FSomaGuardada)
                                               : QString();
    if (diferenca.isEmpty()) return true;
    MensagemAlerta(diferenca);
    return false;
}

void TFrmGeraParcelas::ConfirmarParcelas() {
    // A due date or value still being typed is written first.
    if (!GravarLinhasPendentes(this, {db_Parcelas})) return;
    if (TGeracaoParcelas::Quantidade(FIDVenda) == 0)
        MensagemAlerta(QStringLiteral("Não há parcelas geradas."));
    else if (SomaConfere())
        accept();
}

void TFrmGeraParcelas::BtnExcluirClick() {
    // The express sale's dialog works on an open sale; the invoice's, on one concluded with its number.
    if (TGeracaoParcelas::Excluir(FIDVenda, !FValorEditavel)) GuardarValores();
    AbrirParcelas();
}

void TFrmGeraParcelas::BtnSairClick() {
    // Instalments that do not add up to the open sale leave it open: the clerk sets them right later (a
    // settled one's settlement reversed first).
    if (TGeracaoParcelas::Soma(FIDVenda) <= Currency() ||
        (TGeracaoParcelas::Aberta(FIDVenda) && !TGeracaoParcelas::ConferirTotal(FIDVenda).isEmpty()))
        reject();
    else
        MensagemAlerta(QStringLiteral("Clique em Gravar e Sair (F5)."));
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
    // Left without "Gravar e Sair": values typed that no longer add up go back to what they were.
    if (r != QDialog::Accepted && FValorEditavel)
        Protegido([this] {
            if (TGeracaoParcelas::Soma(FIDVenda) != FSomaGuardada)
                TGeracaoParcelas::RestaurarValores(FIDVenda, FValoresGuardados);
        });
    db_Parcelas->Close();
    QDialog::done(r);
}

TFrmGeraParcelas::~TFrmGeraParcelas() {
    DesligarTela(this);
}
