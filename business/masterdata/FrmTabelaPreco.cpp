/*
 * Builds the price-table screen around three datasets. The header row comes from TPRECO and is
 * shown in plain widgets. Its product prices come from TPRECO_REFERENCIAS and its quantity
 * discounts from TPRECO_DESCONTOS, and AbrirItens reopens both for the current table whenever the
 * header scrolls, inserts or cancels. CarregarCabecalho copies header fields into the widgets and
 * EditarCabecalho writes typed values back, with FCarregando keeping each from feeding the other.
 * Work that needs a stored table first calls TabelaGravada. Processes run through Executar, which
 * disables the buttons, shows FProcesso's progress and reloads items and header afterwards, even
 * when the process throws.
 */
#include "FrmTabelaPreco.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/DestruicaoTela.h"
#include "platform/ui/EntradaArea.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/ValorDigitado.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"

#include "business/masterdata/RelatorioTabelaPreco.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Module name under which every user-log entry of this screen is written.
const QString kModulo = QStringLiteral("Tabela de Preços");

// Writes a user-log entry only when there is a logged user; with GUsuario null nothing is
// recorded.
void Registrar(const QString& acao) {
    if (GUsuario) GUsuario->LogUsuario(kModulo, acao);
}

// The item grid: only the table's price is typed in, and each change is saved at once.
class TModeloItens : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // Adds the editable flag to the price column alone; every other column keeps the flags
    // DatasetModel gives it.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = DatasetModel::flags(index);
        if (Preco(index)) f |= Qt::ItemIsEditable;
        return f;
    }
    // Only an edit-role write to the price column is taken; text that Currency::Parse cannot read
    // is refused without touching the dataset, so the cell keeps its old value.
    bool setData(const QModelIndex& index, const QVariant& valor, int role) override {
        if (role != Qt::EditRole || !Preco(index)) return false;
        bool ok = false;
        const Currency preco = Currency::Parse(valor.toString(), &ok);
        if (!ok) return false;
        Dataset& ds = *GetDataset();
        const bool gravado = Protegido([&] {
            // Grid rows are zero-based and dataset records one-based: row 0 is record 1. The
            // edited row is made current before Edit so the price lands on the right record.
            ds.SetRecNo(index.row() + 1);
            ds.Edit();
            ds.FieldByName(QStringLiteral("PRC_VENDA")).SetAsCurrency(preco);
            ds.Post();
        });
        // A refused price is not kept in the row: the grid shows the stored one.
        if (!gravado && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert)) ds.Cancel();
        // The result tells the view whether the value was taken. Post runs QryListaProduto's
        // BeforePost, which fills the table code and the change time and throws on a negative
        // price.
        return gravado;
    }

private:
    // True when the index is valid, a dataset is bound and the field behind the column, found
    // through FieldIndex, is PRC_VENDA.
    bool Preco(const QModelIndex& index) const {
        return index.isValid() && GetDataset() &&
               GetDataset()->Fields(FieldIndex(index.column())).FieldName() == QStringLiteral("PRC_VENDA");
    }
};

// The table and the fixed condition the user's criteria are added to.
TIDBEditDialog* Pesquisa(QWidget* dono, const QString& titulo, const QString& origem,
                         const QString& condicao = {}) {
    // Builds a hidden dialog used only for its search, on GConexao; the caller adds the field list
    // and takes the result.
    auto* p = new TIDBEditDialog(dono);
    p->setVisible(false);
    p->SetConnection(GConexao);
    p->ConnectionDialog = GConexao;
    p->DialogCaption = titulo;
    // The fixed condition goes before the %WHERE% placeholder, so it must be empty or end in AND.
    // For example "EMPRESA=:EMPRESA AND " gives "SELECT * FROM VIEW_REFERENCIAS WHERE
    // EMPRESA=:EMPRESA AND %WHERE%"; the count query is built the same way.
    p->SearchQuery = QStringLiteral("SELECT * FROM ") + origem + QStringLiteral(" WHERE ") + condicao +
                     QStringLiteral("%WHERE%");
    p->CountQuery = QStringLiteral("SELECT COUNT(*) FROM ") + origem + QStringLiteral(" WHERE ") + condicao +
                    QStringLiteral("%WHERE%");
    // Both search dialogs built here share this MaxCriteria of 3.
    p->MaxCriteria = 3;
    return p;
}

// Read-only line edit for values that are shown from the dataset or looked up, never typed.
QLineEdit* SomenteLeitura(QWidget* dono) {
    auto* e = new QLineEdit(dono);
    e->setReadOnly(true);
    return e;
}

