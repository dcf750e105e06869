/*
 * The base screen for registering parties: a toolbar, tab pages built through the helper methods,
 * and a button frame, all over one Dataset db on GConexao whose parameter FParametro selects the
 * record shown. Its hooks take a snapshot of the city before an edit, clear it and set DATA on a
 * new record, check the city before a post, and store the saved code in the parameter after it.
 * The CPF/CNPJ edit's mask follows CLASSIFICACAO; changing the kind while editing empties the
 * document. FormCreate binds the button frame, opens db with the parameter cleared and sets the
 * buttons to the current state.
 */
#include "FrmRegistro.h"

#include "CadastroParceiro.h"
#include "EscolhaMunicipio.h"
#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DestruicaoTela.h"
#include "platform/ui/Forma.h"
#include "platform/ui/FormatoCampos.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmRegistro::TFrmRegistro(QWidget* parent) : QWidget(parent) {
    setMinimumSize(760, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FrmFrameBarra1 = new TFrmFrameBarra(this);
    layout->addWidget(FrmFrameBarra1);

    db = new Dataset(GConexao, this);
    db->setObjectName(QStringLiteral("db"));
    PerguntarAoSair(this, db);
    // A new record's snapshot is empty, so a city set on it differs and is checked at save.
    db->OnNewRecord = [this](Dataset& ds) {
        FCidadeGravada = {};
        NovoRegistro(ds);
    };
    // The snapshot is taken before the edit starts, so it holds the stored values; datasets
    // without IDCIDADE take none.
    db->BeforeEdit = [this](Dataset& ds) {
        if (ds.FindField(QStringLiteral("IDCIDADE"))) FCidadeGravada = CadastroParceiro::CidadeDoRegistro(ds);
    };
    db->BeforePost = [this](Dataset& ds) { AntesDeGravar(ds); };
    db->AfterPost = [this](Dataset& ds) {
        // Reopening shows the record just saved.
        ds.ParamByName(FParametro).SetAsInteger(ds.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    };
    // Field formats and the document mask are set again on every open, because the record shown
    // may have another kind.
    db->AfterOpen = [this](Dataset& ds) {
        FormatarCampos(ds);
        AtualizarMascaraDocumento();
    };
    connect(db, &Dataset::StateChanged, this, &TFrmRegistro::EstadoMudou);
    connect(db, &Dataset::RecordChanged, this, &TFrmRegistro::CampoMudou);
    // Moving to another record makes the mask follow that record's classification.
    connect(db, &Dataset::Scrolled, this, [this] { AtualizarMascaraDocumento(); });

    // A hidden editor that only provides the search dialog for Procurar.
    dbEditPesquisar = new TIDBEditDialog(this);
    dbEditPesquisar->setObjectName(QStringLiteral("dbEditPesquisar"));
    dbEditPesquisar->hide();
    dbEditPesquisar->SetConnection(GConexao);
    dbEditPesquisar->ConnectionDialog = GConexao;
    dbEditPesquisar->DialogCaption = QStringLiteral("Pesquisa");

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);

    FrmFrameBotoes1 = new TFrmFrameBotoes(this, EmpresaSessao);
    layout->addWidget(FrmFrameBotoes1);
    TFrmFrameBotoes* b = FrmFrameBotoes1;
    b->DefinirAcao(b->SpbAdicionar, [this] { FrmFrameBotoes1SpbAdicionarClick(); });
    b->DefinirAcao(b->SpbEditar, [this] { FrmFrameBotoes1SpbEditarClick(); });
    b->DefinirAcao(b->SpbCancelar, [this] { FrmFrameBotoes1SpbCancelarClick(); });
    b->DefinirAcao(b->SpbSalvar, [this] { FrmFrameBotoes1SpbSalvarClick(); });
    b->DefinirAcao(b->SpbExcluir, [this] { FrmFrameBotoes1SpbExcluirClick(); });
    b->DefinirAcao(b->SpbProcurar, [this] { FrmFrameBotoes1SpbProcurarClick(); });
    b->DefinirAcao(b->SpbSair, [this] { FrmFrameBotoes1SpbSairClick(); });
}

TFrmRegistro::~TFrmRegistro() {
    DesligarTela(this);
}

void TFrmRegistro::FormCreate() {
    FrmFrameBotoes1->SetDataSource(db);
    if (PageControl->count() > 0) PageControl->setCurrentIndex(0);
    Abrir(0);
    EstadoMudou();
}

// The dataset is closed first so that the new parameter takes effect when it opens; a code of zero
// or less clears the parameter.
void TFrmRegistro::Abrir(int codigo) {
    db->Close();
    Param& p = db->ParamByName(FParametro);
    if (codigo > 0)
        p.SetAsInteger(codigo);
    else
        p.Clear();
    db->Open();
}

