/*
 * Builds and configures the NF-e data module. The constructor loads the municipality table,
 * prepares the parameter query and the receivable and payable datasets, and wires the engine to
 * its mail component and to the status and message callbacks. ReabrirParametros loads one
 * company's parameter row. SetCertificados then pushes that row and the global parameters into the
 * engine: certificate, web services, folders, SSL and mail. GerarNFe runs those steps in order
 * before it builds a sale's invoice. TOperacaoSefaz sets a shared busy flag and signals the
 * change, so screens hooked through DesabilitarDuranteOperacao disable themselves while one
 * operation with the authority runs.
 */
#include "BaseDados.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "business/CertificadoEmpresa.h"
#include "business/finance/TituloFinanceiro.h"
#include "business/masterdata/Municipios.h"
#include "nfe/document/NFe.h"
#include "nfe/document/VzIBGE.h"
#include "nfe/issuing/GeradorNFeVenda.h"
#include "nfe/issuing/RotinasNFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/core/Caminhos.h"
#include "platform/core/ConfiguracaoLocal.h"
#include "platform/crypto/RaizesConfiaveis.h"
#include "platform/ui/Mensagens.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QWidget>

namespace {

// Decodes literals as UTF-8 so the accented status texts keep their characters.
QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// Lookup table for TextoStatusNFe; a status missing from it yields an empty text, which closes the
// status window.
constexpr struct {
    TStatusVzNFe Status;
    const char* Texto;
} GTextosStatus[] = {
    {stNFeStatusServico, "Verificando Status do servico..."},
    {stNFeRecepcao, "Enviando dados da NFe..."},
    {stNFeRetRecepcao, "Recebendo dados da NFe..."},
    {stNFeConsulta, "Consultando NFe..."},
    {stNFeCancelamento, "Enviando cancelamento de NFe..."},
    {stNFeInutilizacao, "Enviando pedido de inutilização..."},
    {stNFeRecibo, "Consultando recibo de lote..."},
    {stNFeCadastro, "Consultando cadastro..."},
    {stNFeEmail, "Enviando nota eletrônica por e-mail..."},
    {stNFeCCe, "Enviando carta de correção eletrônica..."},
    {stNFeEvento, "Enviando evento..."},
};

// A closed dataset or an unknown column gives an empty string, so callers fall back to defaults;
// an empty NFCE_QRCODE converts to 0 and selects veqr000.
QString TextoParametro(const Dataset& d, const char* coluna) {
    const Field* f = d.Active() ? d.FindField(Q(coluna)) : nullptr;
    return f ? f->AsString() : QString();
}

} // namespace

QString TextoStatusNFe(TStatusVzNFe status) {
    for (const auto& t : GTextosStatus)
        if (t.Status == status) return Q(t.Texto);
    return {};
}

// qobject_cast checks the dynamic type, so this is null when the global module is absent or of
// another class.
TBaseDados* BaseDadosNFe() {
    return qobject_cast<TBaseDados*>(::BaseDados);
}

TBaseDados::TBaseDados(Connection& conexao, QObject* parent)
    : TBaseDadosBase(parent), db_Parametros(&conexao), db_ctaReceber(&conexao), db_CtaPagar(&conexao) {
    setObjectName(QStringLiteral("BaseDados"));
    // Loaded before any invoice is built, since the writer completes municipality codes and names
    // from this table.
    CarregarMunicipiosNFe();
    db_Parametros.SetSQL(QStringLiteral("SELECT * FROM CONFIG_PARAMETROS WHERE EMPRESA=:EMPRESA"));
    // The finance registers' rules: the session's company, a new title's defaults, a payable's supplier.
    PrepararTitulo(db_ctaReceber, TituloReceber);
    PrepararTitulo(db_CtaPagar, TituloPagar);
    // The callbacks capture this, which is why the destructor clears them and the mail pointer
    // before the members are destroyed.
    VzNFe1.MAIL = &DAVuRode1;
    VzNFe1.OnStatusChange = [this](TVzDFe&) { VzNFe1StatusChange(); };
    VzNFe1.OnExibirMensagem = [](const QString& mensagem) { MensagemInformacao(mensagem); };
}

void CarregarMunicipiosNFe() {
    TVzIBGE& tabela = ObterTabelaMunicipios({});
    // A table filled by an earlier module is kept, so the load happens once per process.
    if (tabela.Quantidade() > 0) return;
    QList<TVzIBGECidade> cidades;
    for (const TMunicipio& m : TMunicipios::Tabela().Todos())
        cidades.append({m.Codigo, m.Nome, m.UF});
    tabela.Carregar(std::move(cidades));
}

