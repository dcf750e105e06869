/*
 * Builds the settings window over one TConfiguracaoEmpresa. Four scrolling pages are filled from
 * the Campos, Escolhas and Buscas tables, plus password fields, certificate, key and trusted-roots
 * controls and two logo pictures, all bound to its CONFIG_PARAMETROS row. The row is opened on the
 * first show for the session's company, and each data change or scroll of it repaints the logos.
 * Typed passwords stay in plain QLineEdits until "Gravar e Sair" seals them into the row, and both
 * exit buttons clear them before closing. When the window closes the row is closed, and
 * FecharEncerra decides between ending the program and reloading the session parameters.
 */
#include "FrmConfigurar.h"

#include "app/DataModules.h"
#include "app/Encerramento.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/JanelaFilha.h"
#include "app/Segredos.h"
#include "app/Sistema.h"
#include "platform/core/Funcoes.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBCheckBox.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include "platform/core/Excecoes.h"
#include "platform/crypto/CofreSegredos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DestruicaoTela.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Values index FPaginas, so their order must match the tab titles created in Montar.
enum Pagina { Empresa, CertificadoEmail, NFe, ClienteVendedor };
enum class Caixa { Maiusculas, Misto, Minusculas };

// A row of Campos. Group boxes appear on a page in the order their first field is met, and every
// Escolhas group, the email check boxes and Buscas lines and the logos come after these rows.
struct CampoTela {
    Pagina pagina;
    const char* grupo; // empty: the page's own list
    const char* rotulo;
    const char* coluna;
    Caixa caixa;
    const char* dica;
};

const char* const DicaIBGE = "obrigatório caso sua empresa emita Nota Fiscal Eletrônica";
const char* const DicaLote =
    "Pela legislação brasileira este campo deve ser sequencial e não pode ser alterado manualmente.";

// The plain edits of the screen, page by page, in the order they are laid out.
const CampoTela Campos[] = {
    {Empresa, "", "Razão Social", "NOME", Caixa::Maiusculas, ""},
    {Empresa, "", "Nome fantasia:", "NOMEFANTASIA", Caixa::Misto, ""},
    {Empresa, "", "ID Empresa", "EMPRESA", Caixa::Maiusculas,
     "Código da empresa ou filial (código 1 sempre será empresa matriz)"},
    {Empresa, "", "CNPJ", "CNPJ", Caixa::Maiusculas, ""},
    {Empresa, "", "I.E.", "IE", Caixa::Maiusculas, ""},
    {Empresa, "", "I.M.", "IM", Caixa::Maiusculas, ""},
    {Empresa, "", "CNAE", "CNAE", Caixa::Maiusculas, ""},
    {Empresa, "", "&Endereço", "ENDERECO", Caixa::Maiusculas, ""},
    {Empresa, "", "Número", "NUMERO", Caixa::Maiusculas, ""},
    {Empresa, "", "Complemento", "COMPLEMENTO", Caixa::Maiusculas, ""},
    {Empresa, "", "&Bairro", "BAIRRO", Caixa::Maiusculas, ""},
    {Empresa, "", "CE&P", "CEP", Caixa::Maiusculas, ""},
    {Empresa, "", "Ci&dade", "CIDADE", Caixa::Maiusculas, ""},
    {Empresa, "", "&UF", "UF", Caixa::Maiusculas, ""},
    {Empresa, "", "Cód. Cidade [IBGE]", "IDCIDADE", Caixa::Maiusculas, DicaIBGE},
    {Empresa, "", "Cód. UF [IBGE]", "IDUF", Caixa::Maiusculas, DicaIBGE},
    {Empresa, "", "F&one", "FONE", Caixa::Maiusculas, ""},
    {Empresa, "", "Contato", "CONTATO", Caixa::Maiusculas, ""},
    {Empresa, "", "Site da Empresa", "SITE", Caixa::Minusculas, ""},
    {Empresa, "", "E - mail da Empresa", "EMAIL", Caixa::Minusculas, ""},
    {Empresa, "Alíquotas - Regime da Empresa", "Simples Nacional %", "REGIME_TRIBALIQUOT", Caixa::Misto, ""},
    {Empresa, "Alíquotas - Regime da Empresa", "PIS %", "ALIQPIS", Caixa::Misto, ""},
    {Empresa, "Alíquotas - Regime da Empresa", "COFINS %", "ALIQCOFINS", Caixa::Misto, ""},
    {CertificadoEmail, "Email - Configurações", "Servidor de Saída (SMTP)", "EMAIL_SMTPHOST", Caixa::Misto,
     ""},
    {CertificadoEmail, "Email - Configurações", "Porta", "EMAIL_SMTPPORTA", Caixa::Misto, ""},
    {CertificadoEmail, "Email - Configurações", "Usuário", "EMAIL_USUARIO", Caixa::Misto, ""},
    {CertificadoEmail, "Email - Configurações", "Servidor de Entrada (POP)", "EMAIL_POP3HOST", Caixa::Misto,
     ""},
    {CertificadoEmail, "Email - Configurações", "Porta", "EMAIL_POP3PORTA", Caixa::Misto, ""},
    {CertificadoEmail, "Email - Configurações", "De/From (nome abreviado da empresa)", "EMAIL_NOME",
     Caixa::Misto, ""},
    {CertificadoEmail, "Certificado Digital", "Local do Certificado (A1)", "NFE_CERTIFICADO_LOCAL",
     Caixa::Misto, ""},
    {CertificadoEmail, "Certificado Digital", "Série do Certificado (A3)", "NFE_CERTIFICADO_NUMSERIE",
     Caixa::Misto, ""},
    {CertificadoEmail, "Responsável Técnico do Software Emissor de NF-e/NFC-e/SAT CF-e",
     "CNPJ:", "RESPTEC_CNPJ", Caixa::Maiusculas, ""},
    {CertificadoEmail, "Responsável Técnico do Software Emissor de NF-e/NFC-e/SAT CF-e",
     "Contato:", "RESPTEC_XCONTATO", Caixa::Maiusculas, ""},
    {CertificadoEmail, "Responsável Técnico do Software Emissor de NF-e/NFC-e/SAT CF-e",
     "F&one:", "RESPTEC_FONE", Caixa::Maiusculas, ""},
    {CertificadoEmail, "Responsável Técnico do Software Emissor de NF-e/NFC-e/SAT CF-e",
     "E-mail:", "RESPTEC_EMAIL", Caixa::Minusculas, ""},
    {CertificadoEmail, "Responsável Técnico do Software Emissor de NF-e/NFC-e/SAT CF-e",
     "ID - CSRT:", "RESPTEC_IDCSRT", Caixa::Maiusculas, ""},
    {CertificadoEmail, "Responsável Técnico do Software Emissor de NF-e/NFC-e/SAT CF-e",
     "CSRT:", "RESPTEC_CSRT", Caixa::Maiusculas, ""},
    {NFe, "Configuração Documento/Número Fiscal/Optante do Simples Nacional:", "Modelo:", "NFE_MODELO",
     Caixa::Maiusculas, "Informe o número: 55"},
    {NFe, "Configuração Documento/Número Fiscal/Optante do Simples Nacional:", "Série:", "NFE_SERIE",
     Caixa::Maiusculas, ""},
    {NFe, "Configuração Documento/Número Fiscal/Optante do Simples Nacional:", "Ultima Sequência NF-e:",
     "NFE_SEQUENCIA", Caixa::Maiusculas, DicaLote},
    {NFe, "Configuração Documento/Número Fiscal/Optante do Simples Nacional:", "Lote de Envio:", "NFE_LOTE",
     Caixa::Maiusculas, DicaLote},
};

