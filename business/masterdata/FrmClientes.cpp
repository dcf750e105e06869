/*
 * Builds the customer register form on top of TFrmRegistro's dataset db, for either individuals or
 * companies, chosen once from GTipoCliente. The constructor lays out the fields, lookups and
 * photo, plus a history tab whose two datasets are open only while that tab is shown. Iniciar
 * points db and the search dialog at customers of the chosen classification. Leaving the document
 * field opens an existing customer with that document, and CEPSaida fills the address from the
 * postal code while editing. A photo chosen outside editing is saved at once, and changing the
 * seller copies the seller's region into the customer.
 */
#include "FrmClientes.h"

#include "HistoricoCliente.h"
#include "RelatorioHistoricoCliente.h"
#include "app/Global.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/parceiros/CadastroParceiro.h"
#include "platform/core/ErroDetalhado.h"
#include "platform/core/Excecoes.h"
#include "platform/db/CoreTables.h"
#include "platform/db/Dataset.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/Forma.h"
#include "platform/ui/FormatoCampos.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString cCODIGO = QStringLiteral("CODIGO");

// ("CAD_CLIENTES", "TIPO='VENDEDOR'") gives SELECT * FROM CAD_CLIENTES WHERE TIPO='VENDEDOR' AND
// CODIGO=:CODIGO, with line breaks between the parts. With no condition only the code test
// remains.
QString SqlConsulta(const QString& tabela, const QString& condicao = {}) {
    return QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral("\r\nWHERE\r\n") +
           (condicao.isEmpty() ? QString() : condicao + QStringLiteral("\r\nAND\r\n")) +
           QStringLiteral("CODIGO=:CODIGO");
}
// Same shape as SqlConsulta, but the query ends with the %WHERE% mark where SqlConsulta puts the
// code test, for use as the search query.
QString SqlPesquisa(const QString& tabela, const QString& condicao = {}) {
    return QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral("\r\nWHERE\r\n") +
           (condicao.isEmpty() ? QString() : condicao + QStringLiteral("\r\nAND\r\n")) +
           QStringLiteral("%WHERE%");
}
} // namespace

