/*
 * Builds the NF-e issue window and keeps the document on show in FNota, with every change of it
 * going through TNotaFiscal. The constructor lays out a scrolling form with three parts: a header
 * of lookup and plain fields, an item grid made by TItensDocumentoVenda, and a toolbar.
 * MostrarNota is the one way a document reaches the screen. It reloads FNota, fills each widget,
 * reopens the item query, leaves edit mode and takes the FCampos snapshot that the close question
 * compares against. Each save path first copies the widgets into FNota with LerCampos, then asks
 * TNotaFiscal to write it. On a refusal it calls ConferirCopia, which reloads a copy that no
 * longer matches its row. Faturas and Enviar NF-e hand the saved sale to TEmissaoNFe over the NF-e
 * database, and a close is ignored while a request to the authority is pending.
 */
#include "FrmNotaFiscal.h"

#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/EmissaoNFe.h"
#include "nfe/issuing/FrmGeraParcelaNFe.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/sales/CamposConsultaVenda.h"
#include "business/sales/EntradaItemVenda.h"
#include "business/sales/FrmOpcaoVenda.h"
#include "business/sales/ItensDocumentoVenda.h"
#include "business/sales/PesquisasVenda.h"
#include "business/sales/VendaExpressa.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/EditData.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/ValorDigitado.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Literals are UTF-8, so accented captions such as "Espécie" reach Qt intact.
QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// Shorthand for ValorDigitado: the number typed in an edit, as a Currency.
Currency Valor(QLineEdit* e) {
    return ValorDigitado(e);
}

// Zero shows as an empty field rather than a formatted zero, so unset weights and values look
// blank; any other value is shown with two decimals.
QString TextoValor(const Currency& v) {
    return v.IsZero() ? QString() : Formatos::Decimais(v, 2);
}

// Codes and counts of 0 or less show blank, so a cleared form has empty Código, Nota Fiscal and
// Volumes fields.
QString TextoCodigo(int codigo) {
    return codigo > 0 ? QString::number(codigo) : QString();
}

// The freight modes with their stored codes.
constexpr struct {
    // Kept as the combo item's data and in FNota.Frete, so findData maps a stored value back to
    // its row.
    const char* Codigo;
    const char* Texto;
} GFretes[] = {
    {"0", "Contratação do Frete por conta do Remetente (CIF);"},
    {"1", "Contratação do Frete por conta do destinatário/remetente (FOB);"},
    {"2", "Contratação do Frete por conta de terceiros;"},
    {"3", "Transporte próprio por conta do remetente;"},
    {"4", "Transporte próprio por conta do destinatário;"},
    {"9", "Sem Transportadora."},
};

} // namespace