bool TFrmRegistro::Editando() const {
    return db->State() == DatasetState::Edit || db->State() == DatasetState::Insert;
}

QWidget* TFrmRegistro::NovaPagina(const QString& titulo) {
    // Controls made on the page go into its scrolled part when the grid takes them.
    auto* grade = new QGridLayout;
    grade->setObjectName(QStringLiteral("grade"));
    // Column 3 takes the spare width, so the captions and controls keep their natural size; text
    // boxes span up to it.
    grade->setColumnStretch(3, 1);
    Forma::Pecas(Forma::PaginaRolagem(PageControl, titulo), {grade, Forma::TPeca::Mola()});
    // The page just appended is the last tab.
    return PageControl->widget(PageControl->count() - 1);
}

QGridLayout* TFrmRegistro::Grade(QWidget* pagina) {
    // Finds the grid by the name set in NovaPagina; a page that was not made there has none.
    return pagina->findChild<QGridLayout*>(QStringLiteral("grade"));
}

void TFrmRegistro::Linha(QWidget* pagina, const QString& legenda, QWidget* controle) {
    QGridLayout* g = Grade(pagina);
    // The control goes on a new row below everything already in the grid.
    const int linha = g->rowCount();
    if (!legenda.isEmpty()) {
        auto* rotulo = new QLabel(legenda, pagina);
        // The buddy lets the caption's mnemonic move focus to its control.
        rotulo->setBuddy(controle);
        g->addWidget(rotulo, linha, 0);
    }
    // As wide as what it holds, not as the window; a text box takes the page's width.
    if (qobject_cast<QAbstractScrollArea*>(controle))
        g->addWidget(controle, linha, 1, 1, 3);
    else
        g->addWidget(controle, linha, 1, Qt::AlignLeft);
}

TDBEdit* TFrmRegistro::Campo(QWidget* pagina, const QString& legenda, const QString& campo, bool maiusculas) {
    auto* e = new TDBEdit(pagina);
    e->setObjectName(QStringLiteral("Edit") + campo);
    e->SetCampo(db, campo);
    e->SetMaiusculas(maiusculas);
    if (campo == QLatin1String("CODIGO")) {
        e->setEnabled(false); // generated by the database
        e->setMaximumWidth(120);
    }
    QGridLayout* g = Grade(pagina);
    // Only an empty caption, with a TDBEdit alone in column 1 of the row above, makes the two
    // share a row.
    QLayoutItem* anterior =
        legenda.isEmpty() && g->rowCount() > 0 ? g->itemAtPosition(g->rowCount() - 1, 1) : nullptr;
    if (anterior && qobject_cast<TDBEdit*>(anterior->widget())) {
        // A field with no caption of its own goes beside the one before it (the phone beside its DDD).
        QWidget* antes = anterior->widget();
        const int linha = g->rowCount() - 1;
        // The earlier edit is taken out and put back with the new one in a single row container at
        // the same grid row.
        g->removeWidget(antes);
        g->addWidget(Forma::Junto(pagina, Forma::Fila({antes, e})), linha, 1, Qt::AlignLeft);
        return e;
    }
    Linha(pagina, legenda, e);
    return e;
}

TDBRadioGroup* TFrmRegistro::Opcoes(QWidget* pagina, const QString& titulo, const QString& campo,
                                    const QList<QPair<QString, QString>>& itens) {
    auto* r = new TDBRadioGroup(titulo, pagina, int(itens.size()));
    r->setObjectName(QStringLiteral("rg") + campo);
    for (const auto& [legenda, valor] : itens)
        r->AdicionarItem(legenda, valor);
    r->SetCampo(db, campo);
    // No separate caption, because the group shows its own title.
    Linha(pagina, {}, r);
    return r;
}

TIDBEditDialog* TFrmRegistro::Consulta(QWidget* pagina, const QString& legenda, const QString& campo,
                                       const QString& sqlConsulta, const QString& sqlPesquisa,
                                       const QString& campoRetorno, const QString& codigo) {
    auto* e = new TIDBEditDialog(pagina);
    e->setObjectName(QStringLiteral("dbEdit") + campo);
    // The name shown beside the code receives focus after the look-up.
    QLineEdit* nome = Forma::NomeAoLado(pagina, campo);
    e->SetConnection(GConexao);
    e->ConnectionDialog = GConexao;
    e->SQLdbFazBusca = true;
    e->SQLdbSQL = sqlConsulta;
    e->SQLdbCampoParametro = codigo;
    e->SQLdbCampoRetorno = campoRetorno;
    e->SQLdbFocusControl = nome;
    e->SearchQuery = sqlPesquisa;
    e->DialogCaption = QStringLiteral("Pesquisa");
    // A numeric code is compared whole, a code of letters and digits (the chart of accounts') by its start.
    const bool numerico = codigo == QLatin1String("CODIGO");
    e->SearchDialogFieldList.Add(codigo, codigo, QStringLiteral("CÓDIGO:"), 10, {}, 0,
                                 numerico ? FieldType::Integer : FieldType::String, true,
                                 numerico ? scEqual : scBeginsWith);
    // The caption reads "DESCRIÇÃO:" only when the returned column is DESCRICAO; every other
    // column is captioned "NOME:".
    e->SearchDialogFieldList.Add(campoRetorno, campoRetorno,
                                 campoRetorno == QLatin1String("DESCRICAO") ? QStringLiteral("DESCRIÇÃO:")
                                                                            : QStringLiteral("NOME:"),
                                 60, {}, 0, FieldType::String, true, scContains, scUpper);
    e->SetDataBinding(db, campo);
    Linha(pagina, legenda, Forma::Junto(pagina, Forma::Fila({e, {nome, 1}})));
    return e;
}

