/*
 * Implements the product register on top of TFrmRegistro, with every control bound to a dataset
 * that holds one product of the session company, picked by code. The constructor builds five pages
 * with NovaPagina, Campo, Consulta, Opcoes and Linha. It wires editingFinished handlers on the
 * reference, cost, margin and NCM edits, and refreshes the photo each time the dataset scrolls.
 * The button overrides wrap the base actions. Adding remembers the code to return to and can copy
 * the last saved values. Saving checks the description, stores those values, fills a missing
 * reference and reopens the record. AntesDeGravar normalizes prices, unit and benefit code before
 * a post, and the photo actions go through CadastroProduto before redrawing the picture.
 */
#include "FrmProdutos.h"

#include "CadastroProduto.h"
#include "app/Global.h"
#include "app/Usuario.h"
#include "business/masterdata/ConsultasFiscais.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBComboLista.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {
const QString cCODIGO = QStringLiteral("CODIGO");
const QString cREFERENCIA = QStringLiteral("REFERENCIA");
// Order matters: FCopia->Valores is filled in this same order, and index i of one list pairs with
// index i of the other.
const QStringList CamposCopiados = {QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"),
                                    QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADE"),
                                    QStringLiteral("CODIGO_FABRICANTE")};
} // namespace

// The values of the last product saved, for "Copiar os campos para os novos registros".
struct TFrmProdutos::TCopia {
    // Holds one value per CamposCopiados entry and is empty until the first save.
    // FrmFrameBotoes1SpbAdicionarClick copies values only when the size matches, so an empty list
    // copies nothing.
    QVariantList Valores;
};

