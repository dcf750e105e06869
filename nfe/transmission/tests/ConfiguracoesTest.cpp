/*
 * Tests the NF-e configuration held by `TVzNFe`. Its setters normalise or reject values, the
 * library preset and its three parts stay consistent, all options are written to an INI file with
 * secrets sealed and read back, older INI forms are still read, and document folders are built
 * from the configured levels. Several tests also check that the configuration and the SSL facade
 * `nfe.SSL()` share one state, so a change made through either side shows on the other.
 */
#include "nfe/transmission/VzNFe.h"
#include "platform/core/ArquivoIni.h"
#include "platform/crypto/CofreSegredos.h"
#include "testsupport/PkiTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Configuracoes, SettersAplicamAsRegrasDoSistema) {
    TVzNFe nfe;
    TConfiguracoesNFe& c = nfe.Configuracoes();
    // Lower-case "pr" is not taken, and UF stays SP.
    c.WebServices().SetUF(QStringLiteral("pr"));
    EXPECT_EQ(c.WebServices().UF(), QStringLiteral("SP"));
    c.WebServices().SetUF(QStringLiteral("PR"));
    // Upper-case PR is taken and gives code 41.
    EXPECT_EQ(c.WebServices().UFCodigo(), 41);
    // An unknown code is ignored, so PR remains.
    c.WebServices().SetUF(QStringLiteral("EX"));
    EXPECT_EQ(c.WebServices().UF(), QStringLiteral("PR"));
    // Zero and negative retry counts both fall back to 5.
    for (int t : {0, -3}) {
        c.WebServices().SetTentativas(t);
        EXPECT_EQ(c.WebServices().Tentativas(), 5);
    }
    // 1001 is kept but 10 is raised to 1000, so 1000 acts as a floor.
    c.WebServices().SetIntervaloTentativas(1001);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1001u);
    c.WebServices().SetIntervaloTentativas(10);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    // The id is left-padded with zeros to six digits, so "12" becomes "000012". Non-numeric input
    // gives "000000".
    c.Geral().SetIdCSC(QStringLiteral("12"));
    EXPECT_EQ(c.Geral().IdCSC(), QStringLiteral("000012"));
    c.Geral().SetIdCSC(QStringLiteral("abc"));
    EXPECT_EQ(c.Geral().IdCSC(), QStringLiteral("000000"));
    // The CSC is trimmed of surrounding spaces.
    c.Geral().SetCSC(QStringLiteral(" ABC "));
    EXPECT_EQ(c.Geral().CSC(), QStringLiteral("ABC"));
    // Day and month levels are linked. Turning the day on turns the month on, and turning the
    // month off turns the day off.
    c.Arquivos().SetSepararPorDia(true);
    EXPECT_TRUE(c.Arquivos().SepararPorMes());
    c.Arquivos().SetSepararPorMes(false);
    EXPECT_FALSE(c.Arquivos().SepararPorDia());
}

TEST(Configuracoes, BibliotecasSeguemOPresetEVoltamAEle) {
    TVzNFe nfe;
    TGeralConfNFe& g = nfe.Configuracoes().Geral();
    // The `libWinCrypt` preset sets all three parts: crypto, HTTP and XML signing.
    g.SetSSLLib(libWinCrypt);
    EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(g.SSLHttpLib(), httpWinHttp);
    EXPECT_EQ(g.SSLXmlSignLib(), xsLibXml2);
    // Changing one part away from the preset makes `SSLLib` report `libCustom`. Once all three
    // parts match the OpenSSL preset, it reports `libOpenSSL` again.
    g.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.SetSSLCryptLib(cryOpenSSL);
    g.SetSSLXmlSignLib(xsLibXml2);
    EXPECT_EQ(g.SSLLib(), libOpenSSL);
    // The facade follows the configuration.
    EXPECT_EQ(nfe.SSL().SSLHttpLib(), httpOpenSSL);
}

// The configuration's password is the facade's: the same one given again keeps the loaded certificate,
// a new one unloads it, so that the next use opens the file with the new password.
TEST(Configuracoes, SenhaIgualMantemOCertificadoENovaODescarrega) {
    TVzNFe nfe;
    // The OpenSSL preset is chosen before the certificate is loaded from the PFX file below.
    nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    TCertificadosConf& cert = nfe.Configuracoes().Certificados();
    cert.SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    cert.SetSenha(TPkiTeste::Senha);
    EXPECT_EQ(nfe.SSL().Senha(), QByteArray(TPkiTeste::Senha));
    nfe.SSL().CarregarCertificado();
    ASSERT_TRUE(nfe.SSL().CertificadoLido());
    cert.SetSenha(TPkiTeste::Senha);
    EXPECT_TRUE(nfe.SSL().CertificadoLido());
    cert.SetSenha("outra");
    EXPECT_FALSE(nfe.SSL().CertificadoLido());
    // The new password is kept in the configuration even though the certificate was unloaded.
    EXPECT_EQ(cert.Senha(), QByteArray("outra"));
}

