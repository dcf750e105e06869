/*
 * Exercises the company settings screen, the first-run flow, the database server dialog, the
 * financial charts and the about box inside a demo session on a real database. The e-mail and
 * certificate passwords are followed from the screen, sealed into CONFIG_PARAMETROS, and back
 * through CarregarParametros into GParametros, on a seat whose key file is missing, foreign or
 * imported. The fixture swaps the program-ending hook for a counter, so tests can assert when
 * saving would close the program. A message double records the texts shown and answers questions
 * from a queue, in the order they are asked. The Graficos fixture seeds receivables and payables
 * and reads the chart series back.
 */
#include "app/BancoDados.h"
#include "app/Encerramento.h"
#include "app/FrmAboutBox.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/MenuLateral.h"
#include "app/Parametros.h"
#include "app/Segredos.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "app/VersaoPrograma.h"
#include "app/configuracoes/FrmConfigurar.h"
#include "app/configuracoes/FrmServidorSistema.h"
#include "app/graficos/FrmDashboardGrafico.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/crypto/CofreSegredos.h"
#include "platform/crypto/RaizesConfiaveis.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/app/InicioTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Types into an edit as the user does (replacing what it shows).
void Digitar(QLineEdit* edit, const QString& texto) {
    // Selecting everything first makes insert replace the whole text, so an empty string clears
    // the field; insert also applies the edit's validator.
    edit->selectAll();
    edit->insert(texto);
}

class Configuracoes : public TSessaoDemo {
protected:
    // The ending hook only counts calls, so a save that would close the program leaves the test
    // running and increments encerramentos instead.
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        DefinirEncerramento([this] { ++encerramentos; });
    }
    void TearDown() override {
        // The hook is cleared before the base teardown so nothing later calls into this fixture's
        // counter after it is gone.
        DefinirEncerramento({});
        TSessaoDemo::TearDown();
    }
    // Takes the first column of the first row; callers ask for counts or for company 1's row, each
    // of which returns one row.
    QVariant Valor(const QString& sql) { return Con().Query(sql, {}).Linhas.front().at(0); }
    // Each call builds a fresh screen that loads the stored settings anew, and shows it before
    // returning it.
    std::unique_ptr<TFrmConfigurar> Tela() {
        auto tela = std::make_unique<TFrmConfigurar>();
        tela->show();
        return tela;
    }
    // Number of times the program-ending hook ran during this test.
    int encerramentos = 0;
    TMensageiroTeste::Instalado duplo;
};

// The secrets are sealed in the row and come back whole through the parameters; the screen never shows
// them, and a seat without the key reads them as unset.
TEST_F(Configuracoes, SenhasGravadasCifradasVoltamPelosParametrosENuncaAparecem) {
    auto tela = Tela();
    // The password field starts empty and masked.
    ASSERT_TRUE(tela->edtSenhaEmail->text().isEmpty());
    EXPECT_EQ(tela->edtSenhaEmail->echoMode(), QLineEdit::Password);
    Digitar(tela->Edit(QStringLiteral("EMAIL_SMTPHOST")), QStringLiteral("smtp.exemplo.com.br"));
    // Typed with a leading space; the parameters give it back without it.
    Digitar(tela->edtSenhaEmail, QStringLiteral(" s3nh@ do SMTP"));
    Digitar(tela->edtSenhaCertificado, QLatin1String(TPkiTeste::Senha));
    tela->btnGravar->click();
    // Saving in an ordinary session does not end the program.
    EXPECT_EQ(encerramentos, 0);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();

    const QString smtp =
        Valor(QStringLiteral("SELECT EMAIL_SENHA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")).toString();
    const QString cert =
        Valor(QStringLiteral("SELECT NFE_CERTIFICADO_SENHA FROM CONFIG_PARAMETROS WHERE EMPRESA=1"))
            .toString();
    // Both stored columns carry the vault's prefix and contain neither plain password.
    for (const QString& coluna : {smtp, cert}) {
        EXPECT_TRUE(coluna.startsWith(QLatin1String(CofreSegredos::Prefixo))) << coluna.toStdString();
        EXPECT_FALSE(coluna.contains(QStringLiteral("s3nh@")));
        EXPECT_FALSE(coluna.contains(QLatin1String(TPkiTeste::Senha)));
    }
    // Saving reloads the global parameters, which now hold the plain values.
    EXPECT_EQ(GParametros->Email.SMTPHost, QStringLiteral("smtp.exemplo.com.br"));
    EXPECT_EQ(GParametros->Email.Senha, QStringLiteral("s3nh@ do SMTP"));
    EXPECT_EQ(GParametros->NFE.CertSenha, QLatin1String(TPkiTeste::Senha));

    // Reopened: the field is empty and says a password is stored; saving without typing keeps it.
    auto outra = Tela();
    EXPECT_TRUE(outra->edtSenhaEmail->text().isEmpty());
    EXPECT_TRUE(outra->edtSenhaEmail->placeholderText().startsWith(QStringLiteral("senha gravada")));
    // Only another field is changed; the sealed e-mail column must come back identical to the
    // earlier value.
    Digitar(outra->Edit(QStringLiteral("CONTATO")), QStringLiteral("FULANO"));
    outra->btnGravar->click();
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMAIL_SENHA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")).toString(),
              smtp);
    EXPECT_EQ(GParametros->Email.Senha, QStringLiteral("s3nh@ do SMTP"));

    // Another seat (no key file): nothing fails, the secret is asked again.
    ASSERT_TRUE(QFile::remove(CofreSegredos::ArquivoChave()));
    CarregarParametros();
    EXPECT_TRUE(GParametros->Email.Senha.isEmpty());
    auto semChave = Tela();
    EXPECT_EQ(semChave->Configuracao().EstadoSegredo(TConfiguracaoEmpresa::TSegredo::SenhaEmail),
              TConfiguracaoEmpresa::TEstadoSegredo::Ilegivel);
    EXPECT_TRUE(semChave->edtSenhaEmail->placeholderText().contains(QStringLiteral("digite-a novamente")));
}