// The postal-code settings are read once, when the form is built; later changes to the INI file
// are not seen by an open form.
TFrmClientes::TFrmClientes(QWidget* parent) : TFrmRegistro(parent), BuscaCEP(TBuscaCEP::DaConfiguracao()) {
    setObjectName(QStringLiteral("FrmClientes"));
    // Only "F" (after trimming and upper-casing) means an individual. Anything else, including an
    // empty value, gives "J".
    FDefineTipoCliente =
        GTipoCliente.trimmed().toUpper() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("J");
    // pj decides which fields, labels and pages the constructor creates, so the classification
    // cannot change for the life of the form.
    const bool pj = FDefineTipoCliente == QLatin1String("J");

    tabCadastro = NovaPagina(QStringLiteral("Dados Cadastrais"));
    QWidget* p = tabCadastro;
    Campo(p, QStringLiteral("Código"), cCODIGO);
    EditNome =
        Campo(p, pj ? QStringLiteral("Razão Social") : QStringLiteral("Nome"), QStringLiteral("NOME"), true);
    if (pj) Campo(p, QStringLiteral("Nome Fantasia"), QStringLiteral("NOME_FANTASIA"), true);
    // The classification is set before the document field and its mask are made.
    FClassificacaoTela = FDefineTipoCliente;
    AdicionarDocumento(p, pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    AtualizarMascaraDocumento();
    // DocumentoSaida runs inside Protegido, so an exception raised while looking up the document
    // does not escape the signal.
    connect(EditDocumento, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { DocumentoSaida(); }); });
    if (pj) {
        Campo(p, QStringLiteral("Incrição Estadual"), QStringLiteral("RG_IE"), true);
        auto* dicas = new QPushButton(QStringLiteral("?"), p);
        dicas->setObjectName(QStringLiteral("btnDicas"));
        dicas->setMaximumWidth(30);
        connect(dicas, &QPushButton::clicked, this, [this] { Protegido([this] { btnDicasClick(); }); });
        // The hint button goes into column 2 of the grid row just added for the state
        // registration, beside that field.
        Grade(p)->addWidget(dicas, Grade(p)->rowCount() - 1, 2);
        Campo(p, QStringLiteral("Contato"), QStringLiteral("CONTATO"));
    } else {
        Campo(p, QStringLiteral("R.G."), QStringLiteral("RG_IE"), true);
        Campo(p, QStringLiteral("Órgão Emissor"), QStringLiteral("ORG_EMISSOR"), true);
        Campo(p, QStringLiteral("Data de Nascimento"), QStringLiteral("DATA_NASCIMENTO"));
        Opcoes(p, QStringLiteral("Sexo"), QStringLiteral("SEXO"),
               {{QStringLiteral("Masculino"), QStringLiteral("M")},
                {QStringLiteral("Feminino"), QStringLiteral("F")}});
    }
    Campo(p, QStringLiteral("E-mail"), QStringLiteral("EMAIL"));
    btnEmail = new QPushButton(QStringLiteral("Enviar e-mail"), p);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    connect(btnEmail, &QPushButton::clicked, this, [this] { Protegido([this] { btnEmailClick(); }); });
    Linha(p, {}, btnEmail);
    if (pj)
        Campo(p, QStringLiteral("Site (home page)"), QStringLiteral("SITE"));
    else
        Campo(p, QStringLiteral("Ponto de Referência:"), QStringLiteral("REFERENCIA"), true);
    // The area code holds at most two characters.
    Campo(p, QStringLiteral("DDD / Fone"), QStringLiteral("DDD_FONE"))->setMaxLength(2);
    Campo(p, QString(), QStringLiteral("FONE"));
    Campo(p, QStringLiteral("DDD / Celular"), QStringLiteral("DDD_CELULAR"))->setMaxLength(2);
    Campo(p, QString(), QStringLiteral("CELULAR"));
    Consulta(p, QStringLiteral("Região"), QStringLiteral("REGIAO"),
             SqlConsulta(QStringLiteral("CAD_REGIOES")), SqlPesquisa(QStringLiteral("CAD_REGIOES")));
    Consulta(p, QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR"),
             SqlConsulta(QStringLiteral("CAD_CLIENTES"), QStringLiteral("  TIPO='VENDEDOR'")),
             SqlPesquisa(QStringLiteral("CAD_CLIENTES"), QStringLiteral("  TIPO='VENDEDOR'")));
    if (pj) {
        Consulta(p, QStringLiteral("Transportadora:"), QStringLiteral("TRANSPORTADORA"),
                 SqlConsulta(QStringLiteral("CAD_CLIENTES"), QStringLiteral("TIPO='TRANSPORTADORA'")),
                 SqlPesquisa(QStringLiteral("CAD_CLIENTES"), QStringLiteral("TIPO='TRANSPORTADORA'")));
        Consulta(p, QStringLiteral("Ramo de Atividade:"), QStringLiteral("ATIVIDADE"),
                 SqlConsulta(QStringLiteral("CAD_ATIVIDADES")),
                 SqlPesquisa(QStringLiteral("CAD_ATIVIDADES")));
        Consulta(p, QStringLiteral("Forma  de Pagamento Padrão"), QStringLiteral("IDFORMAPAGTO"),
                 QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO\r\nWHERE\r\nCODIGO=:CODIGO"),
                 QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO\r\nWHERE\r\n%WHERE%"));
    }
    AdicionarEndereco(p);
    // The state code is shown but cannot be typed.
    if (pj) Campo(p, QStringLiteral("Código UF"), QStringLiteral("CODIGOUF"))->setEnabled(false);
    Opcoes(p, QStringLiteral("Contribuinte ICMS"), QStringLiteral("CONTRIBUINTEICMS"),
           {{QStringLiteral("Contribuinte ICMS"), QStringLiteral("1")},
            {QStringLiteral("Contribuinte isento de Inscrição"), QStringLiteral("2")},
            {QStringLiteral("Não Contribuinte (Com ou Sem Inscrição)"), QStringLiteral("9")}});
    Opcoes(p, pj ? QStringLiteral("Cadastro Ativo") : QStringLiteral("Status do cliente:"),
           QStringLiteral("ATIVO"),
           {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});

    // Credit: limits typed, the amounts in use read only.
    QWidget* credito = pj ? p : NovaPagina(QStringLiteral("Dados de Cobrança"));
    Campo(credito, QStringLiteral("Limite de Crédito"), QStringLiteral("CREDITO_LIMITE"));
    Campo(credito, QStringLiteral("Data do Protesto"), QStringLiteral("PROTESTO_DATA"));
    if (!pj) {
        Opcoes(credito, QStringLiteral("Bloquear crédito"), QStringLiteral("BLOQUEADO"),
               {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}});
        Opcoes(credito, QStringLiteral("Inclusão no Serviço de Proteção ao Crédito"),
               QStringLiteral("PROTESTO"),
               {{QStringLiteral("Não"), QStringLiteral("NAO")},
                {QStringLiteral("SERASA"), QStringLiteral("SERASA")},
                {QStringLiteral("SPC"), QStringLiteral("SPC")},
                {QStringLiteral("Cartório"), QStringLiteral("CARTORIO")},
                {QStringLiteral("Outros"), QStringLiteral("OUTROS")}});
    }

    // The photo, kept in the row.
    Linha(p, QStringLiteral("  Foto    [Tamanho 180x140 dpi]   "),
          Forma::Junto(p, Forma::Fila({lblFoto = new QLabel(p),
                                       btnFotoAdicionar = new QPushButton(QStringLiteral("Adicionar"), p),
                                       btnFotoLimpar = new QPushButton(QStringLiteral("Limpar"), p),
                                       Forma::TPeca::Mola()})));
    lblFoto->setObjectName(QStringLiteral("lblFoto"));
    lblFoto->setFixedSize(180, 140);
    lblFoto->setFrameShape(QFrame::Box);
    connect(btnFotoAdicionar, &QPushButton::clicked, this, [this] {
        Protegido([this] {
            // A record without a code cannot get a photo.
            if (db->FieldByName(cCODIGO).AsInteger() <= 0) return;
            const QString arquivo = QFileDialog::getOpenFileName(
                this, QStringLiteral("Foto"), {}, QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg)"));
            if (!arquivo.isEmpty()) AdicionarFoto(arquivo);
        });
    });
    connect(btnFotoLimpar, &QPushButton::clicked, this, [this] { Protegido([this] { LimparFoto(); }); });
    FrmFrameBotoes1->DefinirAcao(FrmFrameBotoes1->SpbImprimir, [this] { FrmFrameBotoes1SpbImprimirClick(); });
    // The photo is redrawn when the current row changes or its data changes, so the label always
    // shows the row on screen.
    connect(db, &Dataset::Scrolled, this, &TFrmClientes::MostrarFoto);
    connect(db, &Dataset::DataChanged, this, &TFrmClientes::MostrarFoto);
    // RecordChanged passes the changed field's index, which VendedorMudou compares with the
    // VENDEDOR field.
    connect(db, &Dataset::RecordChanged, this,
            [this](int campo) { Protegido([this, campo] { VendedorMudou(campo); }); });

    if (pj) {
        QWidget* obs = NovaPagina(QStringLiteral("Observações"));
        auto* memo = new TDBMemo(obs);
        memo->SetCampo(db, QStringLiteral("OBSERVACAO"));
        Linha(obs, {}, memo);
    }

    // History of the current company.
    tabHistorico = new QWidget(PageControl);
    tabHistorico->setObjectName(QStringLiteral("tabHistorico"));
    // Both history datasets use GConexao and are parented to the form, so they go away with it.
    db_Pedido = new Dataset(GConexao, this);
    db_Pedido->SetSQL(QStringLiteral("SELECT * FROM VIEW_PEDIDOSVENDAS\r\nWHERE\r\nCLIENTE=:CODIGO\r\nAND\r\n"
                                     "EMPRESA=:EMPRESA\r\nORDER BY DATA"));
    db_ctareceber = new Dataset(GConexao, this);
    db_ctareceber->SetSQL(
        QStringLiteral("SELECT * FROM VIEW_FIN_CTARECEBER\r\nWHERE\r\nCLIENTE=:CODIGO\r\nAND\r\n"
                       "EMPRESA=:EMPRESA\r\nORDER BY VENCIMENTO"));
    // FormatarDinheiro runs each time one of them opens, and the history opens again each time its
    // tab is shown.
    for (Dataset* d : {db_Pedido, db_ctareceber})
        d->AfterOpen = [](Dataset& ds) { FormatarDinheiro(ds); };
    auto* resumo = new QHBoxLayout;
    Forma::Pecas(new QVBoxLayout(tabHistorico),
                 {new QLabel(QStringLiteral("Histórico de Vendas"), tabHistorico),
                  {gridPedidos = new TDBGrade(tabHistorico), 1},
                  new QLabel(QStringLiteral("Histórico Financeiro"), tabHistorico),
                  {gridReceber = new TDBGrade(tabHistorico), 1},
                  resumo});
    gridPedidos->setObjectName(QStringLiteral("gridPedidos"));
    gridPedidos->SetDataset(db_Pedido,
                            {{cCODIGO, QStringLiteral("PEDIDO:")},
                             {QStringLiteral("DATA"), QStringLiteral("DATA DO PEDIDO:")},
                             {QStringLiteral("DATA_ENTREGA"), QStringLiteral("DATA ENTREGA:")},
                             {QStringLiteral("QTDE_TOTAL"), QStringLiteral("QTDE TOTAL:")},
                             {QStringLiteral("VLR_TOTAL"), QStringLiteral("VALOR VENDA:")},
                             {QStringLiteral("FORMA_PAGTO_NOME"), QStringLiteral("FORMA PAGAMENTO:")},
                             {QStringLiteral("STATUS"), QStringLiteral("FATURADO:")},
                             {QStringLiteral("VENDEDOR_NOME"), QStringLiteral("REPRESENTANTE:")}});
    gridReceber->setObjectName(QStringLiteral("gridReceber"));
    gridReceber->SetDataset(db_ctareceber,
                            {{QStringLiteral("DATA"), QStringLiteral("DATA DO DOCUMENTO:")},
                             {QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO")},
                             {QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTA FISCAL:")},
                             {QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO")},
                             {QStringLiteral("DATA_PAGTO"), QStringLiteral("DATA PAGAMENTO:")},
                             {QStringLiteral("FORMAPAGAMENTO"), QStringLiteral("FORMA DE PAGAMENTO:")},
                             {QStringLiteral("VALOR"), QStringLiteral("VALOR DO TITULO:")},
                             {QStringLiteral("VALOR_PAGO"), QStringLiteral("VALOR PAGO:")},
                             {QStringLiteral("QUITADO"), QStringLiteral("QUITADO:")}});
    // A title not yet paid shows its flag in red ("N", or "NAO" as older rows have it).
    gridReceber->Modelo()->CorDoTexto = [this](int linha, const QString& campo) {
        // Only the QUITADO column is read. Every other column gets an invalid QColor, which does
        // not paint it red.
        const Field* quitado = campo == QLatin1String("QUITADO") ? db_ctareceber->FindField(campo) : nullptr;
        const QString valor =
            quitado ? db_ctareceber->ValueAt(linha, quitado->Index()).toString() : QString();
        return valor == QLatin1String("N") || valor == QLatin1String("NAO") ? QColor(Qt::red) : QColor();
    };
    // Five labels are filled by index from TResumoHistorico's texts in MostrarHistorico.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(tabHistorico);
        l->setObjectName(QStringLiteral("lblResumo%1").arg(i));
        lblResumo << l;
        resumo->addWidget(l);
    }
    PageControl->addTab(tabHistorico, QStringLiteral("Histórico"));
    // Showing the history tab opens and reads both datasets, and any other tab closes them, so the
    // history is read fresh each time it is shown.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        Protegido([this] {
            if (PageControl->currentWidget() == tabHistorico)
                MostrarHistorico();
            else
                FecharHistorico();
        });
    });
}