TEST(Configuracoes, SenhaEDadosPFXVoltamComoForamEAoLimparSomem) {
    TVzNFe nfe;
    TCertificadosConf& cert = nfe.Configuracoes().Certificados();
    // Binary, zero bytes included: the sealed form keeps every byte.
    const QByteArray pfx("\x30\x82\x00\x01pfx\x00", 8);
    cert.SetSenha("senha-pfx");
    cert.SetDadosPFX(pfx);
    EXPECT_EQ(cert.Senha(), QByteArray("senha-pfx"));
    EXPECT_EQ(cert.DadosPFX(), pfx);

    TArquivoIni ini;
    // The written `DadosPFX` value must be in sealed form. A fresh `TVzNFe` reading the same INI
    // must get back every byte and the password.
    nfe.Configuracoes().GravarIni(ini);
    const QString gravado = ini.LerTexto(QStringLiteral("DFe"), QStringLiteral("DadosPFX"));
    EXPECT_TRUE(CofreSegredos::EhSelado(gravado));
    TVzNFe destino;
    destino.Configuracoes().LerIni(ini);
    EXPECT_EQ(destino.Configuracoes().Certificados().DadosPFX(), pfx);
    EXPECT_EQ(destino.Configuracoes().Certificados().Senha(), QByteArray("senha-pfx"));

    // Empty values clear both the configuration and the facade, since both read the same state.
    cert.SetSenha({});
    cert.SetDadosPFX({});
    EXPECT_TRUE(cert.Senha().isEmpty());
    EXPECT_TRUE(cert.DadosPFX().isEmpty());
    EXPECT_TRUE(nfe.SSL().Senha().isEmpty());
    EXPECT_TRUE(nfe.SSL().DadosPFX().isEmpty());

    // The PFX data of the old form: Base64 of the data scrambled with the INI key.
    TArquivoIni antigo;
    antigo.EscreverTexto("DFe", "DadosPFX",
                         QString::fromLatin1(EmbaralharTexto("dados-pfx-antigos", "chave").toBase64()));
    TVzNFe leitor;
    // The reader must be given the same `ChaveCryptINI` used for scrambling to recover the old
    // data.
    leitor.Configuracoes().ChaveCryptINI = "chave";
    leitor.Configuracoes().LerIni(antigo);
    EXPECT_EQ(leitor.Configuracoes().Certificados().DadosPFX(), QByteArray("dados-pfx-antigos"));
}

TEST(Configuracoes, PastaDaNFeSegueOsNiveisConfigurados) {
    QTemporaryDir raiz;
    const QDateTime data(QDate(2019, 3, 15), QTime(10, 0));
    // Each case sets the CNPJ, year, month, day and literal levels and the base path; `esperado`
    // is relative to the temporary root. For example, with CNPJ and month on but not year, the
    // formatted CNPJ "12.345.678/0001-95" becomes its digits and year and month join into one
    // level "201903". With year also on, they become two levels, "2019/03".
    const struct {
        bool cnpj, ano, mes, dia, literal;
        const char* pathNFe;
        const char* esperado;
    } casos[] = {
        {true, false, true, false, false, "/base", "/base/12345678000195/201903"},
        {true, true, true, false, false, "/base", "/base/12345678000195/2019/03"},
        {false, true, true, true, false, "/base", "/base/2019/03/15"},
        {false, false, false, false, true, "/base/", "/base/NFe"},
        // The literal is not repeated when the base already ends with it.
        {false, false, false, false, true, "/docs/NFe", "/docs/NFe"},
        {false, false, false, false, false, "/docs/", "/docs/"},
    };
    for (const auto& c : casos) {
        TVzNFe nfe;
        TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
        a.PathNFe = raiz.path() + QString::fromLatin1(c.pathNFe);
        a.SepararPorCNPJ = c.cnpj;
        a.SetSepararPorAno(c.ano);
        a.SetSepararPorMes(c.mes);
        a.SetSepararPorDia(c.dia);
        a.AdicionarLiteral = c.literal;
        // `GetPathNFe` also creates the folder, which the `exists` check confirms.
        const QString pasta = a.GetPathNFe(data, QStringLiteral("12.345.678/0001-95"), {}, 55);
        EXPECT_EQ(pasta, raiz.path() + QString::fromLatin1(c.esperado));
        EXPECT_TRUE(QDir(pasta).exists());
    }
}

