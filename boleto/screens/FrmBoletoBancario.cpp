/*
 * Lets the user pick a due-date period, a customer filter and a boleto configuration, and shows
 * the matching receivables in a grid with their count and total. A search opens two datasets
 * through TGeracaoBoletos with the same configuration and filter. Printing and remittance each
 * refresh that list, then run a TGeracaoBoletos built by Geracao over the screen's own boleto
 * component, then refresh again so the grid shows the flags just written. While a run goes,
 * TProgressoZerado keeps FGerando set and closeEvent refuses to close. The configuration combo is
 * reloaded when the screen opens and whenever the configuration tables are saved.
 */
#include "FrmBoletoBancario.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "boleto/VzBoleto.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "business/Rotinas.h"
#include "nfe/issuing/BaseDados.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/core/Funcoes.h"
#include "platform/db/AvisoGravacao.h"
#include "platform/db/Dataset.h"
#include "platform/ui/AbrirExterno.h"
#include "platform/ui/BarraAcoes.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Windows-style folder for remittance files. The constructor hands it to the boleto component and
// AbrirPastaBoletos opens it, so both point at one place.
const QString PastaRemessa = QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Remessa\\");
// Also the base of the window title, which FiltrarBoletos extends with the record count.
const QString Legenda = QStringLiteral("Boleto Bancário [Gerar e Imprimir]");

// Reads a dd/MM/yyyy field strictly. Surrounding spaces are dropped, and a blank or impossible day
// throws, so Filtro stops a search or run before any query is opened.
QDate LerData(const QString& texto) {
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) throw EVeloraErro(QStringLiteral("'%1' não é uma data válida").arg(texto.trimmed()));
    return data;
}

// While a run goes the screen is busy; the progress bar goes back to 0 when it ends, whatever happened.
struct TProgressoZerado {
    // Setting the flag on construction and clearing it in the destructor ties it to the block's
    // scope, so a run that throws still lets the screen close afterwards.
    TProgressoZerado(QProgressBar* barra, bool& ocupado) : Barra(barra), Ocupado(ocupado) { Ocupado = true; }
    ~TProgressoZerado() {
        Barra->setValue(0);
        Ocupado = false;
    }
    QProgressBar* Barra;
    bool& Ocupado;
};

// A date typed whole in its mask, completed when left ("5" is the 5th of this month).
QLineEdit* BoletoData(QWidget* tela, const char* nome) {
    auto* e = new QLineEdit(tela);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(QStringLiteral("99/99/9999"));
    // The completion runs when the field loses focus or Enter is pressed, rewriting the text
    // through CompletarData under Protegido.
    QObject::connect(e, &QLineEdit::editingFinished, tela,
                     [e] { Protegido([e] { e->setText(CompletarData(e->text())); }); });
    return e;
}

// The customer chosen by code (F8 searches by name or code); off while "Todos os Clientes" is ticked.
TIDBEditDialog* BoletoBuscaCliente(QWidget* tela) {
    auto* e = new TIDBEditDialog(tela);
    e->setObjectName(QStringLiteral("EditCliente"));
    e->SetConnection(GConexao);
    e->ConnectionDialog = GConexao;
    e->SQLdbFazBusca = true;
    // The lookup by code: the parameter CODIGO takes the typed code, and NOME is the value
    // returned for display.
    e->SQLdbSQL = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='CLIENTE' AND CODIGO=:CODIGO");
    e->SQLdbCampoParametro = QStringLiteral("CODIGO");
    e->SQLdbCampoRetorno = QStringLiteral("NOME");
    e->SearchQuery = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='CLIENTE' AND %WHERE%");
    // Two criteria, matching the two search fields added below: name by containment, code by
    // equality.
    e->MaxCriteria = 2;
    e->SearchDialogFieldList.Add(QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("NOME:"), 40,
                                 {}, 0, FieldType::String, true, scContains);
    e->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                 QStringLiteral("CÓDIGO:"), 10, {}, 0, FieldType::Integer, true, scEqual);
    e->setEnabled(false);
    return e;
}