TBaseDados::~TBaseDados() {
    VzNFe1.OnStatusChange = nullptr;
    VzNFe1.OnExibirMensagem = nullptr;
    VzNFe1.MAIL = nullptr;
}

void TBaseDados::ReabrirParametros(int empresa) {
    // Closing first makes Open fetch the new company's row instead of keeping the old result.
    db_Parametros.Close();
    db_Parametros.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    db_Parametros.Open();
}

void TBaseDados::SetGerarDANFE() {
    // Only the first call creates the printer. If the parameter is not FORTESREPORT, none is
    // created and a later call checks again, but folders are always reset.
    if (DANFE_FortesReport) return;
    if (GParametros && GParametros->NFE.GeradorDANFE == Q("FORTESREPORT")) {
        DANFE_FortesReport = std::make_unique<TVzNFeDANFeRL>();
        DANFE_FortesReport->SetVzNFe(&VzNFe1);
        ConfigurarDANFE(*DANFE_FortesReport, Caminhos::Caminho(Q("NFE\\PDF")));
    }
    DefinirPastas();
}

void TBaseDados::DefinirPastas() {
    TArquivosConfNFe& arquivos = VzNFe1.Configuracoes().Arquivos();
    arquivos.PathNFe = Caminhos::Caminho(Q("NFE\\GERADAS"));
    arquivos.PathInu = Caminhos::Caminho(Q("NFE\\INUTILIZADAS"));
    arquivos.PathEvento = Caminhos::Caminho(Q("NFE\\EVENTOS"));
    arquivos.SetPathSalvar(Caminhos::Caminho(Q("NFE\\SALVAR")));
    arquivos.SetPathSchemas(Caminhos::Schemas());
}