TFrmClientes::~TFrmClientes() = default;

void TFrmClientes::FormCreate() {
    // Iniciar runs before the base FormCreate, so db already has its SQL and classification
    // parameter when the base class's creation runs.
    Iniciar();
    TFrmRegistro::FormCreate();
}

void TFrmClientes::Iniciar() {
    const bool pj = FDefineTipoCliente == QLatin1String("J");
    // db is closed before its SQL is replaced.
    db->Close();
    db->SetSQL(QStringLiteral("SELECT *  FROM CAD_CLIENTES\r\nWHERE\r\nCODIGO=:CODIGO\r\nAND\r\n"
                              "CLASSIFICACAO=:CLASSIFICACAO\r\nAND\r\nTIPO='CLIENTE' \r\nORDER BY NOME  "));
    // Only customers of this form's classification, with TIPO='CLIENTE', are loaded into db.
    db->ParamByName(QStringLiteral("CLASSIFICACAO")).SetAsString(FDefineTipoCliente);
    FrmFrameBarra1->LblBarraTitulo->setText(pj ? QStringLiteral("Cadastro de Clientes - Pessoa Juridica")
                                               : QStringLiteral("Cadastro de Clientes - Pessoa Fisica"));
    setWindowTitle(FrmFrameBarra1->LblBarraTitulo->text());
    ConfigurarPesquisa(QStringLiteral("SELECT * FROM VIEW_CLIENTES\r\nWHERE\r\nTIPO='CLIENTE'\r\nAND\r\n"
                                      "CLASSIFICACAO=:CLASSIFICACAO\r\nAND\r\n%WHERE%"),
                       {{cCODIGO, QStringLiteral("CÓDIGO"), 12},
                        {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ:"), 18},
                        {QStringLiteral("NOME"), QStringLiteral("NOME:"), 40},
                        {QStringLiteral("NOME_FANTASIA"), QStringLiteral("NOME FANTASIA:"), 20},
                        {QStringLiteral("VENDEDOR_NOME"), QStringLiteral("VENDEDOR:"), 25},
                        {QStringLiteral("CIDADENOME"), QStringLiteral("CIDADE NOME:"), 30}});
    // The search dialog gets the same classification, so a search never shows customers of the
    // other kind.
    dbEditPesquisar->DefinirParametro(QStringLiteral("CLASSIFICACAO"), FDefineTipoCliente);
    dbEditPesquisar->DialogWidth = 1000;
}

void TFrmClientes::NovoRegistro(Dataset& ds) {
    TFrmRegistro::NovoRegistro(ds);
    // The defaults are set after the base's NovoRegistro, so they take the place of anything it
    // set in these fields.
    ds.FieldByName(QStringLiteral("CLASSIFICACAO")).SetAsString(FDefineTipoCliente.toUpper());
    ds.FieldByName(QStringLiteral("BLOQUEADO")).SetAsString(QStringLiteral("N"));
    ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("CLIENTE"));
    ds.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    // The city is filled from the company through CadastroParceiro.
    CadastroParceiro::PreencherCidadeEmpresa(ds);
}