// The boleto's configuration and the place of payment printed on it.
QGridLayout* BoletoConfiguracao(QWidget* tela, QComboBox*& configuracao, QLineEdit*& local) {
    // The widgets are returned through the reference parameters, so the caller's members are set
    // while the layout is being built.
    configuracao = new QComboBox(tela);
    configuracao->setObjectName(QStringLiteral("ComboCedentes"));
    configuracao->setMaxVisibleItems(12);
    // The default place-of-payment text. BtnRemessaClick passes whatever is here, and Executar
    // writes it in ASCII capitals on remittance titles only.
    local = new QLineEdit(QStringLiteral("ATÉ O VENCIMENTO PAGÁVEL EM QUALQUER BANCO"), tela);
    local->setObjectName(QStringLiteral("EditLocalPagamento"));
    auto* grade = new QGridLayout;
    grade->addWidget(configuracao, 0, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Local de pagamento")), 1, 0);
    grade->addWidget(local, 1, 1);
    return grade;
}

} // namespace

TFrmBoletoBancario::TFrmBoletoBancario(QWidget* parent)
    : TFrmFinanceiro(QStringLiteral("FrmBoletoBancario"), Legenda, QStringLiteral("Boleto Bancário"), parent),
      VzBoleto1(std::make_unique<TVzBoleto>()), VzBoletoFC(std::make_unique<TVzBoletoFCFortes>()) {
    // The boleto component as the screen places it, with its print component linked.
    TVzBoleto& b = *VzBoleto1;
    b.SetLeCedenteRetorno(true);
    // CNAB400 is only the starting value: each remittance sets the layout from the radio buttons.
    b.SetLayoutRemessa(TVzLayoutRemessa::c400);
    b.SetImprimirMensagemPadrao(true);
    b.SetRemoveAcentosArqRemessa(false);
    b.Cedente().SetTipoInscricao(TVzPessoa::pJuridica);
    b.Cedente().SetIdentDistribuicao(TVzIdentDistribuicao::tbBancoDistribui);
    b.Banco().SetTipoCobranca(TVzTipoCobranca::cobSantander);
    b.Banco().SetLayoutVersaoArquivo(0);
    b.Banco().SetLayoutVersaoLote(0);
    b.Banco().SetCasasDecimaisMoraJuros(2);
    b.Banco().SetDensidadeGravacao(QStringLiteral("0"));
    b.SetVzBoletoFC(VzBoletoFC.get());
    // Starts with an empty title list; ConfigurarCedente clears it again before every run.
    b.ListadeBoletos().Clear();
    b.SetDirArqRemessa(PastaRemessa);
    b.SetDirArqRetorno(QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Retorno\\"));
    b.SetNomeArqRemessa(QStringLiteral("VeloraVizevizu_Remessa"));
    b.SetNomeArqRetorno(QStringLiteral("VeloraVizevizu_Retorno"));
    VzBoletoFC->SetDirLogo(QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Logos"));

    db_BoletoConfigurar = new Dataset(GConexao, this);
    db_BoletoConfigurar->setObjectName(QStringLiteral("db_BoletoConfigurar"));
    // Lists every configuration of the session's company; ReabrirConfiguracoes binds EMPRESA each
    // time it reopens.
    db_BoletoConfigurar->SetSQL(QStringLiteral("SELECT * FROM VIEW_CEDENTES WHERE EMPRESA=:EMPRESA"));
    db_ViewBoletos = new Dataset(GConexao, this);
    db_ViewBoletos->setObjectName(QStringLiteral("db_ViewBoletos"));
    db_ViewBoletosRemessas = new Dataset(GConexao, this);
    db_ViewBoletosRemessas->setObjectName(QStringLiteral("db_ViewBoletosRemessas"));

    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    auto* pesquisar = new TBarraAcoes(this);
    auto* barra = new TBarraAcoes(this);
    Forma::Pecas(
        FLayoutTela,
        {ProgressBar,
         Forma::Fila(
             {Forma::Grupo(
                  QStringLiteral("Periodo de &Vencimentos"), this,
                  Forma::Fila({new QLabel(QStringLiteral("De")), dtInicial = BoletoData(this, "dtInicial"),
                               new QLabel(QStringLiteral("Até")), dtFinal = BoletoData(this, "dtFinal")})),
              Forma::Grupo(QStringLiteral("&Layout do Arquivo"), this,
                           Forma::Fila({RbCNAB240 = new QRadioButton(QStringLiteral("CNAB240"), this),
                                        RbCNAB400 = new QRadioButton(QStringLiteral("CNAB400"), this)}),
                           QStringLiteral("BoxLayoutArquivo")),
              {Forma::Grupo(
                   QString(), this,
                   Forma::Fila({chkCliente = new QCheckBox(QStringLiteral("Todos os Clientes"), this),
                                new QLabel(QStringLiteral("Cliente")),
                                EditCliente = BoletoBuscaCliente(this),
                                {EditClienteNome = new QLineEdit(this), 1}})),
               1}}),
         Forma::Grupo(QStringLiteral("Co&nfiguração do Boleto"), this,
                      BoletoConfiguracao(this, ComboCedentes, EditLocalPagamento)),
         {Forma::Grupo(QStringLiteral("Registros"), this,
                       Forma::Pilha({{GridViewBoletos = new TDBGrade(this), 1}, pesquisar})),
          1},
         barra});
    // The defaults are the CNAB240 layout and all customers, which matches EditCliente being
    // created disabled.
    RbCNAB240->setChecked(true);
    chkCliente->setChecked(true);
    EditClienteNome->setObjectName(QStringLiteral("EditClienteNome"));
    EditClienteNome->setReadOnly(true);
    EditCliente->SQLdbFocusControl = EditClienteNome;
    // clicked fires only on user clicks, so the setChecked above does not run this. Unticking
    // enables the code field and moves focus into its editor.
    connect(chkCliente, &QCheckBox::clicked, this, [this](bool todos) {
        EditCliente->setEnabled(!todos);
        if (!todos) EditCliente->Editor()->setFocus();
    });

    // The list is read when the screen opens and again when a configuration is saved or deleted.
    connect(&AvisoGravacao::Instancia(), &AvisoGravacao::TabelaGravada, this, [this](const QString& tabela) {
        // Table names are compared without case. Saving either table reloads the combo, keeping
        // the current choice if it still exists.
        if (tabela.compare(QLatin1String("FIN_CONTA_CORRENTE_BOLETO"), Qt::CaseInsensitive) == 0 ||
            tabela.compare(QLatin1String("FIN_CONTA_CORRENTE"), Qt::CaseInsensitive) == 0)
            Protegido([this] { ReabrirConfiguracoes(); });
    });
    // The titles listed are the configuration's: another chosen lists its own.
    connect(ComboCedentes, &QComboBox::activated, this, [this] {
        // Refilters only after a search has opened the list, so choosing a configuration first
        // runs no query and does not reject half-typed dates.
        if (db_ViewBoletos->Active()) Protegido([this] { FiltrarBoletos(); });
    });
    GridViewBoletos->setObjectName(QStringLiteral("GridViewBoletos"));
    GridViewBoletos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridViewBoletos->setSelectionBehavior(QAbstractItemView::SelectRows);
    BtnPesquisar = pesquisar->Botao(QStringLiteral("Pesquisar..."), [this] { FiltrarBoletos(); });
    barra->addWidget(LblTotal = new QLabel(QStringLiteral("R$ 0,00"), this));
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    barra->addStretch();
    BtnImprimir = barra->Botao(QStringLiteral("Gerar Boletos..."), [this] { BtnImprimirClick(); });
    BtnRemessa = barra->Botao(QStringLiteral("Gerar Remessa..."), [this] { BtnRemessaClick(); });
    BtnAbrirPasta = barra->Botao(QStringLiteral("Abrir Pasta de Boletos"), [this] { AbrirPastaBoletos(); });
    BtnSair = barra->Sair(QStringLiteral("Sai&r"));

    AoFechar = [this] {
        db_BoletoConfigurar->Close();
        db_ViewBoletos->Close();
        db_ViewBoletosRemessas->Close();
    };

    // The period opens as today through 30 days ahead, written in the same dd/MM/yyyy form LerData
    // expects.
    const QDate hoje = QDate::currentDate();
    dtInicial->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    dtFinal->setText(hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    // Nothing is selected on opening, since the combo had no earlier choice to keep.
    ReabrirConfiguracoes();
}

TFrmBoletoBancario::~TFrmBoletoBancario() {
    // The print component is freed first: it drops its link to the boleto component.
    VzBoleto1->SetVzBoletoFC(nullptr);
}

// Each combo item shows DESCRICAO and carries the configuration's CODIGO as its data.
void TFrmBoletoBancario::ReabrirConfiguracoes() {
    // Read before clear() drops it; invalid when nothing was chosen.
    const QVariant atual = ComboCedentes->currentData();
    db_BoletoConfigurar->Close();
    db_BoletoConfigurar->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    db_BoletoConfigurar->Open();
    ComboCedentes->clear();
    for (db_BoletoConfigurar->First(); !db_BoletoConfigurar->Eof(); db_BoletoConfigurar->Next())
        ComboCedentes->addItem(db_BoletoConfigurar->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                               db_BoletoConfigurar->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    // Restores the choice by code, not by position. If that configuration was deleted, findData
    // gives -1 and the combo is left with nothing chosen, as after the first load.
    ComboCedentes->setCurrentIndex(atual.isValid() ? ComboCedentes->findData(atual) : -1);
}

// Every action that needs a configuration goes through here, so none runs with the combo empty.
int TFrmBoletoBancario::ConfiguracaoEscolhida() {
    if (ComboCedentes->currentIndex() < 0) {
        ComboCedentes->setFocus();
        MensagemAlerta(QStringLiteral("Selecione \"Configuração do Boleto\" "));
        Abort();
    }
    return ComboCedentes->currentData().toInt();
}

TFiltroBoletos TFrmBoletoBancario::Filtro() const {
    TFiltroBoletos f;
    f.Inicial = LerData(dtInicial->text());
    f.Final = LerData(dtFinal->text());
    f.TodosClientes = chkCliente->isChecked();
    // Takes the code field's text even when all customers are chosen; AbrirBoletos ignores it in
    // that case.
    f.Cliente = EditCliente->Text();
    return f;
}

void TFrmBoletoBancario::FiltrarBoletos() {
    const int configuracao = ConfiguracaoEscolhida();
    const TFiltroBoletos filtro = Filtro();
    // Both datasets are opened with the same configuration and filter, but only db_ViewBoletos is
    // shown in the grid and counted.
    TGeracaoBoletos::AbrirBoletos(*db_ViewBoletos, configuracao, filtro);
    TGeracaoBoletos::AbrirBoletos(*db_ViewBoletosRemessas, configuracao, filtro);
    FormatarCampos(*db_ViewBoletos);
    FormatarCampos(*db_ViewBoletosRemessas);
    // The grid is bound once, on the first search; later searches reopen the same dataset under
    // it.
    if (!GridViewBoletos->Modelo())
        GridViewBoletos->SetDataset(db_ViewBoletos,
                                    {{QStringLiteral("DATA"), QStringLiteral("Data:")},
                                     {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento:")},
                                     {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento:")},
                                     {QStringLiteral("NOSSONUMERO"), QStringLiteral("Nosso Numero")},
                                     {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Cliente:")},
                                     {QStringLiteral("VALOR"), QStringLiteral("Valor:")},
                                     {QStringLiteral("GERARBOLETO"), QStringLiteral("Impresso:")},
                                     {QStringLiteral("GERARREMESSA"), QStringLiteral("Remessa:")}});
    // The count has no decimals, so 12 rows give a title ending in "(12 registros )".
    setWindowTitle(Legenda + QStringLiteral(" (") +
                   Formatos::Decimais(double(db_ViewBoletos->RecordCount()), 0) +
                   QStringLiteral(" registros )"));
    // Sums VALOR over every row in Currency. The loop leaves the cursor past the end, so it is
    // moved back to the first row afterwards.
    Currency total;
    for (db_ViewBoletos->First(); !db_ViewBoletos->Eof(); db_ViewBoletos->Next())
        total = total + db_ViewBoletos->FieldByName(QStringLiteral("VALOR")).AsCurrency();
    // The symbol glued to the amount ("R$1.234,56").
    LblTotal->setText(QStringLiteral("R$") + Formatos::FormatarNumero(QStringLiteral("###,##0.00"), total));
    db_ViewBoletos->First();
}

TEnderecoEmpresa TFrmBoletoBancario::EnderecoEmpresa() {
    TEnderecoEmpresa e;
    // The CNPJ always comes from the login parameters, whichever source the address takes.
    e.CNPJ = GParametros->Empresa.CNPJ;
    TBaseDados* dados = BaseDadosNFe();
    // The data module's row is used only when the module exists, the dataset is open and it has a
    // row; every other case falls to the login parameters below.
    if (dados && dados->db_Parametros.Active() && !dados->db_Parametros.IsEmpty()) {
        Dataset& p = dados->db_Parametros;
        const auto campo = [&p](const char* nome) { return p.FieldByName(QLatin1String(nome)).AsString(); };
        e.Logradouro = campo("ENDERECO");
        e.Numero = campo("NUMERO");
        e.Bairro = campo("BAIRRO");
        e.Complemento = campo("COMPLEMENTO");
        e.CEP = campo("CEP");
        e.Cidade = campo("CIDADE");
        e.UF = campo("UF");
    } else {
        // Without the data module (a seat still starting), the parameters loaded at login.
        const TParametrosEmpresa& p = GParametros->Empresa;
        e.Logradouro = p.Endereco;
        e.Numero = p.Numero;
        e.Bairro = p.Bairro;
        e.Complemento = p.Complemento;
        e.CEP = p.Cep;
        e.Cidade = p.Cidade;
        e.UF = p.UF;
    }
    return e;
}

// Each call builds a fresh TGeracaoBoletos over the shared connection and this screen's boleto
// component, wired to the progress bar.
TGeracaoBoletos TFrmBoletoBancario::Geracao() {
    TGeracaoBoletos g(*GConexao, *VzBoleto1);
    g.Progresso = [this](int atual, int total) {
        // The maximum is set on every step from the total Executar passes, so 3 of 40 rows fills
        // the bar to 3/40.
        ProgressBar->setMaximum(total);
        ProgressBar->setValue(atual);
        // Lets the bar repaint during the run while keyboard and mouse input wait, so no button
        // can start a second run partway through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return g;
}

void TFrmBoletoBancario::BtnImprimirClick() {
    const int configuracao = ConfiguracaoEscolhida();
    // Searching first checks the dates and shows the rows about to be generated.
    FiltrarBoletos();
    int titulos = 0;
    {
        // The block scope ends the busy state and empties the bar before the list is refreshed,
        // also when generation throws.
        const TProgressoZerado zerar{ProgressBar, FGerando};
        titulos = Geracao().GerarBoletos(configuracao, Filtro(), EnderecoEmpresa());
    }
    // Reread so the grid shows the Impresso flags and the numbers just written.
    FiltrarBoletos();
    // The count is the number of receivables processed, which BoletosGerados turns into the
    // message.
    MensagemAlerta(TGeracaoBoletos::BoletosGerados(titulos));
}

void TFrmBoletoBancario::BtnRemessaClick() {
    // Read before anything else: the default CNAB240 tick gives c240, and CNAB400 gives c400.
    const TVzLayoutRemessa layout = RbCNAB240->isChecked() ? TVzLayoutRemessa::c240 : TVzLayoutRemessa::c400;
    FiltrarBoletos();
    const int configuracao = ConfiguracaoEscolhida();
    QStringList arquivos;
    {
        const TProgressoZerado zerar{ProgressBar, FGerando};
        arquivos = Geracao().GerarRemessa(configuracao, Filtro(), EnderecoEmpresa(), layout,
                                          EditLocalPagamento->text());
    }
    FiltrarBoletos();
    // One message per generated file name, shown after the list is refreshed.
    for (const QString& arquivo : arquivos)
        MensagemAlerta(QStringLiteral("O arquivo ") + QFileInfo(arquivo).fileName() +
                       QStringLiteral(" foi gerado com sucesso."));
}

void TFrmBoletoBancario::closeEvent(QCloseEvent* e) {
    // While FGerando is set, a close request is ignored and the screen stays open; only
    // TProgressoZerado clears the flag.
    if (FGerando) {
        e->ignore();
        return;
    }
    TFrmFinanceiro::closeEvent(e);
}

void TFrmBoletoBancario::AbrirPastaBoletos() {
    // The Windows-style constant goes through Caminhos::DeCaminhoWindows and then native
    // separators before use.
    const QString pasta = QDir::toNativeSeparators(Caminhos::DeCaminhoWindows(PastaRemessa));
    // mkpath creates every missing level and also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta)) {
        MensagemAviso(QStringLiteral("Não foi possível criar a pasta de boletos:\r\n%1").arg(pasta));
        return;
    }
    // A failed open, such as on a machine with no file manager, only warns; the created folder
    // stays.
    if (!AbrirNaAreaDeTrabalho(pasta))
        MensagemAviso(
            QStringLiteral("Não há um gerenciador de arquivos instalado neste computador para abrir "
                           "a pasta de boletos:\r\n%1")
                .arg(pasta));
}
