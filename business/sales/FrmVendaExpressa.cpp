/*
 * A counter-sale screen: header fields for issue date, customer and salesperson; an item section
 * built by TItensDocumentoVenda; and an action bar. Every rule and database step is delegated to
 * TVendaExpressa, while FVenda holds the sale on show and FEditando says whether its header is
 * being typed. MostrarVenda reloads the header, totals and item query, then records the shown
 * values in FCampos so that closing asks only after real changes. A new sale is saved together
 * with its first item, which also ends editing. "Gravar" saves the header, prepares invoices,
 * opens TFrmGeraParcelas, closes the sale and prints it.
 */
#include "FrmVendaExpressa.h"

#include "CamposConsultaVenda.h"
#include "EntradaItemVenda.h"
#include "FrmGeraParcelas.h"
#include "ItensDocumentoVenda.h"
#include "PesquisasVenda.h"
#include "RelatorioVenda.h"

#include "app/Global.h"
#include "app/Sistema.h"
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

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Reads the typed number through ValorDigitado, so every entry field is parsed the same way.
Currency Valor(QLineEdit* e) {
    return ValorDigitado(e);
}

} // namespace

TFrmVendaExpressa::TFrmVendaExpressa(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmVendaExpressa"));
    setWindowTitle(QStringLiteral("Venda Expressa"));
    setWindowState(Qt::WindowMaximized);
    // The widget is deleted when closed, and the destructor then calls DesligarTela.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    EdCodigo = new QLineEdit(this);
    EdCodigo->setReadOnly(true);
    EdEmissao = new TEditData(QDate::currentDate(), this);
    CamposConsultaVenda::LarguraDe(EdCodigo, 10);
    EdEmissao->setToolTip(QStringLiteral("Informe a data da venda"));
    namespace C = CamposConsultaVenda;
    const TCampoConsulta cliente = C::Cliente(this, QStringLiteral("EditCliente"), C::TClientes::Todos);
    EditCliente = cliente.Consulta;
    EditCliente->Editor()->setPlaceholderText(QStringLiteral("Tecle F8"));
    LbCliente = cliente.Nome;
    const TCampoConsulta vendedor =
        C::Vendedor(this, QStringLiteral("EditVendedor"), C::TEquipe::Vendas, C::TEquipe::Vendas);
    EditVendedor = vendedor.Consulta;
    LbVendedor = vendedor.Nome;
    layout->addLayout(Forma::Linhas({{QStringLiteral("Código"), EdCodigo},
                                     {QStringLiteral("Data/Entrega:"), EdEmissao},
                                     {QStringLiteral("Cliente:"), cliente.Caixa},
                                     {QStringLiteral("Vendedor"), vendedor.Caixa}}));
    // The customer's defaults fill the document only when its customer changes, not whenever the code is
    // left.
    C::AoMudar(EditCliente, [this] { ClienteEscolhido(); });

    // The columns are field, caption, mask and a flag set on the typed columns. The callbacks are,
    // in order: include, delete, product search, and cell change (whose bool result goes back to
    // the grid). The predicate holds only while the grid has rows and the sale's Status is "N".
    const TItensDocumentoVenda itens = TItensDocumentoVenda::Criar(
        this,
        QStringLiteral("[ITENS] Procurar Produto: F8 | Tecle \"Seta pra baixo\" ou \"Insert\" = Inserir | "
                       "Gravar/Recalcular após digitar: Seta \"pra cima\" ou \"pra baixo\" | Ctrl + Delete = "
                       "Excluir item"),
        QStringLiteral("qryVendaItem"), QStringLiteral("VENDAS_ITENS"),
        {{"PRODUTO", "Produto:", {}, true},
         {"DESCRICAO", "Descrição"},
         {"QUANTIDADE", "Qtde:", Formatos::MascaraQuantidade(), true},
         {"VLR_UNIT", "Vlr Unitário:", Formatos::MascaraPreco(), true},
         {"DESCONTO", "Desconto %", "###,##0.00", true},
         {"VLR_TOTAL", "Total:", Formatos::MascaraDinheiro()}},
        {[this] { IncluirItem(); },
         [this] { ExcluirItem(); },
         [this] { ProcurarProduto(); },
         [this](int item, const QString& campo, const QString& texto) {
             return AlterarItem(item, campo, texto);
         },
         [this] { return !qryVendaItem->IsEmpty() && FVenda.Status == QLatin1String("N"); },
         {}});
    GrupoItens = itens.Grupo;
    AcaoExcluirItem = itens.ExcluirItem;
    // Expor fills the entry-widget members, so it must run before the connect below, which uses
    // EdProduto.
    itens.Entrada->Expor(EdProduto, EdQuantidade, EdValorUnitario, EdDesconto, BtnIncluirItem);
    // Leaving the product field looks up its price, wrapped in Protegido.
    connect(EdProduto, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { CarregarProduto(); }); });
    // Must be assigned before MostrarVenda(0) below, which closes and reopens this query.
    qryVendaItem = itens.Itens;
    GridItens = itens.Grade;
    layout->addWidget(GrupoItens, 1);

    layout->addLayout(
        Forma::Fila({LbQtdeTotal = new QLabel(this), Forma::TPeca::Mola(), LbTotal = new QLabel(this)}));

    auto* barra = new TBarraAcoes(this);
    BtnAdicionar = barra->Botao(QStringLiteral("Adicionar"), [this] { BtnAdicionarClick(); });
    BtnAlterar = barra->Botao(QStringLiteral("Alterar"), [this] { BtnAlterarClick(); });
    BtnCancelar = barra->Botao(QStringLiteral("Cancelar"), [this] { BtnCancelarClick(); });
    BtnGravar = barra->Botao(QStringLiteral("Gravar"), [this] { BtnGravarClick(); });
    BtnExcluir = barra->Botao(QStringLiteral("Excluir"), [this] { BtnExcluirClick(); });
    BtnImprimir = barra->Botao(QStringLiteral("Imprimir"), [this] { BtnImprimirClick(); });
    BtnProcurar = barra->Botao(QStringLiteral("Procurar"), [this] { BtnProcurarClick(); });
    BtnExtornar = barra->Botao(QStringLiteral("Extornar"), [this] { BtnExtornarClick(); });
    BtnSair = barra->Sair();
    layout->addLayout(barra);

    dbProcurarNFe = PesquisasVenda::VendaExpressa(this);
    dbProcurarProduto = PesquisasVenda::Produto(this);
    // The screen starts on no sale, and the close prompt compares against what this first
    // MostrarVenda stored.
    MostrarVenda(0);
    PerguntarAoSair(this, [this] { return FCampos.Alterados(); });
}