// The company's own CNPJ may hold letters (given since July 2026): typed in small letters it is saved and
// loaded in capitals, its punctuation as typed, as a numeric one is.
TEST_F(Configuracoes, CNPJDaEmpresaComLetrasGravadoEmMaiusculas) {
    // Each case types a CNPJ: letters are stored upper-cased, punctuation is kept as typed, and a
    // purely numeric CNPJ is stored unchanged. Both the row and GParametros are checked.
    const struct {
        const char *digitado, *gravado;
    } casos[] = {{"12.abc.345/01de-35", "12.ABC.345/01DE-35"},
                 {"12abc34501de35", "12ABC34501DE35"},
                 {"11.222.333/0001-81", "11.222.333/0001-81"}};
    for (const auto& c : casos) {
        auto tela = Tela();
        Digitar(tela->Edit(QStringLiteral("CNPJ")), QString::fromLatin1(c.digitado));
        tela->btnGravar->click();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT CNPJ FROM CONFIG_PARAMETROS WHERE EMPRESA=1")).toString(),
                  QString::fromLatin1(c.gravado));
        EXPECT_EQ(GParametros->Empresa.CNPJ, QString::fromLatin1(c.gravado));
    }
}

// A seat's key carried to another seat opens the passwords saved on the first.
TEST_F(Configuracoes, ChaveExportadaLevaAsSenhasParaOutroComputador) {
    // The exported copy goes to a subfolder of the test installation, outside the seat's own key
    // file.
    const QString copia = instalacao.Raiz() + QStringLiteral("/pendrive/chave.key");
    auto tela = Tela();
    // Before any secret is saved there is no key to export, and the refusal arrives as one
    // message.
    Protegido([&] { tela->ExportarChave(copia); }); // no key yet: refused with the reason
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("ainda não tem chave")));
    Digitar(tela->edtSenhaEmail, QStringLiteral("segredo"));
    tela->btnGravar->click();
    tela = Tela();
    tela->ExportarChave(copia);
    // Neither group nor other users may read or write the exported copy.
    const QFileDevice::Permissions outros =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(copia).permissions() & outros);

    // Removing the key and sealing any value leaves this seat with a key of its own, different
    // from the exported one.
    ASSERT_TRUE(QFile::remove(CofreSegredos::ArquivoChave())); // the other seat
    CofreSegredos::Selar("chave propria do outro computador");
    tela = Tela();
    EXPECT_EQ(tela->Configuracao().EstadoSegredo(TConfiguracaoEmpresa::TSegredo::SenhaEmail),
              TConfiguracaoEmpresa::TEstadoSegredo::Ilegivel);
    duplo->Mensagens.clear();
    // Two queued answers: the first import is declined and changes nothing, the second is
    // confirmed.
    duplo->Respostas = {false, true};
    tela->ImportarChave(copia); // "no": nothing changes
    EXPECT_EQ(tela->Configuracao().EstadoSegredo(TConfiguracaoEmpresa::TSegredo::SenhaEmail),
              TConfiguracaoEmpresa::TEstadoSegredo::Ilegivel);
    // After the confirmed import the e-mail password is readable again, and the installed key file
    // has the same restricted permissions.
    tela->ImportarChave(copia);
    EXPECT_EQ(tela->Configuracao().EstadoSegredo(TConfiguracaoEmpresa::TSegredo::SenhaEmail),
              TConfiguracaoEmpresa::TEstadoSegredo::Definido);
    EXPECT_FALSE(QFileInfo(CofreSegredos::ArquivoChave()).permissions() & outros);
    CarregarParametros();
    EXPECT_EQ(GParametros->Email.Senha, QStringLiteral("segredo"));

    // A file that is not a key leaves the seat's key as it was.
    const QString lixo = instalacao.Raiz() + QStringLiteral("/lixo.key");
    // A five-byte file that is not a key is written for the next import.
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("curto");
    f.close();
    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    // The confirmation comes first and the rejection second, which is why exactly two messages are
    // expected; reloading shows the seat's key still opens the password.
    Protegido([&] { tela->ImportarChave(lixo); });
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[1].texto.contains(QStringLiteral("não é uma chave de segredos")));
    CarregarParametros();
    EXPECT_EQ(GParametros->Email.Senha, QStringLiteral("segredo"));
}

