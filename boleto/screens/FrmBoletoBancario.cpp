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
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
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
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString PastaRemessa = QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Remessa\\");
const QString Legenda = QStringLiteral("Boleto Bancário [Gerar e Imprimir]");

QDate LerData(const QString& texto) {
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) throw EVeloraErro(QStringLiteral("'%1' não é uma data válida").arg(texto.trimmed()));
    return data;
}

// The progress bar goes back to 0 when a run ends, whatever happened.
struct TProgressoZerado {
    QProgressBar* Barra;
    ~TProgressoZerado() { Barra->setValue(0); }
};

} // namespace

TFrmBoletoBancario::TFrmBoletoBancario(QWidget* parent)
    : TFrmFinanceiro(QStringLiteral("FrmBoletoBancario"), Legenda, QStringLiteral("Boleto Bancário"), parent),
      VzBoleto1(std::make_unique<TVzBoleto>()), VzBoletoFC(std::make_unique<TVzBoletoFCFortes>()) {
    // The boleto component as the screen places it, with its print component linked.
    TVzBoleto& b = *VzBoleto1;
    b.SetLeCedenteRetorno(true);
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
    b.ListadeBoletos().Clear();
    b.SetDirArqRemessa(PastaRemessa);
    b.SetDirArqRetorno(QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Retorno\\"));
    b.SetNomeArqRemessa(QStringLiteral("VeloraVizevizu_Remessa"));
    b.SetNomeArqRetorno(QStringLiteral("VeloraVizevizu_Retorno"));
    VzBoletoFC->SetDirLogo(QStringLiteral("C:\\VeloraVizevizu\\Boletos\\Logos"));

    db_BoletoConfigurar = new Dataset(GConexao, this);
    db_BoletoConfigurar->setObjectName(QStringLiteral("db_BoletoConfigurar"));
    db_BoletoConfigurar->SetSQL(QStringLiteral("SELECT * FROM VIEW_CEDENTES WHERE EMPRESA=:EMPRESA"));
    db_ViewBoletos = new Dataset(GConexao, this);
    db_ViewBoletos->setObjectName(QStringLiteral("db_ViewBoletos"));
    db_ViewBoletosRemessas = new Dataset(GConexao, this);
    db_ViewBoletosRemessas->setObjectName(QStringLiteral("db_ViewBoletosRemessas"));

    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    FLayoutTela->addWidget(ProgressBar);

    auto* topo = new QHBoxLayout;
    FLayoutTela->addLayout(topo);
    auto* periodo = new QGroupBox(QStringLiteral("Periodo de &Vencimentos"), this);
    auto* lp = new QHBoxLayout(periodo);
    const auto data = [this, lp](const QString& rotulo, const QString& nome) {
        lp->addWidget(new QLabel(rotulo));
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setInputMask(QStringLiteral("99/99/9999"));
        connect(e, &QLineEdit::editingFinished, this,
                [e] { Protegido([e] { e->setText(CompletarData(e->text())); }); });
        lp->addWidget(e);
        return e;
    };
    dtInicial = data(QStringLiteral("De"), QStringLiteral("dtInicial"));
    dtFinal = data(QStringLiteral("Até"), QStringLiteral("dtFinal"));
    topo->addWidget(periodo);

    auto* layoutArquivo = new QGroupBox(QStringLiteral("&Layout do Arquivo"), this);
    layoutArquivo->setObjectName(QStringLiteral("BoxLayoutArquivo"));
    auto* la = new QHBoxLayout(layoutArquivo);
    RbCNAB240 = new QRadioButton(QStringLiteral("CNAB240"), layoutArquivo);
    RbCNAB400 = new QRadioButton(QStringLiteral("CNAB400"), layoutArquivo);
    RbCNAB240->setChecked(true);
    la->addWidget(RbCNAB240);
    la->addWidget(RbCNAB400);
    topo->addWidget(layoutArquivo);

    auto* clientes = new QGroupBox(this);
    auto* lc = new QHBoxLayout(clientes);
    chkCliente = new QCheckBox(QStringLiteral("Todos os Clientes"), clientes);
    chkCliente->setChecked(true);
    lc->addWidget(chkCliente);
    lc->addWidget(new QLabel(QStringLiteral("Cliente")));
    EditCliente = new TIDBEditDialog(clientes);
    EditCliente->setObjectName(QStringLiteral("EditCliente"));
    EditClienteNome = new QLineEdit(clientes);
    EditClienteNome->setObjectName(QStringLiteral("EditClienteNome"));
    EditClienteNome->setReadOnly(true);
    EditCliente->SetConnection(GConexao);
    EditCliente->ConnectionDialog = GConexao;
    EditCliente->SQLdbFazBusca = true;
    EditCliente->SQLdbSQL =
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='CLIENTE' AND CODIGO=:CODIGO");
    EditCliente->SQLdbCampoParametro = QStringLiteral("CODIGO");
    EditCliente->SQLdbCampoRetorno = QStringLiteral("NOME");
    EditCliente->SQLdbFocusControl = EditClienteNome;
    EditCliente->SearchQuery = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='CLIENTE' AND %WHERE%");
    EditCliente->MaxCriteria = 2;
    EditCliente->SearchDialogFieldList.Add(QStringLiteral("NOME"), QStringLiteral("NOME"),
                                           QStringLiteral("NOME:"), 40, {}, 0, FieldType::String, true,
                                           scContains);
    EditCliente->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                           QStringLiteral("CÓDIGO:"), 10, {}, 0, FieldType::Integer, true,
                                           scEqual);
    EditCliente->setEnabled(false);
    lc->addWidget(EditCliente);
    lc->addWidget(EditClienteNome, 1);
    connect(chkCliente, &QCheckBox::clicked, this, [this](bool todos) {
        EditCliente->setEnabled(!todos);
        if (!todos) EditCliente->Editor()->setFocus();
    });
    topo->addWidget(clientes, 1);

    auto* configuracao = new QGroupBox(QStringLiteral("Co&nfiguração do Boleto"), this);
    auto* lg = new QGridLayout(configuracao);
    ComboCedentes = new QComboBox(configuracao);
    ComboCedentes->setObjectName(QStringLiteral("ComboCedentes"));
    ComboCedentes->setMaxVisibleItems(12);
    // The list is read when the screen opens and again when a configuration is saved or deleted.
    connect(&AvisoGravacao::Instancia(), &AvisoGravacao::TabelaGravada, this, [this](const QString& tabela) {
        if (tabela.compare(QLatin1String("FIN_CONTA_CORRENTE_BOLETO"), Qt::CaseInsensitive) == 0 ||
            tabela.compare(QLatin1String("FIN_CONTA_CORRENTE"), Qt::CaseInsensitive) == 0)
            Protegido([this] { ReabrirConfiguracoes(); });
    });
    EditLocalPagamento =
        new QLineEdit(QStringLiteral("ATÉ O VENCIMENTO PAGÁVEL EM QUALQUER BANCO"), configuracao);
    EditLocalPagamento->setObjectName(QStringLiteral("EditLocalPagamento"));
    lg->addWidget(ComboCedentes, 0, 0, 1, 2);
    lg->addWidget(new QLabel(QStringLiteral("Local de pagamento")), 1, 0);
    lg->addWidget(EditLocalPagamento, 1, 1);
    FLayoutTela->addWidget(configuracao);

    auto* registros = new QGroupBox(QStringLiteral("Registros"), this);
    auto* lr = new QVBoxLayout(registros);
    GridViewBoletos = new TDBGrade(registros);
    GridViewBoletos->setObjectName(QStringLiteral("GridViewBoletos"));
    GridViewBoletos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridViewBoletos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lr->addWidget(GridViewBoletos, 1);
    FLayoutTela->addWidget(registros, 1);

    auto* barra = new QHBoxLayout;
    FLayoutTela->addLayout(barra);
    const auto botao = [this](QBoxLayout* l, const QString& legenda, std::function<void()> acao) {
        auto* b = new QPushButton(legenda, this);
        l->addWidget(b);
        connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { Protegido(acao); });
        return b;
    };
    BtnPesquisar = botao(lr, QStringLiteral("Pesquisar..."), [this] { FiltrarBoletos(); });
    LblTotal = new QLabel(QStringLiteral("R$ 0,00"), this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    barra->addWidget(LblTotal);
    barra->addStretch();
    BtnImprimir = botao(barra, QStringLiteral("Gerar Boletos..."), [this] { BtnImprimirClick(); });
    BtnRemessa = botao(barra, QStringLiteral("Gerar Remessa..."), [this] { BtnRemessaClick(); });
    BtnAbrirPasta = botao(barra, QStringLiteral("Abrir Pasta de Boletos"), [this] { AbrirPastaBoletos(); });
    BtnSair = botao(barra, QStringLiteral("Sai&r"), [this] { close(); });

    AoFechar = [this] {
        db_BoletoConfigurar->Close();
        db_ViewBoletos->Close();
        db_ViewBoletosRemessas->Close();
    };

    const QDate hoje = QDate::currentDate();
    dtInicial->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    dtFinal->setText(hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    ReabrirConfiguracoes();
}

TFrmBoletoBancario::~TFrmBoletoBancario() {
    // The print component is freed first: it drops its link to the boleto component.
    VzBoleto1->SetVzBoletoFC(nullptr);
}

void TFrmBoletoBancario::ReabrirConfiguracoes() {
    const QVariant atual = ComboCedentes->currentData();
    db_BoletoConfigurar->Close();
    db_BoletoConfigurar->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    db_BoletoConfigurar->Open();
    ComboCedentes->clear();
    for (db_BoletoConfigurar->First(); !db_BoletoConfigurar->Eof(); db_BoletoConfigurar->Next())
        ComboCedentes->addItem(db_BoletoConfigurar->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                               db_BoletoConfigurar->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    ComboCedentes->setCurrentIndex(atual.isValid() ? ComboCedentes->findData(atual) : -1);
}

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
    f.Cliente = EditCliente->Text();
    return f;
}

void TFrmBoletoBancario::FiltrarBoletos() {
    ConfiguracaoEscolhida();
    const TFiltroBoletos filtro = Filtro();
    TGeracaoBoletos::AbrirBoletos(*db_ViewBoletos, filtro);
    TGeracaoBoletos::AbrirBoletos(*db_ViewBoletosRemessas, filtro);
    FormatarCampos(*db_ViewBoletos);
    FormatarCampos(*db_ViewBoletosRemessas);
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
    setWindowTitle(
        Legenda + QStringLiteral(" (") +
        Formatos::Decimais(double(db_ViewBoletos->RecordCount()), 0) +
        QStringLiteral(" registros )"));
    Currency total;
    for (db_ViewBoletos->First(); !db_ViewBoletos->Eof(); db_ViewBoletos->Next())
        total = total + db_ViewBoletos->FieldByName(QStringLiteral("VALOR")).AsCurrency();
    LblTotal->setText(Formatos::Dinheiro(total));
    db_ViewBoletos->First();
}

TEnderecoEmpresa TFrmBoletoBancario::EnderecoEmpresa() {
    TEnderecoEmpresa e;
    e.CNPJ = GParametros->Empresa.CNPJ;
    TBaseDados* dados = BaseDadosNFe();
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

TGeracaoBoletos TFrmBoletoBancario::Geracao() {
    TGeracaoBoletos g(*GConexao, *VzBoleto1);
    g.Progresso = [this](int atual, int total) {
        ProgressBar->setMaximum(total);
        ProgressBar->setValue(atual);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return g;
}

void TFrmBoletoBancario::BtnImprimirClick() {
    const int configuracao = ConfiguracaoEscolhida();
    FiltrarBoletos();
    {
        const TProgressoZerado zerar{ProgressBar};
        Geracao().GerarBoletos(configuracao, Filtro(), EnderecoEmpresa());
    }
    FiltrarBoletos();
}

void TFrmBoletoBancario::BtnRemessaClick() {
    const TVzLayoutRemessa layout = RbCNAB240->isChecked() ? TVzLayoutRemessa::c240 : TVzLayoutRemessa::c400;
    FiltrarBoletos();
    const int configuracao = ConfiguracaoEscolhida();
    QStringList arquivos;
    {
        const TProgressoZerado zerar{ProgressBar};
        arquivos = Geracao().GerarRemessa(configuracao, Filtro(), EnderecoEmpresa(), layout,
                                          EditLocalPagamento->text());
    }
    FiltrarBoletos();
    for (const QString& arquivo : arquivos)
        MensagemAlerta(QStringLiteral("O arquivo ") + QFileInfo(arquivo).fileName() +
                       QStringLiteral(" foi gerado com sucesso."));
}

void TFrmBoletoBancario::AbrirPastaBoletos() {
    const QString pasta = Caminhos::DeCaminhoWindows(PastaRemessa);
    QDir().mkpath(pasta);
    QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}