// "Todos", or the one chosen by code with its description beside it.
QGroupBox* TabelaPrecoEscolha(QWidget* pai, const QString& titulo, const QString& rotulo,
                              const QString& tabela, const QString& campo, Dataset* ds, QRadioButton*& todos,
                              QRadioButton*& selecionar, TIDBEditDialog*& edit, QLineEdit*& nome) {
    // Returns the group box. The radio buttons, the code editor and the description box come back
    // through the reference parameters, so the caller keeps them as members.
    QGroupBox* caixa = Forma::Grupo(
        titulo, pai,
        Forma::Linhas(
            {Forma::Fila({todos = new QRadioButton(QStringLiteral("Todos"), pai),
                          selecionar = new QRadioButton(QStringLiteral("Selecionar"), pai)}),
             {rotulo, Forma::Fila({edit = new TIDBEditDialog(pai), {nome = SomenteLeitura(pai), 1}})}}));
    // A code of a few digits; the description beside it is seen whole.
    edit->Editor()->setFixedWidth(Forma::LarguraDigitos(edit, 6));
    // Twenty-one widths of the digit zero, in the box's own font, set the least width of the
    // description.
    nome->setMinimumWidth(nome->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 21);
    todos->setChecked(true);
    // An exclusive QButtonGroup ties just these two buttons together, apart from the other radio
    // buttons created on the same parent, so the group and subgroup choices do not switch each
    // other off.
    auto* botoes = new QButtonGroup(caixa);
    botoes->addButton(todos);
    botoes->addButton(selecionar);
    edit->setToolTip(QStringLiteral("Procurar:   Tecle F8 ou clique no botão"));
    edit->SetConnection(GConexao);
    edit->ConnectionDialog = GConexao;
    // The code lookup queries the given table with the code as parameter CODIGO and returns
    // DESCRICAO; the read-only box is set as its focus control.
    edit->SQLdbFazBusca = true;
    edit->SQLdbSQL = QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CODIGO=:CODIGO").arg(tabela);
    edit->SQLdbCampoParametro = QStringLiteral("CODIGO");
    edit->SQLdbCampoRetorno = QStringLiteral("DESCRICAO");
    edit->SQLdbFocusControl = nome;
    // F8 searches the same register by code or description.
    edit->setObjectName(QStringLiteral("dbEdit") + campo);
    edit->SearchQuery = QStringLiteral("SELECT * FROM %1 WHERE %WHERE%").arg(tabela);
    edit->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                    QStringLiteral("Código"), 10, {}, 0, FieldType::Integer);
    edit->SearchDialogFieldList.Add(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("Descrição"), 40, {}, 0, FieldType::String, true,
                                    scContains);
    // Bound to the header dataset's GRUPO or SUBGRUPO field, so the chosen code is stored with the
    // table row.
    edit->SetDataBinding(ds, campo);
    return caixa;
}

} // namespace

