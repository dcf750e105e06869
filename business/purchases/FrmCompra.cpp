/*
 * The purchase entry screen: it lays out the header, items grid and two payables grids over the
 * four datasets of one TEntradaCompra, and turns buttons, shortcuts and focus moves into calls on
 * it. A purchase comes in either by importing a supplier's XML or as a typed one; MostrarCompra
 * then sets the radio, the grids' editability and the header's enablement from what Carregar read.
 * Before most actions the grids' pending rows are written (GravarGrades), then the header's edit
 * (GravarDigitado or Gravar). A header refused because another purchase holds its invoice is left
 * as typed, so the clerk can search for that purchase. Totals below each grid are recomputed on
 * every data change.
 */
#include "FrmCompra.h"

#include "business/finance/CamposTela.h"
#include "business/masterdata/RecordFornecedor.h"
#include "business/sales/PesquisasVenda.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

// Left empty here; while it is unset, "Imprimir" only tells the clerk that printing is not
// available.
std::function<void(TFrmCompra& tela)> TFrmCompra::ImprimirCompra;

namespace {

// Captions and field names are UTF-8 literals, so accented texts such as "Descrição" reach Qt
// intact.
QString Q(const char* texto) {
    return QString::fromUtf8(texto);
}

// Adds the field over every row by column index, skipping any value that is not a Currency (a
// null, for one); an inactive dataset or an absent field gives zero. Rows of 10, null and 5 sum to
// 15.
Currency Soma(const Dataset& ds, const QString& campo) {
    Currency total;
    const Field* f = ds.Active() ? ds.FindField(campo) : nullptr;
    if (!f) return total;
    for (int i = 0; i < ds.RecordCount(); ++i) {
        const QVariant v = ds.ValueAt(i, f->Index());
        if (v.metaType() == QMetaType::fromType<Currency>()) total += v.value<Currency>();
    }
    return total;
}

// The columns of the items grid; in a typed purchase the user fills the values, the description comes
// from the product.
QList<TColunaGrade> ColunasItens(bool editaveis) {
    // The order here is the grid's column order; PRODUTO must stay first, because ProcurarProduto
    // writes the product key into column 0.
    const std::pair<const char*, const char*> colunas[] = {
        {"PRODUTO", "Produto"},     {"DESCRICAO", "Descrição"},    {"UND", "Und"},
        {"QUANTIDADE", "Qtde"},     {"VL_UNITARIO", "Val. Unit."}, {"DESCONTO_VLR", "Val. Desc."},
        {"ICMS", "ICMS %"},         {"ICMS_VALOR", "ICMS/Valor"},  {"IPI", "IPI %"},
        {"IPI_VALOR", "IPI/Valor"}, {"VL_TOTAL", "Val. Total"}};
    QList<TColunaGrade> lista;
    for (const auto& [campo, legenda] : colunas)
        lista.append(TColunaGrade(Q(campo), Q(legenda), editaveis && qstrcmp(campo, "DESCRICAO") != 0));
    return lista;
}

// The three columns of both payables grids; only the caption of DOCUMENTO differs, so one list
// serves both invoice payables and freight.
QList<TColunaGrade> ColunasPagar(bool editaveis, const char* documento) {
    return {TColunaGrade(Q("DOCUMENTO"), Q(documento), editaveis),
            TColunaGrade(Q("VENCIMENTO"), Q("Vencimento"), editaveis),
            TColunaGrade(Q("VALOR"), Q("Valor"), editaveis)};
}

// Fields the dataset lacks are skipped, so the same call formats both the items and the payables.
void Formatar(Dataset& ds, const QStringList& moeda) {
    for (const QString& c : moeda)
        if (Field* f = ds.FindField(c)) f->DisplayFormat = Formatos::MascaraDinheiro();
    if (Field* f = ds.FindField(Q("VL_UNITARIO"))) f->DisplayFormat = Formatos::MascaraPreco();
    if (Field* f = ds.FindField(Q("QUANTIDADE"))) f->DisplayFormat = Formatos::MascaraQuantidade();
    for (const char* c : {"VENCIMENTO", "DATA", "DATAENTRADA"})
        if (Field* f = ds.FindField(Q(c))) f->DisplayFormat = Q("dd/mm/yyyy");
}

// Wraps the lookup with char literals; the key field defaults to CODIGO, and the chart of accounts
// passes CODIGO_PLANO instead.
TIDBEditDialog* Consulta(TCamposTela& c, const char* legenda, const char* campo, const QString& sql,
                         const char* retorno, const QString& pesquisa, const QStringList& campos,
                         const char* codigo = "CODIGO") {
    return c.Consulta(Q(legenda), Q(campo), sql, Q(retorno), pesquisa, campos, Q(codigo));
}

// The invoice's header: numbers and dates in one grid, the parties and accounts looked up in the other.
void CompraCabecalho(QGridLayout* grade, QGridLayout* gradeConsultas, Dataset* entrada) {
    // Numbers and dates are plain editors in the first grid; lookups go in the second, both bound
    // to the header dataset.
    TCamposTela numeros(grade, entrada);
    numeros.Texto(Q("Nota Fiscal:"), Q("NOTAFISCAL"));
    numeros.Texto(Q("Data NF:"), Q("DATA"));
    numeros.Texto(Q("Data Entrada"), Q("DATAENTRADA"));
    numeros.Texto(Q("Série"), Q("SERIE"));
    numeros.Texto(Q("Modelo"), Q("MODELO"));
    TCamposTela c(gradeConsultas, entrada);
    // The supplier and the carrier lookups share these search fields.
    const QStringList partes{Q("CODIGO=Código"), Q("NOME=RAZÃO SOCIAL:"), Q("CPF_CNPJ=CNPJ/CPF:")};
    // Only the supplier types given by CondicaoTiposFornecedor are offered, and a null ATIVO
    // counts as active through the COALESCE.
    Consulta(c, "Fornecedor:", "FORNECEDOR", Q("SELECT CODIGO, NOME FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"),
             "NOME",
             Q("SELECT * FROM CAD_CLIENTES WHERE ") + CondicaoTiposFornecedor() +
                 Q(" AND COALESCE(ATIVO,'S')<>'N' AND %WHERE%"),
             partes);
    Consulta(c, "CFOP", "CFOP", Q("SELECT * FROM CAD_CFOP WHERE OPERACAO='E' AND CODIGO=:CODIGO"),
             "DESCRICAO", Q("SELECT * FROM CAD_CFOP WHERE OPERACAO='E' AND %WHERE%"),
             {Q("CODIGO=Código"), Q("DESCRICAO=Descrição")});
    Consulta(c, "Centro de Custo:", "CENTROCUSTO", Q("SELECT * FROM CAD_DEPARTAMENTOS WHERE CODIGO=:CODIGO"),
             "NOME", Q("SELECT * FROM CAD_DEPARTAMENTOS WHERE %WHERE%"),
             {Q("CODIGO=Código"), Q("NOME=Nome")});
    // The search lists only TIPO='DEBITO' accounts, while the key lookup by CODIGO_PLANO takes
    // any.
    TIDBEditDialog* plano =
        Consulta(c, "Plano de Contas", "PLANO_CONTAS",
                 Q("SELECT * FROM VIEW_PLANOCONTAS WHERE CODIGO_PLANO=:CODIGO_PLANO"), "NOME",
                 Q("SELECT * FROM VIEW_PLANOCONTAS WHERE TIPO='DEBITO' AND %WHERE%"),
                 {Q("CODIGO_PLANO=Código"), Q("NOME=Nome")}, "CODIGO_PLANO");
    // The first search field matches from its start and in upper case.
    TEstSearchDialogField& codigoPlano = plano->SearchDialogFieldList.Items(0);
    codigoPlano.DefaultComparison = scBeginsWith;
    codigoPlano.SearchCase = scUpper;
    // The carrier is a CAD_CLIENTES row of TIPO 'TRANSPORTADORA', searched on the same fields as
    // the supplier.
    Consulta(c, "Transportadora:", "TRANSPORTADORA", Q("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"),
             "NOME", Q("SELECT * FROM CAD_CLIENTES WHERE TIPO='TRANSPORTADORA' AND %WHERE%"), partes);
}

// A group of payables: its grid and the total below it.
QGroupBox* CompraGrupoPagar(QWidget* tela, const char* titulo, TDBGrade*& grade, QLabel*& total) {
    // The grid and label are created here and handed back through the references, which sets the
    // caller's members; the grid takes the stretch.
    return Forma::Grupo(Q(titulo), tela,
                        Forma::Pilha({{grade = new TDBGrade(tela), 1}, total = new QLabel(tela)}));
}

} // namespace