TFrmProdutos::TFrmProdutos(QWidget* parent) : TFrmRegistro(parent), FCopia(std::make_unique<TCopia>()) {
    setObjectName(QStringLiteral("FrmProdutos"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Cadastro de Produtos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    // Matches the :IDCODIGO placeholder in the query below; the :EMPRESA parameter is bound
    // separately in FormCreate.
    FParametro = QStringLiteral("IDCODIGO");
    db->SetSQL(
        QStringLiteral("SELECT * FROM CAD_PRODUTOS\r\nWHERE\r\nEMPRESA=:EMPRESA\r\nAND\r\nCODIGO=:IDCODIGO"));

    QWidget* p = NovaPagina(QStringLiteral("Produto"));
    Campo(p, QStringLiteral("ID"), cCODIGO);
    EditReferencia = Campo(p, QStringLiteral("Código Próprio"), cREFERENCIA, true);
    connect(EditReferencia, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { ReferenciaSaida(); }); });
    Campo(p, QStringLiteral("Data"), QStringLiteral("DATA"));
    EditDescricao = Campo(p, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), true);
    // EditNome points at the description edit itself, so anything the base does through EditNome
    // acts on DESCRICAO.
    EditNome = EditDescricao;
    EditUnidade = Campo(p, QStringLiteral("Unidade:"), QStringLiteral("UNIDADE"), true);
    Campo(p, QStringLiteral("GTIN (Código de Barras)"), QStringLiteral("CODIGO_BARRA"));
    // The first query turns a typed code into its DESCRICAO through :CODIGO; the second is the
    // search query, whose %WHERE% placeholder is left for the search dialog to fill.
    Consulta(p, QStringLiteral("Grupo:"), QStringLiteral("GRUPO"),
             QStringLiteral("SELECT DESCRICAO FROM CAD_GRUPO\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_GRUPO\r\nWHERE\r\n%WHERE%"), QStringLiteral("DESCRICAO"));
    Consulta(p, QStringLiteral("Subgrupo:"), QStringLiteral("SUBGRUPO"),
             QStringLiteral("SELECT DESCRICAO FROM CAD_SUBGRUPO\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM  CAD_SUBGRUPO\r\nWHERE\r\n%WHERE%"), QStringLiteral("DESCRICAO"));
    Campo(p, QStringLiteral("Cód. Prod. Fornec."), QStringLiteral("CODIGO_FABRICANTE"), true);
    Opcoes(p, QStringLiteral("Balança (peso)"), QStringLiteral("BALANCA"),
           {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});
    Opcoes(
        p, QStringLiteral("&Status"), QStringLiteral("ATIVO"),
        {{QStringLiteral("Ativo"), QStringLiteral("S")}, {QStringLiteral("Inativo"), QStringLiteral("N")}});
    chkCopiar = new QCheckBox(QStringLiteral("Copiar os campos para os novos registros"), p);
    chkCopiar->setObjectName(QStringLiteral("chkCopiar"));
    Linha(p, {}, chkCopiar);
    imgFoto = new QLabel(p);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(180, 140);
    imgFoto->setFrameShape(QFrame::Box);
    Linha(p, QStringLiteral("Foto"), imgFoto);
    auto* colocar = new QPushButton(QStringLiteral("colocar foto"), p);
    auto* limpar = new QPushButton(QStringLiteral("limpar foto"), p);
    Linha(p, {}, colocar);
    Linha(p, {}, limpar);
    // The code is checked before the file dialog opens, so no file is asked for when no product is
    // shown; ColocarFoto checks again, including an inactive or empty dataset.
    connect(colocar, &QPushButton::clicked, this, [this] {
        Protegido([this] {
            if (db->FieldByName(cCODIGO).AsInteger() <= 0) {
                MensagemAviso(QStringLiteral("Não há produto na tela para vincular foto."));
                return;
            }
            const QString arquivo = QFileDialog::getOpenFileName(
                this, QStringLiteral("Foto"), {},
                QStringLiteral(
                    "Todas as imagens (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png);;GIF (*.gif);;"
                    "JPEG (*.jpg *.jpeg);;Bitmaps (*.bmp);;Ícones (*.ico);;Enhanced Metafiles (*.emf);;"
                    "Metafiles (*.wmf)"));
            if (!arquivo.isEmpty()) ColocarFoto(arquivo);
        });
    });
    connect(limpar, &QPushButton::clicked, this, [this] { Protegido([this] { LimparFoto(); }); });

    QWidget* e = NovaPagina(QStringLiteral("Estoque/Preço"));
    EditCusto = Campo(e, QStringLiteral("&Preço de Custo"), QStringLiteral("PRC_CUSTO"));
    EditMargem = Campo(e, QStringLiteral("Lucro %:"), QStringLiteral("MG_LUCRO"));
    Campo(e, QStringLiteral("Preço de Venda:"), QStringLiteral("PRC_VENDA"));
    // Leaving either the cost or the margin recalculates. The sale price edit has no handler, so a
    // typed sale price is only adjusted at save time in AntesDeGravar.
    for (TDBEdit* edit : {EditCusto, EditMargem})
        connect(edit, &QLineEdit::editingFinished, this, [this] { Protegido([this] { CalcularPreco(); }); });
    Campo(e, QStringLiteral("Quantidade Mínima"), QStringLiteral("ESTOQUEMINIMO"));
    Campo(e, QStringLiteral("Quantidade Máxima"), QStringLiteral("ESTOQUEMAXIMO"));
    Campo(e, QStringLiteral("&Estoque Atual"), QStringLiteral("ESTOQUESALDO"));

    QWidget* t = NovaPagina(QStringLiteral("Tributação"));
    // Each entry is (label, bound field, lookup table). The table name is pasted into the combo's
    // query, e.g. CADCSTPIS gives "SELECT ID, NOME FROM CADCSTPIS ORDER BY ID".
    const QList<std::tuple<QString, QString, QString>> listas = {
        {QStringLiteral("Origem da Mercadoria (Tabela A)"), QStringLiteral("IDCSTORIGEM"),
         QStringLiteral("CADCSTORIGEM")},
        {QStringLiteral("CST ICMS (Tabela B)"), QStringLiteral("IDCSTICMS"), QStringLiteral("CADCSTICMS")},
        {QStringLiteral("CSOSN  (Tabela B)"), QStringLiteral("IDCSOSNICMS"), QStringLiteral("CADCSOSNICMS")},
        {QStringLiteral("CST IPI"), QStringLiteral("IDCSTIPI"), QStringLiteral("CADCSTIPI")},
        {QStringLiteral("CST PIS"), QStringLiteral("IDCSTPIS"), QStringLiteral("CADCSTPIS")},
        {QStringLiteral("CST COFINS"), QStringLiteral("IDCSTCOFINS"), QStringLiteral("CADCOFINS")}};
    for (const auto& [legenda, campo, tabela] : listas) {
        auto* c = new TDBComboLista(t);
        // The object name is "cb" plus the field, e.g. cbIDCSTICMS.
        c->setObjectName(QStringLiteral("cb") + campo);
        c->CarregarItens(*GConexao, QStringLiteral("SELECT ID, NOME FROM ") + tabela +
                                        QStringLiteral("\r\nORDER BY ID"));
        c->SetCampo(db, campo);
        Linha(t, legenda, c);
    }
    Campo(t, QStringLiteral("ICMS %:"), QStringLiteral("ICMS"));
    Campo(t, QStringLiteral("IPI %:"), QStringLiteral("IPI"));
    Campo(t, QStringLiteral("Frete %:"), QStringLiteral("PERC_FRETE"));
    Campo(t, QStringLiteral("PIS %"), QStringLiteral("PIS"));
    Campo(t, QStringLiteral("COFINS %"), QStringLiteral("COFINS"));
    EditNCM = Campo(t, QStringLiteral("Tabela NCM:"), QStringLiteral("IDNCM"));
    // Leaving the NCM edit while editing rewrites the CEST field; see NCMSaida.
    connect(EditNCM, &QLineEdit::editingFinished, this, [this] { Protegido([this] { NCMSaida(); }); });
    Campo(t, QStringLiteral("CEST"), QStringLiteral("IDCEST"));
    EditBeneficio = Campo(t, QStringLiteral("Código de benefício fiscal"), QStringLiteral("CBENEF"), true);
    Opcoes(t, QStringLiteral("Produzido em Escala Relevante"), QStringLiteral("INDESCALA"),
           {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});

    QWidget* o = NovaPagina(QStringLiteral("Outros Dados"));
    Campo(o, QStringLiteral("Peso Liquido"), QStringLiteral("PESO_LIQUIDO"));
    Campo(o, QStringLiteral("Peso Bruto"), QStringLiteral("PESO"));
    Campo(o, QStringLiteral("Última Compra"), QStringLiteral("DT_ULTIMA_COMPRA"));
    Campo(o, QStringLiteral("Ultima Venda"), QStringLiteral("DT_ULTIMA_VENDA"));
    Campo(o, QStringLiteral("Lote:"), QStringLiteral("LOTE"), true);
    Campo(o, QStringLiteral("Validade:"), QStringLiteral("DT_VALIDADE"));
    Consulta(o, QStringLiteral("CFOP (dentro do estado)"), QStringLiteral("CFOPDENTROESTADO"),
             QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\n%WHERE%\r\nORDER BY CODIGO"),
             QStringLiteral("DESCRICAO"));
    Consulta(o, QStringLiteral("CFOP (fora do estado)"), QStringLiteral("CFOPFORAESTADO"),
             QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\nCODIGO=:CODIGO"),
             QStringLiteral("SELECT * FROM CAD_CFOP\r\nWHERE\r\n%WHERE%\r\nORDER BY CODIGO"),
             QStringLiteral("DESCRICAO"));
    // The supplier lookup and its search accept only FORNECEDOR or FABRICANTE rows whose ATIVO is
    // not 'N', and a NULL ATIVO counts as active through COALESCE.
    Consulta(
        o, QStringLiteral("ID Fornecedor"), QStringLiteral("FORNECEDOR"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO in ('FORNECEDOR','FABRICANTE')\r\nAND\r\n"
                       "COALESCE(ATIVO,'S')<>'N'\r\nAND\r\nCODIGO=:CODIGO"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO in ('FORNECEDOR','FABRICANTE')\r\nAND\r\n"
                       "COALESCE(ATIVO,'S')<>'N'\r\nAND\r\n%WHERE%"));

    QWidget* d = NovaPagina(QStringLiteral("Observações"));
    auto* detalhes = new TDBMemo(d);
    detalhes->SetCampo(db, QStringLiteral("DETALHES"));
    Linha(d, {}, detalhes);

    // Text columns are searched by containment in upper case. PRC_CUSTO shows four decimals,
    // VALOR_VENDA two and ESTOQUESALDO none.
    dbEditPesquisar->SearchDialogFieldList.Add(cREFERENCIA, cREFERENCIA, QStringLiteral("PRODUTO:"), 15, {},
                                               0, FieldType::String, true, scContains, scUpper);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("DESCRIÇÃO:"), 40, {}, 0, FieldType::String,
                                               true, scContains, scUpper);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("GRUPO_NOME"), QStringLiteral("GRUPO_NOME"),
                                               QStringLiteral("GRUPO:"), 20, {}, 0, FieldType::String, true,
                                               scContains, scUpper);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("SUBGRUPO_NOME"),
                                               QStringLiteral("SUBGRUPO_NOME"), QStringLiteral("SUBGRUPO:"),
                                               20, {}, 0, FieldType::String, true, scContains, scUpper);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("PRC_CUSTO"), QStringLiteral("PRC_CUSTO"),
                                               QStringLiteral("PREÇO CUSTO:"), 12,
                                               QStringLiteral("###,##0.0000"), 0, FieldType::Currency, false);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("VALOR_VENDA"), QStringLiteral("VALOR_VENDA"),
                                               QStringLiteral("PREÇO VENDA:"), 12,
                                               QStringLiteral("###,##0.00"), 0, FieldType::Currency, false);
    dbEditPesquisar->SearchDialogFieldList.Add(QStringLiteral("ESTOQUESALDO"), QStringLiteral("ESTOQUESALDO"),
                                               QStringLiteral("ESTOQUE ATUAL:"), 12,
                                               QStringLiteral("###,##0"), 0, FieldType::Currency, false);
    dbEditPesquisar->SearchDialogFieldList.Add(cCODIGO, cCODIGO, QStringLiteral("ID"), 8, {}, 0,
                                               FieldType::Integer, false);
    // Any move to another record redraws the photo, so the picture follows the current product.
    connect(db, &Dataset::Scrolled, this, [this] { Protegido([this] { AtualizarFoto(); }); });
}