// The three datasets and their events are created before the widgets, because CriarCabecalho binds
// editors to db_TabelaPreco and the event handlers use the other datasets.
TFrmTabelaPreco::TFrmTabelaPreco(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmTabelaPreco"));
    setWindowTitle(QStringLiteral("Tabela de Preços"));
    // The screen is deleted when closed, which runs the destructor and its exit log entry.
    setAttribute(Qt::WA_DeleteOnClose);

    db_TabelaPreco = new Dataset(GConexao, this);
    db_TabelaPreco->setObjectName(QStringLiteral("db_TabelaPreco"));
    db_TabelaPreco->SetSQL(QStringLiteral("SELECT * FROM TPRECO ORDER BY CODIGO"));
    // A new table starts dated today with no adjustment: type NAO and value zero.
    db_TabelaPreco->OnNewRecord = [](Dataset& ds) {
        ds.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
        ds.FieldByName(QStringLiteral("AJUSTE_TIPO")).SetAsString(QStringLiteral("NAO"));
        ds.FieldByName(QStringLiteral("AJUSTE_VALOR")).SetAsCurrency(Currency());
    };
    // Every save of the table, "Gravar" or the one made when its grid is entered, refuses a discount the
    // processes could not apply; the clerk is taken back to the percentage.
    db_TabelaPreco->BeforePost = [this](Dataset& ds) {
        // AjusteAceito judges the type together with the percentage; when it accepts, the post
        // goes on untouched.
        if (AjusteAceito(ds.FieldByName(QStringLiteral("AJUSTE_TIPO")).AsString(),
                         ds.FieldByName(QStringLiteral("AJUSTE_VALOR")).AsCurrency()))
            return;
        // The focus move is queued on the event loop with EdPercentual as context, so it runs
        // after the current post is abandoned and is dropped if the field no longer exists.
        QTimer::singleShot(0, EdPercentual, [campo = EdPercentual] {
            campo->setFocus();
            campo->selectAll();
        });
        // Abort comes last, so the focus move is already queued however Abort leaves the handler.
        Abort();
    };
    // Every move of the header reloads items and discounts for the new table code.
    db_TabelaPreco->AfterScroll = [this](Dataset&) { AbrirItens(); };
    // A new table has no items yet; cancelling it goes back to the table shown before.
    db_TabelaPreco->AfterInsert = [this](Dataset&) { AbrirItens(); };
    db_TabelaPreco->AfterCancel = [this](Dataset&) { AbrirItens(); };
    db_TabelaPreco->AfterPost = [this](Dataset& ds) {
        // The saved table becomes the global current one in GTabelaPreco.
        GTabelaPreco = ds.FieldByName(QStringLiteral("CODIGO")).AsInteger();
        // The quantity discounts are saved with their table.
        if (DB_ParametrosDescontos->State() == DatasetState::Edit ||
            DB_ParametrosDescontos->State() == DatasetState::Insert)
            DB_ParametrosDescontos->Post();
        AtualizarBotoes();
    };

    QryListaProduto = new Dataset(GConexao, this);
    QryListaProduto->setObjectName(QStringLiteral("QryListaProduto"));
    QryListaProduto->SetSQL(
        QStringLiteral("SELECT * FROM TPRECO_REFERENCIAS WHERE CODIGO=:CODIGO ORDER BY REFERENCIA"));
    // Runs on every item post, from a grid cell or from ProcurarProduto. A negative price throws
    // before any field is set; otherwise the row takes the current header's code and the time of
    // the change.
    QryListaProduto->BeforePost = [this](Dataset& ds) {
        if (ds.FieldByName(QStringLiteral("PRC_VENDA")).AsCurrency() < Currency())
            throw EVeloraErro(QStringLiteral("O preço de venda não pode ser negativo."));
        ds.FieldByName(QStringLiteral("CODIGO"))
            .SetAsInteger(db_TabelaPreco->FieldByName(QStringLiteral("CODIGO")).AsInteger());
        ds.FieldByName(QStringLiteral("DTPRECOALTERADO")).SetAsDateTime(QDateTime::currentDateTime());
    };
    // After each open, only reference, description and price are shown, the price with the price
    // mask, and the buttons are updated to whether the table has items.
    QryListaProduto->AfterOpen = [this](Dataset& ds) {
        ds.ExibirSomente(
            {{"REFERENCIA", "Produto"}, {"DESCRICAO", "Descrição"}, {"PRC_VENDA", "Preço de Venda"}});
        ds.FieldByName(QStringLiteral("PRC_VENDA")).DisplayFormat = Formatos::MascaraPreco();
        AtualizarBotoes();
    };

    DB_ParametrosDescontos = new Dataset(GConexao, this);
    DB_ParametrosDescontos->setObjectName(QStringLiteral("DB_ParametrosDescontos"));
    DB_ParametrosDescontos->SetSQL(
        QStringLiteral("SELECT * FROM TPRECO_DESCONTOS WHERE CODIGO=:CODIGO ORDER BY "
                       "QTDE1_PARAM, QTDE2_PARAM, DESCONTO"));
    // Discount rows always take the current header's code, like the items.
    DB_ParametrosDescontos->BeforePost = [this](Dataset& ds) {
        ds.FieldByName(QStringLiteral("CODIGO"))
            .SetAsInteger(db_TabelaPreco->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    };

    for (Dataset* ds : {db_TabelaPreco, QryListaProduto, DB_ParametrosDescontos})
        PerguntarAoSair(this, ds);

    auto* layout = new QVBoxLayout(this);
    FrameBarra = new TFrmFrameBarra(this);
    FrameBarra->LblBarraTitulo->setText(windowTitle());
    layout->addWidget(FrameBarra);
    layout->addWidget(CriarCabecalho());

    auto* grade = new QGroupBox(QStringLiteral("Grade de Referências (F9 - Localizar na grade)"), this);
    auto* lg = new QVBoxLayout(grade);
    GridItens = new QTableView(grade);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    // The model reads QryListaProduto and lets only its price column be edited.
    GridItens->setModel(new TModeloItens(QryListaProduto, GridItens));
    GridItens->setItemDelegate(new TDelegadoGrade(GridItens));
    Forma::ColunaQueEstica(GridItens, QStringLiteral("Descrição"));
    // The form filters the grid's events: focus-in saves the header, and Insert or Down adds rows.
    GridItens->installEventFilter(this);
    lg->addWidget(GridItens);
    layout->addWidget(grade, 1);
    layout->addWidget(CriarProcessos());

    // The button frame drives the header dataset only; items are saved by their own posts.
    FrameBotoes = new TFrmFrameBotoes(this, EmpresaSessao);
    FrameBotoes->SetDataSource(db_TabelaPreco);
    FrameBotoes->DefinirAcao(FrameBotoes->SpbProcurar, [this] { BtnProcurarClick(); });
    FrameBotoes->DefinirAcao(FrameBotoes->SpbImprimir, [this] { BtnImprimirClick(); });
    // The frame's own add runs first, so the header widgets reload from the inserted row before
    // the focus goes to the name.
    FrameBotoes->DefinirAcao(FrameBotoes->SpbAdicionar, [this] {
        FrameBotoes->SpbAdicionarClick();
        CarregarCabecalho();
        EdNome->setFocus();
    });
    layout->addWidget(FrameBotoes);

    PesquisaTabela = Pesquisa(this, QStringLiteral("Procurar Tabela de Preços"), QStringLiteral("TPRECO"));
    PesquisaTabela->setObjectName(QStringLiteral("PesquisaTabela"));
    PesquisaTabela->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                              QStringLiteral("Tabela"), 10, {}, 0, FieldType::Integer);
    PesquisaTabela->SearchDialogFieldList.Add(QStringLiteral("NOME"), QStringLiteral("NOME"),
                                              QStringLiteral("Nome"), 40, {}, 0, FieldType::String, true,
                                              scContains);
    // Products of the session's company only: the company travels as a parameter of both queries.
    PesquisaProduto = Pesquisa(this, QStringLiteral("Procurar Produto"), QStringLiteral("VIEW_REFERENCIAS"),
                               QStringLiteral("EMPRESA=:EMPRESA AND "));
    PesquisaProduto->setObjectName(QStringLiteral("PesquisaProduto"));
    PesquisaProduto->SearchDialogFieldList.Add(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"),
                                               QStringLiteral("Referência"), 15, {}, 0, FieldType::String);
    PesquisaProduto->SearchDialogFieldList.Add(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("Descrição"), 40, {}, 0, FieldType::String,
                                               true, scContains);
    // EMPRESA is read from EmpresaSessao each time a query runs, not when the screen is built.
    const auto empresa = [](TIDBEditDialog& e, const QString&) {
        const int codigo = EmpresaSessao();
        e.SearchQueryDataset().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
        e.CountQueryDataset().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
    };
    PesquisaProduto->OnBeforeExecuteSearchQuery = empresa;
    PesquisaProduto->OnBeforeExecuteCountQuery = empresa;
    // F8 answers only while the grid or one of its children has the focus.
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), GridItens);
    f8->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f8, &QShortcut::activated, this, [this] { Protegido([this] { ProcurarProduto(); }); });

    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] {
        // F9 is ignored while a process runs or before the items are open.
        if (FProcesso.Importando() || !QryListaProduto->Active()) return;
        // The current row's reference is offered as the default text; an empty grid offers an
        // empty one.
        const QString atual = QryListaProduto->IsEmpty()
                                  ? QString()
                                  : QryListaProduto->FieldByName(QStringLiteral("REFERENCIA")).AsString();
        bool ok = false;
        const QString texto = QInputDialog::getText(this, QStringLiteral("Localizar REFERÊNCIA"),
                                                    QStringLiteral("Informe o código da Referência"),
                                                    QLineEdit::Normal, atual, &ok);
        // Cancelling the input dialog leaves ok false and changes nothing.
        if (ok) LocalizarReferencia(texto);
    });

    // A price typed belongs to the table shown: it is written before another table is.
    GravarDetalhesAntesDoMestre(this, db_TabelaPreco, {QryListaProduto});

    // Any record, data, state or position change of the header refreshes the widgets. A write from
    // EditarCabecalho raises DataChanged while FCarregando is set, so that refresh returns at once
    // and the typed text stays.
    connect(db_TabelaPreco, &Dataset::RecordChanged, this, [this] { CarregarCabecalho(); });
    connect(db_TabelaPreco, &Dataset::DataChanged, this, [this] { CarregarCabecalho(); });
    connect(db_TabelaPreco, &Dataset::StateChanged, this, [this] { CarregarCabecalho(); });
    connect(db_TabelaPreco, &Dataset::Scrolled, this, [this] { CarregarCabecalho(); });
}