TFrmNotaFiscal::TFrmNotaFiscal(QWidget* parent) : QWidget(parent) {
    setObjectName(Q("FrmNotaFiscal"));
    setWindowTitle(Q("Emitir NF-e (4.0)"));
    setWindowState(Qt::WindowMaximized);
    setAttribute(Qt::WA_DeleteOnClose);
    // The default choice comes from the modal operation dialog, which leaves its letter in the
    // global GOpcaoVenda. That global is cleared first, so a dialog closed without a choice
    // returns empty rather than an earlier letter.
    EscolherOperacao = [this] {
        GOpcaoVenda.clear();
        TFrmOpcaoVenda dialogo(this);
        dialogo.exec();
        return GOpcaoVenda;
    };
    // The window scrolls vertically; PageUp and PageDown move it by 20 pixels.
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget(rolagem);
    auto* layout = new QVBoxLayout(conteudo);
    for (const auto& [tecla, passo] : {std::pair{Qt::Key_PageUp, -20}, std::pair{Qt::Key_PageDown, 20}}) {
        auto* atalho = new QShortcut(QKeySequence(tecla), this);
        connect(atalho, &QShortcut::activated, rolagem, [rolagem, passo] {
            rolagem->verticalScrollBar()->setValue(rolagem->verticalScrollBar()->value() + passo);
        });
    }
    LblTitulo = new QLabel(Q("Emissão de Nota Fiscal (NF-e)"), this);
    layout->addWidget(LblTitulo);

    GrupoCabecalho = new QGroupBox(Q("Dados da Nota Fiscal"), this);
    auto* grade = new QGridLayout(GrupoCabecalho);
    // Each plain header field is parented to the header group, so Editando enables or disables all
    // of them with the group.
    const auto edit = [this] { return new QLineEdit(GrupoCabecalho); };
    namespace C = CamposConsultaVenda;
    // Each lookup helper returns a captioned box for the grid plus the lookup editor, and for the
    // client a name field. The editors are kept in members below.
    TCampoConsulta cfop, cliente, vendedor, pagamento, transportadora;
    // The member pointers are assigned inside the list itself, so each widget is created and
    // stored in one step.
    Forma::Tabela(
        grade, 3,
        {{Q("Código"), EdCodigo = edit()},
         {Q("Nota Fiscal"), EdNotaFiscal = edit()},
         {Q("Emissão"), EdEmissao = new TEditData(QDate::currentDate(), GrupoCabecalho)},
         {Q("CFOP"), (cfop = C::CFOP(GrupoCabecalho, Q("EditCFOP"))).Caixa},
         {Q("Cliente"), (cliente = C::Cliente(GrupoCabecalho, Q("EditCliente"), C::TClientes::Ativos)).Caixa},
         {Q("Vendedor"), (vendedor = C::Vendedor(GrupoCabecalho, Q("EditVendedor"), C::TEquipe::Vendedores,
                                                 C::TEquipe::Vendedores))
                             .Caixa},
         {Q("Pagamento"), (pagamento = C::FormaPagamento(GrupoCabecalho, Q("EditPagamento"))).Caixa},
         {Q("Transportadora"),
          (transportadora = C::Transportadora(GrupoCabecalho, Q("EditTransportadora"), false)).Caixa},
         {Q("Frete"), RgFrete = new QComboBox(GrupoCabecalho)},
         {Q("Volumes"), EdFreteQuantidade = edit()},
         {Q("Espécie"), EdFreteEspecie = edit()},
         {Q("Marca"), EdFreteMarca = edit()},
         {Q("Numeração"), EdFreteNumero = edit()},
         {Q("Peso Bruto"), EdPesoBruto = edit()},
         {Q("Peso Líquido"), EdPesoLiquido = edit()},
         {Q("Valor Frete"), EdVlrFrete = edit()},
         {Q("Valor Seguro"), EdVlrSeguro = edit()},
         {Q("Outras Despesas"), EdVlrDespesas = edit()},
         {Q("Observações"), EdObs1 = edit()},
         {Q("Informações ao Fisco"), EdObs2 = edit()}});
    // Code and invoice number only ever come from the stored row through MostrarNota; LerCampos
    // never reads them back.
    EdCodigo->setReadOnly(true);
    EdNotaFiscal->setReadOnly(true);
    EditCFOP = cfop.Consulta;
    EditCliente = cliente.Consulta;
    LbCliente = cliente.Nome;
    EditVendedor = vendedor.Consulta;
    EditPagamento = pagamento.Consulta;
    EditTransportadora = transportadora.Consulta;
    // LerCampos stores currentData, the code, not the caption shown.
    for (const auto& f : GFretes)
        RgFrete->addItem(Q(f.Texto), Q(f.Codigo));
    // The long freight texts show whole in the open list, not by widening the header's column.
    RgFrete->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    RgFrete->setMinimumContentsLength(24);
    // Typed text never exceeds its column.
    for (auto [e, tamanho] : {std::pair{EdFreteEspecie, 60}, std::pair{EdFreteMarca, 60},
                              std::pair{EdFreteNumero, 60}, std::pair{EdObs1, 5000}, std::pair{EdObs2, 2000}})
        e->setMaxLength(tamanho);
    layout->addWidget(GrupoCabecalho);

    // The callbacks tie the grid's insert key, F8 search and cell edits to this form. The last one
    // returns the refusal text while the document is out of edit and an empty string when typing
    // is allowed.
    const TItensDocumentoVenda itens = TItensDocumentoVenda::Criar(
        this,
        Q("Procurar Produto: F8 | Tecle \"Seta pra baixo\" ou \"Insert\" = Inserir | "
          "Gravar/Recalcular após digitar: Seta \"pra cima\" ou \"pra baixo\""),
        Q("QryVendaItem"), Q("VENDAS_ITENS"),
        {{"PRODUTO", "Produto", {}, true},
         {"DESCRICAO", "Descrição", {}, true},
         {"NCM", "NCM", {}, true},
         {"CEST", "CEST", {}, true},
         {"CFOP", "CFOP", {}, true},
         {"UND", "Und", {}, true},
         {"QUANTIDADE", "Qtde", Formatos::MascaraQuantidade(), true},
         {"VLR_UNIT", "Vlr Unitário", Formatos::MascaraPreco(), true},
         {"DESCONTO", "Desc. %", "###,##0.00", true},
         {"VLR_TOTAL", "Total", Formatos::MascaraDinheiro()},
         {"ICMS", "% ICMS", "###,##0.00%", true},
         {"IPI", "% IPI", "###,##0.00%"}},
        {[this] { IncluirItem(); },
         {},
         [this] { ProcurarProduto(); },
         [this](int item, const QString& campo, const QString& texto) {
             return AlterarItem(item, campo, texto);
         },
         {},
         // The items are typed into while the document is in edit ("Alterar", a new one).
         [this] {
             return FEditando ? QString() : Q("Para alterar os itens da nota, clique em \"Alterar\".");
         }});
    GrupoItens = itens.Grupo;
    // Expor hands back the entry row's widgets, so IncluirItem and ProcurarProduto can read, clear
    // and focus them directly.
    itens.Entrada->Expor(EdProduto, EdQuantidade, EdValorUnitario, EdDesconto, BtnIncluirItem);
    QryVendaItem = itens.Itens;
    GridItens = itens.Grade;
    // Stretch factor 1 gives the items group all spare height; the header keeps its natural size.
    layout->addWidget(GrupoItens, 1);

    Forma::Pecas(layout, {Forma::Fila({LbTotalProdutos = new QLabel(this), LbBaseICMS = new QLabel(this),
                                       Forma::TPeca::Mola(), LbTotalNF = new QLabel(this)})});
    auto* barra = new TBarraAcoes(this);
    BtnNovaNota = barra->Botao(Q("Nova Nota"), [this] { BtnNovaNotaClick(); });
    BtnAlterar = barra->Botao(Q("Alterar"), [this] { BtnAlterarClick(); });
    BtnCancelar = barra->Botao(Q("Cancelar"), [this] { BtnCancelarClick(); });
    BtnGravar = barra->Botao(Q("Gravar"), [this] { BtnGravarClick(); });
    BtnExcluir = barra->Botao(Q("Excluir"), [this] { BtnExcluirClick(); });
    BtnFaturas = barra->Botao(Q("Faturas"), [this] { AbrirFaturamento(); });
    BtnFaturas->setToolTip(Q("Gerar faturas - F7"));
    BtnEnviarNFe = barra->Botao(Q("Enviar NF-e"), [this] { BtnEnviarNFeClick(); });
    BtnProcurar = barra->Botao(Q("Procurar"), [this] { BtnProcurarClick(); });
    // WidgetWithChildrenShortcut lets F7 fire while focus is on any child, including an item cell
    // still being typed. The call runs through Protegido like the toolbar commands.
    auto* f7 =
        new QShortcut(QKeySequence(Qt::Key_F7), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f7, &QShortcut::activated, this, [this] { Protegido([this] { AbrirFaturamento(); }); });
    BtnSair = barra->Sair();
    layout->addLayout(barra);

    rolagem->setWidget(conteudo);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem);

    // The three search dialogs are made once and reused by every search command.
    dbProcurarNFe = PesquisasVenda::NotaFiscal(this);
    dbProcurarProduto = PesquisasVenda::Produto(this);
    PedidoProcurar = PesquisasVenda::Pedido(this);
    // Starts the form on no document, out of edit, with the snapshot taken on the blank fields.
    MostrarNota(0);
    // While the authority is being asked the close is refused anyway (with its own word): no question then.
    PerguntarAoSair(this, [this] {
        const TBaseDados* dados = BaseDadosNFe();
        // Alterados compares against the last Guardar, taken by MostrarNota or by a new document's
        // defaults.
        return !(dados && dados->EmOperacao()) && FCampos.Alterados();
    });
    DesabilitarDuranteOperacao(this);
}