TFrmProdutos::~TFrmProdutos() = default;

void TFrmProdutos::FormCreate() {
    // The company parameter is bound before the base FormCreate runs, so the query already carries
    // the session company when the base acts on it.
    db->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    TFrmRegistro::FormCreate();
}

void TFrmProdutos::showEvent(QShowEvent* e) {
    TFrmRegistro::showEvent(e);
    // Each show is logged when a user is set, and focus starts on the description.
    if (GUsuario)
        GUsuario->LogUsuario(QStringLiteral("controle de estoque"),
                             QStringLiteral("Acessou o módulo controle de estoque"));
    EditDescricao->setFocus();
}

void TFrmProdutos::closeEvent(QCloseEvent* e) {
    TFrmRegistro::closeEvent(e);
    // The base may refuse the close, so the exit is logged only when the event is still accepted
    // after it.
    if (e->isAccepted() && GUsuario)
        GUsuario->LogUsuario(QStringLiteral("controle de estoque"),
                             QStringLiteral("Finalizou o uso do módulo controle de estoque"));
}

// A new product starts with a blank reference, today's date, active status S, unit UN and the
// session company.
void TFrmProdutos::NovoRegistro(Dataset& ds) {
    ds.FieldByName(cREFERENCIA).SetAsString(QString());
    ds.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
    ds.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    ds.FieldByName(QStringLiteral("UNIDADE")).SetAsString(QStringLiteral("UN"));
    ds.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
}

