/*
 * Holds two dialogs. The stock dialog reloads the session company's products on each keystroke,
 * matching the typed text anywhere in the reference or the description. It lets only existing rows
 * be edited, and it compares each row's stock before the edit with the stock after the post so
 * that a change can be recorded. The price dialog looks up one product by reference: a search
 * button can put a picked reference into the editor, and Enter in the editor fills the read-only
 * fields for price and stock.
 */
#include "FrmProdutosQuantidade.h"

#include "CadastroProduto.h"
#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString cESTOQUESALDO = QStringLiteral("ESTOQUESALDO");
}

TFrmProdutosQuantidade::TFrmProdutosQuantidade(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmProdutosQuantidade"));
    setWindowTitle(QStringLiteral("Atualizar estoque"));
    resize(900, 560);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Código ou Descrição do Produto"), this));
    EditProcurar = new QLineEdit(this);
    EditProcurar->setObjectName(QStringLiteral("EditProcurar"));
    l->addWidget(EditProcurar);
    QryProdutos = new Dataset(GConexao, this);
    // The working company's products only: another branch's stock is its own.
    QryProdutos->SetSQL(QStringLiteral(
        "SELECT * FROM CAD_PRODUTOS\r\nwhere\r\nEMPRESA=:EMPRESA AND\r\n"
        "(UPPER(REFERENCIA) LIKE UPPER(:Procurar)\r\nor\r\nUPPER(DESCRICAO) LIKE UPPER(:Procurar))"
        "\r\nORDER BY REFERENCIA"));
    // New rows are refused here, and the frame's add button is hidden below, so the grid only
    // edits products that already exist.
    QryProdutos->BeforeInsert = [](Dataset&) { Abort(); };
    // FEstoqueAntes links the two handlers: BeforeEdit stores the stock and AfterPost compares
    // against it. Editing 10 to 7 records (reference, 10, 7), while posting an unchanged 10
    // records nothing.
    QryProdutos->BeforeEdit = [this](Dataset& ds) {
        FEstoqueAntes = ds.FieldByName(cESTOQUESALDO).AsCurrency();
    };
    QryProdutos->AfterPost = [this](Dataset& ds) {
        const Currency novo = ds.FieldByName(cESTOQUESALDO).AsCurrency();
        if (novo != FEstoqueAntes)
            CadastroProduto::RegistrarAjusteEstoque(ds.FieldByName(QStringLiteral("REFERENCIA")).AsString(),
                                                    FEstoqueAntes, novo);
    };
    Grade = new TDBGrade(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->SetDataset(QryProdutos, {{QStringLiteral("REFERENCIA"), QStringLiteral("Referência:")},
                                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição:"), true},
                                    {cESTOQUESALDO, QStringLiteral("Estoque Atual:"), true},
                                    {QStringLiteral("PRC_VENDA"), QStringLiteral("Preço de Venda"), true}});
    l->addWidget(Grade, 1);
    FrmFrameBotoes1 = new TFrmFrameBotoes(this, EmpresaSessao);
    FrmFrameBotoes1->SetDataSource(QryProdutos);
    FrmFrameBotoes1->SpbAdicionar->hide();
    l->addWidget(FrmFrameBotoes1);
    // The frame's edit buttons follow the dataset state: on in Edit or Insert, off otherwise.
    connect(QryProdutos, &Dataset::StateChanged, this, [this] {
        const DatasetState s = QryProdutos->State();
        if (s == DatasetState::Edit || s == DatasetState::Insert)
            FrmFrameBotoes1->AtivaEdicao();
        else
            FrmFrameBotoes1->DesativaEdicao();
    });
    FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbSair, [this] { reject(); });
    // Every text change reruns the search. The first call below, with empty text, uses '%%' and so
    // lists all of the company's products.
    connect(EditProcurar, &QLineEdit::textChanged, this, [this] { Protegido([this] { Procurar(); }); });
    Procurar();
}

void TFrmProdutosQuantidade::Procurar() {
    // A pending grid edit is posted before Close, so typing in the search box does not drop it and
    // AfterPost still records the change.
    if (QryProdutos->State() == DatasetState::Edit) QryProdutos->Post();
    QryProdutos->Close();
    QryProdutos->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    // The text is trimmed and wrapped in '%', so " abc " becomes "%abc%" and matches anywhere,
    // case-insensitively through UPPER.
    QryProdutos->ParamByName(QStringLiteral("Procurar"))
        .SetAsString(QLatin1Char('%') + EditProcurar->text().trimmed() + QLatin1Char('%'));
    QryProdutos->Open();
}