void TFrmRegistro::AdicionarTipoCadastro(QWidget* pagina) {
    // The stored values "J" and "F" are the ones the document functions read: only "J" gets the
    // CNPJ mask and length.
    rgTipoCadastro = Opcoes(
        pagina, QStringLiteral("Tipo de Cadastro"), QStringLiteral("CLASSIFICACAO"),
        {{QStringLiteral("Juridica"), QStringLiteral("J")}, {QStringLiteral("Física"), QStringLiteral("F")}});
}

TDBEdit* TFrmRegistro::AdicionarDocumento(QWidget* pagina, const QString& legenda) {
    EditDocumento = Campo(pagina, legenda, QStringLiteral("CPF_CNPJ"));
    EditDocumento->setMaximumWidth(200);
    // The formatted text is written through the field, and only when it differs, so the record
    // itself holds the punctuated form; while browsing nothing is written.
    connect(EditDocumento, &QLineEdit::editingFinished, this, [this] {
        Protegido([this] {
            if (!db->Active() || db->State() == DatasetState::Browse) return;
            const QString formatado =
                CadastroParceiro::FormatarDocumento(Classificacao(), EditDocumento->text());
            if (formatado != EditDocumento->text())
                db->FieldByName(QStringLiteral("CPF_CNPJ")).SetAsString(formatado);
        });
    });
    return EditDocumento;
}

void TFrmRegistro::AdicionarEndereco(QWidget* pagina, bool comComplemento) {
    EditCEP = Campo(pagina, QStringLiteral("CEP"), QStringLiteral("CEP"), true);
    EditCEP->setMaximumWidth(120);
    // textEdited fires only on typing, so the setText below does not call this again; the field is
    // written too, so the record matches the edit.
    connect(EditCEP, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString novo = CadastroParceiro::DigitacaoCEP(texto);
        if (novo == texto) return;
        EditCEP->setText(novo);
        EditCEP->setCursorPosition(int(novo.size()));
        Protegido([&] { db->FieldByName(QStringLiteral("CEP")).SetAsString(novo); });
    });
    // Leaving the CEP runs CEPSaida inside Protegido.
    connect(EditCEP, &QLineEdit::editingFinished, this, [this] { Protegido([this] { CEPSaida(); }); });
    Campo(pagina, QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), true);
    Campo(pagina, QStringLiteral("Número:"), QStringLiteral("NUMERO"), true);
    if (comComplemento) Campo(pagina, QStringLiteral("Complemento:"), QStringLiteral("COMPLEMENTO"), true);
    Campo(pagina, QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), true);
    // The widget reads FExteriorAdmitido when it is built, so the flag must be set before
    // AdicionarEndereco is called.
    Municipio = new TEscolhaMunicipio(pagina, FExteriorAdmitido);
    Municipio->setObjectName(QStringLiteral("Municipio"));
    Municipio->SetDataset(db);
    Linha(pagina, QStringLiteral("Cidade"), Municipio);
}

void TFrmRegistro::ConfigurarPesquisa(const QString& sql,
                                      const QList<std::tuple<QString, QString, int>>& colunas) {
    dbEditPesquisar->SearchQuery = sql;
    for (const auto& [campo, legenda, largura] : colunas) {
        // The code column is an integer searched with the default comparison; every other column
        // is searched as text, by contains, in capitals.
        if (campo == QLatin1String("CODIGO")) {
            dbEditPesquisar->SearchDialogFieldList.Add(campo, campo, legenda, largura, {}, 0,
                                                       FieldType::Integer);
            continue;
        }
        TEstSearchDialogField& f = dbEditPesquisar->SearchDialogFieldList.Add(
            campo, campo, legenda, largura, {}, 0, FieldType::String, true, scContains, scUpper);
        // The document column's comparison is then rewritten so the document is found with or
        // without its punctuation.
        if (campo == QLatin1String("CPF_CNPJ")) CadastroParceiro::PesquisaPorDocumento(f);
    }
}