// colunas is the number of button columns in the radio group. itens keeps caption and stored value
// pairs in button order.
struct EscolhaTela {
    Pagina pagina;
    const char* titulo;
    const char* coluna;
    int colunas;
    std::initializer_list<std::pair<const char*, const char*>> itens; // caption, stored value
};

// Each entry becomes a radio group added straight to its page, outside any form group, after every
// Campos group already placed there.
const EscolhaTela Escolhas[] = {
    {Empresa,
     "Regime Tributário ISSQN",
     "REGTRIBISSQN",
     2,
     {{"0 - Nenhum", "0"},
      {"1 - Microempresa municipal", "1"},
      {"2 - Estimativa", "2"},
      {"3 - Sociedade de profissionais", "3"},
      {"4 - Cooperativa", "4"},
      {"5 - Microempresário Individual (MEI)", "5"},
      {"6 - Microempresário e Empresa de Pequeno Porte (ME EPP)", "6"}}},
    {Empresa, "Ind. Rat. ISSQN", "INDRATISSQN", 2, {{"Sim", "0"}, {"Não", "1"}}},
    {Empresa,
     "Regime Tributário",
     "REGIME_TRIB",
     1,
     {{"1 - Simples Nacional", "1"},
      {"2 - Simples Nacional - excesso de sublimite da receita bruta", "2"},
      {"3 - Regime Normal", "3"}}},
    {CertificadoEmail,
     "SSL - Tipo",
     "SSL_TIPO",
     3,
     {{"OpenSSL", "OPENSSL"}, {"WinCrypt", "WINCRYPT"}, {"Capicom", "CAPICOM"}}},
    {CertificadoEmail, "TSL - Tipo", "TSL_TIPO", 2, {{"LT_ALL", "LT_ALL"}, {"LT_TLSV1_2", "LT_TLSV1_2"}}},
    {NFe, "Modelo de DANFE", "NFE_TIPODANFE", 2, {{"Retrato", "1"}, {"Paisagem", "2"}}},
    {NFe,
     "Tipo de emissão",
     "NFE_FORMAEMISSAO",
     3,
     {{"Normal", "1"}, {"Contingência (offline)", "2"}, {"SCAN", "3"}, {"EPEC", "4"}, {"FSDA", "5"}}},
    {NFe,
     "Frete por conta do:",
     "FRETEPADRAO",
     1,
     {{"Contratação do Frete por conta do Remetente (CIF);", "0"},
      {"Contratação do Frete por conta do destinatário/remetente (FOB);", "1"},
      {"Contratação do Frete por conta de terceiros;", "2"},
      {"Transporte próprio por conta do remetente;", "3"},
      {"Transporte próprio por conta do destinatário;", "4"},
      {"Sem Transportadora.", "9"}}},
    {NFe,
     "Tipo de Ambiente (para NF-e)",
     "NFE_AMBIENTE",
     2,
     {{"Produção (Real)", "0"}, {"Homologação (Teste)", "1"}}},
};