// Without a CNPJ of its own the CNPJ level is the certificate's, loaded for it when it is configured but not
// loaded yet; with no certificate to load there is no such level.
TEST(Configuracoes, NivelDoCNPJVemDoCertificadoConfigurado) {
    QTemporaryDir raiz;
    const QDateTime data(QDate(2019, 3, 15), QTime(10, 0));
    for (const bool configurado : {true, false}) {
        TVzNFe nfe;
        nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
        if (configurado) {
            nfe.Configuracoes().Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
            nfe.Configuracoes().Certificados().SetSenha(TPkiTeste::Senha);
        }
        // Nothing is loaded beforehand, so any CNPJ level must come from a load that `GetPathNFe`
        // triggers.
        ASSERT_FALSE(nfe.SSL().CertificadoLido());
        TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
        a.PathNFe = raiz.path() + QStringLiteral("/base");
        a.SepararPorCNPJ = true;
        // An empty CNPJ argument forces the certificate route.
        EXPECT_EQ(a.GetPathNFe(data, {}, {}, 55),
                  raiz.path() + (configurado ? QStringLiteral("/base/") + QString::fromLatin1(TPkiTeste::CNPJ)
                                             : QStringLiteral("/base")))
            << configurado;
    }
}

TEST(Configuracoes, IniGuardaELeTodasAsOpcoesComSegredosSelados) {
    QTemporaryDir pasta;
    TVzNFe origem;
    TConfiguracoesNFe& c = origem.Configuracoes();
    c.Geral().SetSSLLib(libOpenSSL);
    c.Geral().FormaEmissao = teSVCAN;
    c.Geral().Salvar = false;
    c.Geral().SetFormatoAlerta(QStringLiteral("%TAG% - %MSG%"));
    c.Geral().IdentarXML = true;
    c.Geral().SetIdCSC(QStringLiteral("7"));
    c.Geral().SetCSC(QStringLiteral("CSC-SECRETO"));
    c.Geral().SetModeloDF(moNFCe);
    c.Geral().VersaoDF = ve310;
    c.Geral().VersaoQRCode = veqr100;
    c.Geral().ForcarGerarTagRejeicao938 = fgtSempre;
    c.WebServices().SetUF(QStringLiteral("RS"));
    c.WebServices().Ambiente = taProducao;
    c.WebServices().SetProxyHost(QStringLiteral("127.0.0.1"));
    c.WebServices().SetProxyPort(QStringLiteral("3128"));
    c.WebServices().SetProxyUser(QStringLiteral("usuario"));
    c.WebServices().SetProxyPass(QStringLiteral("senha-proxy"));
    c.WebServices().Salvar = true;
    c.WebServices().SetTimeOut(9000);
    c.WebServices().SetTentativas(9);
    c.WebServices().SetIntervaloTentativas(3000);
    c.WebServices().AguardarConsultaRet = 4000;
    c.WebServices().SetSSLType(LT_TLSv1_2);
    c.WebServices().QuebradeLinha = QStringLiteral(";");
    c.Certificados().SetArquivoPFX(QStringLiteral("/tmp/empresa.pfx"));
    c.Certificados().SetSenha("senha-pfx");
    c.Certificados().VerificarValidade = false;
    c.Arquivos().SetPathSalvar(pasta.filePath(QStringLiteral("docs")));
    c.Arquivos().SetPathSchemas(pasta.filePath(QStringLiteral("schemas")));
    c.Arquivos().SepararPorCNPJ = true;
    // Only the day is set; the month level follows it, as checked after reading back.
    c.Arquivos().SetSepararPorDia(true);
    c.Arquivos().PathNFe = QStringLiteral("/nfe");
    c.Arquivos().SalvarEvento = true;
    c.Arquivos().DownloadDFe.SepararPorNome = true;
    c.RespTec().IdCSRT = 2;
    c.RespTec().CSRT = QStringLiteral("CSRT");
    TArquivoIni ini;
    c.GravarIni(ini);
    // No secret in the clear, nor in the old reversible form.
    for (const QString& s :
         {QStringLiteral("CSC-SECRETO"), QStringLiteral("senha-proxy"), QStringLiteral("senha-pfx")}) {
        // Neither the plain text nor its plain Base64 may appear anywhere in the written file.
        EXPECT_FALSE(ini.Texto().contains(s));
        EXPECT_FALSE(ini.Texto().contains(QString::fromLatin1(s.toUtf8().toBase64())));
    }
    // The PFX password is stored sealed under `DFe`/`Senha`.
    EXPECT_TRUE(CofreSegredos::EhSelado(ini.LerTexto(QStringLiteral("DFe"), QStringLiteral("Senha"))));

    TVzNFe destino;
    TConfiguracoesNFe& d = destino.Configuracoes();
    d.LerIni(ini);
    EXPECT_EQ(d.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(d.Geral().FormaEmissao, teSVCAN);
    EXPECT_FALSE(d.Geral().Salvar);
    EXPECT_EQ(d.Geral().FormatoAlerta(), QStringLiteral("%TAG% - %MSG%"));
    EXPECT_TRUE(d.Geral().IdentarXML);
    // The 7 that was set comes back padded to six digits.
    EXPECT_EQ(d.Geral().IdCSC(), QStringLiteral("000007"));
    EXPECT_EQ(d.Geral().CSC(), QStringLiteral("CSC-SECRETO"));
    EXPECT_EQ(d.Geral().ModeloDF(), moNFCe);
    EXPECT_EQ(d.Geral().VersaoDF, ve310);
    EXPECT_EQ(d.Geral().VersaoQRCode, veqr100);
    EXPECT_EQ(d.Geral().ForcarGerarTagRejeicao938, fgtSempre);
    EXPECT_EQ(d.WebServices().UF(), QStringLiteral("RS"));
    EXPECT_EQ(d.WebServices().Ambiente, taProducao);
    EXPECT_EQ(d.WebServices().ProxyHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d.WebServices().ProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(d.WebServices().ProxyUser(), QStringLiteral("usuario"));
    EXPECT_EQ(d.WebServices().ProxyPass(), QStringLiteral("senha-proxy"));
    EXPECT_TRUE(d.WebServices().Salvar);
    EXPECT_EQ(d.WebServices().TimeOut(), 9000);
    EXPECT_EQ(d.WebServices().Tentativas(), 9);
    EXPECT_EQ(d.WebServices().IntervaloTentativas(), 3000u);
    EXPECT_EQ(d.WebServices().AguardarConsultaRet, 4000u);
    EXPECT_EQ(d.WebServices().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(d.WebServices().QuebradeLinha, QStringLiteral(";"));
    EXPECT_EQ(d.Certificados().ArquivoPFX(), QStringLiteral("/tmp/empresa.pfx"));
    EXPECT_EQ(d.Certificados().Senha(), QByteArray("senha-pfx"));
    EXPECT_FALSE(d.Certificados().VerificarValidade);
    // `PathSalvar` reads back with a trailing separator added.
    EXPECT_EQ(d.Arquivos().PathSalvar(), pasta.filePath(QStringLiteral("docs/")));
    EXPECT_TRUE(d.Arquivos().SepararPorCNPJ);
    EXPECT_TRUE(d.Arquivos().SepararPorDia());
    EXPECT_TRUE(d.Arquivos().SepararPorMes());
    EXPECT_EQ(d.Arquivos().PathNFe, QStringLiteral("/nfe"));
    EXPECT_TRUE(d.Arquivos().SalvarEvento);
    EXPECT_TRUE(d.Arquivos().DownloadDFe.SepararPorNome);
    EXPECT_EQ(d.RespTec().IdCSRT, 2);
    EXPECT_EQ(d.RespTec().CSRT, QStringLiteral("CSRT"));
    // The proxy password read from the INI reaches the facade too.
    EXPECT_EQ(destino.SSL().ProxyPass, QStringLiteral("senha-proxy"));
}

TEST(Configuracoes, IniDaFormaAntigaAindaEhLido) {
    // The old form: passwords in Base64, scrambled with the INI key or, for the proxy, with the host.
    TArquivoIni ini;
    ini.EscreverTexto("DFe", "Senha", QString::fromLatin1(EmbaralharTexto("senha-pfx", "chave").toBase64()));
    ini.EscreverTexto("Proxy", "Servidor", "proxy.local");
    ini.EscreverTexto("Proxy", "Senha",
                      QString::fromLatin1(EmbaralharTexto("senha-proxy", "proxy.local").toBase64()));
    // A CSC in the clear under `NFe` is still accepted.
    ini.EscreverTexto("NFe", "CSC", "CSC-ANTIGO");
    TVzNFe nfe;
    nfe.Configuracoes().ChaveCryptINI = "chave";
    nfe.Configuracoes().LerIni(ini);
    EXPECT_EQ(nfe.Configuracoes().Certificados().Senha(), QByteArray("senha-pfx"));
    EXPECT_EQ(nfe.Configuracoes().Geral().CSC(), QStringLiteral("CSC-ANTIGO"));
    // Without `ChaveCryptINI`, the proxy password still decodes, because its scrambling key is the
    // proxy host stored in the same file. The PFX password does not decode.
    TVzNFe semChave;
    semChave.Configuracoes().LerIni(ini);
    EXPECT_EQ(semChave.Configuracoes().WebServices().ProxyPass(), QStringLiteral("senha-proxy"));
    EXPECT_NE(semChave.Configuracoes().Certificados().Senha(), QByteArray("senha-pfx"));
}

// Connection settings and the certificate's password have one home, the facade: what is set there is what
// the configuration reads and writes to the INI file, and what the configuration sets is what the facade
// sends with; with an engine or without one.
TEST(Configuracoes, ConexaoESenhaVivemSoNaFachada) {
    TVzNFe nfe;
    // A `TConfiguracoes` built with no engine has a facade of its own. The loop runs the same
    // checks against it and against the engine's configuration.
    TConfiguracoes semMotor(nullptr);
    // The cast gives the initializer list a single element type.
    for (TConfiguracoes* c : {static_cast<TConfiguracoes*>(&nfe.Configuracoes()), &semMotor}) {
        TDFeSSL& ssl = c->SSL();
        ssl.ProxyHost = QStringLiteral("proxy.local");
        ssl.ProxyPort = QStringLiteral("8080");
        ssl.ProxyUser = QStringLiteral("usuario");
        ssl.ProxyPass = QStringLiteral("senha-proxy");
        ssl.TimeOut = 7000;
        ssl.TimeOutPorThread = true;
        ssl.SSLType = LT_TLSv1_3;
        ssl.SetSSLHttpLib(httpWinHttp);
        ssl.SetSenha("senha-pfx");
        const TWebServicesConf& ws = c->WebServices();
        EXPECT_EQ(ws.ProxyHost(), QStringLiteral("proxy.local"));
        EXPECT_EQ(ws.ProxyPort(), QStringLiteral("8080"));
        EXPECT_EQ(ws.ProxyUser(), QStringLiteral("usuario"));
        EXPECT_EQ(ws.ProxyPass(), QStringLiteral("senha-proxy"));
        EXPECT_EQ(ws.TimeOut(), 7000);
        EXPECT_TRUE(ws.TimeOutPorThread());
        EXPECT_EQ(ws.SSLType(), LT_TLSv1_3);
        EXPECT_EQ(c->Geral().SSLHttpLib(), httpWinHttp);
        EXPECT_EQ(c->Certificados().Senha(), QByteArray("senha-pfx"));

        // The stored keys and values are those of before; the file read back fills the facade.
        TArquivoIni ini;
        c->GravarIni(ini);
        EXPECT_EQ(ini.LerTexto(QStringLiteral("Proxy"), QStringLiteral("Servidor")),
                  QStringLiteral("proxy.local"));
        // The default of -1 makes a missing key fail the comparison.
        EXPECT_EQ(ini.LerInteiro(QStringLiteral("DFe"), QStringLiteral("SSLHttpLib"), -1), int(httpWinHttp));
        TVzNFe lido;
        // A fresh `TVzNFe` reads the file, so whatever reaches its facade came from the INI alone.
        lido.Configuracoes().LerIni(ini);
        EXPECT_EQ(lido.SSL().ProxyPass, QStringLiteral("senha-proxy"));
        EXPECT_EQ(lido.SSL().Senha(), QByteArray("senha-pfx"));
        EXPECT_EQ(lido.SSL().SSLHttpLib(), httpWinHttp);

        // The reverse direction: setters on the configuration must land in the facade. Switching
        // to the OpenSSL preset also moves the HTTP part from `httpWinHttp` to `httpOpenSSL`.
        c->WebServices().SetTimeOut(9000);
        c->WebServices().SetSSLType(LT_TLSv1_2);
        c->WebServices().SetProxyHost({});
        c->Geral().SetSSLLib(libOpenSSL);
        c->Certificados().SetArquivoPFX(QStringLiteral("/tmp/empresa.pfx"));
        EXPECT_EQ(ssl.TimeOut, 9000);
        EXPECT_EQ(ssl.SSLType, LT_TLSv1_2);
        EXPECT_TRUE(ssl.ProxyHost.isEmpty());
        EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
        EXPECT_EQ(ssl.SSLHttpLib(), httpOpenSSL);
        EXPECT_EQ(ssl.ArquivoPFX(), QStringLiteral("/tmp/empresa.pfx"));
    }
    // The engine-less configuration's facade is a different object from the engine's.
    EXPECT_NE(&semMotor.SSL(), &nfe.SSL());
}