// Two seats, two key files. The passwords name the key that sealed them: the other seat is told so when
// the parameters load and when the settings open, and its user's new password replaces the stored one
// only after confirming that the other seats will need this seat's key.
TEST_F(Configuracoes, SenhasDeOutraEstacaoAvisamEsoSaoTrocadasComConfirmacao) {
    auto tela = Tela();
    Digitar(tela->edtSenhaEmail, QStringLiteral("senha da estacao A"));
    Digitar(tela->edtSenhaCertificado, QLatin1String(TPkiTeste::Senha));
    tela->btnGravar->click();
    const QString chaveA = instalacao.Raiz() + QStringLiteral("/chave-a.key");
    // Seat A's key is kept aside so the end of the test can return to seat A.
    CofreSegredos::ExportarChave(chaveA);
    const auto coluna = [&](const char* nome) {
        return Valor(QStringLiteral("SELECT %1 FROM CONFIG_PARAMETROS WHERE EMPRESA=1")
                         .arg(QLatin1String(nome)))
            .toString();
    };
    const QString emailA = coluna("EMAIL_SENHA");
    CarregarParametros();
    // On the seat that sealed them, the passwords are not flagged as belonging to another seat.
    EXPECT_FALSE(GParametros->SegredosDeOutraEstacao);

    // Seat B: the key file is removed and a new key is made by sealing any value.
    ASSERT_TRUE(QFile::remove(CofreSegredos::ArquivoChave())); // seat B, with a key of its own
    CofreSegredos::Selar("chave da estacao B");
    CarregarParametros();
    // On seat B the flag is set and the e-mail password reads empty; opening the screen shows
    // exactly one warning ending in the other-seat message.
    EXPECT_TRUE(GParametros->SegredosDeOutraEstacao);
    EXPECT_TRUE(GParametros->Email.Senha.isEmpty());
    duplo->Mensagens.clear();
    tela = Tela();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(Segredos::MensagemOutraEstacao()));

    // "No": nothing is written and the screen stays open with what was typed.
    duplo->Mensagens.clear();
    // A single "no" to the replace question leaves the stored column, the open screen and the
    // typed text all as they were.
    duplo->Respostas = {false};
    Digitar(tela->edtSenhaEmail, QStringLiteral("senha da estacao B"));
    tela->btnGravar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    EXPECT_EQ(coluna("EMAIL_SENHA"), emailA);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->edtSenhaEmail->text(), QStringLiteral("senha da estacao B"));

    // "Yes" re-seals the e-mail password with B's key, so the column changes and the parameters
    // read B's password.
    duplo->Respostas = {true};
    tela->btnGravar->click();
    EXPECT_NE(coluna("EMAIL_SENHA"), emailA);
    EXPECT_EQ(GParametros->Email.Senha, QStringLiteral("senha da estacao B"));
    // The certificate password was not typed: it stays sealed with seat A's key, and says so.
    EXPECT_TRUE(GParametros->SegredosDeOutraEstacao);
    EXPECT_TRUE(GParametros->NFE.CertSenha.isEmpty());

    // Back on seat A: its certificate password opens, the new e-mail password belongs to seat B.
    CofreSegredos::ImportarChave(chaveA);
    CarregarParametros();
    EXPECT_EQ(GParametros->NFE.CertSenha, QLatin1String(TPkiTeste::Senha));
    EXPECT_TRUE(GParametros->Email.Senha.isEmpty());
    EXPECT_TRUE(GParametros->SegredosDeOutraEstacao);
}

// An unset "SSL/TLS" reads as ticked, on screen and in the parameters. Unticked, the test send still keeps
// the password to TLS: a server that offers none never sees it and the user is told which server; one that
// offers STARTTLS gets the message over it.
TEST_F(Configuracoes, SslTlsVazioEMarcadoEEnvioDeTesteSoMandaASenhaComTls) {
    // A NULL SSL/TLS column reads as ticked in the parameters and on the screen; unticking it
    // writes "NAO" into the dataset.
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET EMAIL_SSLTSL = NULL WHERE EMPRESA = 1"));
    CarregarParametros();
    EXPECT_TRUE(GParametros->Email.SSLTSL);
    auto tela = Tela();
    auto* ssl = tela->findChild<QCheckBox*>(QStringLiteral("chkEMAIL_SSLTSL"));
    ASSERT_TRUE(ssl);
    EXPECT_TRUE(ssl->isChecked());
    ssl->click();
    EXPECT_EQ(tela->Configuracao().db_Parametros().FieldByName(QStringLiteral("EMAIL_SSLTSL")).AsString(),
              QStringLiteral("NAO"));

    // Writes the test PKI's CA file path into the seat's ini under CASMTP and saves the file
    // before any send.
    TArquivoIni ini(Caminhos::ArquivoIni());
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("CASMTP"),
                      TPkiTeste::Instancia().ArquivoCA());
    ini.Salvar();
    TServidorSmtpTeste::TOpcoes opcoes;
    opcoes.Usuario = QStringLiteral("nfe@velora.test");
    opcoes.Senha = QStringLiteral("senha smtp");
    // This first server offers no STARTTLS. The test send delivers nothing and logs in zero times
    // without TLS, and one message names the server and says why.
    TServidorSmtpTeste servidor(opcoes);
    Digitar(tela->Edit(QStringLiteral("EMAIL_SMTPHOST")), servidor.Servidor());
    Digitar(tela->Edit(QStringLiteral("EMAIL_SMTPPORTA")), QString::number(servidor.Porta()));
    Digitar(tela->Edit(QStringLiteral("EMAIL_USUARIO")), opcoes.Usuario);
    Digitar(tela->Edit(QStringLiteral("EMAIL")), QStringLiteral("loja@velora.test"));
    Digitar(tela->edtSenhaEmail, opcoes.Senha);
    duplo->Mensagens.clear();
    tela->btnTestarEmail->click();
    EXPECT_TRUE(servidor.Mensagens().isEmpty());
    EXPECT_EQ(servidor.LoginsSemTls(), 0);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(
        QStringLiteral("o servidor de e-mail 127.0.0.1 não oferece conexão segura (STARTTLS), e a senha só é "
                       "enviada com criptografia.")))
        << duplo->Mensagens[0].texto.toStdString();

    // The second server offers STARTTLS and accepts a login only after TLS. Only the port changes
    // on the screen, and one message goes over TLS to the EMAIL address, followed by one
    // confirmation.
    opcoes.Modo = TServidorSmtpTeste::TModo::StartTls;
    opcoes.LoginSoComTls = true;
    TServidorSmtpTeste comTls(opcoes);
    Digitar(tela->Edit(QStringLiteral("EMAIL_SMTPPORTA")), QString::number(comTls.Porta()));
    duplo->Mensagens.clear();
    tela->btnTestarEmail->click();
    ASSERT_EQ(comTls.Mensagens().size(), 1);
    EXPECT_TRUE(comTls.Mensagens().first().Tls);
    EXPECT_EQ(comTls.Mensagens().first().Destinatarios, QStringList{QStringLiteral("loja@velora.test")});
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(
        duplo->Mensagens[0].texto.contains(QStringLiteral("E-mail de teste enviado para loja@velora.test.")))
        << duplo->Mensagens[0].texto.toStdString();
}