TFrmCompra::TFrmCompra(QWidget* parent)
    : TFrmFinanceiro(Q("FrmCompra"), Q("Compra"), Q("Nota de Entrada [XML]"), parent) {
    // The screen is destroyed when closed, and Compra, its child, goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    Compra = new TEntradaCompra(this);
    // The file chooser is a replaceable function; an empty path means the import is given up.
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, Q("Nota Fiscal de Compra"), QString(),
                                            Q("XML (*.xml);;Todos (*.*)"));
    };

    // The invoice's numbers and dates on the left, the parties and accounts beside them.
    auto* grade = new QGridLayout;
    auto* gradeConsultas = new QGridLayout;
    Forma::Pecas(
        FLayoutTela,
        {Forma::Grupo(Q("Forma de Entrada"), this,
                      Forma::Fila({rbXML = new QRadioButton(Q("XML do Fornecedor"), this),
                                   rbManual = new QRadioButton(Q("Manual"), this), Forma::TPeca::Mola()}),
                      Q("rgFormaEntrada")),
         gbCabecalho = Forma::Grupo(Q("Nota Fiscal"), this, Forma::Fila({{grade, 1}, {gradeConsultas, 3}}),
                                    Q("gbCabecalho"))});
    CompraCabecalho(grade, gradeConsultas, Compra->QryEntrada);
    auto* barra = new TBarraAcoes(this);
    Forma::Pecas(FLayoutTela,
                 {{gbProdutos = Forma::Grupo(
                       Q("[Produtos]"), this,
                       Forma::Pilha({{GridItens = new TDBGrade(this), 1}, LbTotaisItens = new QLabel(this)})),
                   1},
                  {Forma::Fila({{CompraGrupoPagar(this, "Faturas a Pagar", GridPagar, LbTotalPagar), 1},
                                {CompraGrupoPagar(this, "Frete a Pagar", GridFrete, LbTotalFrete), 1}}),
                   1},
                  barra});
    // The ids 0 and 1 match TFormaEntrada's values.
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(rbXML, 0);
    grupo->addButton(rbManual, 1);
    rbXML->setChecked(true);
    connect(grupo, &QButtonGroup::idClicked, this, [this] { Protegido([this] { RgFormaEntradaClick(); }); });
    GridItens->setObjectName(Q("GridItens"));
    GridPagar->setObjectName(Q("GridPagar"));
    GridFrete->setObjectName(Q("GridFrete"));
    // Ctrl+Delete acts only while that grid itself has focus (WidgetShortcut), so each shortcut
    // deletes from its own grid.
    for (TDBGrade* g : {GridItens, GridPagar, GridFrete}) {
        auto* excluir =
            new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), g, nullptr, nullptr, Qt::WidgetShortcut);
        connect(excluir, &QShortcut::activated, this,
                [this, g] { Protegido([this, g] { ExcluirLinha(g); }); });
    }
    // Inside the items grid, its open cell too.
    auto* procurar =
        new QShortcut(QKeySequence(Qt::Key_F8), GridItens, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(procurar, &QShortcut::activated, this, [this] { Protegido([this] { ProcurarProduto(); }); });

    // Each row gives the member to fill, its caption and its handler, so a button is added with
    // one row.
    const std::tuple<QPushButton * TFrmCompra::*, const char*, void (TFrmCompra::*)()> botoes[] = {
        {&TFrmCompra::BtnAdicionar, "Adicionar", &TFrmCompra::BtnAdicionarClick},
        {&TFrmCompra::BtnAlterar, "Alterar", &TFrmCompra::BtnAlterarClick},
        {&TFrmCompra::BtnCancelar, "Cancelar", &TFrmCompra::BtnCancelarClick},
        {&TFrmCompra::BtnGravar, "Gravar", &TFrmCompra::BtnGravarClick},
        {&TFrmCompra::BtnConfirmar, "Confirmar Compra", &TFrmCompra::BtnConfirmarClick},
        {&TFrmCompra::BtnEstornar, "Estornar", &TFrmCompra::BtnEstornarClick},
        {&TFrmCompra::BtnExcluir, "Excluir", &TFrmCompra::BtnExcluirClick},
        {&TFrmCompra::BtnImprimir, "Imprimir", &TFrmCompra::BtnImprimirClick},
        {&TFrmCompra::BtnProcurar, "Procurar", &TFrmCompra::BtnProcurarClick}};
    for (const auto& [membro, legenda, acao] : botoes) {
        // The init-capture copies the structured binding into the lambda, which cannot capture it
        // directly.
        QPushButton* b = this->*membro = barra->Botao(Q(legenda), [this, acao = acao] { (this->*acao)(); });
        // Like the bar's speed buttons, they take no focus: pressing one does not count as leaving the
        // header, so "Cancelar" still finds the header's edit pending.
        b->setFocusPolicy(Qt::NoFocus);
    }
    BtnSair = barra->Sair();

    // The search lists only the session company's purchases, with up to three criteria.
    dbDlgProcurar = CriarPesquisa(Q("dbDlgProcurar"));
    dbDlgProcurar->SearchQuery = Q("SELECT * FROM VIEW_COMPRAS WHERE EMPRESA=:EMPRESA AND %WHERE%");
    dbDlgProcurar->DefinirParametro(Q("EMPRESA"), EmpresaSessao());
    dbDlgProcurar->MaxCriteria = 3;
    {
        auto& f = dbDlgProcurar->SearchDialogFieldList;
        // Every search field uses its name as both field and result column, width 12.
        const auto campo = [&f](const char* nome, const char* legenda, FieldType tipo,
                                TSearchComparison comp) {
            f.Add(Q(nome), Q(nome), Q(legenda), 12, {}, 0, tipo, true, comp);
        };
        campo("CODIGO", "CÓDIGO:", FieldType::Integer, scEqual);
        campo("DATA", "DATA:", FieldType::Date, scEqual);
        campo("ENTRADA", "ENTRADA:", FieldType::Date, scEqual);
        campo("NOTAFISCAL", "NOTA FISCAL:", FieldType::String, scEqualString);
        campo("PEDIDOCOMPRA", "PEDIDO COMPRA:", FieldType::String, scContains);
        campo("FORNECEDOR", "FORNECEDOR:", FieldType::Integer, scEqual);
        campo("FORNECEDOR_NOME", "FORNECEDOR NOME:", FieldType::String, scContains);
        campo("QTDE_TOTAL", "QTDE TOTAL:", FieldType::Currency, scEqual);
        campo("VLR_TOTAL", "VLR TOTAL:", FieldType::Currency, scEqual);
        campo("BAIXADO", "BAIXADO:", FieldType::String, scEqualString);
    }
    PesquisaProduto = PesquisasVenda::Produto(this);

    // The money, price and quantity masks are set as each dataset opens.
    Compra->QryEntradaItem->AfterOpen = [](Dataset& ds) {
        Formatar(ds, {Q("DESCONTO_VLR"), Q("ICMS_VALOR"), Q("IPI_VALOR"), Q("VL_TOTAL")});
    };
    for (Dataset* ds : {Compra->QryCtaPagar, Compra->QryFretePagar})
        ds->AfterOpen = [](Dataset& d) { Formatar(d, {Q("VALOR")}); };
    // Any change in items or payables refreshes all three totals.
    for (Dataset* ds : {Compra->QryEntradaItem, Compra->QryCtaPagar, Compra->QryFretePagar})
        connect(ds, &Dataset::DataChanged, this, [this] { AtualizarTotais(); });
    // Focus changes across the whole application are watched; FocoMudou decides whether one left
    // the header.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* antes, QWidget* depois) { Protegido([&] { FocoMudou(antes, depois); }); });

    // Until a purchase is added or shown, the grids are read-only and the header is disabled.
    GradesEditaveis(false);
    CabecalhoHabilitado(false);
    // Closing the screen closes the datasets, setting every parameter to 0.
    AoFechar = [this] { Compra->Desativar(); };
    for (Dataset* ds :
         {Compra->QryEntrada, Compra->QryEntradaItem, Compra->QryCtaPagar, Compra->QryFretePagar})
        PerguntarAoSair(this, ds);
}