namespace {

// The digest of the certificate file's bytes; empty when it cannot be read.
QByteArray ResumoArquivoCertificado(const QString& arquivo) {
    QFile f(arquivo);
    // A blank name or a file that cannot be opened gives an empty digest.
    if (arquivo.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash resumo(QCryptographicHash::Sha256);
    if (!resumo.addData(&f)) return {};
    return resumo.result();
}

} // namespace

void TBaseDados::SetCertificados() {
    if (!GParametros) return;
    const TParametros& p = *GParametros;
    FContigencia = p.NFE.FormaEmissao == Q("2");

    // Opening a PFX is slow and a send applies the settings three times: the loaded certificate stays
    // while its file's bytes are the same (a new file name, password or serial unloads it on its own).
    // Otherwise the file is read again, not the bytes the engine kept from the last reading.
    const QByteArray resumo = ResumoArquivoCertificado(p.NFE.CertArquivo);
    // An empty digest never matches, so an unreadable file always unloads the certificate. Storing
    // the empty digest makes the next call unload it again.
    if (resumo.isEmpty() || resumo != FResumoCertificado) {
        TDFeSSL& ssl = VzNFe1.SSL();
        // Clearing the kept bytes forces the engine to read the PFX file itself on the next load.
        ssl.SetDadosPFX({});
        ssl.SetArquivoPFX(p.NFE.CertArquivo);
        ssl.DescarregarCertificado();
    }
    FResumoCertificado = resumo;
    // Drops any invoice left from a previous operation, so callers add theirs after this call.
    VzNFe1.NotasFiscais().Clear();
    // Every DANFE is portrait, whatever NFE_TIPODANFE says.
    if (auto* danfe = dynamic_cast<TVzDFeDANFeReport*>(VzNFe1.DANFE())) danfe->SetTipoDANFE(tiRetrato);

    TConfiguracoesNFe& conf = VzNFe1.Configuracoes();
    TGeralConfNFe& geral = conf.Geral();
    geral.SetModeloDF(moNFe);
    geral.VersaoDF = ve400;
    static constexpr TdfVersaoQrCode versoesQR[] = {veqr000, veqr100, veqr200};
    // For example, "2" selects veqr200, while "5", "-1", non-numeric text or an empty value
    // selects veqr000.
    const int qr = TextoParametro(db_Parametros, "NFCE_QRCODE").trimmed().toInt();
    geral.VersaoQRCode = qr >= 0 && qr <= 2 ? versoesQR[qr] : veqr000;

    AplicarCertificadoEmpresa(VzNFe1);

    TWebServicesConf& ws = conf.WebServices();
    ws.SetUF(p.Empresa.UF);
    ws.SetTimeOut(18000);
    ws.AguardarConsultaRet = 5000;
    ws.SetIntervaloTentativas(3000);
    ws.SetTentativas(10);
    ws.AjustaAguardaConsultaRet = true;
    ws.Visualizar = false;

    geral.ExibirErroSchema = false;
    geral.SetFormatoAlerta(Q("[ %TAGNIVEL%%TAG% ] %DESCRICAO% - %MSG%"));
    geral.SetIdCSC(TextoParametro(db_Parametros, "NFCE_IDCSC"));
    geral.SetCSC(TextoParametro(db_Parametros, "NFCE_CSC"));

    DefinirPastas();
    // A value of 1 means homologation; any other value means production.
    ws.Ambiente = p.NFE.Ambiente == 1 ? taHomologacao : taProducao;
    geral.FormaEmissao = FContigencia ? teContingencia : teNormal;
    geral.ForcarGerarTagRejeicao938 = fgtSempre;
    // The authority's endpoint is trusted through the system's store and this seat's roots folder.
    VzNFe1.SSL().PastaRaizes = RaizesConfiaveis::PastaConfigurada();
    ConfigurarBibliotecaSSL(VzNFe1, TextoParametro(db_Parametros, "SSL_TIPO"));
    SetEmailConfig();
}

void TBaseDados::prcDANFELogo() {
    auto* danfe = dynamic_cast<TVzDFeReport*>(VzNFe1.DANFE());
    if (!danfe) return;
    const QString logo = TextoParametro(db_Parametros, "INF_IMGIMPRIMIR");
    // An empty or missing path leaves the previous logo in place.
    if (!logo.isEmpty() && QFile::exists(logo)) danfe->Logo = logo;
}

void TBaseDados::SetEmailConfig() {
    if (!GParametros) return;
    const TEmail& e = GParametros->Email;
    DAVuRode1.Host = e.SMTPHost;
    DAVuRode1.Port = QString::number(e.SMTPPorta);
    DAVuRode1.Username = e.Usuario;
    DAVuRode1.Password = e.Senha;
    DAVuRode1.From = e.Usuario;
    // One flag turns on both SSL and TLS.
    DAVuRode1.SetSSL(e.SSLTSL);
    DAVuRode1.SetTLS(e.SSLTSL);
    DAVuRode1.ReadingConfirmation = false;
    DAVuRode1.UseThread = false;
    DAVuRode1.FromName = e.Nome;
    DAVuRode1.ArquivoCA = ConfiguracaoLocal::LerTexto(Q("CASMTP"));
}

void DesabilitarDuranteOperacao(QWidget* tela) {
    TBaseDados* dados = BaseDadosNFe();
    if (!dados) return;
    // Children keep their own enabled state: the screen's rules hold again once the operation ends.
    QObject::connect(dados, &TBaseDados::OperacaoMudou, tela, [tela](bool em) { tela->setEnabled(!em); });
    // A screen opened mid-operation missed the signal, so it is disabled here.
    if (dados->EmOperacao()) tela->setEnabled(false);
}

TOperacaoSefaz::TOperacaoSefaz(TBaseDados& dados) : FDados(dados) {
    // A refused second operation leaves FIniciada false, so its destructor does not clear the
    // running operation's flag.
    if (FDados.FEmOperacao) {
        AvisoSistema(TextoOperacaoEmAndamento());
        return;
    }
    FIniciada = true;
    FDados.FEmOperacao = true;
    emit FDados.OperacaoMudou(true);
}

TOperacaoSefaz::~TOperacaoSefaz() {
    if (!FIniciada) return;
    FDados.FEmOperacao = false;
    emit FDados.OperacaoMudou(false);
}

void TBaseDados::VzNFe1StatusChange() {
    const QString texto = TextoStatusNFe(VzNFe1.Status());
    MostrarStatusNFe(Q("Enviando NF-e"), texto, !texto.isEmpty());
    // Runs pending events so the status window repaints while the engine is working.
    QCoreApplication::processEvents();
}

void TBaseDados::GerarNFe(const TVendaNFe& dados) {
    // SetCertificados clears the engine's list again, so the invoice can only be added after it.
    prcDANFELogo();
    VzNFe1.NotasFiscais().Clear();
    SetGerarDANFE();
    SetCertificados();
    // Reset first so that a previous sale's responsible-technician code does not carry over to a
    // sale that has none.
    VzNFe1.Configuracoes().RespTec().IdCSRT = 0;
    if (const int id = IdCSRTVenda(dados.RespTec)) {
        VzNFe1.Configuracoes().RespTec().IdCSRT = id;
        VzNFe1.Configuracoes().RespTec().CSRT = dados.RespTec.CSRT;
    }
    TOpcoesNFeVenda opcoes;
    opcoes.NumNFe = dados.NotaFiscal;
    opcoes.Contingencia = FContigencia;
    // Fills the single invoice added to the list with the sale's data and the number taken.
    MontarNFeVenda(dados, opcoes, VzNFe1.NotasFiscais().Add().NFe());
}