void TFrmNotaFiscal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Runs on every show, not only the first, and does nothing when no NF-e database is available.
    if (TBaseDados* dados = BaseDadosNFe()) Protegido([dados] { dados->SetGerarDANFE(); });
}

void TFrmNotaFiscal::closeEvent(QCloseEvent* e) {
    // Ignoring the event also stops WA_DeleteOnClose from deleting the form while the request is
    // still pending.
    if (SemOperacaoSefaz())
        QWidget::closeEvent(e);
    else
        e->ignore();
}

void TFrmNotaFiscal::MostrarNota(int codigo) {
    // Resetting first means a code of 0 or less shows an empty document rather than the previous
    // one's fields.
    FNota = {};
    if (codigo > 0) TNotaFiscal::Carregar(codigo, FNota);
    EdCodigo->setText(TextoCodigo(FNota.Codigo));
    EdNotaFiscal->setText(TextoCodigo(FNota.NotaFiscal));
    // A document without a valid emission date shows today's date.
    EdEmissao->setDate(FNota.Emissao.isValid() ? FNota.Emissao : QDate::currentDate());
    CamposConsultaVenda::MostrarCodigo(EditCFOP, FNota.CFOP);
    CamposConsultaVenda::MostrarCodigo(EditCliente, FNota.Cliente);
    CamposConsultaVenda::MostrarCodigo(EditVendedor, FNota.Vendedor);
    CamposConsultaVenda::MostrarCodigo(EditPagamento, FNota.FormaPagto);
    CamposConsultaVenda::MostrarCodigo(EditTransportadora, FNota.Transportadora);
    // An empty or unknown stored code falls back to the last entry, "9" (Sem Transportadora). For
    // example, Frete "" makes findData return -1, so the index becomes count() - 1 = 5.
    const int frete = RgFrete->findData(FNota.Frete);
    RgFrete->setCurrentIndex(frete >= 0 ? frete : RgFrete->count() - 1);
    EdFreteQuantidade->setText(TextoCodigo(FNota.FreteQuantidade));
    EdFreteEspecie->setText(FNota.FreteEspecie);
    EdFreteMarca->setText(FNota.FreteMarca);
    EdFreteNumero->setText(FNota.FreteNumero);
    EdPesoBruto->setText(TextoValor(FNota.FretePBruto));
    EdPesoLiquido->setText(TextoValor(FNota.FretePLiquido));
    EdVlrFrete->setText(TextoValor(FNota.VlrFrete));
    EdVlrSeguro->setText(TextoValor(FNota.VlrSeguro));
    EdVlrDespesas->setText(TextoValor(FNota.VlrDespesas));
    EdObs1->setText(FNota.Obs1);
    EdObs2->setText(FNota.Obs2);
    // Totals come from FNota as loaded, not from summing the grid.
    MostrarTotais();
    // The item query is closed before its parameters change, then reopened for this code and the
    // session's company, so the grid shows this document's rows.
    QryVendaItem->Close();
    QryVendaItem->ParamByName(Q("CODIGO")).SetAsInteger(FNota.Codigo);
    QryVendaItem->ParamByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
    QryVendaItem->Open();
    // Edit mode ends before the snapshot, so Guardar records the values as loaded and only later
    // typing counts as a change.
    Editando(false);
    FCampos.Guardar(this);
}