void TFrmClientes::FrmFrameBotoes1SpbAdicionarClick() {
    // The register tab is shown first, since the new record is typed there.
    PageControl->setCurrentWidget(tabCadastro);
    FrmFrameBotoes1->SpbAdicionarClick();
    // The document first: one already registered shows its customer before anything else is typed.
    EditDocumento->setFocus();
}

void TFrmClientes::FrmFrameBotoes1SpbCancelarClick() {
    PageControl->setCurrentWidget(tabCadastro);
    FrmFrameBotoes1->SpbCancelarClick();
}

void TFrmClientes::FrmFrameBotoes1SpbExcluirClick() {
    // With no open or current record, a message is shown and the base delete is never called.
    if (!db->Active() || db->IsEmpty()) {
        MensagemInformacao(QStringLiteral("Não há dados para excluir."));
        return;
    }
    FrmFrameBotoes1->SpbExcluirClick();
}

void TFrmClientes::FrmFrameBotoes1SpbImprimirClick() {
    PageControl->setCurrentWidget(tabCadastro);
    // The report is built for the current customer's code; with no record nothing happens.
    if (!db->Active() || db->IsEmpty()) return;
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = QStringLiteral("HISTÓRICO DE CLIENTE");
    opcoes.Maximizada = true;
    SaidaRelatorio::Visualizar(RelatorioHistoricoCliente(db->FieldByName(cCODIGO).AsInteger()), opcoes, this);
}