// sql keeps a %WHERE% marker after its own filter and is handed as it is to the lookup's
// SearchQuery. campoNome is the column shown and searched beside CODIGO.
struct BuscaTela {
    Pagina pagina;
    const char* grupo;
    const char* rotulo;
    const char* coluna;
    const char* sql;
    const char* campoNome;
};

const char* const DicaBusca = "Clique no botão ou  tecle F8 para localizar";

const BuscaTela Buscas[] = {
    {NFe, "CFOP padrão para Venda", "Dentro do estado", "CFOP_VNDUFLOCAL",
     "SELECT * FROM CAD_CFOP\r\nWHERE\r\nOPERACAO='S'\r\nAND\r\n%WHERE%", "DESCRICAO"},
    {NFe, "CFOP padrão para Venda", "Fora do estado", "CFOP_VNDAUFEXTERNO",
     "SELECT * FROM CAD_CFOP\r\nWHERE\r\nOPERACAO='S'\r\nAND\r\n%WHERE%", "DESCRICAO"},
    {ClienteVendedor, "Cliente e Vendedor Padrão", "Cliente", "VND_IDCLIENTEPADRAO",
     "SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO='CLIENTE'\r\nAND\r\n%WHERE%", "NOME"},
    {ClienteVendedor, "Cliente e Vendedor Padrão", "Vendedor", "VND_IDVENDPADRAO",
     "SELECT * FROM CAD_CLIENTES\r\nWHERE\r\nTIPO IN "
     "('VENDEDOR','REPRESENTANTE','BALCONISTA','FUNCIONARIO','PREPOSTO','TELEVENDAS','WEBVENDAS')\r\nAND\r\n%"
     "WHERE%",
     "NOME"},
};

// Written as caption|pattern pairs. FiltroQt turns it into Qt's form before the dialog gets it.
const char* const FiltroImagens =
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|GIF Image "
    "(*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons "
    "(*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

// A filter of captions and their patterns, all separated by "|" ("Imagens|*.png;*.jpg|Todos|*.*"), in the
// form Qt's file dialogs take ("Imagens (*.png;*.jpg);;Todos (*.*)").
QString FiltroQt(const QString& filtro) {
    // Example: "All (*.gif)|*.gif|Bitmaps|*.bmp" gives "All (*.gif);;Bitmaps (*.bmp)". A caption
    // that already holds "(" is kept as it is, and one without gets its pattern appended.
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    // Stepping by pairs with i + 1 < size drops a trailing caption that has no pattern.
    for (int i = 0; i + 1 < partes.size(); i += 2)
        saida << (partes[i].contains(QLatin1Char('('))
                      ? partes[i]
                      : partes[i] + QStringLiteral(" (") + partes[i + 1] + QLatin1Char(')'));
    return saida.join(QStringLiteral(";;"));
}

// Shared by the logo builder, MostrarImagens, DefinirLogo and the double-click handler, which tell
// the two pictures apart by these names.
const QString ColunaLogoPrincipal = QStringLiteral("INF_IMGPRINCIPAL");
const QString ColunaLogoNFe = QStringLiteral("INF_IMGIMPRIMIR");

// The edit of a plain field: upper case, lower case or as typed; its hint.
TDBEdit* ConfigurarEdit(QWidget* tela, const CampoTela& c, Dataset* ds) {
    auto* e = new TDBEdit(tela);
    const QString coluna = QString::fromLatin1(c.coluna);
    e->setObjectName(QStringLiteral("edt") + coluna);
    // Only Maiusculas forces upper case. Misto is left as typed, and Minusculas is handled just
    // below.
    e->SetMaiusculas(c.caixa == Caixa::Maiusculas);
    // Example: typing "A" after "ab" gives "abA", which becomes "aba" with the cursor kept at 3.
    // The re-emitted textEdited enters this lambda again and stops there, since the text is
    // already lower case.
    if (c.caixa == Caixa::Minusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toLower()) {
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
                emit e->textEdited(e->text());
            }
        });
    // UF holds the two-letter state code.
    if (coluna == QLatin1String("UF")) e->setMaxLength(2);
    // Only the first character is tested, so an empty dica sets no tooltip.
    if (*c.dica) e->setToolTip(QString::fromUtf8(c.dica));
    // The object name "edt" plus the column is what Edit() searches for.
    e->SetCampo(ds, coluna);
    return e;
}

// An edit and its "..." button on one line.
QWidget* ConfigurarComBotao(QWidget* tela, QWidget* edit, QToolButton*& botao) {
    // Only creates the button and returns it through botao. Each caller connects its own click.
    botao = new QToolButton(tela);
    botao->setText(QStringLiteral("..."));
    return Forma::Junto(tela, Forma::Fila({{edit, 1}, botao}));
}