// Disconnects the screen before its members go. The exit is logged only if showEvent ran, so a
// screen never shown writes no exit entry.
TFrmTabelaPreco::~TFrmTabelaPreco() {
    DesligarTela(this);
    if (FMostrada) Registrar(QStringLiteral("Saiu do módulo Tabela de Preços"));
}

// Lays out code, date and name, the adjustment group and the group and subgroup choices in one
// row; each typed change is written into db_TabelaPreco through EditarCabecalho.
QWidget* TFrmTabelaPreco::CriarCabecalho() {
    auto* cabecalho = new QWidget(this);
    Forma::Pecas(
        new QHBoxLayout(cabecalho),
        {Forma::Linhas({{QStringLiteral("Tabela:"), EdCodigo = SomenteLeitura(cabecalho)},
                        {QStringLiteral("Data"), EdData = SomenteLeitura(cabecalho)},
                        {QStringLiteral("Nome:"), EdNome = new QLineEdit(cabecalho)}}),
         Forma::Grupo(
             QStringLiteral("Reajustar de Preço"), cabecalho,
             Forma::Linhas(
                 {Forma::Fila({RbAjusteNao = new QRadioButton(QStringLiteral("Não"), cabecalho),
                               RbAjusteAcrescimo = new QRadioButton(QStringLiteral("Acréscimo"), cabecalho),
                               RbAjusteDesconto = new QRadioButton(QStringLiteral("Desconto"), cabecalho)}),
                  {QStringLiteral("Percentual %"), EdPercentual = new QLineEdit(cabecalho)}})),
         TabelaPrecoEscolha(cabecalho, QStringLiteral("Grupo de Produtos"), QStringLiteral("Grupo:"),
                            QStringLiteral("CAD_GRUPO"), QStringLiteral("GRUPO"), db_TabelaPreco,
                            RbGrupoTodos, RbGrupoSelecionar, EdGrupo, EdGrupoNome),
         TabelaPrecoEscolha(cabecalho, QStringLiteral("Subgrupo de Produtos"), QStringLiteral("Subgrupo:"),
                            QStringLiteral("CAD_SUBGRUPO"), QStringLiteral("SUBGRUPO"), db_TabelaPreco,
                            RbSubgrupoTodos, RbSubgrupoSelecionar, EdSubgrupo, EdSubgrupoNome)});
    // The date and the table's name are seen whole; the percentage asks only its digits.
    for (QLineEdit* e : {EdCodigo, EdData, EdNome})
        e->setMinimumWidth(Forma::LarguraDigitos(e, 11));
    // Eight digit widths cap the width of the percentage box.
    EdPercentual->setMaximumWidth(Forma::LarguraDigitos(EdPercentual, 8));
    EdNome->setToolTip(QStringLiteral("Informe o nome da tabela de preço"));
    // Each keystroke in the name goes into NOME at once, putting the table into edit.
    connect(EdNome, &QLineEdit::textEdited, this,
            [this](const QString& t) { Protegido([&] { EditarCabecalho(QStringLiteral("NOME"), t); }); });
    // Each radio button stands for one AJUSTE_TIPO value. Only the button turned on writes, so
    // going from Não to Desconto writes DESCONTO once, and no NAO from the button turned off.
    const std::pair<QRadioButton*, const char*> tiposAjuste[] = {
        {RbAjusteNao, "NAO"}, {RbAjusteAcrescimo, "ACRESCIMO"}, {RbAjusteDesconto, "DESCONTO"}};
    for (const auto& [botao, tipo] : tiposAjuste) {
        const QString valor = QString::fromLatin1(tipo);
        connect(botao, &QRadioButton::toggled, this, [this, valor](bool marcado) {
            if (marcado) Protegido([&] { EditarCabecalho(QStringLiteral("AJUSTE_TIPO"), valor); });
        });
    }
    connect(EdPercentual, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Written as typed once it reads ("1.250,5"); a text that never reads is refused on leaving.
        bool ok = false;
        // For example "1.250,5" reads and is written; "1.2x" does not read and leaves the stored
        // value as it was; a blank text writes zero.
        const Currency p = Currency::LerDigitado(t, &ok);
        if (!ok && !t.trimmed().isEmpty()) return;
        Protegido([&] {
            EditarCabecalho(QStringLiteral("AJUSTE_VALOR"), QVariant::fromValue(ok ? p : Currency()));
        });
    });
    connect(EdPercentual, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { ValorDigitado(EdPercentual); }); });
    return cabecalho;
}