void TFrmClientes::FrmFrameBotoes1SpbProcurarClick() {
    TFrmRegistro::FrmFrameBotoes1SpbProcurarClick();
    // A search does not change tabs, so the history would otherwise still show the previous
    // customer.
    if (PageControl->currentWidget() == tabHistorico) MostrarHistorico();
}

void TFrmClientes::DocumentoSaida() {
    if (!db->Active()) return;
    const QString documento = EditDocumento->text().trimmed();
    const int codigo = CadastroParceiro::CodigoPorDocumento(FDefineTipoCliente, documento);
    // A document that no customer of this classification has leaves the form as it is.
    if (codigo <= 0) return;
    const bool editando = Editando();
    // While inserting, the current code does not count as the same customer, even if it equals the
    // one found.
    const bool mesmo = db->State() != DatasetState::Insert && db->FieldByName(cCODIGO).AsInteger() == codigo;
    if (mesmo) return;
    // Confirmation is asked only while editing. Declining keeps what was typed and does not move
    // to the other customer.
    if (editando &&
        !MensagemConfirmacao(QStringLiteral("O documento %1 já está cadastrado no cliente de código %2.\r\n"
                                            "Deseja abandonar o que foi digitado e mostrar esse cliente?")
                                 .arg(documento)
                                 .arg(codigo)))
        return;
    // The edit is cancelled before Abrir, so the typed data is dropped rather than saved.
    if (editando) FrmFrameBotoes1->SpbCancelarClick();
    Abrir(codigo);
}