// Not data-bound: the stored secret is never loaded into it, and its text reaches the row only
// through DefinirSegredo.
QLineEdit* ConfigurarSenha(QWidget* tela, const char* nome) {
    auto* e = new QLineEdit(tela);
    e->setObjectName(QLatin1String(nome));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// Only EMAIL_SSLTSL is built with vazioMarcado set.
TDBCheckBox* ConfigurarCaixa(QWidget* tela, const char* legenda, const char* coluna, Dataset* ds,
                             bool vazioMarcado) {
    auto* c = new TDBCheckBox(QString::fromUtf8(legenda), tela);
    c->setObjectName(QStringLiteral("chk") + QLatin1String(coluna));
    c->SetCampo(ds, QString::fromLatin1(coluna));
    if (vazioMarcado) c->SetVazioMarcado(true);
    return c;
}

TDBRadioGroup* ConfigurarEscolha(QWidget* pagina, const EscolhaTela& e, Dataset* ds) {
    auto* g = new TDBRadioGroup(QString::fromUtf8(e.titulo), pagina, e.colunas);
    g->setObjectName(QStringLiteral("rg") + QLatin1String(e.coluna));
    for (const auto& [legenda, valor] : e.itens)
        g->AdicionarItem(QString::fromUtf8(legenda), QString::fromLatin1(valor));
    g->SetCampo(ds, QString::fromLatin1(e.coluna));
    return g;
}

// The lookup runs on GConexao and not on the connection of ds. Its list shows CODIGO and the row's
// name column, and its binding to the column of b goes through SetDataBinding.
TIDBEditDialog* ConfigurarBusca(QWidget* tela, const BuscaTela& b, Dataset* ds) {
    auto* edit = new TIDBEditDialog(tela);
    edit->setObjectName(QStringLiteral("edt") + QLatin1String(b.coluna));
    edit->setToolTip(QString::fromUtf8(DicaBusca));
    edit->SetConnection(GConexao);
    edit->ConnectionDialog = GConexao;
    edit->SearchQuery = QString::fromLatin1(b.sql);
    edit->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                    QStringLiteral("CÓDIGO:"), 10, {}, 0, FieldType::Integer);
    edit->SearchDialogFieldList.Add(QLatin1String(b.campoNome), QLatin1String(b.campoNome),
                                    QLatin1String(b.campoNome) + QLatin1Char(':'), 90, {}, 0,
                                    FieldType::String, true, scContains, scUpper);
    // The picked row's code goes into the field.
    edit->SQLdbCampoParametro = QStringLiteral("CODIGO");
    edit->SetDataBinding(ds, QString::fromLatin1(b.coluna));
    return edit;
}

} // namespace

TFrmConfigurar::TFrmConfigurar(QWidget* parent)
    : QWidget(parent), FConfig(std::make_unique<TConfiguracaoEmpresa>(GConexao)) {
    setObjectName(QStringLiteral("FrmConfigurar"));
    setWindowTitle(QStringLiteral("Configuração do Sistema"));
    Montar();
    // The first tab is made current before any show, so the window always opens on "Dados da
    // Empresa".
    PageControl->setCurrentIndex(0);
    // Two checks for unsaved work: changes to the row itself, and typed passwords or a pending
    // folder, which live outside the row until Gravar.
    PerguntarAoSair(this, &FConfig->db_Parametros());
    PerguntarAoSair(this, [this] {
        return !edtSenhaCertificado->text().isEmpty() || !edtSenhaEmail->text().isEmpty() ||
               FConfig->PastaRaizesAlterada();
    });
    // Repaints both logos whenever the row's values change or the row moves.
    connect(&FConfig->db_Parametros(), &Dataset::DataChanged, this, [this] { MostrarImagens(); });
    connect(&FConfig->db_Parametros(), &Dataset::Scrolled, this, [this] { MostrarImagens(); });
}

TFrmConfigurar::~TFrmConfigurar() {
    DesligarTela(this);
}