void TFrmVendaExpressa::MostrarVenda(int codigo) {
    // Reset first, so code 0 (or a sale Carregar does not fill) shows an empty header rather than
    // the previous one.
    FVenda = {};
    if (codigo > 0) TVendaExpressa::Carregar(codigo, FVenda);
    EdCodigo->setText(FVenda.Codigo > 0 ? QString::number(FVenda.Codigo) : QString());
    EdEmissao->setDate(FVenda.Emissao);
    CamposConsultaVenda::MostrarCodigo(EditCliente, FVenda.Cliente);
    CamposConsultaVenda::MostrarCodigo(EditVendedor, FVenda.Vendedor);
    MostrarTotais();
    // Closed, given the sale code and session company, and reopened, so the grid shows the items
    // as saved now. With code 0 it is opened with code 0.
    qryVendaItem->Close();
    qryVendaItem->GetParams().ParamByName(QStringLiteral("CODIGO")).SetAsInteger(FVenda.Codigo);
    qryVendaItem->GetParams().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    qryVendaItem->Open();
    // Items can be typed for a saved sale, or for a new one while its header is being typed.
    GrupoItens->setEnabled(FVenda.Codigo > 0 || FEditando);
    Editando(FEditando);
    // The baseline the close prompt compares with; every reload resets it.
    FCampos.Guardar(this);
}

void TFrmVendaExpressa::MostrarTotais() {
    // FVenda's totals come from the database through Carregar, so they change only after a reload.
    LbTotal->setText(QStringLiteral("TOTAL: ") + Formatos::Dinheiro(FVenda.Total));
    LbQtdeTotal->setText(QStringLiteral("QTDE TOTAL: ") +
                         Formatos::FormatarNumero(Formatos::MascaraQuantidade(), FVenda.QtdeProdutos));
}

// Only the header inputs follow the mode. The item group also stays enabled for any saved sale.
void TFrmVendaExpressa::Editando(bool sim) {
    FEditando = sim;
    for (QWidget* w : {static_cast<QWidget*>(EdEmissao), static_cast<QWidget*>(EditCliente),
                       static_cast<QWidget*>(EditVendedor)})
        w->setEnabled(sim);
    GrupoItens->setEnabled(sim || FVenda.Codigo > 0);
}

