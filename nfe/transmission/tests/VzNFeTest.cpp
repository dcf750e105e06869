/*
 * Checks TVzNFe from the outside: its static classifiers of status codes, versions and event
 * schemas, the QR code text built from configured parameters and the CSC, the contingency key of
 * the security form, file writing through Gravar with a log handler, and the consultation address
 * and event folders taken from the configuration. Each test builds its own TVzNFe, and a
 * QTemporaryDir where files are written, so the tests share no state. In the writing test,
 * OnGerarLog is set before the failing writes and emptied before GerarException is called, which
 * is then expected to throw.
 */
#include "nfe/transmission/VzNFe.h"
#include "testsupport/DiscoCheioTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(VzNFe, ClassesDeStatusEVersoes) {
    EXPECT_TRUE(TVzNFe::CstatConfirmada(302));
    EXPECT_FALSE(TVzNFe::CstatConfirmada(104));
    EXPECT_TRUE(TVzNFe::CstatCancelada(135));
    // Authorisation is judged from version, model and code together: for NFC-e under 3.10 the code
    // 13 is expected false and 35 true, and model NFe under 3.00 is expected false.
    EXPECT_FALSE(TVzNFe::EhAutorizacao(ve310, moNFCe, 13));
    EXPECT_TRUE(TVzNFe::EhAutorizacao(ve310, moNFCe, 35));
    EXPECT_FALSE(TVzNFe::EhAutorizacao(ve300, moNFe, 35));
    // An unset QR code version is expected to become 1.00 under layout 4.00, while under 3.10 even
    // version 2.00 is expected to drop to none.
    EXPECT_EQ(TVzNFe::AjustarVersaoQRCode(veqr000, ve400), veqr100);
    EXPECT_EQ(TVzNFe::AjustarVersaoQRCode(veqr200, ve310), veqr000);
    // The schema is picked from the tpEvento text; the second case puts spaces around the code, so
    // the identification has to trim them, and an unknown root falls back to schNfe.
    EXPECT_EQ(TVzNFe::IdentificaSchema(QStringLiteral("<infEvento><tpEvento>110110</tpEvento>")), schEnvCCe);
    EXPECT_EQ(TVzNFe::IdentificaSchema(QStringLiteral("<infEvento><tpEvento> 210210 </tpEvento>")),
              schEnvConfRecebto);
    EXPECT_EQ(TVzNFe::IdentificaSchema(QStringLiteral("<x/>")), schNfe);
    TVzNFe nfe;
    nfe.Configuracoes().Arquivos().SetPathSchemas(QStringLiteral("/schemas"));
    // The event schema name is the configured schema path joined with the event file name, and
    // version 0 is expected to give an empty string instead of a name.
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schEnvEPEC, 1), QStringLiteral("/schemas/e110140NFe_v1.00.xsd"));
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schEnvEPEC, 0), QString());
}