void TFrmConfigurar::Montar() {
    auto* barra = new TFrmFrameBarra(this);
    barra->LblBarraTitulo->setText(QStringLiteral("Configuração e padronização do sistema"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    for (const char* titulo : {"Dados da Empresa", "Certificado e email", "NF-e", "Cliente e Vendedor"})
        FPaginas << Forma::PaginaRolagem(PageControl, QString::fromUtf8(titulo));

    Dataset* ds = &FConfig->db_Parametros();
    // Each edit is kept in FEdits for Edit(). MontarLinha may add further rows beside it, such as
    // the passwords and the trusted-roots folder.
    for (const CampoTela& c : Campos) {
        TDBEdit* e = ConfigurarEdit(this, c, ds);
        FEdits << e;
        MontarLinha(Formulario(c.pagina, QString::fromUtf8(c.grupo)), QString::fromUtf8(c.rotulo),
                    QString::fromLatin1(c.coluna), e);
    }
    // Formulario returns the existing "Email - Configurações" form, so these rows come after its
    // last Campos field.
    Forma::Linhas(
        Formulario(CertificadoEmail, QStringLiteral("Email - Configurações")),
        {{QString(), ConfigurarCaixa(this, "Usar segurança SSL/TSL", "EMAIL_SSLTSL", ds, true)},
         {QString(), btnTestarEmail = new QPushButton(QStringLiteral("Enviar e-mail de teste"), this)},
         {QString(), ConfigurarCaixa(this, "Enviar e-mail do XML/PDF da NF-e para o cliente",
                                     "NFE_ENVIAREMAIL", ds, false)}});
    // EnviarEmailTeste reports failure by throwing, and Protegido catches it at the click.
    connect(btnTestarEmail, &QPushButton::clicked, this,
            [this] { Protegido([this] { btnTestarEmailClick(); }); });
    for (const EscolhaTela& e : Escolhas)
        FPaginas[e.pagina]->addWidget(ConfigurarEscolha(FPaginas[e.pagina]->parentWidget(), e, ds));
    for (const BuscaTela& b : Buscas)
        Formulario(b.pagina, QString::fromUtf8(b.grupo))
            ->addRow(QString::fromUtf8(b.rotulo), ConfigurarBusca(this, b, ds));
    FPaginas[Empresa]->addWidget(MontarImagens());
    // The stretch is added last so every page's controls stay packed at the top.
    for (QVBoxLayout* l : FPaginas)
        l->addStretch();
    Forma::Pecas(new QVBoxLayout(this), {barra, {PageControl, 1}, MontarBotoes()});
}

// Forms are keyed by page and group, for example "1/Email - Configurações". Each is created on
// first request and appended to its page at that moment, as a QGroupBox, or as a frameless QWidget
// for an empty group.
QFormLayout* TFrmConfigurar::Formulario(int pagina, const QString& grupo) {
    const QString chave = QString::number(pagina) + QLatin1Char('/') + grupo;
    if (QFormLayout* f = FFormularios.value(chave)) return f;
    auto* f = new QFormLayout;
    QWidget* conteudo = FPaginas[pagina]->parentWidget();
    QWidget* caixa = grupo.isEmpty() ? new QWidget(conteudo) : new QGroupBox(grupo, conteudo);
    caixa->setLayout(f);
    FPaginas[pagina]->addWidget(caixa);
    FFormularios.insert(chave, f);
    return f;
}

// edtSenhaCertificado, edtSenhaEmail and edtRaizesConfiaveis exist only because Campos lists
// NFE_CERTIFICADO_LOCAL, EMAIL_USUARIO and NFE_CERTIFICADO_NUMSERIE. The constructor, FormShow and
// the exit buttons all use them.
void TFrmConfigurar::MontarLinha(QFormLayout* f, const QString& rotulo, const QString& coluna, TDBEdit* e) {
    if (coluna == QLatin1String("NFE_CERTIFICADO_LOCAL")) {
        MontarCertificado(f, rotulo, e);
    } else if (coluna == QLatin1String("NFE_CERTIFICADO_NUMSERIE")) {
        f->addRow(rotulo, ConfigurarComBotao(this, e, btnNumSerie));
        connect(btnNumSerie, &QToolButton::clicked, this,
                [this] { Protegido([this] { btnNumSerieClick(); }); });
        // The trusted-roots folder row goes right after the A3 serial row, inside the "Certificado
        // Digital" group.
        MontarRaizes(f);
    } else {
        f->addRow(rotulo, e);
    }
    // The secrets sit beside the field they belong with; they are typed, never shown.
    if (coluna == QLatin1String("EMAIL_USUARIO"))
        f->addRow(QStringLiteral("Senha"), edtSenhaEmail = ConfigurarSenha(this, "edtEMAIL_SENHA"));
}

// Lays out four rows in this order: the path with its button, the password, the summary label,
// then the two key buttons.
void TFrmConfigurar::MontarCertificado(QFormLayout* f, const QString& rotulo, TDBEdit* local) {
    Forma::Linhas(
        f,
        {{rotulo, ConfigurarComBotao(this, local, btnCertificado)},
         {QStringLiteral("Senha do Certificado"),
          edtSenhaCertificado = ConfigurarSenha(this, "edtNFE_CERTIFICADO_SENHA")},
         {QString(), lblCertificado = new QLabel(this)},
         // The passwords are sealed with this seat's key; another seat needs a copy of it.
         {QStringLiteral("Chave das senhas"),
          Forma::Junto(this, Forma::Fila({btnExportarChave = new QPushButton(
                                              QStringLiteral("Exportar chave deste computador..."), this),
                                          btnImportarChave = new QPushButton(
                                              QStringLiteral("Importar chave de outro computador..."), this),
                                          Forma::TPeca::Mola()}))}});
    lblCertificado->setObjectName(QStringLiteral("lblCertificado"));
    lblCertificado->setWordWrap(true);
    // The chosen file goes straight into the row through DefinirCertificado. A cancelled dialog
    // returns an empty name and changes nothing.
    connect(btnCertificado, &QToolButton::clicked, this, [this] {
        Protegido([this] {
            const QString arquivo = QFileDialog::getOpenFileName(
                this, QStringLiteral("Selecione o Certificado"), QString(),
                FiltroQt(QStringLiteral("Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*")));
            if (!arquivo.isEmpty()) DefinirCertificado(arquivo);
        });
    });
    // Leaving the password field reads the certificate again with the typed text, so a wrong
    // password shows its error in the label.
    connect(edtSenhaCertificado, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { MostrarCertificado(); }); });
    connect(btnExportarChave, &QPushButton::clicked, this, [this] {
        Protegido([this] {
            const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar chave"),
                                                                 QStringLiteral("ChaveSegredos.key"),
                                                                 QStringLiteral("Chave (*.key)"));
            if (!arquivo.isEmpty()) ExportarChave(arquivo);
        });
    });
    connect(btnImportarChave, &QPushButton::clicked, this, [this] {
        Protegido([this] {
            const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Importar chave"),
                                                                 QString(), QStringLiteral("Chave (*.key)"));
            if (!arquivo.isEmpty()) ImportarChave(arquivo);
        });
    });
}