// The folder of trusted certificate authorities is this seat's: empty at first, typed on the screen, it
// reaches the seat's settings file with "Gravar e Sair" and shows there the next time.
TEST_F(Configuracoes, PastaDasAutoridadesConfiaveisVaiParaOArquivoDaEstacao) {
    // The typed folder is not applied until saving: PastaConfigurada stays empty until Gravar
    // writes the ini and applies it, and a new screen then reads it back.
    auto tela = Tela();
    ASSERT_TRUE(tela->edtRaizesConfiaveis);
    EXPECT_TRUE(tela->edtRaizesConfiaveis->text().isEmpty());
    Digitar(tela->edtRaizesConfiaveis, QStringLiteral("/srv/icp-brasil/raizes"));
    EXPECT_TRUE(RaizesConfiaveis::PastaConfigurada().isEmpty());
    tela->btnGravar->click();
    EXPECT_EQ(TArquivoIni(Caminhos::ArquivoIni())
                  .LerTexto(QStringLiteral("PARAMETROS"), QStringLiteral("RaizesConfiaveis")),
              QStringLiteral("/srv/icp-brasil/raizes"));
    EXPECT_EQ(RaizesConfiaveis::PastaConfigurada(), QStringLiteral("/srv/icp-brasil/raizes"));
    EXPECT_EQ(Tela()->edtRaizesConfiaveis->text(), QStringLiteral("/srv/icp-brasil/raizes"));
}

// Company 1 is first saved with a certificate and both passwords, so the copies can be checked for
// what they leave out.
TEST_F(Configuracoes, CadastrarEmpresaCopiaAsConfiguracoesSemOsSegredos) {
    auto tela = Tela();
    tela->DefinirCertificado(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    Digitar(tela->edtSenhaCertificado, QLatin1String(TPkiTeste::Senha));
    Digitar(tela->edtSenhaEmail, QStringLiteral("segredo"));
    tela->btnGravar->click();
    const int antes = Valor(QStringLiteral("SELECT COUNT(*) FROM VIEW_EMPRESA")).toInt();

    auto outra = Tela();
    // Answers no, yes, yes. The declined first click adds nothing. The two accepted clicks add two
    // companies, and the five messages run question, question, success, question, success.
    duplo->Respostas = {false, true, true};
    outra->btnCadastrarEmpresa->click(); // "no": nothing
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CONFIG_PARAMETROS")).toInt(), antes);
    outra->btnCadastrarEmpresa->click();
    outra->btnCadastrarEmpresa->click();
    ASSERT_EQ(duplo->Mensagens.size(), 5);
    EXPECT_EQ(duplo->Mensagens[0].texto, QStringLiteral("Cadastrar outra empresa?"));
    EXPECT_TRUE(duplo->Mensagens[2].texto.startsWith(QStringLiteral(
        "Cadastro foi realizada com sucesso. Foi feito uma cópia da atual empresa selecionada.")));

    // Each new company row is joined with company 1's row (O) and with VIEW_EMPRESA, so one row
    // per copy compares copied values and shows whether the login lists it.
    const auto novas = Con().Query(
        QStringLiteral(
            "SELECT P.NOMEFANTASIA, P.CNPJ, P.UF, P.NFE_SERIE, P.NFE_CERTIFICADO_LOCAL, "
            "P.NFE_CERTIFICADO_SENHA, P.EMAIL_SENHA, P.NFCE_CSC, V.EMP_NOME, O.CNPJ, O.UF, O.NFE_SERIE "
            "FROM CONFIG_PARAMETROS P JOIN VIEW_EMPRESA V ON V.EMPRESA = P.EMPRESA "
            "JOIN CONFIG_PARAMETROS O ON O.EMPRESA = 1 WHERE P.NOME = '<Nova Empresa>' ORDER BY P.EMPRESA"),
        {});
    ASSERT_EQ(novas.Linhas.size(), 2u);
    for (const auto& l : novas.Linhas) {
        EXPECT_EQ(l[0].toString(), QStringLiteral("<Nova Empresa>"));
        EXPECT_EQ(l[1], l[9]); // settings copied
        EXPECT_EQ(l[2], l[10]);
        EXPECT_EQ(l[3], l[11]);
        // Columns 4 to 7 are the certificate path, certificate password, e-mail password and
        // NFCE_CSC, and every copy leaves them NULL.
        for (int segredo : {4, 5, 6, 7})
            EXPECT_TRUE(l[segredo].isNull()) << segredo;
        EXPECT_EQ(l[8].toString(), QStringLiteral("<Nova Empresa>")); // the login lists it
    }
}

TEST_F(Configuracoes, CertificadoA1MostraTitularCNPJEValidadeOuOMotivo) {
    auto tela = Tela();
    const TPkiTeste& pki = TPkiTeste::Instancia();
    // The password is typed before the file is chosen so the certificate can be opened as soon as
    // it is set.
    Digitar(tela->edtSenhaCertificado, QLatin1String(TPkiTeste::Senha));
    tela->DefinirCertificado(pki.ArquivoEmpresaPFX());
    EXPECT_EQ(tela->Edit(QStringLiteral("NFE_CERTIFICADO_LOCAL"))->text(), pki.ArquivoEmpresaPFX());
    const QString texto = tela->lblCertificado->text();
    EXPECT_TRUE(texto.contains(QStringLiteral("CN=EMPRESA TESTE LTDA:11222333000181")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ: 11.222.333/0001-81"))) << texto.toStdString();
    EXPECT_TRUE(
        texto.contains(QRegularExpression(QStringLiteral(R"(Validade: \d\d/\d\d/\d{4} a \d\d/\d\d/\d{4})"))))
        << texto.toStdString();

    // With a wrong password, redisplaying replaces the details with the invalid-password text.
    Digitar(tela->edtSenhaCertificado, QStringLiteral("errada"));
    tela->MostrarCertificado();
    EXPECT_EQ(tela->lblCertificado->text(), QStringLiteral("Senha do certificado digital inválida"));

    // The A3 serial: with OpenSSL a warning that the serial is not used, otherwise the note that
    // certificates are A1 files.
    tela->Configuracao()
        .db_Parametros()
        .FieldByName(QStringLiteral("SSL_TIPO"))
        .SetAsString(QStringLiteral("OPENSSL"));
    tela->btnNumSerie->click();
    tela->Configuracao()
        .db_Parametros()
        .FieldByName(QStringLiteral("SSL_TIPO"))
        .SetAsString(QStringLiteral("WINCRYPT"));
    tela->btnNumSerie->click();
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral(
        "[Tipo de SSL] Para ler número de série de certificado digital, utilize WinCrypt ou Capicom.")));
    EXPECT_TRUE(duplo->Mensagens[1].texto.contains(QStringLiteral("arquivo A1")));
    EXPECT_TRUE(tela->Edit(QStringLiteral("NFE_CERTIFICADO_NUMSERIE"))->text().isEmpty());
}

// A logo chosen shows at once and is written by "Gravar e Sair" with the rest; a double click clears it the
// same way.
TEST_F(Configuracoes, LogotiposGravamELimpamComDuploClique) {
    // An 8x8 image saved under the installation serves as the logo file.
    const QString imagem = instalacao.Raiz() + QStringLiteral("/logo.png");
    QImage(8, 8, QImage::Format_RGB32).save(imagem);
    const auto logoNFe = [&] {
        return Valor(QStringLiteral("SELECT INF_IMGIMPRIMIR FROM CONFIG_PARAMETROS WHERE EMPRESA=1"))
            .toString();
    };
    auto tela = Tela();
    // Choosing a logo shows it at once. Only the main logo announces a change for the next start,
    // and nothing is written before Gravar.
    tela->DefinirLogo(QStringLiteral("INF_IMGIMPRIMIR"), imagem);
    tela->DefinirLogo(QStringLiteral("INF_IMGPRINCIPAL"), imagem);
    EXPECT_FALSE(tela->imgNFe->pixmap().isNull());
    EXPECT_FALSE(tela->imgPrincipal->pixmap().isNull());
    ASSERT_EQ(duplo->Mensagens.size(), 1); // only the main picture announces the next start
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(QStringLiteral("Proxima vez que abrir o sistema")));
    EXPECT_TRUE(logoNFe().isEmpty());
    tela->btnGravar->click();
    EXPECT_EQ(logoNFe(), imagem);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT INF_IMGPRINCIPAL FROM CONFIG_PARAMETROS WHERE EMPRESA=1")).toString(),
        imagem);

    auto outra = Tela();
    EXPECT_FALSE(outra->imgNFe->pixmap().isNull());
    // A double click clears only the NF-e logo on screen; the stored path stays until the next
    // Gravar.
    QTest::mouseDClick(outra->imgNFe, Qt::LeftButton);
    EXPECT_TRUE(outra->imgNFe->pixmap().isNull());
    EXPECT_FALSE(outra->imgPrincipal->pixmap().isNull());
    EXPECT_EQ(logoNFe(), imagem);
    outra->btnGravar->click();
    EXPECT_TRUE(logoNFe().isEmpty());
}