// Builds the processes bar: three process buttons, a cancel button shown only while a process
// runs, and a progress bar that takes the spare width.
QWidget* TFrmTabelaPreco::CriarProcessos() {
    auto* l = new TBarraAcoes(this);
    BtnGerarTabela = l->Botao(QStringLiteral("Gerar Tabela"), [this] { BtnGerarTabelaClick(); });
    BtnRecalcular = l->Botao(QStringLiteral("Recalcular Preço"), [this] { BtnRecalcularClick(); });
    BtnRecalcular->setToolTip(QStringLiteral("Recalcular Preço de Venda"));
    BtnExcluirTudo = l->Botao(QStringLiteral("Excluir Tudo"), [this] { BtnExcluirTudoClick(); });
    BtnCancelarProcesso =
        l->Botao(QStringLiteral("cancelar processo"), [this] { BtnCancelarProcessoClick(); });
    BtnCancelarProcesso->setVisible(false);
    l->addWidget(Progresso = new QProgressBar(this), 1);
    // FProcesso reports work done and total, e.g. (40, 200) shows 20%. processEvents keeps the
    // screen, and its cancel button, answering during the run.
    FProcesso.AoAvancar = [this](int feitos, int total) {
        Progresso->setMaximum(total);
        Progresso->setValue(feitos);
        QCoreApplication::processEvents();
    };
    return Forma::Grupo(QStringLiteral("Processos"), this, l);
}