void TFrmNotaFiscal::MostrarTotais() {
    LbTotalProdutos->setText(Q("PRODUTOS: ") + Formatos::Dinheiro(FNota.ValorProdutos));
    LbBaseICMS->setText(Q("BASE ICMS: ") + Formatos::Dinheiro(FNota.ICMSBaseCalculo));
    LbTotalNF->setText(Q("TOTAL NF: ") + Formatos::Dinheiro(FNota.TotalNF));
}

void TFrmNotaFiscal::Editando(bool sim) {
    FEditando = sim;
    // The header is typable only in edit, while the items group stays enabled for any saved
    // document. Typing into items is still refused by the grid's guard while FEditando is false.
    GrupoCabecalho->setEnabled(sim);
    GrupoItens->setEnabled(FNota.Codigo > 0 || sim);
    // Gravar and Cancelar work only in edit. Alterar and Excluir work only on a saved document out
    // of edit. Enviar works on any saved document.
    BtnGravar->setEnabled(sim);
    BtnCancelar->setEnabled(sim);
    BtnAlterar->setEnabled(!sim && FNota.Codigo > 0);
    BtnExcluir->setEnabled(!sim && FNota.Codigo > 0);
    BtnEnviarNFe->setEnabled(FNota.Codigo > 0);
}