void TFrmClientes::CEPSaida() {
    const bool editando = Editando();
    const QString cep = EditCEP->text().trimmed();
    // The look-up runs only while editing and only when a code is typed, so viewing a record never
    // changes its address.
    if (!editando || cep.isEmpty()) return;
    try {
        AplicarEnderecos(*db, BuscaCEP.BuscarPorCEP(cep));
    } catch (const EVeloraErroDetalhado& e) {
        // The user reads what failed; how it failed (the library's words) goes to the log.
        RegistrarExcecao(objectName(), e.Mensagem(), e.Detalhe());
        MensagemAviso(e.Mensagem());
    } catch (const EVeloraErro& e) {
        MensagemAviso(e.Mensagem());
    }
}

void TFrmClientes::btnEmailClick() {
    const QString email =
        db->Active() && !db->IsEmpty() ? db->FieldByName(QStringLiteral("EMAIL")).AsString() : QString();
    if (email.trimmed().isEmpty()) {
        MensagemInformacao(QStringLiteral("campo E-mail está vazio...\rVerifique."));
        return;
    }
    // EnderecoEmail gives an empty QUrl when the text is not a usable address, and that case is
    // reported instead of opened.
    const QUrl url = CadastroParceiro::EnderecoEmail(email);
    if (url.isEmpty()) {
        MensagemAviso(QStringLiteral("O campo E-mail não tem um endereço de e-mail válido: %1").arg(email));
        return;
    }
    QDesktopServices::openUrl(url);
}

void TFrmClientes::btnDicasClick() {
    MensagemAlerta(
        QStringLiteral("DICAS:\r\n\r\n=> Isento, escreva: ISENTO\r\n=> Não Contribuinte, escreva: NC"));
}

void TFrmClientes::AdicionarFoto(const QString& arquivo) {
    if (db->FieldByName(cCODIGO).AsInteger() <= 0) return;
    // The photo is read whole into memory before it is stored.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
    const QByteArray bytes = f.readAll();
    QPixmap teste;
    // Only data that QPixmap can decode is stored; anything else raises an error, and the field is
    // untouched.
    if (!teste.loadFromData(bytes))
        throw EVeloraErro(QStringLiteral("O arquivo %1 não é uma imagem.").arg(arquivo));
    DefinirFoto(bytes);
}

