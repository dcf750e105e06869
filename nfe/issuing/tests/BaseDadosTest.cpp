/*
 * Tests the NF-e data module TBaseDados in the demo session: company parameters, the program's
 * municipality table, routing of the engine's messages and status to the test messenger, how
 * parameter columns configure the engine, DANFE printer and mail sender, and also the status
 * window's look and the text-based choices of SSL library and TLS type. The DadosNFe fixture
 * selects company 1 and builds a fresh TBaseDados for each test. Configurar writes
 * CONFIG_PARAMETROS columns and then reruns the reload steps, so each test reads the settings
 * those columns produce.
 */
#include "nfe/issuing/BaseDados.h"
#include "nfe/document/VzIBGE.h"
#include "nfe/issuing/FrmStatusNFe.h"
#include "nfe/issuing/RotinasNFe.h"
#include "nfe/transmission/NotasFiscais.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class DadosNFe : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        // Company 1 is selected before the data module is built on the session connection.
        GSistema->SetEmpresa(1);
        base = std::make_unique<TBaseDados>(Con());
    }
    // Sets parameter columns of company 1 and applies them as the settings screen's save does.
    void Configurar(const QStringList& atribuicoes) {
        for (const QString& a : atribuicoes)
            banco->Executar({QStringLiteral("UPDATE CONFIG_PARAMETROS SET %1 WHERE EMPRESA = 1").arg(a)});
        // Parameters are reloaded, reopened for company 1 and the certificates reapplied in this
        // order; the checks that follow read the engine, DANFE and mail settings these calls
        // produce.
        CarregarParametros();
        dados().ReabrirParametros(1);
        dados().SetCertificados();
    }

    // Installs the test messenger for the fixture's life; duplo-> exposes its recorded messages
    // and status-window state.
    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TBaseDados> base;
    TBaseDados& dados() { return *base; }
};

TEST_F(DadosNFe, ParametrosDaEmpresa) {
    // Company 2 is reopened while the session stays on company 1, showing the parameters load by
    // the company passed.
    dados().ReabrirParametros(2);
    EXPECT_EQ(dados().db_Parametros.FieldByName(QStringLiteral("CIDADE")).AsString(),
              QStringLiteral("SOROCABA"));
    ::BaseDados = &dados();
    EXPECT_EQ(BaseDadosNFe(), &dados());
    ::BaseDados = nullptr;
}

// The data module gives the NF-e layer the municipality table the program carries, by code and by
// name within a state.
TEST_F(DadosNFe, TabelaDeMunicipiosDoPrograma) {
    // Over 5500 entries; a lower-case name still finds its code, an accented name matches as
    // written, the right name in the wrong state gives 0, and an unknown code gives an empty name.
    EXPECT_GT(ObterTabelaMunicipios({}).Quantidade(), 5500);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("campinas"), QStringLiteral("SP"), {}), 3509502);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("São Paulo"), QStringLiteral("SP"), {}), 3550308);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("Campinas"), QStringLiteral("MG"), {}), 0);
    EXPECT_EQ(ObterNomeMunicipio({}, 5300108, {}), QStringLiteral("Brasília"));
    EXPECT_EQ(ObterNomeMunicipio({}, 1234567, {}), QString());
}

// The engine's message box (Visualizar) goes through the messenger, addressed as every box is.
TEST_F(DadosNFe, CaixaDoMotorPeloMensageiro) {
    ASSERT_TRUE(dados().VzNFe1.OnExibirMensagem);
    // The handler is set by the data module; exactly one message reaches the messenger, and its
    // text only has to end with the engine's text, leaving room for a prefix.
    dados().VzNFe1.OnExibirMensagem(QStringLiteral("Status Serviço: 107 - Serviço em Operação"));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(
        duplo->Mensagens[0].texto.endsWith(QStringLiteral("Status Serviço: 107 - Serviço em Operação")));
}

TEST_F(DadosNFe, FormaDeEmissao) {
    struct {
        const char* forma;
        bool contingencia;
    } casos[] = {{"1", false}, {"2", true}, {"3", false}, {"4", false}, {"5", false}};
    for (const auto& c : casos) {
        Configurar({QStringLiteral("NFE_FORMAEMISSAO = '%1'").arg(QLatin1String(c.forma))});
        EXPECT_EQ(dados().Contigencia(), c.contingencia) << c.forma;
        EXPECT_EQ(dados().VzNFe1.Configuracoes().Geral().FormaEmissao,
                  c.contingencia ? teContingencia : teNormal)
            << c.forma;
    }
}