TFrmCompra::~TFrmCompra() = default;

TFormaEntrada TFrmCompra::FormaEscolhida() const {
    return rbManual->isChecked() ? TFormaEntrada::Manual : TFormaEntrada::XMLFornecedor;
}

// Each grid is bound again with columns of the new editability; a new row is allowed only when
// they are editable.
void TFrmCompra::GradesEditaveis(bool editaveis) {
    GridItens->SetDataset(Compra->QryEntradaItem, ColunasItens(editaveis));
    GridPagar->SetDataset(Compra->QryCtaPagar, ColunasPagar(editaveis, "Documento/Parcela"));
    GridFrete->SetDataset(Compra->QryFretePagar, ColunasPagar(editaveis, "Nota Fiscal"));
    for (TDBGrade* g : {GridItens, GridPagar, GridFrete}) {
        g->Modelo()->SetLinhaNova(editaveis);
        // A detail row carries the header's code and number: the header is written first.
        g->Modelo()->AntesDeEditar = [this] {
            if (Compra->QryEntrada->State() != DatasetState::Browse) Compra->Gravar();
        };
        // Read-only grids take no edit trigger, so a cell cannot be opened even by typing.
        g->setEditTriggers(editaveis ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    }
    // Rebinding changes the datasets the totals read, so they are recomputed.
    AtualizarTotais();
}

void TFrmCompra::CabecalhoHabilitado(bool habilitado) {
    gbCabecalho->setEnabled(habilitado);
}

// Only a typed purchase gets the hint for Insert and F8, the keys that add items.
void TFrmCompra::LegendaProdutos() {
    gbProdutos->setTitle(FormaEscolhida() == TFormaEntrada::Manual
                             ? Q("[Produtos] pressione \"Insert\" para incluir itens na grade | "
                                 "Procurar Produto: F8")
                             : Q("[Produtos]"));
}

// Each label is a sum over all rows, the unit price included: items at 3.50 and 2.25 show "Val.
// Unit.: 5.75". Quantity keeps its own mask; the other values show two decimals.
void TFrmCompra::AtualizarTotais() {
    const Dataset& i = *Compra->QryEntradaItem;
    LbTotaisItens->setText(
        Q("Qtde: %1   Val. Unit.: %2   Val. Desc.: %3   ICMS/Valor: %4   IPI/Valor: %5   "
          "Val. Total: %6")
            .arg(Formatos::FormatarNumero(Formatos::MascaraQuantidade(), Soma(i, Q("QUANTIDADE"))),
                 Formatos::Decimais(Soma(i, Q("VL_UNITARIO")), 2),
                 Formatos::Decimais(Soma(i, Q("DESCONTO_VLR")), 2),
                 Formatos::Decimais(Soma(i, Q("ICMS_VALOR")), 2),
                 Formatos::Decimais(Soma(i, Q("IPI_VALOR")), 2),
                 Formatos::Decimais(Soma(i, Q("VL_TOTAL")), 2)));
    // Payables and freight show their VALOR sums as money.
    LbTotalPagar->setText(Formatos::Dinheiro(Soma(*Compra->QryCtaPagar, Q("VALOR"))));
    LbTotalFrete->setText(Formatos::Dinheiro(Soma(*Compra->QryFretePagar, Q("VALOR"))));
}

// Focus moving from the invoice number to the series stays inside the header and writes nothing;
// moving from the series to the items grid, or to no widget, writes.
void TFrmCompra::FocoMudou(QWidget* antes, QWidget* depois) {
    // Leaving the header writes what was typed in it and in the grids; not a header refused for another
    // purchase's invoice that still names it (the clerk was told, and goes to "Procurar" or corrects it).
    if (antes && gbCabecalho->isAncestorOf(antes) && !(depois && gbCabecalho->isAncestorOf(depois)) &&
        Compra->QryEntrada->Active() && !Compra->NotaRecusada())
        Compra->Gravar();
}

// On first show the header's enablement and the items caption are matched to the checked radio,
// and focus goes to that radio.
void TFrmCompra::showEvent(QShowEvent* e) {
    TFrmFinanceiro::showEvent(e);
    Protegido([this] { RgFormaEntradaClick(); });
    (rbManual->isChecked() ? rbManual : rbXML)->setFocus();
}

// The header's enablement changes only for an open, non-empty purchase whose ORIGEM, trimmed, is
// not "XML"; otherwise it stays as it was, and only the caption follows the radio.
void TFrmCompra::RgFormaEntradaClick() {
    const Dataset& h = *Compra->QryEntrada;
    if (h.Active() && !h.IsEmpty() && h.FieldByName(Q("ORIGEM")).AsString().trimmed() != Q("XML"))
        CabecalhoHabilitado(FormaEscolhida() == TFormaEntrada::Manual && Compra->CabecalhoEditavel());
    LegendaProdutos();
}

void TFrmCompra::BtnAdicionarClick() {
    // What was typed on the purchase being left is written, never dropped.
    if (!GravarGrades()) return;
    // The previous purchase's header edit is written, or dropped when it is new and nothing was
    // typed in it.
    Compra->GravarDigitado();
    // An imported purchase keeps read-only grids and a disabled header; the import shows it only
    // once it is done.
    if (FormaEscolhida() == TFormaEntrada::XMLFornecedor) {
        Compra->Forma = TFormaEntrada::XMLFornecedor;
        Compra->Ativar();
        GradesEditaveis(false);
        ImportarXML();
        return;
    }
    // A typed purchase opens with editable grids and header, and focus goes to the invoice number
    // editor when one by that name is found.
    Compra->NovaManual();
    GradesEditaveis(true);
    CabecalhoHabilitado(true);
    LegendaProdutos();
    if (QWidget* nota = gbCabecalho->findChild<QWidget*>(Q("edtNOTAFISCAL"))) nota->setFocus();
}

void TFrmCompra::ImportarXML() {
    // No chooser, or a cancelled one, gives an empty path and nothing is imported.
    const QString arquivo = EscolherArquivo ? EscolherArquivo() : QString();
    if (arquivo.isEmpty()) return;
    const int codigo = Importacao.ImportarArquivo(arquivo);
    // A code of 0 or less means nothing was imported, and the screen stays as it was.
    if (codigo > 0) MostrarCompra(codigo);
}

void TFrmCompra::MostrarCompra(int codigo) {
    // A purchase that Carregar refuses leaves the screen unchanged.
    if (!Compra->Carregar(codigo)) return;
    // The radio, the grids and the header all follow the form stored with the purchase; the header
    // opens only for a typed one that CabecalhoEditavel allows.
    const bool manual = Compra->Forma == TFormaEntrada::Manual;
    (manual ? rbManual : rbXML)->setChecked(true);
    GradesEditaveis(manual);
    CabecalhoHabilitado(manual && Compra->CabecalhoEditavel());
    LegendaProdutos();
}

void TFrmCompra::ProcurarProduto() {
    TModeloGrade* itens = GridItens->Modelo();
    // The search works only where the items grid accepts new rows, that is in a typed purchase.
    if (!itens || !itens->LinhaNova()) return;
    // An item of a posted purchase is refused before the search opens (and again as the row is changed).
    Compra->RecusarItemDeCompraBaixada();
    // The cell being typed is written first, as leaving it for the search would.
    if (!GravarCelulaAberta(*GridItens)) return;
    const auto produto = PesquisasVenda::PesquisarProduto(PesquisaProduto);
    if (!produto) return;
    // Written as a typed cell is: the header first, another row left posted, the new row a new item.
    const int linha = std::max(0, GridItens->currentIndex().row());
    // Column 0 is PRODUTO; a refused write leaves the product unset and the cursor where it was.
    if (!itens->setData(itens->index(linha, 0), ChaveProdutoItem(*produto))) return;
    // The save keeps the product picked while the row's text is still what names it.
    Compra->QryEntradaItem->FieldByName(Q("IDPRODUTO")).SetAsInteger(produto->Codigo);
    // The cursor moves to QUANTIDADE in the same row, so the quantity is typed next.
    for (int coluna = 0; coluna < itens->columnCount(); ++coluna)
        if (itens->Coluna(coluna).Campo == Q("QUANTIDADE"))
            GridItens->setCurrentIndex(itens->index(linha, coluna));
    GridItens->setFocus();
}

void TFrmCompra::BtnAlterarClick() {
    Compra->Alterar();
}

// When cancelling closed the datasets, the header is disabled too, as nothing is left to edit.
void TFrmCompra::BtnCancelarClick() {
    Compra->Cancelar();
    if (!Compra->QryEntrada->Active()) CabecalhoHabilitado(false);
}

// Pending grid rows are written first; if any is refused, the header is not written either.
void TFrmCompra::BtnGravarClick() {
    if (!GravarGrades()) return;
    Compra->Gravar();
}

// A purchase that was posted is no longer editable, so its header is disabled.
void TFrmCompra::BtnConfirmarClick() {
    if (!GravarGrades()) return;
    if (Compra->ConfirmarCompra()) CabecalhoHabilitado(false);
}

void TFrmCompra::BtnEstornarClick() {
    if (!GravarGrades()) return;
    // Once reversed, the purchase is read again, so its header and grids reopen as its form
    // allows.
    if (Compra->Estornar()) MostrarCompra(Compra->Codigo());
}

void TFrmCompra::BtnExcluirClick() {
    // A delete refused because another seat posted the purchase meanwhile shows it as it now is.
    const bool excluida = Compra->Excluir();
    // The header reopens only when the purchase is still there, was typed and CabecalhoEditavel
    // allows it.
    CabecalhoHabilitado(!excluida && Compra->Forma == TFormaEntrada::Manual && Compra->CabecalhoEditavel());
}

void TFrmCompra::BtnImprimirClick() {
    // With no purchase loaded, nothing is printed and nothing is said.
    if (!Compra->TemCompra()) return;
    if (!ImprimirCompra) {
        MensagemInformacao(Q("Impressão da compra não disponível."));
        return;
    }
    ImprimirCompra(*this);
}

void TFrmCompra::BtnProcurarClick() {
    // What was typed is written first, but for a header refused because another purchase holds its invoice:
    // it stays behind the search, which the refusal's warning sends the clerk to. The purchase opened takes
    // its place; a search given up leaves it as typed.
    if (!Compra->NotaRecusada()) {
        if (!GravarGrades()) return;
        // The flag is set only when GravarDigitado runs to its end; a failed write stops the
        // search, unless that write was the invoice refusal, which sends the clerk to search.
        bool gravado = false;
        Protegido([this, &gravado] {
            Compra->GravarDigitado();
            gravado = true;
        });
        if (!gravado && !Compra->NotaRecusada()) return;
    }
    if (!dbDlgProcurar->Execute()) return;
    // The refused header is dropped only once another purchase has been picked to replace it.
    if (Compra->NotaRecusada()) Compra->Cancelar();
    MostrarCompra(int(dbDlgProcurar->ResultFieldAsInteger(Q("CODIGO"))));
}

bool TFrmCompra::GravarGrades() {
    // False when a pending row of items, payables or freight could not be written; callers then
    // stop.
    return GravarLinhasPendentes(this, {Compra->QryEntradaItem, Compra->QryCtaPagar, Compra->QryFretePagar});
}

void TFrmCompra::ExcluirLinha(TDBGrade* grade) {
    Dataset* ds = grade->Modelo()->GetDataset();
    // A read-only grid's first column is not editable, so nothing is deleted from it.
    if (!grade->Modelo()->Coluna(0).Editavel) return;
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const QModelIndex atual = grade->currentIndex();
    // The dataset's record number starts at 1: grid row 0 is record 1.
    if (atual.isValid() && atual.row() < ds->RecordCount()) ds->SetRecNo(atual.row() + 1);
    // An item of a posted purchase is refused before anything is asked (and again as it is deleted).
    if (ds == Compra->QryEntradaItem) Compra->RecusarItemDeCompraBaixada();
    // The answer comes after the posted-purchase check, so a refused item is never asked about.
    if (!MensagemConfirmacao(Q("Excluir este registro?"))) return;
    // A payable is judged as stored, under lock, by the purchase: a paid one stays.
    if (ds == Compra->QryEntradaItem)
        ds->Delete();
    else
        Compra->ExcluirFatura(*ds);
}