void TFrmVendaExpressa::LerCampos() {
    FVenda.Emissao = EdEmissao->DataConfirmada();
    FVenda.Cliente = CamposConsultaVenda::Codigo(EditCliente);
    FVenda.Vendedor = CamposConsultaVenda::Codigo(EditVendedor);
}

void TFrmVendaExpressa::BtnAdicionarClick() {
    // Grid cells still being typed are saved first; if that is refused, the current sale stays on
    // screen.
    if (!GravarLinhasPendentes(this, {qryVendaItem})) return;
    GOpcaoVenda = QStringLiteral("S");
    // Set before MostrarVenda(0), whose Editando(FEditando) then enables the header inputs and the
    // item group.
    FEditando = true;
    MostrarVenda(0);
    EditCliente->setFocus();
}

void TFrmVendaExpressa::BtnAlterarClick() {
    // Only a saved sale that TVendaExpressa lets be changed enters editing.
    if (FVenda.Codigo <= 0 || !TVendaExpressa::PodeAlterar(FVenda.Codigo)) return;
    Editando(true);
}

void TFrmVendaExpressa::BtnCancelarClick() {
    // The typed header is discarded by reloading the saved one. A new, unsaved sale (code 0) goes
    // back to blank.
    FEditando = false;
    MostrarVenda(FVenda.Codigo);
}

void TFrmVendaExpressa::ClienteEscolhido() {
    // Changes to the customer edit outside editing, such as MostrarVenda showing a code, are
    // ignored.
    if (!FEditando) return;
    LerCampos();
    if (FVenda.Cliente <= 0) return;
    // A customer TVendaExpressa refuses cancels the whole edit. Otherwise the salesperson it may
    // have filled in is shown.
    if (!TVendaExpressa::ClienteEscolhido(FVenda)) {
        BtnCancelarClick();
        return;
    }
    CamposConsultaVenda::MostrarCodigo(EditVendedor, FVenda.Vendedor);
}

void TFrmVendaExpressa::IncluirItem() {
    // While typing a header, that header must be accepted before any item. Outside editing, an
    // item needs a saved sale.
    if (FEditando) {
        LerCampos();
        // The header is saved with the item, once the item is taken too.
        if (!TVendaExpressa::CabecalhoAceito(FVenda)) {
            EditCliente->setFocus();
            return;
        }
    } else if (FVenda.Codigo <= 0) {
        return;
    }
    TItemVenda item;
    item.Produto = EdProduto->text();
    item.IDProduto = PesquisasVenda::ProdutoEscolhido(EdProduto);
    item.Quantidade = Valor(EdQuantidade);
    item.ValorUnitario = Valor(EdValorUnitario);
    item.Desconto = Valor(EdDesconto);
    // An empty product ends here silently, after the header check.
    if (item.Produto.trimmed().isEmpty()) return;
    // Given FEditando, TVendaExpressa can save the header together with the item. On success
    // editing ends, the entry is cleared and the saved sale is reloaded.
    if (!TVendaExpressa::IncluirItem(FVenda, FEditando, item)) return;
    FEditando = false;
    for (QLineEdit* e : {EdProduto, EdQuantidade, EdValorUnitario, EdDesconto})
        e->clear();
    MostrarVenda(FVenda.Codigo);
    EdProduto->setFocus();
}

bool TFrmVendaExpressa::AlterarItem(int item, const QString& campo, const QString& texto) {
    if (FEditando) {
        LerCampos();
        // A header being typed is saved before the cell; if saving fails, the cell is reported as
        // not saved.
        if (!TVendaExpressa::GravarCabecalho(FVenda)) return false;
        Editando(false);
    }
    const bool gravado = TVendaExpressa::AlterarItem(FVenda.Codigo, item, campo, texto);
    // Reloaded even when the cell was refused, so the totals match the database either way.
    TVendaExpressa::Carregar(FVenda.Codigo, FVenda);
    MostrarTotais();
    return gravado;
}

void TFrmVendaExpressa::ExcluirItem() {
    int item = 0;
    const QModelIndex atual = GridItens->currentIndex();
    if (atual.isValid() && !qryVendaItem->IsEmpty()) {
        // The grid row is 0-based and the dataset record 1-based: row 2 is record 3. With no
        // current row, item 0 is passed on.
        qryVendaItem->SetRecNo(atual.row() + 1);
        item = qryVendaItem->FieldByName(QStringLiteral("ID")).AsInteger();
    }
    if (TVendaExpressa::ExcluirItem(FVenda.Codigo, item)) MostrarVenda(FVenda.Codigo);
}