QString TFrmRegistro::Classificacao() const {
    // FClassificacaoTela is used whenever there is no record to read: the dataset is closed, or
    // empty and not inserting, or the field is missing or null.
    if (!db->Active() || (db->IsEmpty() && db->State() != DatasetState::Insert)) return FClassificacaoTela;
    const Field* f = db->FindField(QStringLiteral("CLASSIFICACAO"));
    return f && !f->IsNull() ? f->AsString() : FClassificacaoTela;
}

void TFrmRegistro::AtualizarMascaraDocumento() {
    // Remembers the kind the mask was set for; CampoMudou compares the field against it to notice
    // a change.
    FUltimaClassificacao = Classificacao();
    if (EditDocumento)
        EditDocumento->setPlaceholderText(CadastroParceiro::MascaraDocumento(FUltimaClassificacao));
}

void TFrmRegistro::CampoMudou(int campo) {
    if (!rgTipoCadastro || campo < 0 || !db->Active()) return;
    Field* f = db->FindField(QStringLiteral("CLASSIFICACAO"));
    // Only a change to CLASSIFICACAO matters; every other field index returns here.
    if (!f || &db->Fields(campo) != f) return;
    const QString atual = f->AsString();
    // Switching the kind while editing, say from "F" to "J", empties the document, so a CPF is
    // never kept under a legal entity.
    if (Editando() && atual != FUltimaClassificacao && EditDocumento) {
        db->FieldByName(QStringLiteral("CPF_CNPJ")).Clear();
        EditDocumento->setFocus();
    }
    AtualizarMascaraDocumento();
}

void TFrmRegistro::EstadoMudou() {
    if (Editando())
        FrmFrameBotoes1->AtivaEdicao();
    else
        FrmFrameBotoes1->DesativaEdicao();
    // The person kind changes only while editing (it empties the document).
    if (rgTipoCadastro) rgTipoCadastro->setEnabled(Editando());
    // An inactive dataset has no record to take the kind from.
    if (db->State() != DatasetState::Inactive) AtualizarMascaraDocumento();
}

void TFrmRegistro::NovoRegistro(Dataset& ds) {
    // Only datasets with a DATA field get today's date.
    if (Field* f = ds.FindField(QStringLiteral("DATA"))) f->SetAsDate(QDate::currentDate());
}

void TFrmRegistro::AntesDeGravar(Dataset& ds) {
    // The document's check digits are not the register's concern: only its duplicate look-up is.
    if (!ds.FindField(QStringLiteral("IDCIDADE"))) return;
    CadastroParceiro::ConferirMunicipio(ds, FCidadeGravada, FExteriorAdmitido);
}

void TFrmRegistro::FrmFrameBotoes1SpbAdicionarClick() {
    // After the frame's add action, the first tab and the name edit get focus.
    FrmFrameBotoes1->SpbAdicionarClick();
    if (PageControl->count() > 0) PageControl->setCurrentIndex(0);
    if (EditNome) EditNome->setFocus();
}
void TFrmRegistro::FrmFrameBotoes1SpbEditarClick() {
    FrmFrameBotoes1->SpbEditarClick();
}
void TFrmRegistro::FrmFrameBotoes1SpbCancelarClick() {
    FrmFrameBotoes1->SpbCancelarClick();
}
void TFrmRegistro::FrmFrameBotoes1SpbSalvarClick() {
    FrmFrameBotoes1->SpbSalvarClick();
}
void TFrmRegistro::FrmFrameBotoes1SpbExcluirClick() {
    FrmFrameBotoes1->SpbExcluirClick();
}
void TFrmRegistro::FrmFrameBotoes1SpbSairClick() {
    close();
}

void TFrmRegistro::FrmFrameBotoes1SpbProcurarClick() {
    if (!dbEditPesquisar->Execute()) return;
    // Unsaved edits are cancelled, not saved, before the found record is opened.
    if (Editando()) db->Cancel();
    // A result of 0 clears the parameter through Abrir.
    Abrir(int(dbEditPesquisar->ResultFieldAsInteger(QStringLiteral("CODIGO"))));
}

void TFrmRegistro::keyPressEvent(QKeyEvent* e) {
    // F5 refreshes only while browsing; in any other state the key goes to QWidget.
    if (e->key() == Qt::Key_F5 && db->State() == DatasetState::Browse) {
        Protegido([this] { db->Refresh(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmRegistro::closeEvent(QCloseEvent* e) {
    // The dataset closes with the screen, and its close runs inside Protegido.
    Protegido([this] { db->Close(); });
    e->accept();
}