bool TFrmTabelaPreco::eventFilter(QObject* objeto, QEvent* evento) {
    // Entering the items saves a pending edit of the table first.
    if (objeto == GridItens && evento->type() == QEvent::FocusIn && db_TabelaPreco->Active())
        EntrarNaArea(
            GridItens, [this] { TabelaGravada(); }, [this] { return EdNome; });
    // Insert, or Down on the last row, adds a row to the grid.
    if (objeto == GridItens && evento->type() == QEvent::KeyPress) {
        // The row count comes from the model, so an empty grid counts as being on the last row.
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const int linhas = GridItens->model()->rowCount();
        // With 10 rows, Down adds a row only from row 9; with no rows, any Down adds one.
        const bool naUltima = linhas == 0 || GridItens->currentIndex().row() == linhas - 1;
        if (tecla->modifiers() == Qt::NoModifier &&
            (tecla->key() == Qt::Key_Insert || (tecla->key() == Qt::Key_Down && naUltima))) {
            Protegido([this] { NovoItem(); });
            // The handled key is consumed, so the view does not also move its cursor.
            return true;
        }
    }
    // All other events go on to the base filter unchanged.
    return QWidget::eventFilter(objeto, evento);
}

// The data is opened on the first show only, so building the screen runs no query; later shows
// only run the base handler.
void TFrmTabelaPreco::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (FMostrada) return;
    FMostrada = true;
    Protegido([this] {
        Registrar(QStringLiteral("Acessou o módulo Tabela de Preços"));
        db_TabelaPreco->Open();
        // With no tables stored, GTabelaPreco keeps its earlier value.
        if (!db_TabelaPreco->IsEmpty())
            GTabelaPreco = db_TabelaPreco->FieldByName(QStringLiteral("CODIGO")).AsInteger();
        AbrirItens();
        // The frame starts out of edit mode, yet Salvar and Cancelar stay visible.
        FrameBotoes->DesativaEdicao();
        FrameBotoes->SpbSalvar->setVisible(true);
        FrameBotoes->SpbCancelar->setVisible(true);
        CarregarCabecalho();
    });
}