// AjustarAntesDeGravar receives cost, margin and sale price and returns adjusted cost and sale
// price. Only those two are written back; the margin is left as typed, whereas CalcularPreco
// writes all three.
void TFrmProdutos::AntesDeGravar(Dataset& ds) {
    Field& custo = ds.FieldByName(QStringLiteral("PRC_CUSTO"));
    Field& venda = ds.FieldByName(QStringLiteral("PRC_VENDA"));
    const auto p = CadastroProduto::AjustarAntesDeGravar(
        {custo.AsCurrency(), ds.FieldByName(QStringLiteral("MG_LUCRO")).AsCurrency(), venda.AsCurrency()});
    custo.SetAsCurrency(p.Custo);
    venda.SetAsCurrency(p.Venda);
    // A blank or whitespace-only unit falls back to UN, the same default NovoRegistro uses.
    if (ds.FieldByName(QStringLiteral("UNIDADE")).AsString().trimmed().isEmpty())
        ds.FieldByName(QStringLiteral("UNIDADE")).SetAsString(QStringLiteral("UN"));
    Field& beneficio = ds.FieldByName(QStringLiteral("CBENEF"));
    QString codigo;
    try {
        // CodigoBeneficioFiscal returns the normalized code or throws EVeloraErro. On a throw the
        // page holding EditBeneficio is selected and focused, and the rethrow keeps the post from
        // going on.
        codigo = CadastroProduto::CodigoBeneficioFiscal(beneficio.AsString());
    } catch (const EVeloraErro&) {
        // The code refused is shown on its page, waiting to be corrected.
        for (int i = 0; i < PageControl->count(); ++i)
            if (PageControl->widget(i)->isAncestorOf(EditBeneficio)) PageControl->setCurrentIndex(i);
        EditBeneficio->setFocus();
        throw;
    }
    // None is no value, not an empty text.
    if (codigo.isEmpty() && !beneficio.IsNull())
        beneficio.Clear();
    else if (!codigo.isEmpty() && codigo != beneficio.AsString())
        beneficio.SetAsString(codigo);
}