TEST_F(DadosNFe, MotorConfiguradoPelosParametros) {
    TPkiTeste::ConfiarNaPasta(QStringLiteral("/srv/icp-brasil"));
    // An invoice is loaded first to show that reapplying the parameters empties the engine's
    // invoice list.
    dados().VzNFe1.NotasFiscais().Add();
    // Traced below: NFCE_IDCSC '7' becomes "000007", NFE_AMBIENTE '1' gives taHomologacao, a NULL
    // QR code gives veqr000, and the single 'SIM' turns on both SSL and TLS of the mail sender.
    Configurar({QStringLiteral("NFE_TIPODANFE = '2'"), QStringLiteral("NFCE_QRCODE = NULL"),
                QStringLiteral("NFE_AMBIENTE = '1'"), QStringLiteral("UF = 'MG'"),
                QStringLiteral("NFCE_IDCSC = '7'"), QStringLiteral("EMAIL_SMTPHOST = 'smtp.local'"),
                QStringLiteral("EMAIL_SMTPPORTA = 2525"), QStringLiteral("EMAIL_USUARIO = 'nfe@velora'"),
                QStringLiteral("EMAIL_SSLTSL = 'SIM'")});
    EXPECT_EQ(dados().VzNFe1.NotasFiscais().Count(), 0);
    const TConfiguracoesNFe& conf = dados().VzNFe1.Configuracoes();
    EXPECT_EQ(conf.Geral().VersaoQRCode, veqr000);
    EXPECT_EQ(conf.Geral().ModeloDF(), moNFe);
    EXPECT_EQ(conf.Geral().VersaoDF, ve400);
    EXPECT_EQ(conf.Geral().IdCSC(), QStringLiteral("000007"));
    EXPECT_EQ(conf.WebServices().Ambiente, taHomologacao);
    EXPECT_EQ(conf.WebServices().UF(), QStringLiteral("MG"));
    // Timeout, attempts and interval come from none of the assignments above, so they are the
    // values the module fixes.
    EXPECT_EQ(conf.WebServices().TimeOut(), 18000);
    EXPECT_EQ(conf.WebServices().Tentativas(), 10);
    EXPECT_EQ(conf.WebServices().IntervaloTentativas(), 3000u);
    EXPECT_EQ(conf.Geral().ForcarGerarTagRejeicao938, fgtSempre);
    EXPECT_TRUE(conf.Arquivos().PathNFe.endsWith(QStringLiteral("NFE/GERADAS")));
    // The demo company asks for OpenSSL and TLS 1.2.
    EXPECT_EQ(conf.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(conf.WebServices().SSLType(), LT_TLSv1_2);
    // The authority's endpoint is trusted through the seat's folder of trusted authorities as well.
    EXPECT_EQ(dados().VzNFe1.SSL().PastaRaizes, QStringLiteral("/srv/icp-brasil"));

    // EMAIL_USUARIO fills both From and FromName; the port is kept as text.
    EXPECT_EQ(dados().DAVuRode1.Host, QStringLiteral("smtp.local"));
    EXPECT_EQ(dados().DAVuRode1.Port, QStringLiteral("2525"));
    EXPECT_EQ(dados().DAVuRode1.From, QStringLiteral("nfe@velora"));
    EXPECT_EQ(dados().DAVuRode1.FromName, QStringLiteral("nfe@velora"));
    EXPECT_TRUE(dados().DAVuRode1.SSL());
    EXPECT_TRUE(dados().DAVuRode1.TLS());

    // conf is a reference into the engine, so it shows the new QR code version without being
    // fetched again; 'NAO' turns both SSL and TLS off.
    Configurar({QStringLiteral("EMAIL_SSLTSL = 'NAO'"), QStringLiteral("NFCE_QRCODE = 2")});
    EXPECT_FALSE(dados().DAVuRode1.SSL());
    EXPECT_FALSE(dados().DAVuRode1.TLS());
    EXPECT_EQ(conf.Geral().VersaoQRCode, veqr200);
}

TEST_F(DadosNFe, ImpressoraDoDANFE) {
    CarregarParametros();
    // SetGerarDANFE builds the printer and attaches it to the engine; a second call reuses the
    // same object and keeps a path set by hand as the start of PathPDF.
    dados().SetGerarDANFE();
    TVzNFeDANFeRL* danfe = dados().DANFE_FortesReport.get();
    ASSERT_NE(danfe, nullptr);
    EXPECT_EQ(dados().VzNFe1.DANFE(), danfe);
    EXPECT_TRUE(danfe->PathPDF().contains(QStringLiteral("NFE/PDF")));
    EXPECT_EQ(danfe->CasasDecimais.MaskqCom, QStringLiteral("###,###,###,##0.00"));
    danfe->SetPathPDF(QStringLiteral("/outra/pasta"));
    dados().SetGerarDANFE();
    EXPECT_EQ(dados().DANFE_FortesReport.get(), danfe);
    EXPECT_TRUE(danfe->PathPDF().startsWith(QStringLiteral("/outra/pasta")));

    danfe->SetTipoDANFE(tiPaisagem);
    // A landscape kind set by hand does not survive reconfiguring: NFE_TIPODANFE '2' gives
    // tiRetrato.
    Configurar({QStringLiteral("NFE_TIPODANFE = '2'")});
    EXPECT_EQ(danfe->TipoDANFE(), tiRetrato);

    const QString logo = QDir(instalacao.Raiz()).filePath(QStringLiteral("logo.png"));
    // An empty file is created so the logo path exists; a path to a missing file afterwards leaves
    // the earlier logo in place.
    QFile(logo).open(QIODevice::WriteOnly);
    Configurar({QStringLiteral("INF_IMGIMPRIMIR = '%1'").arg(logo)});
    dados().prcDANFELogo();
    EXPECT_EQ(danfe->Logo, logo);
    Configurar({QStringLiteral("INF_IMGIMPRIMIR = '/nao/existe.png'")});
    dados().prcDANFELogo();
    EXPECT_EQ(danfe->Logo, logo);
}

TEST_F(DadosNFe, StatusDoMotorNaJanela) {
    // Busy states show the window with their title and text, stIdle and stDistDFeInt hide it, and
    // stNFeEvento shows it again.
    dados().VzNFe1.SetStatus(stNFeRecepcao);
    EXPECT_TRUE(duplo->StatusVisivel);
    EXPECT_EQ(duplo->StatusTitulo, QStringLiteral("Enviando NF-e"));
    EXPECT_EQ(duplo->StatusTexto, QStringLiteral("Enviando dados da NFe..."));
    dados().VzNFe1.SetStatus(stNFeInutilizacao);
    EXPECT_EQ(duplo->StatusTexto, QStringLiteral("Enviando pedido de inutilização..."));
    dados().VzNFe1.SetStatus(stIdle);
    EXPECT_FALSE(duplo->StatusVisivel);
    dados().VzNFe1.SetStatus(stNFeEvento);
    EXPECT_TRUE(duplo->StatusVisivel);
    dados().VzNFe1.SetStatus(stDistDFeInt);
    EXPECT_FALSE(duplo->StatusVisivel);

    const TStatusVzNFe ocupados[] = {stNFeStatusServico, stNFeRecepcao,     stNFeRetRecepcao, stNFeConsulta,
                                     stNFeCancelamento,  stNFeInutilizacao, stNFeRecibo,      stNFeCadastro,
                                     stNFeEmail,         stNFeCCe,          stNFeEvento};
    // Each of the eleven busy states has a status text; each of the five other states has none.
    for (TStatusVzNFe s : ocupados)
        EXPECT_FALSE(TextoStatusNFe(s).isEmpty()) << s;
    for (TStatusVzNFe s : {stIdle, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stEnvioWebService})
        EXPECT_TRUE(TextoStatusNFe(s).isEmpty()) << s;
}

// The status window: borderless, 828 by 130, centred on the window it follows, a 48-pixel teal title bar
// with the title in white "Consolas" 16 px, the status in a lowered panel in black "Segoe UI" 15 px; one
// window at a time, gone when closed.
TEST(JanelaStatusNFe, DesenhoEPosicao) {
    QWidget dono;
    dono.setGeometry(0, 0, 1366, 768);
    dono.show();
    QApplication::setActiveWindow(&dono);
    // Shown twice so the check below proves a second call reuses the visible window: exactly one
    // is found, carrying the second text.
    MostrarJanelaStatusNFe(QStringLiteral("Enviando NF-e"), QStringLiteral("Enviando dados da NFe..."), true);
    MostrarJanelaStatusNFe(QStringLiteral("Enviando NF-e"), QStringLiteral("Recebendo dados da NFe..."),
                           true);
    QList<TFrmStatusNFe*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<TFrmStatusNFe*>(w); j && j->isVisible()) janelas << j;
    ASSERT_EQ(janelas.size(), 1);
    TFrmStatusNFe& j = *janelas[0];
    EXPECT_TRUE(j.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(j.size(), QSize(828, 130));
    // Centred to within one pixel, which allows for rounding of odd sizes.
    EXPECT_LE((j.geometry().center() - dono.geometry().center()).manhattanLength(), 1);
    EXPECT_EQ(j.pnTitulo->height(), 48);
    EXPECT_EQ(j.LblBarraTitulo->text(), QStringLiteral("Enviando NF-e"));
    EXPECT_EQ(j.LblBarraTitulo->font().family(), QStringLiteral("Consolas"));
    EXPECT_EQ(j.LblBarraTitulo->font().pixelSize(), 16);
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("Recebendo dados da NFe..."));
    EXPECT_EQ(j.lblStatus->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(j.lblStatus->font().pixelSize(), 15);
    EXPECT_EQ(j.lblStatus->frameShadow(), QFrame::Sunken);
    const QImage imagem = j.grab().toImage();
    // Row 24 lies inside the 48-pixel title bar; x 1 and x 20 both read teal (0, 128, 128).
    EXPECT_EQ(imagem.pixelColor(1, 24), QColor(0, 128, 128));
    EXPECT_EQ(imagem.pixelColor(20, 24), QColor(0, 128, 128));

    QPointer<TFrmStatusNFe> fechada(&j);
    // false closes the window; posted deferred deletions are flushed so the QPointer is null once
    // the window is gone.
    MostrarJanelaStatusNFe({}, {}, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fechada.isNull());
}

TEST(BibliotecaSSL, EscolhaPeloTexto) {
    struct {
        const char* tipo;
        TSSLLib lib;
        TSSLCryptLib crypt;
        TSSLHttpLib http;
        TSSLXmlSignLib xml;
    } casos[] = {
        {"OPENSSL", libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
        {"CAPICOM", libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
        // The engine has no preset of these four, so it names the choice custom.
        {"WINCRYPT", libCustom, cryWinCrypt, httpWinHttp, xsMsXml},
        {"", libCustom, cryWinCrypt, httpWinHttp, xsMsXml}, // no type is the WINCRYPT row
        {"openssl", libNone, cryNone, httpNone, xsNone},
        {"wincrypt", libNone, cryNone, httpNone, xsNone},
    };
    for (const auto& c : casos) {
        TVzNFe nfe;
        // OPENSSL is applied first so each row shows what the second call overrides; lower-case
        // text matches no choice and leaves every library at none.
        ConfigurarBibliotecaSSL(nfe, QStringLiteral("OPENSSL"));
        ConfigurarBibliotecaSSL(nfe, QString::fromLatin1(c.tipo));
        const TGeralConfNFe& g = nfe.Configuracoes().Geral();
        EXPECT_EQ(g.SSLCryptLib(), c.crypt) << c.tipo;
        EXPECT_EQ(g.SSLHttpLib(), c.http) << c.tipo;
        EXPECT_EQ(g.SSLXmlSignLib(), c.xml) << c.tipo;
        EXPECT_EQ(g.SSLLib(), c.lib) << c.tipo;
    }
}

TEST(TipoTLS, SomenteOTextoEmMaiusculas) {
    TVzNFe nfe;
    // Only the upper-case text "LT_TLSV1_2" selects TLS 1.2; the mixed-case form, spelled like the
    // enum, falls back to LT_all.
    ConfigurarTipoTLS(nfe, QStringLiteral("LT_TLSV1_2"));
    EXPECT_EQ(nfe.Configuracoes().WebServices().SSLType(), LT_TLSv1_2);
    ConfigurarTipoTLS(nfe, QStringLiteral("LT_TLSv1_2"));
    EXPECT_EQ(nfe.Configuracoes().WebServices().SSLType(), LT_all);
}

} // namespace