// Choosing the NF-e logo, or clearing it with a double click, writes nothing typed before it ("Complemento",
// the NF-e counter): "Cancelar e Sair" drops what was typed and the logo alike, and the stored row is as it
// was.
TEST_F(Configuracoes, LogotipoEscolhidoOuLimpoNaoGravaOQueFoiDigitado) {
    const QString imagem = instalacao.Raiz() + QStringLiteral("/logo.png");
    QImage(8, 8, QImage::Format_RGB32).save(imagem);
    // The NF-e logo starts NULL, so the "chosen" case begins with no logo stored.
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET INF_IMGIMPRIMIR=NULL WHERE EMPRESA=1"));
    const auto linha = [&] {
        const auto l = Con()
                           .Query(QStringLiteral("SELECT COMPLEMENTO, NFE_SEQUENCIA, INF_IMGIMPRIMIR FROM "
                                                 "CONFIG_PARAMETROS WHERE EMPRESA=1"),
                                  {})
                           .Linhas.front();
        return QStringList{l[0].toString(), l[1].toString(), l[2].toString()};
    };
    const struct {
        const char* caso;
        const char* coluna;
        const char* digitado;
        bool limpar;
    } casos[] = {
        {"logotipo escolhido", "COMPLEMENTO", "SALA 9", false},
        {"logotipo limpo", "NFE_SEQUENCIA", "500", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The clearing case first stores the logo path, so there is something to clear.
        if (c.limpar)
            Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET INF_IMGIMPRIMIR=:L WHERE EMPRESA=1"),
                          {{QStringLiteral("L"), imagem}});
        const QStringList antes = linha();
        auto tela = Tela();
        Digitar(tela->Edit(QLatin1String(c.coluna)), QLatin1String(c.digitado));
        if (c.limpar)
            QTest::mouseDClick(tela->imgNFe, Qt::LeftButton);
        else
            tela->DefinirLogo(QStringLiteral("INF_IMGIMPRIMIR"), imagem);
        // The screen reflects the choice or the clearing, but the stored row is untouched both
        // before and after Cancel.
        EXPECT_EQ(tela->imgNFe->pixmap().isNull(), c.limpar);
        EXPECT_EQ(linha(), antes);
        tela->btnCancelar->click();
        EXPECT_FALSE(tela->isVisible());
        EXPECT_EQ(linha(), antes);
    }
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
}

// First run end to end: the settings screen alone, saving and closing ends the program, and the next
// start logs in with the new company.
class PrimeiraExecucao : public TInicioTeste {
protected:
    // A start on a database without a company, answering yes: the settings screen it opens.
    TFrmConfigurar* Abrir(TFrmPrincipal& janela) {
        // A start on a database without a company asks one question; the queued yes opens the
        // settings screen, found by class name, or null if it did not open.
        duplo->Respostas = {true};
        janela.show();
        return qobject_cast<TFrmConfigurar*>(TelaAberta(QStringLiteral("TFrmConfigurar")));
    }
    // Test installation whose database each first-run test chooses.
    TInstalacaoTeste instalacao;
};