void TFrmNotaFiscal::LerCampos() {
    // Copies every editable header widget into FNota, leaving Codigo, NotaFiscal and the totals as
    // loaded. Each save path calls it right before TNotaFiscal::Gravar.
    FNota.Emissao = EdEmissao->DataConfirmada();
    FNota.CFOP = CamposConsultaVenda::Codigo(EditCFOP);
    FNota.Cliente = CamposConsultaVenda::Codigo(EditCliente);
    FNota.Vendedor = CamposConsultaVenda::Codigo(EditVendedor);
    FNota.FormaPagto = CamposConsultaVenda::Codigo(EditPagamento);
    FNota.Transportadora = CamposConsultaVenda::Codigo(EditTransportadora);
    FNota.Frete = RgFrete->currentData().toString();
    // A blank or non-numeric volume count reads as 0, since toInt returns 0 on failure.
    FNota.FreteQuantidade = EdFreteQuantidade->text().trimmed().toInt();
    FNota.FreteEspecie = EdFreteEspecie->text();
    FNota.FreteMarca = EdFreteMarca->text();
    FNota.FreteNumero = EdFreteNumero->text();
    FNota.FretePBruto = Valor(EdPesoBruto);
    FNota.FretePLiquido = Valor(EdPesoLiquido);
    FNota.VlrFrete = Valor(EdVlrFrete);
    FNota.VlrSeguro = Valor(EdVlrSeguro);
    FNota.VlrDespesas = Valor(EdVlrDespesas);
    FNota.Obs1 = EdObs1->text();
    FNota.Obs2 = EdObs2->text();
}

void TFrmNotaFiscal::BtnNovaNotaClick() {
    // Item cells still being typed are written first; if that is refused, the command stops and
    // the shown document stays.
    if (!GravarLinhasPendentes(this, {QryVendaItem})) return;
    // The form is cleared before the choice, so closing the operation dialog without a letter
    // leaves an empty document out of edit.
    MostrarNota(0);
    const QString opcao = EscolherOperacao ? EscolherOperacao() : QString();
    if (opcao == Q("N")) {
        // Only the client, seller, payment, freight and species defaults from Nova are put on
        // screen. LerCampos later reads every header field back from the widgets.
        FNota = TNotaFiscal::Nova();
        CamposConsultaVenda::MostrarCodigo(EditCliente, FNota.Cliente);
        CamposConsultaVenda::MostrarCodigo(EditVendedor, FNota.Vendedor);
        CamposConsultaVenda::MostrarCodigo(EditPagamento, FNota.FormaPagto);
        const int frete = RgFrete->findData(FNota.Frete);
        // A default freight code missing from the list leaves the combo where MostrarNota(0) put
        // it.
        if (frete >= 0) RgFrete->setCurrentIndex(frete);
        EdFreteEspecie->setText(FNota.FreteEspecie);
        Editando(true);
        // A new document's defaults are no typing of the user's.
        FCampos.Guardar(this);
        EditCFOP->setFocus();
    } else if (opcao == Q("P")) {
        ImportarPedido();
    } else if (opcao == Q("D")) {
        const QString codigo = PesquisasVenda::Escolher(dbProcurarNFe, Q("CODIGO"));
        // An empty choice means the search was closed; the form stays cleared.
        if (codigo.isEmpty()) {
            AvisoSistema(Q("Você não selecionou venda"));
            return;
        }
        MostrarNota(codigo.toInt());
        // Follows MostrarNota, because the summary reads the client's name from LbCliente, which
        // MostrarNota fills.
        Questionar(Q("DEVOLUÇÃO DE PRODUTOS "),
                   Q("Venda.......: %1\r\nData........: %2\r\nCliente.....: %3\r\nValor.......: %4")
                       .arg(FNota.Codigo)
                       .arg(FNota.Emissao.toString(Q("dd/MM/yyyy")), LbCliente->text(),
                            Formatos::Decimais(FNota.TotalNF, 2)));
    }
}

void TFrmNotaFiscal::ImportarPedido() {
    const QString escolhido = PesquisasVenda::Escolher(PedidoProcurar, Q("CODIGO"));
    // An empty or non-numeric choice gives toInt 0 and stops here.
    const int pedido = escolhido.toInt();
    if (pedido <= 0) return;
    // The date, client and value are read from the search's chosen row, so this must follow
    // Escolher. VLR_TOTAL is parsed and shown again with two decimals.
    const QString texto =
        Q("PEDIDO......: %1\r\nDATA........: %2\r\nCLIENTE.....: %3\r\nVALOR TOTAL.: %4")
            .arg(pedido)
            .arg(PedidoProcurar->ResultFieldAsString(Q("DATA")),
                 PedidoProcurar->ResultFieldAsString(Q("CLIENTE_NOME")),
                 Formatos::Decimais(Currency::Parse(PedidoProcurar->ResultFieldAsString(Q("VLR_TOTAL"))), 2));
    if (!Questionar(Q("IMPORTAR PEDIDO "), texto)) return;
    // TNotaFiscal::ImportarPedido returns the new sale's code; 0 or less leaves the form as
    // BtnNovaNotaClick cleared it.
    const int codigo = TNotaFiscal::ImportarPedido(pedido);
    if (codigo <= 0) return;
    MostrarNota(codigo);
    // An imported document opens straight in edit, with focus on CFOP.
    Editando(true);
    EditCFOP->setFocus();
}