void TFrmClientes::LimparFoto() {
    if (db->FieldByName(cCODIGO).AsInteger() <= 0) return;
    if (!MensagemConfirmacao(QStringLiteral("Deseja limpar a foto do(a) cliente?"))) return;
    DefinirFoto({});
}

void TFrmClientes::DefinirFoto(const QByteArray& bytes) {
    // The photo alone is saved at once; one chosen while the customer is being changed stays with what was
    // typed, for Gravar to write and Cancelar to drop, as saving it would write all of it.
    const bool soAFoto = !Editando();
    // Edit opens the record only when it is not already being changed; while editing, the photo
    // joins the changes already typed.
    if (soAFoto) db->Edit();
    Field& foto = db->FieldByName(QStringLiteral("FOTO"));
    if (bytes.isEmpty())
        foto.Clear();
    else
        foto.SetAsBytes(bytes);
    // The save runs only for the Edit made here.
    if (soAFoto) FrmFrameBotoes1->SpbSalvarClick();
    MostrarFoto();
}

void TFrmClientes::MostrarFoto() {
    QPixmap foto;
    if (db->Active() && !db->IsEmpty()) foto.loadFromData(db->FieldByName(QStringLiteral("FOTO")).AsBytes());
    // Bytes that do not decode leave a null pixmap, and the label is cleared. A valid photo is
    // scaled to fit the 180×140 label, keeping its proportions.
    lblFoto->setPixmap(foto.isNull() ? QPixmap() : foto.scaled(lblFoto->size(), Qt::KeepAspectRatio));
}

void TFrmClientes::VendedorMudou(int campo) {
    // Only changes made while editing count, and a negative index is ignored.
    if (!Editando() || campo < 0) return;
    const Field* vendedor = db->FindField(QStringLiteral("VENDEDOR"));
    // Changes to any field other than VENDEDOR are ignored.
    if (!vendedor || vendedor->Index() != campo) return;
    // The customer's region follows the seller chosen, when that seller has one.
    const int regiao = vendedor->IsNull() ? 0 : RegiaoCliente(vendedor->AsInteger());
    // A seller cleared, or one whose region is 0, leaves the customer's region as it is.
    if (regiao > 0) db->FieldByName(QStringLiteral("REGIAO")).SetAsInteger(regiao);
}

void TFrmClientes::MostrarHistorico() {
    // With no current record the client code is 0, and both history datasets are opened for code
    // 0.
    const int cliente = db->Active() && !db->IsEmpty() ? db->FieldByName(cCODIGO).AsInteger() : 0;
    const int empresa = EmpresaSessao();
    for (Dataset* d : {db_Pedido, db_ctareceber}) {
        d->ParamByName(cCODIGO).SetAsInteger(cliente);
        d->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    }
    // Both parameters of both datasets are set before TCoreTables opens them together.
    TCoreTables::Abrir({db_Pedido, db_ctareceber});
    const QStringList textos = TResumoHistorico::Calcular(cliente, empresa).Textos();
    // A missing text leaves its label empty through value(i).
    for (int i = 0; i < lblResumo.size(); ++i)
        lblResumo[i]->setText(textos.value(i));
}

void TFrmClientes::FecharHistorico() {
    TCoreTables::Fechar({db_Pedido, db_ctareceber});
}

void TFrmClientes::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) {
        TFrmRegistro::keyPressEvent(e);
        return;
    }
    // On the history tab, Esc cancels, which also goes back to the register tab; on any other tab
    // it closes the form.
    if (PageControl->currentWidget() == tabHistorico)
        Protegido([this] { FrmFrameBotoes1SpbCancelarClick(); });
    else
        close();
}

void TFrmClientes::closeEvent(QCloseEvent* e) {
    TFrmRegistro::closeEvent(e);
    // The history datasets are closed only when the base class accepted the close.
    if (e->isAccepted()) FecharHistorico();
}