// This seat's, as the passwords' key: the tax authority's address and the suppliers' certificates are
// trusted when they chain to an authority of this folder.
void TFrmConfigurar::MontarRaizes(QFormLayout* f) {
    // The folder is not a row column. It goes through FConfig's pending value and is written to
    // the settings file by Gravar.
    f->addRow(QStringLiteral("Pasta das raízes confiáveis (ICP-Brasil)"),
              ConfigurarComBotao(this, edtRaizesConfiaveis = new QLineEdit(this), btnRaizesConfiaveis));
    edtRaizesConfiaveis->setObjectName(QStringLiteral("edtRaizesConfiaveis"));
    edtRaizesConfiaveis->setToolTip(
        QStringLiteral("Pasta com os certificados das autoridades certificadoras raiz e intermediárias da "
                       "ICP-Brasil em que este computador confia: conferem o endereço da SEFAZ e os "
                       "certificados das notas de fornecedores."));
    // Each change, including FormShow's setText with the file's own value, is recorded as pending.
    // PastaRaizesAlterada treats that initial value as unchanged because it equals the file.
    connect(edtRaizesConfiaveis, &QLineEdit::textChanged, this,
            [this](const QString& pasta) { FConfig->DefinirPastaRaizes(pasta); });
    connect(btnRaizesConfiaveis, &QToolButton::clicked, this, [this] {
        Protegido([this] {
            // The dialog starts at the folder currently typed. Cancelling returns an empty path
            // and leaves the text as it was.
            const QString pasta = QFileDialog::getExistingDirectory(
                this, QStringLiteral("Selecione a pasta das raízes confiáveis"), edtRaizesConfiaveis->text());
            if (!pasta.isEmpty()) edtRaizesConfiaveis->setText(pasta);
        });
    });
}

// The two pictures: a button to choose, a double click to clear.
QWidget* TFrmConfigurar::MontarImagens() {
    auto* grade = new QGridLayout;
    // Holds pointers to the member pointers, so the loop below fills imgPrincipal, imgNFe and
    // their buttons.
    const std::tuple<QLabel**, QPushButton**, const char*, QString> logos[] = {
        {&imgPrincipal, &btnLogoPrincipal, "Definir Logotipo\r\nPapel de parede do Sistema",
         ColunaLogoPrincipal},
        {&imgNFe, &btnLogoNFe, "Logotipo NF-e\r\n(Nota Fiscal Eletrônica)", ColunaLogoNFe}};
    int lado = 0;
    for (const auto& [img, botao, legenda, coluna] : logos) {
        *img = new QLabel(this);
        (*img)->setToolTip(QStringLiteral("2 cliques limpar"));
        (*img)->setFixedSize(160, 100);
        (*img)->setScaledContents(true);
        (*img)->installEventFilter(this);
        *botao = new QPushButton(QString::fromUtf8(legenda), this);
        // coluna is captured by value, so each button writes its own picture column.
        connect(*botao, &QPushButton::clicked, this, [this, coluna] {
            Protegido([this, coluna] {
                const QString arquivo = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                     FiltroQt(QLatin1String(FiltroImagens)));
                if (!arquivo.isEmpty()) DefinirLogo(coluna, arquivo);
            });
        });
        // Picture in row 0 and button in row 1; lado puts the main logo in column 0 and the NF-e
        // logo in column 1.
        grade->addWidget(*img, 0, lado);
        grade->addWidget(*botao, 1, lado++);
    }
    return Forma::Grupo(QString(), FPaginas[Empresa]->parentWidget(), grade);
}

QLayout* TFrmConfigurar::MontarBotoes() {
    auto* botoes = new TBarraAcoes(this);
    btnCadastrarEmpresa =
        botoes->Botao(QStringLiteral("Cadastrar Empresa"), [this] { btnCadastrarEmpresaClick(); });
    botoes->addStretch();
    btnGravar = botoes->Botao(QStringLiteral("&Gravar e Sair"), [this] { btnGravarClick(); });
    btnCancelar = botoes->Botao(QStringLiteral("&Cancelar e Sair"), [this] { btnCancelarClick(); });
    // Tab reaches the two that close the screen first, as it always has.
    setTabOrder(btnCancelar, btnCadastrarEmpresa);
    return botoes;
}

// A linear search by object name. The lookup edits share the "edt" prefix but are not in FEdits,
// so their columns return nullptr, as do unknown columns.
TDBEdit* TFrmConfigurar::Edit(const QString& coluna) const {
    for (TDBEdit* e : FEdits)
        if (e->objectName() == QStringLiteral("edt") + coluna) return e;
    return nullptr;
}

void TFrmConfigurar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show loads the row. Later shows keep what is on screen and any pending edit.
    if (FMostrada) return;
    FMostrada = true;
    Protegido([this] { FormShow(); });
}