void TFrmNotaFiscal::BtnAlterarClick() {
    if (FNota.Codigo <= 0) return;
    // When the sale may not be changed, the refusal stands and only a copy that no longer matches
    // its row is reloaded.
    if (!TNotaFiscal::PodeAlterar(FNota)) {
        ConferirCopia();
        return;
    }
    // What is typed starts from the row as it is now (a reopened sale, or one another seat changed).
    MostrarNota(FNota.Codigo);
    Editando(true);
}

void TFrmNotaFiscal::ConferirCopia() {
    // Does nothing while FNota still matches its row. Otherwise the sale is reloaded whether or
    // not its row still exists.
    if (!TNotaFiscal::Desatualizada(FNota)) return;
    // A sale deleted elsewhere was told so by the refusal itself.
    if (TNotaFiscal::LerGravada(FNota.Codigo).Existe)
        MensagemInformacao(TNotaFiscal::TextoDesatualizada(FNota.Codigo));
    MostrarNota(FNota.Codigo);
}

bool TFrmNotaFiscal::GravarCabecalho() {
    LerCampos();
    if (TNotaFiscal::Gravar(FNota)) return true;
    ConferirCopia();
    return false;
}

void TFrmNotaFiscal::BtnCancelarClick() {
    // Reloading from the row throws away what was typed. For a new document that was never saved,
    // Codigo is 0, so the form clears.
    MostrarNota(FNota.Codigo);
}

void TFrmNotaFiscal::BtnGravarClick() {
    if (!FEditando) return;
    LerCampos();
    if (!TNotaFiscal::Gravar(FNota)) {
        // A refusal with no CFOP focuses CFOP; with CFOP set but Cliente 0, it focuses the client
        // lookup.
        if (FNota.CFOP <= 0 || FNota.Cliente <= 0) (FNota.CFOP <= 0 ? EditCFOP : EditCliente)->setFocus();
        ConferirCopia();
        return;
    }
    // On success the reload leaves edit mode, shows a new document's assigned Codigo and takes a
    // fresh snapshot.
    MostrarNota(FNota.Codigo);
}

void TFrmNotaFiscal::IncluirItem() {
    if (FEditando) {
        if (!GravarCabecalho()) return;
        // The header is written as "Gravar" writes it, and shown so, whatever becomes of the item.
        MostrarNota(FNota.Codigo);
    }
    // Nothing is added without a saved document or a typed product code.
    if (FNota.Codigo <= 0 || EdProduto->text().trimmed().isEmpty()) return;
    TItemNotaFiscal item;
    item.Produto = EdProduto->text().trimmed();
    item.IDProduto = PesquisasVenda::ProdutoEscolhido(EdProduto);
    item.Quantidade = Valor(EdQuantidade);
    item.ValorUnitario = Valor(EdValorUnitario);
    item.Desconto = Valor(EdDesconto);
    if (!TNotaFiscal::GravarItem(FNota, item)) {
        ConferirCopia();
        return;
    }
    // The entry fields are cleared only after a successful write, so a refused item stays typed
    // for correction.
    for (QLineEdit* e : {EdProduto, EdQuantidade, EdValorUnitario, EdDesconto})
        e->clear();
    // Reloading shows the new row in the grid and the totals TNotaFiscal worked out.
    MostrarNota(FNota.Codigo);
    EdProduto->setFocus();
}

bool TFrmNotaFiscal::AlterarItem(int item, const QString& campo, const QString& texto) {
    if (!FEditando) return false;
    LerCampos();
    // Short-circuit: the item is written only if the header save succeeded.
    const bool gravado = TNotaFiscal::Gravar(FNota) && TNotaFiscal::AlterarItem(FNota, item, campo, texto);
    // Called from the grid's cell: the sale is shown again once the grid has finished with it.
    if (!gravado)
        QMetaObject::invokeMethod(
            this, [this] { Protegido([this] { ConferirCopia(); }); }, Qt::QueuedConnection);
    // The totals labels are refreshed from FNota after the writes without reopening the item
    // query, which stays untouched under the open cell.
    MostrarTotais();
    return gravado;
}