// Copies the header row into the widgets under FCarregando, so the toggled signals fired by
// setChecked reach EditarCabecalho and return without writing back.
void TFrmTabelaPreco::CarregarCabecalho() {
    if (FCarregando || !db_TabelaPreco->Active()) return;
    FCarregando = true;
    // Empty means no rows and not inserting, so a first table being inserted still shows its
    // fields.
    const bool vazio = db_TabelaPreco->IsEmpty() && db_TabelaPreco->State() == DatasetState::Browse;
    const auto campo = [&](const char* nome) {
        return &db_TabelaPreco->FieldByName(QString::fromLatin1(nome));
    };
    EdCodigo->setText(vazio ? QString() : campo("CODIGO")->AsString());
    EdData->setText(vazio ? QString() : campo("DATA")->AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    EdNome->setText(vazio ? QString() : campo("NOME")->AsString());
    // The type is compared trimmed and upper-cased; any value other than ACRESCIMO or DESCONTO,
    // blank included, checks Não.
    const QString tipo = vazio ? QString() : campo("AJUSTE_TIPO")->AsString().trimmed().toUpper();
    RbAjusteAcrescimo->setChecked(tipo == QStringLiteral("ACRESCIMO"));
    RbAjusteDesconto->setChecked(tipo == QStringLiteral("DESCONTO"));
    RbAjusteNao->setChecked(tipo != QStringLiteral("ACRESCIMO") && tipo != QStringLiteral("DESCONTO"));
    // What the clerk is typing stays as typed while the table is being changed; otherwise (after Cancelar
    // too, with the focus given back to the field by a refused save) it shows what is stored.
    if (!EdPercentual->hasFocus() || db_TabelaPreco->State() == DatasetState::Browse)
        EdPercentual->setText(vazio ? QString()
                                    : campo("AJUSTE_VALOR")->AsCurrency().ToString(2, QLatin1Char(',')));
    // The flag is cleared before AtualizarBotoes, so later widget edits write again.
    FCarregando = false;
    AtualizarBotoes();
}

// Writes one header field from a widget. It is ignored while loading or with the dataset closed.
// From Browse it starts an edit and switches the frame to edit mode, but with no table at all the
// value is dropped.
void TFrmTabelaPreco::EditarCabecalho(const QString& campo, const QVariant& valor) {
    if (FCarregando || !db_TabelaPreco->Active()) return;
    if (db_TabelaPreco->State() == DatasetState::Browse) {
        if (db_TabelaPreco->IsEmpty()) return;
        db_TabelaPreco->Edit();
        FrameBotoes->AtivaEdicao();
    }
    // FCarregando is held around the write so the DataChanged refresh does not overwrite what is
    // being typed.
    FCarregando = true;
    db_TabelaPreco->FieldByName(campo).SetValue(valor);
    FCarregando = false;
}

// Saves through the frame's Salvar, the same path as the button, BeforePost check included. It
// returns the current row's code whether or not the save went through.
int TFrmTabelaPreco::TabelaGravada() {
    if (db_TabelaPreco->State() == DatasetState::Edit || db_TabelaPreco->State() == DatasetState::Insert)
        FrameBotoes->SpbSalvarClick();
    return db_TabelaPreco->FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

// Both detail datasets are closed first. A closed or empty header, or a table being inserted,
// leaves them closed; otherwise both open with the header's CODIGO.
void TFrmTabelaPreco::AbrirItens() {
    QryListaProduto->Close();
    DB_ParametrosDescontos->Close();
    if (!db_TabelaPreco->Active() || db_TabelaPreco->IsEmpty() ||
        db_TabelaPreco->State() == DatasetState::Insert) {
        AtualizarBotoes();
        return;
    }
    const int tabela = db_TabelaPreco->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    QryListaProduto->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(tabela);
    QryListaProduto->Open();
    DB_ParametrosDescontos->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(tabela);
    DB_ParametrosDescontos->Open();
}

// Generating needs a table; recalculating and deleting need items. While a process runs none is
// enabled and only the cancel button shows.
void TFrmTabelaPreco::AtualizarBotoes() {
    const bool processando = FProcesso.Importando();
    const bool temTabela = db_TabelaPreco->Active() && !db_TabelaPreco->IsEmpty();
    const bool temItens = QryListaProduto->Active() && !QryListaProduto->IsEmpty();
    BtnGerarTabela->setEnabled(!processando && temTabela);
    BtnRecalcular->setEnabled(!processando && temItens);
    BtnExcluirTudo->setEnabled(!processando && temItens);
    BtnCancelarProcesso->setVisible(processando);
}

// A code of zero or less runs no process.
void TFrmTabelaPreco::Executar(const std::function<void(int tabela)>& processo) {
    const int tabela = TabelaGravada();
    if (tabela <= 0) return;
    GTabelaPreco = tabela;
    // encerrar runs on both the normal and the exception path: progress cleared, items reopened,
    // header refreshed from the database and reloaded.
    const auto encerrar = [this] {
        Progresso->reset();
        AbrirItens();
        db_TabelaPreco->Refresh();
        CarregarCabecalho();
    };
    // The buttons are set for the run directly. When the items reopen, QryListaProduto's AfterOpen
    // or AbrirItens calls AtualizarBotoes, which restores them.
    BtnGerarTabela->setEnabled(false);
    BtnRecalcular->setEnabled(false);
    BtnExcluirTudo->setEnabled(false);
    BtnCancelarProcesso->setVisible(true);
    try {
        processo(tabela);
    } catch (...) {
        encerrar();
        // The exception is rethrown after the cleanup, so the caller still sees it.
        throw;
    }
    encerrar();
}

void TFrmTabelaPreco::BtnGerarTabelaClick() {
    Executar([this](int tabela) {
        // Group and subgroup restrictions are passed as flags; the chosen codes are header fields
        // already posted by TabelaGravada.
        FProcesso.GerarTabela(tabela, {RbGrupoSelecionar->isChecked(), RbSubgrupoSelecionar->isChecked()});
    });
}

void TFrmTabelaPreco::BtnRecalcularClick() {
    Executar([this](int tabela) { FProcesso.RecalcularPrecos(tabela); });
}

void TFrmTabelaPreco::BtnExcluirTudoClick() {
    Executar([this](int tabela) { FProcesso.ExcluirTudo(tabela); });
}

// With no table nothing is printed; otherwise a pending edit is saved first, so the report reads
// what is stored.
void TFrmTabelaPreco::BtnImprimirClick() {
    if (!db_TabelaPreco->Active() || db_TabelaPreco->IsEmpty()) return;
    const int tabela = TabelaGravada();
    GTabelaPreco = tabela;
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = windowTitle();
    opcoes.Maximizada = true;
    SaidaRelatorio::Visualizar(RelatorioTabelaPreco(tabela), opcoes, this);
    Registrar(QStringLiteral("Imprimiu a tabela [%1]").arg(tabela));
}

// Only asks FProcesso to stop; the running Executar does the cleanup when the process returns.
void TFrmTabelaPreco::BtnCancelarProcessoClick() {
    FProcesso.Parar();
}

// A cancelled search, or a code not found in the list, leaves the current table and logs nothing.
void TFrmTabelaPreco::BtnProcurarClick() {
    if (!db_TabelaPreco->Active() || !PesquisaTabela->Execute()) return;
    const int tabela = int(PesquisaTabela->ResultFieldAsInteger(QStringLiteral("CODIGO")));
    if (!db_TabelaPreco->Locate(QStringLiteral("CODIGO"), tabela)) return;
    GTabelaPreco = tabela;
    Registrar(QStringLiteral("Procurou e colocalizou a tabela [%1]").arg(tabela));
}

// The header is saved, then a row is appended and the product search runs. The row stays only if
// ProcurarProduto posts it; otherwise it is cancelled on both the normal and the exception path.
void TFrmTabelaPreco::NovoItem() {
    if (FProcesso.Importando() || !QryListaProduto->Active()) return;
    TabelaGravada();
    QryListaProduto->Append();
    // A row is a product: without one picked, the new row is not kept.
    try {
        ProcurarProduto();
    } catch (...) {
        if (QryListaProduto->State() == DatasetState::Insert) QryListaProduto->Cancel();
        throw;
    }
    if (QryListaProduto->State() == DatasetState::Insert) QryListaProduto->Cancel();
}

void TFrmTabelaPreco::ProcurarProduto() {
    // Nothing happens while a process runs, while the items are closed or when the search is
    // cancelled; the header is saved only after a product is picked.
    if (FProcesso.Importando() || !QryListaProduto->Active() || !PesquisaProduto->Execute()) return;
    TabelaGravada();
    // A row just added takes the product; otherwise the current row does (a new one when there is none).
    if (QryListaProduto->State() != DatasetState::Insert) {
        if (QryListaProduto->IsEmpty())
            QryListaProduto->Append();
        else
            QryListaProduto->Edit();
    }
    QryListaProduto->FieldByName(QStringLiteral("REFERENCIA"))
        .SetAsString(PesquisaProduto->ResultFieldAsString(QStringLiteral("REFERENCIA")));
    QryListaProduto->FieldByName(QStringLiteral("DESCRICAO"))
        .SetAsString(PesquisaProduto->ResultFieldAsString(QStringLiteral("DESCRICAO")));
    // The post runs QryListaProduto's BeforePost, which fills CODIGO and the change time.
    QryListaProduto->Post();
    AtualizarBotoes();
}

// The reference is trimmed and upper-cased before the search, e.g. " ab12 " looks for "AB12"; when
// it is not found the grid stays where it was.
void TFrmTabelaPreco::LocalizarReferencia(const QString& referencia) {
    if (!QryListaProduto->Locate(QStringLiteral("REFERENCIA"), referencia.trimmed().toUpper())) return;
    // The grid shows the row found as the current one.
    const QModelIndex linha = GridItens->model()->index(QryListaProduto->RecNo() - 1, 0);
    GridItens->setCurrentIndex(linha);
    GridItens->selectRow(linha.row());
    GridItens->scrollTo(linha);
}