TEST(VzNFe, TextoDoQRCodeSegueAsRegrasDeCadaVersao) {
    TVzNFe nfe;
    // Params follows an INI layout with one section per model, UF and environment, each holding a
    // URL-QRCode entry; the two sections match the two calls below, SP in homologation and RS in
    // production.
    nfe.Configuracoes().WebServices().Params =
        QStringList{"[NFCe_SP_H]", "URL-QRCode=https://127.0.0.1/qrcode?uf=sp", "[NFCe_RS_P]",
                    "URL-QRCode=https://127.0.0.1/qrcode?p="};
    nfe.Configuracoes().Geral().SetCSC(QStringLiteral("CSCTESTE"));
    nfe.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));

    // Version 1, SP, homologation, key with issue type 1:
    //   dhEmi "2019-06-20T10:30:00-03:00" as hex, lower case for SP:
    //     323031392d30362d32305431303a33303a30302d30333a3030; digest "abc=" -> 6162633d
    //   the base already has "?", so "&" joins; the id is zero-filled to 000001;
    //   hash = SHA-1("chNFe=...&cIdToken=" + "000001" + "CSCTESTE") = 181979A8...3E5D.
    nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
    const QString chave1 = QStringLiteral("35190612345678000195650010000000011000000010");
    // The destination document is passed with spaces around it and must appear trimmed in the URL;
    // vICMS 18 must be written with two decimals.
    EXPECT_EQ(nfe.GetURLQRCode(35, taHomologacao, chave1, QStringLiteral(" 12345678909 "),
                               QDateTime(QDate(2019, 6, 20), QTime(10, 30)), Currency::Parse("100.50"),
                               Currency::Parse("18"), QStringLiteral("abc="), 4.0),
              QStringLiteral(
                  "https://127.0.0.1/qrcode?uf=sp&chNFe=35190612345678000195650010000000011000000010"
                  "&nVersao=100&tpAmb=2&cDest=12345678909"
                  "&dhEmi=323031392d30362d32305431303a33303a30302d30333a3030&vNF=100.50&vICMS=18.00"
                  "&digVal=6162633d&cIdToken=000001&cHashQRCode=181979A80DC6EEE67604694DC807A41C2D933E5D"));

    // Version 2, RS, production, offline key (issue type digit 9 at position 35):
    //   parameters "key|2|1|" + day "20|" + vNF "100.50|" + digest hex upper case for RS "6162633D|";
    //   the id without leading zeros "1"; the base already ends in "?p=", so it is not repeated;
    //   hash = SHA-1(parameters + "1" + "CSCTESTE") = 5FF4DAEA...9ADB.
    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    const QString chave2 = QStringLiteral("43190612345678000195650010000000029000000020");
    // The destination document is left empty here, and the version 2 text carries no field for it.
    EXPECT_EQ(nfe.GetURLQRCode(43, taProducao, chave2, {}, QDateTime(QDate(2019, 6, 20), QTime(10, 30)),
                               Currency::Parse("100.50"), Currency::Parse("18"), QStringLiteral("abc="), 4.0),
              QStringLiteral(
                  "https://127.0.0.1/qrcode?p=43190612345678000195650010000000029000000020|2|1|20|100.50|"
                  "6162633D|1|5FF4DAEACE35B31E629DC896C563133946259ADB"));

    // No CSC configured: the substitute stands in for it, never an empty one. For version 1 and key 1 it is
    // the CNPJ root "12345678", "00", the year "19" and the id text's "0001" (positions 3 to 6 of "000001").
    nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
    // The lambda repeats one and the same call, so the only difference between the two URLs
    // compared below is the configured CSC.
    const auto url1 = [&] {
        return nfe.GetURLQRCode(35, taHomologacao, chave1, {}, QDateTime(QDate(2019, 6, 20), QTime(10, 30)),
                                Currency::Parse("100.50"), Currency::Parse("18"), QStringLiteral("abc="),
                                4.0);
    };
    nfe.Configuracoes().Geral().SetCSC(QStringLiteral("1234567800190001"));
    const QString comSubstituto = url1();
    nfe.Configuracoes().Geral().SetCSC(QString());
    // Equality with the URL built from the explicit substitute shows that an empty CSC is replaced
    // by exactly that value.
    EXPECT_EQ(url1(), comSubstituto);
}

TEST(VzNFe, ChaveDeContingenciaDoFormularioDeSeguranca) {
    // Abroad, FS-DA (5), vNF 1234.565 -> 123456 cents (half to even), no ICMS nor ST, day 7:
    //   99 5 00000000000000 00000000123456 2 2 07
    //   weighted sum with 4329876543298765432987654329876543 2 = 242; 242 mod 11 = 0 -> check digit 0.
    TNFe exterior;
    exterior.Dest.EnderDest.UF = QStringLiteral("EX");
    exterior.Dest.CNPJCPF = QStringLiteral("99999999999999");
    exterior.Ide.tpEmis = teFSDA;
    exterior.Ide.tpNF = tnSaida;
    exterior.Total.ICMSTot.vNF = Currency::Parse("1234.565");
    exterior.Ide.dEmi = QDateTime(QDate(2019, 3, 7), QTime(9, 0));
    // Only the destination's UF and document, issue type, direction, totals and issue day feed the
    // key in these cases; this one covers a destination abroad with the form issue type.
    EXPECT_EQ(TVzNFe::GerarChaveContingencia(exterior),
              QStringLiteral("995000000000000000000000012345622070"));

    // Outgoing to a CPF in São Paulo (3550308), normal issue (0), vNF 100.00, ICMS 18, no ST, day 15:
    //   35 0 00012345678909 00000000010000 1 2 15; weighted sum 361; 361 mod 11 = 9 -> 11 - 9 = 2.
    TNFe cpf;
    cpf.Dest.EnderDest.UF = QStringLiteral("SP");
    cpf.Dest.EnderDest.cMun = 3550308;
    cpf.Emit.EnderEmit.cMun = 4106902;
    // The CPF carries spaces and must appear trimmed and zero-filled on the left to 14 digits, as
    // 00012345678909, in the key.
    cpf.Dest.CNPJCPF = QStringLiteral(" 12345678909 ");
    cpf.Ide.tpNF = tnSaida;
    cpf.Total.ICMSTot.vNF = Currency::Parse("100");
    cpf.Total.ICMSTot.vICMS = Currency::Parse("18");
    cpf.Ide.dEmi = QDateTime(QDate(2019, 3, 15), QTime(9, 0));
    EXPECT_EQ(TVzNFe::GerarChaveContingencia(cpf), QStringLiteral("350000123456789090000000001000012152"));
}