void TFrmNotaFiscal::ProcurarProduto() {
    // Focus moves on to quantity only when a product was picked.
    if (!PesquisasVenda::EscolherProduto(dbProcurarProduto, EdProduto)) return;
    EdQuantidade->setFocus();
}

void TFrmNotaFiscal::BtnExcluirClick() {
    if (FNota.Codigo <= 0) return;
    // A successful delete clears the form; a refused one reloads only when the copy is stale.
    if (TNotaFiscal::Excluir(FNota))
        MostrarNota(0);
    else
        ConferirCopia();
}

void TFrmNotaFiscal::AbrirFaturamento() {
    if (FNota.Codigo <= 0) return;
    // The invoice is concluded with what its item cells hold typed (F7 leaves the cell open).
    if (!GravarLinhasPendentes(this, {QryVendaItem})) return;
    // Header typing is saved before concluding, so the concluded document carries it.
    if (FEditando && !GravarCabecalho()) return;
    TBaseDados* dados = BaseDadosNFe();
    // Without an NF-e database the command does nothing.
    if (!dados) return;
    TEmissaoNFe emissao(*dados);
    // An open sale whose instalments no longer add up to it has them set right in the dialog first, and is
    // concluded once they add up; left otherwise, it stays open.
    const QString acertar = TEmissaoNFe::ParcelasAAcertar(FNota.Codigo);
    if (!acertar.isEmpty()) {
        MensagemAlerta(acertar);
        // Reloaded before the dialog, so it gets the sale's current TotalNF and NotaFiscal.
        MostrarNota(FNota.Codigo);
        if (!MostrarFaturas()) return;
    }
    const bool finalizada = emissao.FinalizarNota(FNota.Codigo);
    // Reloaded after concluding, so the instalments dialog below receives the invoice number just
    // assigned. On the adjusting path the dialog was already shown, so it does not open a second
    // time.
    MostrarNota(FNota.Codigo);
    if (finalizada && acertar.isEmpty()) MostrarFaturas();
}

bool TFrmNotaFiscal::MostrarFaturas() {
    TFrmGeraParcelaNFe dialogo(FNota.Codigo, FNota.NotaFiscal, FNota.TotalNF, this);
    // The hook runs before exec, while the modal loop has not yet started.
    if (AoAbrirFaturas) AoAbrirFaturas(dialogo);
    const bool confirmadas = dialogo.exec() == QDialog::Accepted;
    // The instalments may have changed the row, so the sale is shown again however the dialog was
    // closed.
    MostrarNota(FNota.Codigo);
    return confirmadas;
}

void TFrmNotaFiscal::BtnEnviarNFeClick() {
    // A click that got through while another send waits for its answer.
    if (!SemOperacaoSefaz()) return;
    // Typed header values are saved and edit mode is left before sending, so the document sent is
    // the one stored.
    if (FEditando) {
        if (!GravarCabecalho()) return;
        Editando(false);
    }
    TBaseDados* dados = BaseDadosNFe();
    if (!dados) return;
    const int venda = FNota.Codigo;
    // Without a document on show, the user is sent to the search instead of sending.
    if (venda <= 0) {
        AvisoSistema(Q("Selecione uma NFe para enviar a SEFAZ."));
        BtnProcurarClick();
        return;
    }
    TEmissaoNFe emissao(*dados);
    // The row is shown again whatever the send ended in, then what happened.
    TResultadoEnvio resultado = TResultadoEnvio::Recusado;
    try {
        resultado = emissao.EnviarNFe(venda);
    } catch (...) {
        MostrarNota(venda);
        throw;
    }
    // Told first: a send whose answer could not be written has a database that may not show the row.
    MostrarEnvioNFe(emissao, resultado);
    MostrarNota(venda);
}

void TFrmNotaFiscal::BtnProcurarClick() {
    if (!GravarLinhasPendentes(this, {QryVendaItem})) return;
    // An empty choice keeps the document on show.
    const QString codigo = PesquisasVenda::Escolher(dbProcurarNFe, Q("CODIGO"));
    if (!codigo.isEmpty()) MostrarNota(codigo.toInt());
}