void TFrmConfigurar::FormShow() {
    // The row must be open before the secrets, logos, certificate and folder below are shown.
    // FTipoDANFE stays empty when the row has no DANFEREPORT column.
    FConfig->Abrir(EmpresaSessao());
    const Field* danfe = FConfig->db_Parametros().FindField(QStringLiteral("DANFEREPORT"));
    FTipoDANFE = danfe ? danfe->AsString() : QString();
    MostrarSegredos();
    MostrarImagens();
    MostrarCertificado();
    // Goes through the textChanged handler, which stores this value as pending.
    edtRaizesConfiaveis->setText(FConfig->PastaRaizes());
    if (FConfig->SegredosDeOutraEstacao()) MensagemAlerta(Segredos::MensagemOutraEstacao());
}

void TFrmConfigurar::MostrarSegredos() {
    using S = TConfiguracaoEmpresa::TSegredo;
    using E = TConfiguracaoEmpresa::TEstadoSegredo;
    // The edits are always emptied. Only the placeholder tells whether a secret is stored, stored
    // elsewhere, or absent.
    for (auto [edit, segredo] :
         {std::pair{edtSenhaCertificado, S::SenhaCertificado}, {edtSenhaEmail, S::SenhaEmail}}) {
        edit->clear();
        switch (FConfig->EstadoSegredo(segredo)) {
        case E::Vazio:
            edit->setPlaceholderText(QStringLiteral("nenhuma senha gravada"));
            break;
        case E::Definido:
            edit->setPlaceholderText(QStringLiteral("senha gravada (digite para trocar)"));
            break;
        case E::Ilegivel:
            edit->setPlaceholderText(QStringLiteral("senha gravada em outro computador: digite-a novamente"));
            break;
        }
    }
}

void TFrmConfigurar::MostrarImagens() {
    const Dataset& ds = FConfig->db_Parametros();
    for (auto [img, coluna] : {std::pair{imgPrincipal, ColunaLogoPrincipal}, {imgNFe, ColunaLogoNFe}}) {
        const Field* f = ds.Active() ? ds.FindField(coluna) : nullptr;
        const QString arquivo = f ? f->AsString() : QString();
        // The column holds a file path. An empty path or a missing file leaves a blank picture.
        img->setPixmap(!arquivo.isEmpty() && QFileInfo::exists(arquivo) ? QPixmap(arquivo) : QPixmap());
    }
}

void TFrmConfigurar::MostrarCertificado() {
    const Field* f = FConfig->db_Parametros().Active()
                         ? FConfig->db_Parametros().FindField(QStringLiteral("NFE_CERTIFICADO_LOCAL"))
                         : nullptr;
    const QString arquivo = f ? f->AsString().trimmed() : QString();
    // With no path the label is cleared and the certificate is not read.
    if (arquivo.isEmpty()) {
        lblCertificado->clear();
        return;
    }
    // A typed password is tried first and the stored one otherwise. An EVeloraErro ends up as the
    // label's text, while other exception types reach the caller.
    try {
        const TResumoCertificado c = FConfig->LerCertificado(arquivo, edtSenhaCertificado->text());
        lblCertificado->setText(QStringLiteral("Titular: %1\nCNPJ: %2\nValidade: %3 a %4")
                                    .arg(c.Assunto, FormatarCPFCNPJ(c.CNPJ),
                                         c.ValidoDe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")),
                                         c.ValidoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))));
    } catch (const EVeloraErro& e) {
        lblCertificado->setText(e.Mensagem());
    }
}

// An empty field leaves its stored secret as it is.
void TFrmConfigurar::GuardarSegredosDigitados() {
    FConfig->DefinirSegredo(TConfiguracaoEmpresa::TSegredo::SenhaCertificado, edtSenhaCertificado->text());
    FConfig->DefinirSegredo(TConfiguracaoEmpresa::TSegredo::SenhaEmail, edtSenhaEmail->text());
}

void TFrmConfigurar::btnGravarClick() {
    // Sealed here, the passwords open only where this seat's key is: the user decides before another
    // seat's passwords are replaced.
    const bool digitou = !edtSenhaCertificado->text().isEmpty() || !edtSenhaEmail->text().isEmpty();
    // The question is asked only when a password was typed and some stored secret came from
    // another seat. Declining leaves the edit and the typed passwords untouched.
    if (digitou && FConfig->SegredosDeOutraEstacao() &&
        !MensagemConfirmacao(QStringLiteral(
            "As senhas serão gravadas com a chave desta estação. As outras estações só poderão lê-las "
            "depois de importar essa chave (\"Exportar chave deste computador...\" aqui, \"Importar chave "
            "de outro computador...\" nelas). Gravar assim mesmo?")))
        return;
    GuardarSegredosDigitados();
    // When Gravar refuses, the window stays open. The passwords just sealed stay in the unposted
    // row and are posted on a later save or dropped on cancel.
    if (!FConfig->Gravar()) return;
    // The main window's company line and printouts read db_empresa.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* principal = qobject_cast<TFrmPrincipal*>(w); principal && principal->db_empresa())
            principal->AbrirEmpresa();
    Fechar();
}

void TFrmConfigurar::btnTestarEmailClick() {
    const TConfiguracaoEmpresa::TTesteEmail teste = FConfig->EnviarEmailTeste(edtSenhaEmail->text());
    MensagemInformacao(QStringLiteral("E-mail de teste enviado para %1.").arg(teste.Destinatario));
}