TFrmProdutosPesquisaPreco::TFrmProdutosPesquisaPreco(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmProdutosPesquisaPreco"));
    setWindowTitle(QStringLiteral("Pesquisa de Estoque"));
    auto* f = new QFormLayout(this);
    dbEditPesquisar = new TIDBEditDialog(this);
    dbEditPesquisar->setObjectName(QStringLiteral("dbEditPesquisar"));
    dbEditPesquisar->SetConnection(GConexao);
    dbEditPesquisar->ConnectionDialog = GConexao;
    dbEditPesquisar->SearchQuery = QStringLiteral("SELECT *  FROM VIEW_REFERENCIAS\r\nWHERE\r\n%WHERE%");
    const QList<std::tuple<QString, QString, FieldType>> colunas = {
        {QStringLiteral("REFERENCIA"), QStringLiteral("REFERÊNCIA:"), FieldType::String},
        {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO:"), FieldType::String},
        {QStringLiteral("GRUPO_NOME"), QStringLiteral("GRUPO:"), FieldType::String},
        {QStringLiteral("SUBGRUPO_NOME"), QStringLiteral("SUBGRUPO:"), FieldType::String},
        {QStringLiteral("PRC_CUSTO"), QStringLiteral("PREÇO CUSTO:"), FieldType::Currency},
        {QStringLiteral("VALOR_VENDA"), QStringLiteral("PREÇO VENDA:"), FieldType::Currency}};
    // Each column gets width 20; the flag after the type is true only for the text columns.
    for (const auto& [campo, legenda, tipo] : colunas)
        dbEditPesquisar->SearchDialogFieldList.Add(campo, campo, legenda, 20, {}, 0, tipo,
                                                   tipo == FieldType::String, scContains, scUpper);
    EditCodigo = dbEditPesquisar->Editor();
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    EditCodigo->installEventFilter(this);
    // The search is the button's own: the picked reference goes into the edit, which has no field.
    dbEditPesquisar->ButtonSearchDialog = false;
    dbEditPesquisar->OnClickBtn = [this] {
        if (dbEditPesquisar->Execute())
            EditCodigo->setText(dbEditPesquisar->ResultFieldAsString(QStringLiteral("REFERENCIA")));
    };
    f->addRow(QStringLiteral("Código do Produto (F8-Pesquisar/Enter-Procurar):"), dbEditPesquisar);
    // Builds one read-only output row on the form and returns its edit.
    auto saida = [this, f](const QString& legenda, const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        f->addRow(legenda, e);
        return e;
    };
    EditProduto = saida(QStringLiteral("Produto:"), "EditProduto");
    EditNome = saida(QStringLiteral("Nome Produto:"), "EditNome");
    EditPreco = saida(QStringLiteral("Preço de Venda:"), "EditPreco");
    EditEstoque = saida(QStringLiteral("Estoque:"), "EditEstoque");
    f->addRow(new QLabel(QStringLiteral("<ESC>-Sair"), this));
}

bool TFrmProdutosPesquisaPreco::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == EditCodigo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter and Return in the code edit run the lookup, and returning true keeps the key from
        // reaching the edit or the dialog.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Protegido([this] { Pesquisar(); });
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmProdutosPesquisaPreco::Pesquisar() {
    // Outputs are cleared first, so a failed lookup leaves no values from the last product on
    // screen.
    for (QLineEdit* e : {EditProduto, EditNome, EditPreco, EditEstoque})
        e->clear();
    // The lookup receives the untrimmed text, while the Produto line shows the trimmed text.
    const auto achado = CadastroProduto::PesquisarPreco(EditCodigo->text());
    if (!achado) {
        MensagemInformacao(QStringLiteral("Produto não cadastrado no estoque"));
        EditCodigo->setFocus();
        return;
    }
    EditProduto->setText(EditCodigo->text().trimmed());
    EditNome->setText(achado->Descricao);
    EditPreco->setText(Formatos::Decimais(achado->PrecoVenda, 2));
    EditEstoque->setText(Formatos::Decimais(achado->Estoque, 0));
    // The code edit is emptied after a hit, ready for the next reference, while the results stay
    // on screen.
    EditCodigo->clear();
}