// Gravar either keeps the folder of a path that names one or puts a bare name under PathSalvar,
// and it adds the UTF-8 declaration only when the text has none.
TEST(VzNFe, GravarEscolheAPastaEDeclaraUTF8UmaVez) {
    QTemporaryDir pasta;
    TVzNFe nfe;
    nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    const auto ler = [](const QString& arquivo) {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    // Although a folder is passed as the third argument, the file is expected in the folder of its
    // own path, created on demand since the temporary directory starts empty, with the declaration
    // in front.
    EXPECT_TRUE(nfe.Gravar(pasta.filePath(QStringLiteral("propria/a.xml")), QStringLiteral("<a>ç</a>"),
                           pasta.filePath(QStringLiteral("outra"))));
    EXPECT_EQ(ler(pasta.filePath(QStringLiteral("propria/a.xml"))),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>"));
    const QString declarado = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><b/>");
    // The lower-case declaration is recognised, so the text must be written unchanged, and the
    // bare name lands under PathSalvar.
    EXPECT_TRUE(nfe.Gravar(QStringLiteral("b.xml"), declarado));
    EXPECT_EQ(ler(pasta.filePath(QStringLiteral("salvar/b.xml"))), declarado);

    QStringList log;
    // The handler collects each message and marks it as handled; each of the writes below is then
    // expected to return false and leave exactly one message.
    nfe.OnGerarLog = [&](const QString& m, bool& tratado) {
        log << m;
        tratado = true;
    };
    // A path ending in a separator has no file name, which is expected to be reported through the
    // log.
    EXPECT_FALSE(nfe.Gravar(pasta.filePath(QStringLiteral("pasta/")), QStringLiteral("<c/>")));
    EXPECT_EQ(log, QStringList{QStringLiteral("ERRO: Erro ao salvar.\r\nNome de arquivo não informado")});
    // A full disk: the system's reason in Portuguese, not the file library's.
    log.clear();
    {
        // The block limits the lifetime of cheio to the one 4096-character write that is expected
        // to fail.
        TDiscoCheio cheio(1024);
        EXPECT_FALSE(nfe.Gravar(QStringLiteral("grande.xml"),
                                QStringLiteral("<a>%1</a>").arg(QString(4096, QLatin1Char('x')))));
    }
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(
        log[0].startsWith(QStringLiteral("ERRO: Erro ao salvar.\r\nNão foi possível gravar o arquivo:")))
        << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("não há espaço no disco"))) << log[0].toStdString();
    nfe.OnGerarLog = {};
    try {
        // With no handler set, GerarException is expected to throw EVzDFeException carrying the
        // message unchanged.
        nfe.GerarException(QStringLiteral("ERRO: falhou"));
        FAIL();
    } catch (const EVzDFeException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("ERRO: falhou"));
    }
}

TEST(VzNFe, EnderecoDeConsultaDaNFCeEPastasDeEventos) {
    QTemporaryDir pasta;
    TVzNFe nfe;
    nfe.Configuracoes().Arquivos().SetIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    // The services INI configured above does not exist, yet the RS address is still expected, and
    // UF code 99 is expected to raise an error about an empty UF.
    EXPECT_EQ(nfe.GetURLConsultaNFCe(43, taProducao, 4.0),
              QStringLiteral("http://www.sefaz.rs.gov.br/nfce/consulta"));
    try {
        nfe.GetURLConsultaNFCe(99, taProducao, 4.0);
        FAIL();
    } catch (const EVzDFeException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("UF não pode ser vazia"));
    }
    TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
    a.PathEvento = pasta.filePath(QStringLiteral("eventos"));
    a.AdicionarLiteral = true;
    // With AdicionarLiteral on, GetPathEvento is expected to append the literal Evento folder and
    // the event's name, and to create that folder on disk.
    EXPECT_EQ(a.GetPathEvento(teCCe), pasta.filePath(QStringLiteral("eventos/Evento/CCe")));
    EXPECT_TRUE(QDir(pasta.filePath(QStringLiteral("eventos/Evento/CCe"))).exists());
    try {
        // LerParams on a missing file is expected to throw with the full path in its message.
        nfe.Configuracoes().LerParams(pasta.filePath(QStringLiteral("falta.ini")));
        FAIL();
    } catch (const EVzDFeException& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Arquivo de Parâmetro não encontrado: ") + pasta.filePath("falta.ini"));
    }
}