void TFrmConfigurar::btnCancelarClick() {
    FConfig->Cancelar();
    Fechar();
}

void TFrmConfigurar::btnCadastrarEmpresaClick() {
    if (!MensagemConfirmacao(QStringLiteral("Cadastrar outra empresa?"))) return;
    // The copy is posted at once on its own dataset, apart from this screen's pending edit. The
    // new id it returns is not used.
    FConfig->CadastrarEmpresa();
    AvisoSistema(QStringLiteral("Cadastro foi realizada com sucesso. Foi feito uma cópia da atual empresa "
                                "selecionada.\r\n\r\nNa proxima tela, selecione a nova empresa. Para efetuar "
                                "alterações que desejar."));
}

void TFrmConfigurar::DefinirCertificado(const QString& arquivo) {
    Dataset& ds = FConfig->db_Parametros();
    // Same rule as EditarSeNecessario: only Browse switches to Edit.
    if (ds.State() == DatasetState::Browse) ds.Edit();
    ds.FieldByName(QStringLiteral("NFE_CERTIFICADO_LOCAL")).SetAsString(arquivo);
    MostrarCertificado();
}

void TFrmConfigurar::ExportarChave(const QString& destino) {
    CofreSegredos::ExportarChave(destino);
    MensagemInformacao(QStringLiteral("Chave exportada. Guarde o arquivo em local seguro: quem o tiver lê as "
                                      "senhas gravadas nas configurações."));
}

void TFrmConfigurar::ImportarChave(const QString& origem) {
    if (!MensagemConfirmacao(
            QStringLiteral("A chave deste computador será substituída pela do arquivo. Senhas "
                           "gravadas só com a chave atual precisarão ser digitadas de novo. "
                           "Continuar?")))
        return;
    // After the key changes, the placeholders and the certificate summary are refreshed, since
    // which secrets this seat can open may have changed.
    CofreSegredos::ImportarChave(origem);
    MostrarSegredos();
    MostrarCertificado();
}

void TFrmConfigurar::btnNumSerieClick() {
    const Field* f = FConfig->db_Parametros().FindField(QStringLiteral("SSL_TIPO"));
    // A missing column, an empty value and OPENSSL all get the SSL-type message. Any other value
    // gets the A1-file message, and neither branch reads a serial.
    if (!f || f->AsString() == QLatin1String("OPENSSL") || f->AsString().isEmpty()) {
        MensagemAlerta(QStringLiteral(
            "[Tipo de SSL] Para ler número de série de certificado digital, utilize WinCrypt ou Capicom."));
        return;
    }
    // There is no certificate store to pick from on this platform.
    MensagemAlerta(
        QStringLiteral("Neste sistema o certificado digital é lido de um arquivo A1 (PFX): informe-o em "
                       "\"Local do Certificado (A1)\" com a sua senha."));
}

void TFrmConfigurar::DefinirLogo(const QString& coluna, const QString& arquivo) {
    FConfig->DefinirImagem(coluna, arquivo);
    MostrarImagens();
    // Only the main logo warns, because the main screen reads its picture when the program starts.
    if (coluna == ColunaLogoPrincipal)
        AvisoSistema(
            QStringLiteral("Proxima vez que abrir o sistema, a imagem da tela principal será alterada "
                           "para a que você selecionou."));
}

void TFrmConfigurar::LimparLogo(const QString& coluna) {
    // An empty path clears the column in the row, and the picture goes blank.
    FConfig->DefinirImagem(coluna, QString());
    MostrarImagens();
}

bool TFrmConfigurar::eventFilter(QObject* objeto, QEvent* evento) {
    // A double click on either picture clears its column and is consumed there.
    if (evento->type() == QEvent::MouseButtonDblClick && (objeto == imgPrincipal || objeto == imgNFe)) {
        const QString coluna = objeto == imgPrincipal ? ColunaLogoPrincipal : ColunaLogoNFe;
        Protegido([this, coluna] { LimparLogo(coluna); });
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFrmConfigurar::keyPressEvent(QKeyEvent* e) {
    // Esc leaves as the window's close button does, asking first when something was typed.
    if (e->key() == Qt::Key_Escape) {
        TJanelaFilha::Fechar(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmConfigurar::Fechar() {
    // The passwords typed were stored with the rest, or dropped with it.
    edtSenhaCertificado->clear();
    edtSenhaEmail->clear();
    TJanelaFilha::Fechar(this);
}

void TFrmConfigurar::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Runs once, even if the close event repeats.
    if (FFechada) return;
    FFechada = true;
    // Both answers are taken before the row is closed. The message is shown only when a row
    // exists, yet the program ends either way.
    const bool encerra = FConfig->FecharEncerra();
    const bool temEmitente = TConfiguracaoEmpresa::ExisteEmitente(GConexao);
    FConfig->db_Parametros().Close();
    if (encerra) {
        if (temEmitente)
            MensagemInformacao(QStringLiteral(
                "O sistema sera fechado para iniciar com as alterações feitas nas configurações."));
        EncerrarSistema();
        return;
    }
    // Otherwise the data module reloads the session company's parameters, when both it and the
    // system object exist.
    if (::BaseDados && GSistema) ::BaseDados->ReabrirParametros(EmpresaSessao());
}