void TFrmProdutos::CalcularPreco() {
    // Outside editing nothing is written, so leaving the cost edit while only browsing changes no
    // field.
    if (!Editando()) return;
    Field& custo = db->FieldByName(QStringLiteral("PRC_CUSTO"));
    Field& margem = db->FieldByName(QStringLiteral("MG_LUCRO"));
    Field& venda = db->FieldByName(QStringLiteral("PRC_VENDA"));
    const auto p =
        CadastroProduto::CalcularPrecoVenda({custo.AsCurrency(), margem.AsCurrency(), venda.AsCurrency()});
    custo.SetAsCurrency(p.Custo);
    margem.SetAsCurrency(p.Margem);
    venda.SetAsCurrency(p.Venda);
}

void TFrmProdutos::FrmFrameBotoes1SpbAdicionarClick() {
    // The code shown before adding is kept (0 when the dataset is inactive or empty) so that
    // ReferenciaSaida can return to it if the new product's reference is a duplicate.
    FCodigoAntes = db->Active() && !db->IsEmpty() ? db->FieldByName(cCODIGO).AsInteger() : 0;
    TFrmRegistro::FrmFrameBotoes1SpbAdicionarClick();
    // Values are copied only when the box is checked and an earlier save in this form filled all
    // five values.
    if (chkCopiar->isChecked() && FCopia->Valores.size() == CamposCopiados.size())
        for (int i = 0; i < CamposCopiados.size(); ++i)
            db->FieldByName(CamposCopiados[i]).SetValue(FCopia->Valores[i]);
    EditDescricao->setFocus();
}

void TFrmProdutos::FrmFrameBotoes1SpbSalvarClick() {
    // If the description has focus, moving focus to the unit ends its editing before the
    // description field is read below.
    if (EditDescricao->hasFocus()) EditUnidade->setFocus();
    if (!Editando()) return;
    if (db->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
        MensagemAviso(QStringLiteral("Informe o campo Descrição (nome do produto)"));
        EditDescricao->setFocus();
        Abort();
    }
    // The frame's own save runs here. The code is read afterwards, so a newly inserted product's
    // code is the one used below.
    FrmFrameBotoes1->SpbSalvarClick();
    const int codigo = db->FieldByName(cCODIGO).AsInteger();
    // The values to copy are refreshed after every save, so the next Add copies from the product
    // just saved.
    FCopia->Valores.clear();
    for (const QString& c : CamposCopiados)
        FCopia->Valores << db->FieldByName(c).Value();
    if (db->FieldByName(cREFERENCIA).AsString().trimmed().isEmpty())
        CadastroProduto::ReferenciaPeloCodigo(EmpresaSessao(), codigo);
    Abrir(codigo);
    AtualizarFoto();
}

void TFrmProdutos::FrmFrameBotoes1SpbCancelarClick() {
    TFrmRegistro::FrmFrameBotoes1SpbCancelarClick();
    AtualizarFoto();
}