TEST_F(PrimeiraExecucao, GravarEFecharEncerraEAProximaPartidaEntra) {
    instalacao.InstalarBancoSemEmpresa();
    {
        TFrmPrincipal janela;
        TFrmConfigurar* tela = Abrir(janela);
        ASSERT_NE(tela, nullptr);
        // On first run the screen is a new registration. Only the settings button is enabled; the
        // user and server buttons stay disabled.
        EXPECT_TRUE(tela->NovoCadastro());
        EXPECT_TRUE(janela.sbConfig->isEnabled());
        EXPECT_FALSE(janela.PnlMenu->Botao(QStringLiteral("sbUsuarioSistema"))->isEnabled());
        EXPECT_FALSE(janela.PnlMenu->Botao(QStringLiteral("sbServidorSistema"))->isEnabled());
        Digitar(tela->Edit(QStringLiteral("NOME")), QStringLiteral("Comercial Primeira Ltda"));
        Digitar(tela->Edit(QStringLiteral("NOMEFANTASIA")), QStringLiteral("Primeira"));
        EXPECT_EQ(tela->Edit(QStringLiteral("NOME"))->text(), QStringLiteral("COMERCIAL PRIMEIRA LTDA"));
        Digitar(tela->edtSenhaEmail, QStringLiteral("segredo"));
        tela->btnGravar->click();
        // Two messages: the start question and the closing notice. The ending hook runs once and
        // no user logs in.
        ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(duplo->Mensagens[1].texto,
                  QStringLiteral(
                      "O sistema sera fechado para iniciar com as alterações feitas nas configurações."));
        EXPECT_EQ(encerramentos, 1);
        EXPECT_EQ(GUsuario->ID, 0); // no login in this run
    }
    duplo->Mensagens.clear();
    encerramentos = 0;
    // A new main window is the next start: it logs straight in with the saved company and shows no
    // message.
    TFrmPrincipal janela;
    janela.show();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(janela.lblEmpresa->text(), QStringLiteral("TRABALHANDO COM A EMPRESA : 1  Primeira"));
    EXPECT_EQ(GParametros->Empresa.Nome, QStringLiteral("COMERCIAL PRIMEIRA LTDA"));
    EXPECT_EQ(GParametros->Email.Senha, QStringLiteral("segredo"));
    EXPECT_EQ(GParametros->Empresa.CodigoPais, 1058);
    EXPECT_EQ(encerramentos, 0);
}

TEST_F(PrimeiraExecucao, FecharSemGravarEncerraSemAviso) {
    instalacao.InstalarBancoSemEmpresa();
    TFrmPrincipal janela;
    TFrmConfigurar* tela = Abrir(janela);
    ASSERT_NE(tela, nullptr);
    Digitar(tela->Edit(QStringLiteral("NOME")), QStringLiteral("Nao gravada"));
    tela->btnCancelar->click();
    // The only message is the start question; cancelling ends the program without a warning and
    // leaves no issuing company stored.
    EXPECT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(TConfiguracaoEmpresa::ExisteEmitente(janela.DBConexao()));
}

// The server dialog against a real embedded file and the private test server.
class Servidor : public Configuracoes {
protected:
    // Reads the seat's ini afresh on each call, so values written by the dialog are seen.
    TArquivoIni Ini() const { return TArquivoIni(Caminhos::ArquivoIni()); }
    QString Chave(const char* chave) const {
        return Ini().LerTexto(QStringLiteral("PARAMETROS"), QLatin1String(chave), {});
    }
    // Each test click must produce exactly one message, either the success text or the failure
    // prefix followed by CRLF, and must leave the status panel empty.
    void Testar(TFrmServidorSistema& d, bool sucesso) {
        duplo->Mensagens.clear();
        d.btnTestar->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        if (sucesso)
            EXPECT_EQ(duplo->Mensagens[0].texto, QStringLiteral("Sucesso na conexão com servidor"));
        else
            EXPECT_TRUE(
                duplo->Mensagens[0].texto.startsWith(QStringLiteral("Falha na conexão com o servidor\r\n")))
                << duplo->Mensagens[0].texto.toStdString();
        EXPECT_TRUE(d.PainelMsg->text().isEmpty());
    }
};

