/*
 * Sales order screen: a header form with dates, customer, payment form, salesperson, carrier,
 * price table, control code and notes over an item grid, with the item-entry line and totals
 * below. The widgets only show and collect; loading, saving, item changes, recalculation and
 * deletion are done by TPedidoVenda on the FPedido header the screen keeps. MostrarPedido
 * refreshes everything from the database and snapshots the fields for the question asked on
 * leaving; LerCampos copies the widgets back into FPedido before each save. FEditando marks a
 * header changed on screen but not yet written.
 */
#include "FrmPedidoVenda.h"

#include "CamposConsultaVenda.h"
#include "EntradaItemVenda.h"
#include "ItensDocumentoVenda.h"
#include "PesquisasVenda.h"
#include "RelatorioVenda.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/reports/EmailRelatorio.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/ValorDigitado.h"

#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/DestruicaoTela.h"
#include "platform/ui/EditData.h"
#include "platform/ui/Forma.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

Currency Valor(QLineEdit* e) {
    return ValorDigitado(e);
}

// An unsaved order shows no code: 0 or below becomes an empty text, so 0 gives "" and 57 gives
// "57".
QString Codigo(int c) {
    return c > 0 ? QString::number(c) : QString();
}

} // namespace

// Builds the widgets, opens on a new order through MostrarPedido(0) and asks before closing
// whenever a field differs from the last snapshot.
TFrmPedidoVenda::TFrmPedidoVenda(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmPedidoVenda"));
    setWindowTitle(QStringLiteral("Pedido de Venda"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    EdCodigo = new QLineEdit(this);
    EdCodigo->setReadOnly(true);
    EdData = new TEditData(this);
    EdDataEntrega = new TEditData(this);
    CamposConsultaVenda::LarguraDe(EdCodigo, 10);
    LbSituacao = new QLabel(this);
    namespace C = CamposConsultaVenda;
    const TCampoConsulta cliente =
        C::Cliente(this, QStringLiteral("EditCliente"), C::TClientes::AtivosComVendedor);
    EditCliente = cliente.Consulta;
    LbCliente = cliente.Nome;
    const TCampoConsulta forma = C::FormaPagamento(this, QStringLiteral("EdFormaPagto"));
    EdFormaPagto = forma.Consulta;
    // A typed salesperson must be one; the search lists the whole sales staff.
    const TCampoConsulta vendedor =
        C::Vendedor(this, QStringLiteral("EdVendedor"), C::TEquipe::Vendedores, C::TEquipe::Vendas);
    EdVendedor = vendedor.Consulta;
    const TCampoConsulta transportadora = C::Transportadora(this, QStringLiteral("EdTransportadora"), true);
    EdTransportadora = transportadora.Consulta;
    const TCampoConsulta tabela = C::TabelaPreco(this, QStringLiteral("EdTabela"));
    EdTabela = tabela.Consulta;
    EdDocumento = new QLineEdit(this);
    EdDocumento->setToolTip(QStringLiteral("Opcional - Não é obrigatório"));
    EdObservacao = new QLineEdit(this);
    layout->addLayout(Forma::Linhas({{QStringLiteral("ID (Código)"), EdCodigo},
                                     {QStringLiteral("Data Pedido"), EdData},
                                     {QStringLiteral("Data Entrega"), EdDataEntrega},
                                     {QStringLiteral("Faturado / Aprovado"), LbSituacao},
                                     {QStringLiteral("Cliente:"), cliente.Caixa},
                                     {QStringLiteral("Forma de Pagamento"), forma.Caixa},
                                     {QStringLiteral("Vendedor"), vendedor.Caixa},
                                     {QStringLiteral("Transportadora:"), transportadora.Caixa},
                                     {QStringLiteral("Tabela de preços:"), tabela.Caixa},
                                     {QStringLiteral("Codigo de Controle"), EdDocumento},
                                     {QStringLiteral("Observação"), EdObservacao}}));
    // The customer's defaults fill the document only when its customer changes, not whenever the code is
    // left.
    C::AoMudar(EditCliente, [this] { ClienteEscolhido(); });
    // Leaving the order date recomputes the delivery date from it, overwriting one typed before.
    connect(EdData, &TEditData::editingFinished, this, [this] { DataAlterada(); });

    // The grid edits PEDIDOS_ITENS in place; the lambdas route its include, delete, product search
    // and cell-change actions to this screen's methods, plus a test that the grid has rows. The
    // last list gives the entry line's four placeholders.
    const TItensDocumentoVenda itens = TItensDocumentoVenda::Criar(
        this,
        QStringLiteral("[ITENS] Procurar Produto: F8 | Tecle \"Seta pra baixo\" ou \"Insert\" = Inserir | "
                       "Gravar/Recalcular após digitar: Seta \"pra cima\" ou \"pra baixo\" | Ctrl + Delete = "
                       "Excluir item"),
        QStringLiteral("db_PedidoItens"), QStringLiteral("PEDIDOS_ITENS"),
        {{"REFERENCIA", "Código Produto", {}, true},
         {"DESCRICAO", "Descrição"},
         {"QTDE", "Qtde", Formatos::MascaraQuantidade(), true},
         {"VLR_UNIT", "Vlr Unit", Formatos::MascaraPreco(), true},
         {"DESCONTO", "Desconto %", "###,##0.00", true},
         {"VLR_TOTAL", "Vlr Total", Formatos::MascaraDinheiro()}},
        {[this] { IncluirItem(); },
         [this] { ExcluirItem(); },
         [this] { IncluirProduto(); },
         [this](int item, const QString& campo, const QString& texto) {
             return AlterarItem(item, campo, texto);
         },
         [this] { return !db_PedidoItens->IsEmpty(); },
         {}},
        {QStringLiteral("Código Produto"), QStringLiteral("Qtde"), QStringLiteral("Vlr Unit"),
         QStringLiteral("Desconto %")});
    // Points the screen's own edit members at the entry line's fields, so the item methods below
    // read them directly.
    itens.Entrada->Expor(EdReferencia, EdQuantidade, EdValorUnitario, EdDesconto, BtnIncluirItem);
    BtnRecalcular = new QPushButton(QStringLiteral("Recalcular"), itens.Entrada);
    BtnRecalcular->setToolTip(QStringLiteral("(se necessário)... recalcular  com base na Tabela de Preços"));
    itens.Entrada->layout()->addWidget(BtnRecalcular);
    // The recalculation runs under Protegido, like the close handler below.
    connect(BtnRecalcular, &QPushButton::clicked, this,
            [this] { Protegido([this] { BtnRecalcularClick(); }); });
    // Must be assigned before MostrarPedido runs at the end of the constructor, since that closes
    // and reopens it.
    db_PedidoItens = itens.Itens;
    AcaoExcluirItem = itens.ExcluirItem;
    GridItens = itens.Grade;
    // Used only by BtnRecalcularClick, which resets it when it ends.
    Progresso = new QProgressBar(itens.Grupo);
    itens.Layout->addWidget(Progresso);
    layout->addWidget(itens.Grupo, 1);

    layout->addLayout(Forma::Fila({LbPecas = new QLabel(this), LbValorBruto = new QLabel(this),
                                   LbDesconto = new QLabel(this), LbValorLiquido = new QLabel(this)}));

    auto* barra = new TBarraAcoes(this);
    BtnAdicionar = barra->Botao(QStringLiteral("Adicionar"), [this] { BtnAdicionarClick(); });
    BtnCancelar = barra->Botao(QStringLiteral("Cancelar"), [this] { BtnCancelarClick(); });
    BtnGravar = barra->Botao(QStringLiteral("Gravar"), [this] { BtnGravarClick(); });
    BtnExcluir = barra->Botao(QStringLiteral("Excluir"), [this] { BtnExcluirClick(); });
    BtnImprimir = barra->Botao(QStringLiteral("Imprimir"), [this] { BtnImprimirClick(); });
    BtnProcurar = barra->Botao(QStringLiteral("Procurar"), [this] { BtnProcurarClick(); });
    BtnSair = barra->Sair();
    layout->addLayout(barra);

    // Both searches are built once and reused by Procurar and by the product search of the item
    // line.
    PesquisaPedido = PesquisasVenda::Pedido(this);
    PesquisaProduto = PesquisasVenda::Produto(this);
    MostrarPedido(0);
    // Alterados compares against the snapshot MostrarPedido takes, so an order just shown never
    // prompts.
    PerguntarAoSair(this, [this] { return FCampos.Alterados(); });
}

void TFrmPedidoVenda::MostrarPedido(int codigo) {
    // A code of 0 or below, or one that no longer loads, falls back to a new order, so a code
    // deleted elsewhere shows a blank form.
    if (codigo <= 0 || !TPedidoVenda::Carregar(codigo, FPedido)) FPedido = TPedidoVenda::Novo();
    EdCodigo->setText(Codigo(FPedido.Codigo));
    EdData->setDate(FPedido.Data);
    EdDataEntrega->setDate(FPedido.DataEntrega);
    LbSituacao->setText((TPedidoVenda::Faturado(FPedido) ? QStringLiteral("Faturado: Sim")
                                                         : QStringLiteral("Faturado: Não")) +
                        QStringLiteral(" / Aprovado: ") + FPedido.Aprovado);
    CamposConsultaVenda::MostrarCodigo(EditCliente, FPedido.Cliente);
    CamposConsultaVenda::MostrarCodigo(EdFormaPagto, FPedido.FormaPagto);
    CamposConsultaVenda::MostrarCodigo(EdVendedor, FPedido.Vendedor);
    CamposConsultaVenda::MostrarCodigo(EdTransportadora, FPedido.Transportadora);
    CamposConsultaVenda::MostrarCodigo(EdTabela, FPedido.Tabela);
    EdDocumento->setText(FPedido.Documento);
    EdObservacao->setText(FPedido.Observacao);
    // Totals come from the header just loaded, not from adding up the grid's rows.
    MostrarTotais();
    // Closed and reopened so the new order code and the session company take effect.
    db_PedidoItens->Close();
    db_PedidoItens->GetParams().ParamByName(QStringLiteral("CODIGO")).SetAsInteger(FPedido.Codigo);
    db_PedidoItens->GetParams().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    db_PedidoItens->Open();
    // Snapshot taken last, after every widget is filled, so only later edits by the user count as
    // changes.
    FCampos.Guardar(this);
}

void TFrmPedidoVenda::MostrarTotais() {
    LbValorBruto->setText(QStringLiteral("Valor Bruto: ") + Formatos::Dinheiro(FPedido.ValorProdutos));
    LbDesconto->setText(QStringLiteral("Desconto Total: ") + Formatos::Dinheiro(FPedido.Desconto));
    LbValorLiquido->setText(QStringLiteral("Valor Liquido: ") + Formatos::Dinheiro(FPedido.Total));
    LbPecas->setText(QStringLiteral("Total de Peças: ") +
                     Formatos::FormatarNumero(Formatos::MascaraQuantidade(), FPedido.QtdeTotal));
}

// Copies each editable header field into FPedido; totals and status stay as last loaded.
void TFrmPedidoVenda::LerCampos() {
    FPedido.Data = EdData->DataConfirmada();
    FPedido.DataEntrega = EdDataEntrega->DataConfirmada();
    FPedido.Cliente = CamposConsultaVenda::Codigo(EditCliente);
    FPedido.FormaPagto = CamposConsultaVenda::Codigo(EdFormaPagto);
    FPedido.Vendedor = CamposConsultaVenda::Codigo(EdVendedor);
    FPedido.Transportadora = CamposConsultaVenda::Codigo(EdTransportadora);
    FPedido.Tabela = CamposConsultaVenda::Codigo(EdTabela);
    FPedido.Documento = EdDocumento->text();
    FPedido.Observacao = EdObservacao->text();
}

// Writes the header whether or not FEditando is set; on success it clears the flag and reloads,
// which also shows the code of an order saved for the first time.
bool TFrmPedidoVenda::GravarSeEditando() {
    LerCampos();
    if (!TPedidoVenda::Gravar(FPedido)) return false;
    FEditando = false;
    MostrarPedido(FPedido.Codigo);
    return true;
}

void TFrmPedidoVenda::DataAlterada() {
    EdDataEntrega->setDate(TPedidoVenda::DataEntrega(EdData->date()));
}

void TFrmPedidoVenda::ClienteEscolhido() {
    LerCampos();
    // Clearing the customer leaves the other fields as they are.
    if (FPedido.Cliente <= 0) return;
    // A customer TPedidoVenda refuses throws away the unsaved header by reloading the stored
    // order.
    if (!TPedidoVenda::ClienteEscolhido(FPedido)) {
        BtnCancelarClick();
        return;
    }
    // Only these three widgets are refilled from FPedido after the customer's defaults are
    // applied.
    CamposConsultaVenda::MostrarCodigo(EdFormaPagto, FPedido.FormaPagto);
    CamposConsultaVenda::MostrarCodigo(EdVendedor, FPedido.Vendedor);
    CamposConsultaVenda::MostrarCodigo(EdTransportadora, FPedido.Transportadora);
    // The defaults are on screen only; the next save or item action writes them.
    FEditando = true;
}

void TFrmPedidoVenda::BtnAdicionarClick() {
    // An item cell still being edited is dealt with first; if that fails, the grid is not
    // replaced.
    if (!GravarLinhasPendentes(this, {db_PedidoItens})) return;
    FEditando = true;
    // FEditando is set before the blank order shows, so the first cell edit saves the header
    // before the item.
    MostrarPedido(0);
    EditCliente->setFocus();
}

void TFrmPedidoVenda::BtnCancelarClick() {
    FEditando = false;
    // Reloads from the database; an order never saved comes back as a new blank one.
    MostrarPedido(FPedido.Codigo);
}

void TFrmPedidoVenda::BtnGravarClick() {
    // The status window is closed by the guard's destructor on every way out, the early return
    // included.
    MostrarStatusNFe(QStringLiteral("Pedido de Venda"), QStringLiteral("Gravando Pedido..."), true);
    struct Fechar {
        ~Fechar() { MostrarStatusNFe(QString(), QString(), false); }
    } fechar;
    if (!GravarLinhasPendentes(this, {db_PedidoItens})) return;
    GravarSeEditando();
}

void TFrmPedidoVenda::IncluirItem() {
    // The header is saved first so the item has an order to belong to; a failed save adds nothing.
    if (!GravarSeEditando()) return;
    TItemPedido item;
    item.Referencia = EdReferencia->text();
    item.IDProduto = PesquisasVenda::ProdutoEscolhido(EdReferencia);
    item.Quantidade = Valor(EdQuantidade);
    item.ValorUnitario = Valor(EdValorUnitario);
    item.Desconto = Valor(EdDesconto);
    // The empty reference is tested only after the header save, so including from a blank line
    // still saves the header.
    if (item.Referencia.trimmed().isEmpty()) return;
    if (!TPedidoVenda::GravarItem(FPedido, item)) return;
    // Fields are cleared only once the item is written, so a refused item stays on screen for
    // correction.
    for (QLineEdit* e : {EdReferencia, EdQuantidade, EdValorUnitario, EdDesconto})
        e->clear();
    MostrarPedido(FPedido.Codigo);
    EdReferencia->setFocus();
}

void TFrmPedidoVenda::IncluirProduto() {
    if (!PesquisasVenda::EscolherProduto(PesquisaProduto, EdReferencia)) return;
    // Quantity defaults to 1 only when empty; a typed quantity is kept.
    if (EdQuantidade->text().trimmed().isEmpty()) EdQuantidade->setText(QStringLiteral("1"));
    EdQuantidade->setFocus();
}

bool TFrmPedidoVenda::AlterarItem(int item, const QString& campo, const QString& texto) {
    // Header changes pending on screen are written before the cell, and a failed header save
    // leaves the cell unwritten.
    if (FEditando) {
        LerCampos();
        if (!TPedidoVenda::Gravar(FPedido)) return false;
        FEditando = false;
    }
    const bool gravado = TPedidoVenda::AlterarItem(FPedido, item, campo, texto);
    // Totals are refreshed even when the change is refused, from FPedido as TPedidoVenda left it.
    MostrarTotais();
    return gravado;
}

void TFrmPedidoVenda::ExcluirItem() {
    const QModelIndex atual = GridItens->currentIndex();
    if (!atual.isValid() || db_PedidoItens->IsEmpty()) return;
    // Dataset records count from 1 and grid rows from 0, so grid row 0 is record 1.
    db_PedidoItens->SetRecNo(atual.row() + 1);
    if (TPedidoVenda::ExcluirItem(FPedido, db_PedidoItens->FieldByName(QStringLiteral("ID")).AsInteger()))
        MostrarPedido(FPedido.Codigo);
}

void TFrmPedidoVenda::BtnRecalcularClick() {
    // Saves only when there are pending header changes, unlike printing and item inclusion.
    if (FEditando && !GravarSeEditando()) return;
    struct Zerar {
        QProgressBar* barra;
        ~Zerar() { barra->reset(); }
    } zerar{Progresso};
    TPedidoVenda::Recalcular(FPedido, [this](int feitos, int total) {
        Progresso->setMaximum(total);
        Progresso->setValue(feitos);
        // Lets the bar repaint between items of a long recalculation.
        QCoreApplication::processEvents();
    });
    MostrarPedido(FPedido.Codigo);
}

void TFrmPedidoVenda::BtnExcluirClick() {
    if (TPedidoVenda::Excluir(FPedido.Codigo)) {
        FEditando = false;
        MostrarPedido(0);
        return;
    }
    // Refused because another seat invoiced or deleted the order since it was shown: shown as it now is (an
    // open cell asked about first).
    TCabecalhoPedido agora;
    const bool existe = TPedidoVenda::Carregar(FPedido.Codigo, agora);
    // An unsaved order, or a stored one whose status has not changed, leaves the screen as it is.
    if (FPedido.Codigo <= 0 || (existe && agora.Status == FPedido.Status)) return;
    if (!GravarLinhasPendentes(this, {db_PedidoItens})) return;
    FEditando = false;
    // An order now gone is replaced by a blank one; one whose status changed is reloaded.
    MostrarPedido(existe ? FPedido.Codigo : 0);
}

void TFrmPedidoVenda::BtnImprimirClick() {
    // Nothing to print only when the order is unsaved and has no pending header; otherwise the
    // header is saved first, since the report is built from the stored order.
    if (FPedido.Codigo <= 0 && !FEditando) {
        MensagemInformacao(QStringLiteral("Sem dados para imprimir."));
        return;
    }
    if (!GravarSeEditando()) return;
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = QStringLiteral("ORÇAMENTO");
    // The quotation goes by e-mail to the order's customer.
    ConfigurarEmailRelatorio(EmailCliente(FPedido.Cliente));
    SaidaRelatorio::Visualizar(RelatorioPedidoVenda(FPedido.Codigo), opcoes, this, [](const TDocumento& d) {
        EnviarRelatorioPorEmail(d, QStringLiteral("Orcamento.pdf"));
    });
}

void TFrmPedidoVenda::BtnProcurarClick() {
    if (!GravarLinhasPendentes(this, {db_PedidoItens})) return;
    // An empty answer means the search was left without a choice.
    const QString codigo = PesquisasVenda::Escolher(PesquisaPedido, QStringLiteral("CODIGO"));
    if (codigo.isEmpty()) return;
    // Pending header edits are dropped, not saved, when another order is loaded.
    FEditando = false;
    MostrarPedido(codigo.toInt());
}

void TFrmPedidoVenda::closeEvent(QCloseEvent* e) {
    // On every close the order's code is handed to DescartarSemItens under Protegido, and the
    // close then goes on.
    Protegido([this] { TPedidoVenda::DescartarSemItens(FPedido.Codigo); });
    QWidget::closeEvent(e);
}

TFrmPedidoVenda::~TFrmPedidoVenda() {
    DesligarTela(this);
}