void TFrmVendaExpressa::ProcurarProduto() {
    // A concluded sale takes no new products.
    if (TVendaExpressa::Concluida(FVenda.Codigo)) {
        MensagemAlerta(QStringLiteral("Venda já foi concluída"));
        return;
    }
    if (!PesquisasVenda::EscolherProduto(dbProcurarProduto, EdProduto)) return;
    CarregarProduto();
    EdQuantidade->setFocus();
}

void TFrmVendaExpressa::CarregarProduto() {
    TItemVenda item;
    item.Produto = EdProduto->text();
    item.IDProduto = PesquisasVenda::ProdutoEscolhido(EdProduto);
    item.Quantidade = Valor(EdQuantidade);
    item.ValorUnitario = Valor(EdValorUnitario);
    // A price typed by the clerk is kept. Only an empty or zero price is looked up.
    if (item.ValorUnitario > Currency()) return;
    TVendaExpressa::CarregarProduto(item);
    // Only a positive looked-up price is written, with 2 decimals. Quantity becomes 1 only if none
    // is typed, so a typed 3 stays 3.
    if (item.ValorUnitario <= Currency()) return;
    EdValorUnitario->setText(Formatos::Decimais(item.ValorUnitario, 2));
    if (Valor(EdQuantidade) <= Currency()) EdQuantidade->setText(QStringLiteral("1"));
}

void TFrmVendaExpressa::BtnGravarClick() {
    // The sale is closed with what its item cells hold typed.
    if (!GravarLinhasPendentes(this, {qryVendaItem})) return;
    // A header still being typed is saved first; nothing else runs if that fails.
    if (FEditando) {
        LerCampos();
        if (!TVendaExpressa::GravarCabecalho(FVenda)) return;
        FEditando = false;
    }
    if (FVenda.Codigo <= 0) {
        MensagemAlerta(QStringLiteral("não há dados para gerar faturas"));
        return;
    }
    // Reloaded after each step so the screen shows what the database holds. A non-positive amount
    // ends here, after the reload.
    const Currency valor = TVendaExpressa::PrepararFaturas(FVenda.Codigo);
    MostrarVenda(FVenda.Codigo);
    if (valor <= Currency()) return;
    TFrmGeraParcelas parcelas(FVenda.Codigo, valor, this);
    // Modal. The screen is reloaded whether the instalments dialog was accepted or not.
    const bool confirmado = parcelas.exec() == QDialog::Accepted;
    MostrarVenda(FVenda.Codigo);
    if (!confirmado) return;
    const bool concluida = TVendaExpressa::FecharVenda(FVenda.Codigo);
    // Concluded, or refused on the sale as another seat left it while the question was open.
    MostrarVenda(FVenda.Codigo);
    // The receipt is printed only when FecharVenda concluded the sale.
    if (concluida) BtnImprimirClick();
}

void TFrmVendaExpressa::BtnExcluirClick() {
    if (TVendaExpressa::Excluir(FVenda.Codigo)) {
        FEditando = false;
        // The screen goes back to no sale; the item group is disabled explicitly after the reload.
        MostrarVenda(0);
        GrupoItens->setEnabled(false);
    }
}

void TFrmVendaExpressa::BtnExtornarClick() {
    // Reloaded only when the reversal succeeded.
    if (TVendaExpressa::Estornar(FVenda.Codigo)) MostrarVenda(FVenda.Codigo);
}

void TFrmVendaExpressa::BtnImprimirClick() {
    // Code 0 means no saved sale, so there is nothing to print.
    if (FVenda.Codigo <= 0) {
        MensagemInformacao(QStringLiteral("Sem dados para imprimir."));
        return;
    }
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = QStringLiteral("ROMANEIO DE VENDA");
    opcoes.Zoom = 1.2;
    SaidaRelatorio::Visualizar(RelatorioVendaExpressa(FVenda.Codigo), opcoes, this);
}

void TFrmVendaExpressa::BtnProcurarClick() {
    // Pending grid cells are saved before another sale replaces them. An empty choice leaves the
    // current sale on screen.
    if (!GravarLinhasPendentes(this, {qryVendaItem})) return;
    const QString codigo = PesquisasVenda::Escolher(dbProcurarNFe, QStringLiteral("CODIGO"));
    if (codigo.isEmpty()) return;
    FEditando = false;
    MostrarVenda(codigo.toInt());
}

TFrmVendaExpressa::~TFrmVendaExpressa() {
    DesligarTela(this);
}