TEST_F(Servidor, TestarConexaoComArquivoEServidorEOkGravaOIni) {
    TServidorFirebird servidor(banco->Arquivo());
    TFrmServidorSistema d;
    d.show();
    // The dialog starts with port 3050 and user SYSDBA.
    EXPECT_EQ(d.EditPorta->text(), QStringLiteral("3050"));
    EXPECT_EQ(d.editUsurario->text(), QStringLiteral("SYSDBA"));

    // With no server typed, the dialog opens the database file directly; a path that does not
    // exist fails.
    Digitar(d.EditServidor, QString());
    Digitar(d.EditLocalDB, banco->Arquivo());
    Testar(d, true);
    Digitar(d.EditLocalDB, instalacao.Raiz() + QStringLiteral("/DB/NAOEXISTE.fdb"));
    Testar(d, false);

    // Through the test server: address, port and its database path connect, and a wrong password
    // fails.
    Digitar(d.EditServidor, QStringLiteral("127.0.0.1"));
    Digitar(d.EditPorta, QString::number(servidor.Porta()));
    Digitar(d.EditLocalDB, servidor.Parametros().Database);
    Testar(d, true);
    Digitar(d.EditSenha, QStringLiteral("errada"));
    Testar(d, false);
    Digitar(d.EditSenha, QStringLiteral("plumtrees"));

    // The ini is set to company 2 first, so the check below shows that Ok writes EMPRESA back as
    // 1.
    TInfFile().GravarItemINI(QStringLiteral("PARAMETROS"), QStringLiteral("Empresa"), 2);
    duplo->Mensagens.clear();
    d.btnOk->click();
    EXPECT_EQ(Chave("Server"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Chave("porta"), QString::number(servidor.Porta()));
    EXPECT_EQ(Chave("Database"), servidor.Parametros().Database);
    EXPECT_EQ(Chave("EMPRESA"), QStringLiteral("1"));
    // The wrong password tried earlier never reaches the ini text.
    EXPECT_FALSE(Ini().Texto().contains(QStringLiteral("errada")));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(QStringLiteral("O Sistema será fechado.")));
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(Servidor, RestaurarPadroesECancelarNaoTocamNoIni) {
    // The default ini is written and its bytes kept, to compare after Cancel.
    TInfFile::GravarINIPadrao();
    const QByteArray antes = [] {
        QFile f(Caminhos::ArquivoIni());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TFrmServidorSistema d;
    d.show();
    Digitar(d.EditServidor, QStringLiteral("outro"));
    Digitar(d.EditPorta, QStringLiteral("3051"));
    QAction* restaurar = d.findChild<QAction*>(QStringLiteral("RestaurarPadroes"));
    ASSERT_NE(restaurar, nullptr);
    EXPECT_EQ(restaurar->text(), QStringLiteral("Restaurar padrões"));
    // Restoring defaults changes only the dialog's fields, and Cancel then leaves the ini byte for
    // byte as it was, with no program end.
    restaurar->trigger();
    EXPECT_TRUE(d.EditServidor->text().isEmpty());
    EXPECT_EQ(d.EditPorta->text(), QStringLiteral("3050"));
    EXPECT_EQ(d.editUsurario->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(d.EditSenha->text(), QStringLiteral("plumtrees"));
    EXPECT_EQ(d.EditLocalDB->text(), TInfFile::CaminhoPadraoBanco());
    d.btnCancelar->click();
    QFile f(Caminhos::ArquivoIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(encerramentos, 0);
}

// The charts sum the session company's rows by due date and by paid status.
class Graficos : public Configuracoes {
protected:
    void SetUp() override {
        Configuracoes::SetUp();
        // Both tables are emptied so the sums come only from the rows below.
        banco->Executar(
            {QStringLiteral("DELETE FROM FIN_CTARECEBER"), QStringLiteral("DELETE FROM FIN_CTAPAGAR")});
        QStringList inserir;
        struct Linha {
            int empresa;
            const char* vencimento;
            const char* quitado;
            const char* valor;
        };
        // Company 1 receivables carry the paid flags S, SIM, N, NAO and X, and one company 2 row
        // of 9999 must never count. On one due date 100.50 + 20.25 + 7 = 127.75, and on the other
        // 1000 + 3 = 1003.
        for (const Linha& l : {Linha{1, "2026-03-10", "S", "100.50"}, Linha{1, "2026-03-10", "SIM", "20.25"},
                               Linha{1, "2026-03-10", "N", "7"}, Linha{1, "2026-02-01", "NAO", "1000"},
                               Linha{1, "2026-02-01", "X", "3"}, Linha{2, "2026-03-10", "S", "9999"}})
            inserir << QStringLiteral(
                           "INSERT INTO FIN_CTARECEBER (EMPRESA, VENCIMENTO, QUITADO, VALOR) VALUES "
                           "(%1, '%2', '%3', %4)")
                           .arg(l.empresa)
                           .arg(QLatin1String(l.vencimento), QLatin1String(l.quitado),
                                QLatin1String(l.valor));
        // A single open payable of 50.
        inserir << QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, VENCIMENTO, QUITADO, VALOR) VALUES "
                                  "(1, '2026-04-05', 'N', 50)");
        banco->Executar(inserir);
    }
    // Reads the chart's first series. A pie gives one (label, value) pair per slice. Bars pair
    // each value of the first bar set with the category of the matching point, and value() yields
    // an empty label past the end. An empty chart gives an empty list.
    static QList<QPair<QString, double>> Serie(const TFrmDashboardGrafico& g) {
        QList<QPair<QString, double>> r;
        const QList<QAbstractSeries*> series = g.Grafico->chart()->series();
        if (series.isEmpty()) return r;
        EXPECT_EQ(series.front()->name(), QStringLiteral("[Gráfico]"));
        if (auto* pizza = qobject_cast<QPieSeries*>(series.front())) {
            for (QPieSlice* s : pizza->slices())
                r.append({s->label(), s->value()});
        } else if (auto* barras = qobject_cast<QBarSeries*>(series.front())) {
            QBarSet* conjunto = barras->barSets().front();
            const QStringList categorias = g.Pontos().isEmpty() ? QStringList() : [&] {
                QStringList c;
                for (const TPontoGrafico& p : g.Pontos())
                    c << p.Categoria;
                return c;
            }();
            for (int i = 0; i < conjunto->count(); ++i)
                r.append({categorias.value(i), conjunto->at(i)});
        }
        return r;
    }
};

TEST_F(Graficos, SeriesPorVencimentoEPorStatusDaEmpresaAtual) {
    TFrmDashboardGrafico g;
    g.MostrarNivel(TFrmDashboardGrafico::TNivel::ReceberVencimentos);
    using L = QList<QPair<QString, double>>;
    // Sums by due date, sorted by date; the company 2 row is left out.
    EXPECT_EQ(Serie(g), (L{{QStringLiteral("01/02/2026"), 1003.0}, {QStringLiteral("10/03/2026"), 127.75}}));
    EXPECT_EQ(g.Grafico->chart()->title(), QStringLiteral("Contas a Receber"));

    g.MostrarNivel(TFrmDashboardGrafico::TNivel::ReceberStatus);
    // "S" and "SIM" make one paid entry; an unknown flag an empty status.
    EXPECT_EQ(Serie(g), (L{{QStringLiteral(": R$ 3,00"), 3.0},
                           {QStringLiteral("ABERTO: R$ 1.007,00"), 1007.0},
                           {QStringLiteral("QUITADO: R$ 120,75"), 120.75}}));
    // Columns: the value axis and each point's label in Brazilian money.
    g.SetDiagrama(TFrmDashboardGrafico::TDiagrama::Colunas);
    // Switching to columns keeps the three points; each point's label is a text item on the chart.
    EXPECT_EQ(Serie(g).size(), 3);
    QStringList rotulos;
    for (QGraphicsItem* item : g.Grafico->chart()->childItems())
        if (auto* texto = dynamic_cast<QGraphicsSimpleTextItem*>(item)) rotulos << texto->text();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("R$ 3,00"), QStringLiteral("R$ 1.007,00"),
                                    QStringLiteral("R$ 120,75")}));
    const QList<QAbstractAxis*> eixos = g.Grafico->chart()->axes(Qt::Vertical);
    ASSERT_EQ(eixos.size(), 1);
    auto* valores = qobject_cast<QCategoryAxis*>(eixos.front());
    ASSERT_NE(valores, nullptr);
    EXPECT_EQ(valores->categoriesLabels().first(), QStringLiteral("R$ 0,00"));
    EXPECT_TRUE(valores->categoriesLabels().contains(QStringLiteral("R$ 1.000,00")))
        << valores->categoriesLabels().join(QLatin1Char('|')).toStdString();
    // Every value-axis label is formatted as Brazilian money, starting at R$ 0,00.
    for (const QString& r : valores->categoriesLabels())
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^R\$ \d{1,3}(\.\d{3})*,\d\d$)")).match(r).hasMatch())
            << r.toStdString();

    g.MostrarNivel(TFrmDashboardGrafico::TNivel::PagarStatus);
    EXPECT_EQ(Serie(g), (L{{QStringLiteral("ABERTO: R$ 50,00"), 50.0}}));
    EXPECT_EQ(g.Grafico->chart()->title(), QStringLiteral("Contas a Pagar"));
}