void TFrmProdutos::FrmFrameBotoes1SpbExcluirClick() {
    TFrmRegistro::FrmFrameBotoes1SpbExcluirClick();
    // Reopens with code 0. AtualizarFoto loads a picture only for a positive code, so the image is
    // blanked.
    Abrir(0);
    AtualizarFoto();
}

void TFrmProdutos::FrmFrameBotoes1SpbProcurarClick() {
    // The session company is written into the search query as a number, and %WHERE% is left for
    // the search dialog.
    dbEditPesquisar->SearchQuery = QStringLiteral("SELECT *  FROM VIEW_REFERENCIAS\r\nWHERE\r\nEMPRESA=") +
                                   QString::number(EmpresaSessao()) + QStringLiteral("\r\nAND\r\n%WHERE%");
    TFrmRegistro::FrmFrameBotoes1SpbProcurarClick();
    AtualizarFoto();
}

void TFrmProdutos::ReferenciaSaida() {
    if (!Editando()) return;
    const QString referencia = EditReferencia->text().trimmed();
    if (referencia.isEmpty()) return;
    // The record's own code is passed so that it is not counted against itself; a record being
    // inserted has no code yet and passes 0.
    const int proprio = db->State() == DatasetState::Insert ? 0 : db->FieldByName(cCODIGO).AsInteger();
    if (CadastroProduto::ContarReferencia(EmpresaSessao(), referencia, proprio) <= 0) return;
    // On a duplicate the form returns to the product shown before Add, or to the record being
    // edited. For example, editing product 12 to a reference held by product 30 cancels the edit,
    // reopens 12 and warns.
    const int voltar = db->State() == DatasetState::Insert ? FCodigoAntes : proprio;
    FrmFrameBotoes1->SpbCancelarClick();
    Abrir(voltar);
    MensagemAviso(QStringLiteral("Produto ") + referencia + QStringLiteral(" já está cadastrado"));
    if (EditReferencia->isEnabled()) EditReferencia->setFocus();
}

void TFrmProdutos::NCMSaida() {
    if (!Editando()) return;
    // Overwrites IDCEST with whatever BuscarCESTNCM returns for the trimmed NCM text, each time
    // the edit is left during editing.
    db->FieldByName(QStringLiteral("IDCEST")).SetAsString(BuscarCESTNCM(EditNCM->text().trimmed()));
}

void TFrmProdutos::ColocarFoto(const QString& arquivo) {
    const int codigo = db->Active() && !db->IsEmpty() ? db->FieldByName(cCODIGO).AsInteger() : 0;
    if (codigo <= 0) {
        MensagemAviso(QStringLiteral("Não há produto na tela para vincular foto."));
        return;
    }
    GravarFotoProduto(codigo, arquivo);
    AtualizarFoto();
}

void TFrmProdutos::LimparFoto() {
    // A product without a reference gets the same warning as an empty screen, and during editing
    // the method returns without any message.
    if (!db->Active() || db->IsEmpty() || db->FieldByName(cREFERENCIA).AsString().isEmpty()) {
        MensagemAviso(QStringLiteral("Não há produto na tela para excluir foto."));
        return;
    }
    if (Editando()) return;
    CadastroProduto::LimparFoto(db->FieldByName(cCODIGO).AsInteger(),
                                db->FieldByName(cREFERENCIA).AsString());
    AtualizarFoto();
}

void TFrmProdutos::AtualizarFoto() {
    const int codigo = db->Active() && !db->IsEmpty() ? db->FieldByName(cCODIGO).AsInteger() : 0;
    const QString caminho = codigo > 0 ? CadastroProduto::CaminhoFoto(codigo) : QString();
    QPixmap foto;
    // The picture stays null when there is no positive code, no path, no file at that path, or a
    // file that fails to load.
    if (!caminho.isEmpty() && QFileInfo::exists(caminho)) foto.load(caminho);
    // Scaled to fit the 180x140 label while keeping its shape; a 360x140 image, for example,
    // becomes 180x70.
    imgFoto->setPixmap(foto.isNull() ? QPixmap() : foto.scaled(imgFoto->size(), Qt::KeepAspectRatio));
    imgFoto->setToolTip(foto.isNull() ? QString() : QStringLiteral("clique para expandir"));
}