// A receivable of 100,00 paid 40,00 leaves a balance title of 60,00 due later: the payment is counted once,
// 40,00 settled on the first date and 60,00 open on the balance's, 100,00 in all; a payable likewise. Beside
// the fixture's rows (open 1.007,00 and settled 120,75 to receive, open 50,00 to pay).
TEST_F(Graficos, PagamentoParcialContadoUmaVezPorVencimentoEPorStatus) {
    // Receivable 901 is worth 100 with 40 paid, and 902 is its open balance of 60. The payable
    // pair is 645 with 300 paid and a 345 balance, so neither full value is counted.
    banco->Executar(
        {QStringLiteral(
             "INSERT INTO FIN_CTARECEBER (CODIGO, EMPRESA, VENCIMENTO, QUITADO, VALOR, VALOR_PAGO) "
             "VALUES (901, 1, '2026-05-10', 'S', 100, 40)"),
         QStringLiteral(
             "INSERT INTO FIN_CTARECEBER (CODIGO, EMPRESA, VENCIMENTO, QUITADO, VALOR, COMPLEMENTAR, "
             "SALDO_DE) VALUES (902, 1, '2026-06-10', 'N', 60, 'S', 901)"),
         QStringLiteral("INSERT INTO FIN_CTAPAGAR (CODIGO, EMPRESA, VENCIMENTO, QUITADO, VALOR, VALOR_PAGO) "
                        "VALUES (901, 1, '2026-05-10', 'S', 645, 300)"),
         QStringLiteral(
             "INSERT INTO FIN_CTAPAGAR (CODIGO, EMPRESA, VENCIMENTO, QUITADO, VALOR, COMPLEMENTAR, "
             "SALDO_DE) VALUES (902, 1, '2026-06-10', 'N', 345, 'S', 901)")});
    using L = QList<QPair<QString, double>>;
    TFrmDashboardGrafico g;
    g.MostrarNivel(TFrmDashboardGrafico::TNivel::ReceberVencimentos);
    EXPECT_EQ(Serie(g), (L{{QStringLiteral("01/02/2026"), 1003.0},
                           {QStringLiteral("10/03/2026"), 127.75},
                           {QStringLiteral("10/05/2026"), 40.0},
                           {QStringLiteral("10/06/2026"), 60.0}}));
    g.MostrarNivel(TFrmDashboardGrafico::TNivel::ReceberStatus);
    // Open 1007 + 60 = 1067, paid 120.75 + 40 = 160.75.
    EXPECT_EQ(Serie(g), (L{{QStringLiteral(": R$ 3,00"), 3.0},
                           {QStringLiteral("ABERTO: R$ 1.067,00"), 1067.0},
                           {QStringLiteral("QUITADO: R$ 160,75"), 160.75}}));
    g.MostrarNivel(TFrmDashboardGrafico::TNivel::PagarStatus);
    // Open 50 + 345 = 395, paid 300.
    EXPECT_EQ(Serie(g), (L{{QStringLiteral("ABERTO: R$ 395,00"), 395.0},
                           {QStringLiteral("QUITADO: R$ 300,00"), 300.0}}));
}

TEST_F(PrimeiraExecucao, DoisComandosDeGraficoDeixamUmaJanelaESobreMostraAVersao) {
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    janela.PnlMenu->Botao(QStringLiteral("sbGraficoReceberVencimentos"))->click();
    janela.PnlMenu->Botao(QStringLiteral("sbGraficoPagarStatus"))->click();
    // Deferred deletes run now so a replaced chart window is gone before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(janela.findChildren<TFrmDashboardGrafico*>().size(), 1);
    ASSERT_NE(janela.Graficos(), nullptr);
    EXPECT_EQ(janela.Graficos()->Nivel(), TFrmDashboardGrafico::TNivel::PagarStatus);
    EXPECT_EQ(janela.Graficos()->lblNivel->text(), QStringLiteral("Contas a Pagar (Quitado|Aberto)"));

    TFrmAboutBox sobre;
    sobre.show();
    // The about box title adds the application's display name.
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Sistema ") + QApplication::applicationDisplayName());
    // The version label is the executable's file version plus a fixed suffix, and it must be four
    // dotted numbers.
    EXPECT_EQ(sobre.lblVersaoSistema->text(), ObterVersaoArquivo(QCoreApplication::applicationFilePath()) +
                                                  QStringLiteral(" (Janeiro/2021)"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+ \(Janeiro/2021\)$)"))
                    .match(sobre.lblVersaoSistema->text())
                    .hasMatch());
    // The database label names the Firebird server version.
    EXPECT_TRUE(sobre.lblBancoDados->text().contains(QStringLiteral("Firebird 3.0")));
}

} // namespace
