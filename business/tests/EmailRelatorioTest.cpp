/*
 * Sends a prepared report as a PDF attachment through a local test SMTP server, then checks what
 * the server received and what the send wrote to the log. The fixture loads the parameters and
 * points the global components object at its own member, whose CA file is the test PKI's. Conta
 * copies the server's host and port into the shared e-mail parameters, so it runs only after the
 * server is built.
 */
#include "business/reports/EmailRelatorio.h"
#include "business/reports/RelatoriosPagar.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "platform/core/Caminhos.h"
#include "platform/report/ComponentesRelatorio.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/app/SessaoTeste.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class EmailRelatorio : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        CarregarParametros();
        // The global points at a member of the fixture, so TearDown must clear it before the
        // fixture is destroyed.
        dmBaseComponentes = &componentes;
        componentes.ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
    }
    void TearDown() override {
        dmBaseComponentes = nullptr;
        TSessaoDemo::TearDown();
    }
    // The tls flag decides only whether the client asks for encryption; the server's mode is set
    // separately in its options.
    void Conta(const TServidorSmtpTeste& servidor, bool tls) {
        TEmail& e = GParametros->Email;
        e.SMTPHost = servidor.Servidor();
        e.SMTPPorta = servidor.Porta();
        e.SSLTSL = tls;
        e.Usuario = QStringLiteral("relatorios@velora.com.br");
        e.Senha = QStringLiteral("segredo");
    }

    TdmBaseComponentes componentes;
};

} // namespace

TEST_F(EmailRelatorio, RelatorioChegaComoPdfAoDestinatarioEmMinusculas) {
    TServidorSmtpTeste::TOpcoes opcoes;
    opcoes.Modo = TServidorSmtpTeste::TModo::StartTls;
    opcoes.Usuario = QStringLiteral("relatorios@velora.com.br");
    opcoes.Senha = QStringLiteral("segredo");
    TServidorSmtpTeste servidor(opcoes);
    Conta(servidor, true);

    ConfigurarEmailRelatorio(QStringLiteral("  Cliente.Grande@Exemplo.COM.br "));
    EXPECT_EQ(componentes.Destinatario, QStringLiteral("cliente.grande@exemplo.com.br"));
    TFiltroPagar filtro;
    filtro.DataIni = QDate::currentDate();
    filtro.DataFim = QDate::currentDate().addDays(60);
    // The filter covers today through 60 days ahead, a window in which the demo payable's document
    // 4512/001 is expected in the PDF's text.
    const TDocumento documento = CriarRelatorioPagar(filtro)->Preparar();
    EnviarRelatorioPorEmail(documento, QStringLiteral("Contas a Pagar.pdf"));

    const auto recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const TEmailRecebido& m = recebidas.first();
    EXPECT_TRUE(m.Tls);
    EXPECT_EQ(m.Destinatarios, QStringList{QStringLiteral("cliente.grande@exemplo.com.br")});
    EXPECT_EQ(m.Cabecalho(QStringLiteral("From")),
              QStringLiteral("\"VELORA FERRAGENS\" <relatorios@velora.com.br>"));
    EXPECT_EQ(m.Assunto(), QStringLiteral("Relatório"));
    EXPECT_EQ(m.Corpo(),
              QStringLiteral("Prezado(a) Cliente,\r\nsegue em anexo XXXXX.\r\n\r\nAguardamos seu contato."));
    const auto anexos = m.Anexos();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].Nome, QStringLiteral("Contas a Pagar.pdf"));
    EXPECT_TRUE(anexos[0].Conteudo.startsWith("%PDF"));
    // The attachment is written to a temporary file because PaginasPdf takes a file name.
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(anexos[0].Conteudo);
    pdf.close();
    EXPECT_TRUE(PaginasPdf(pdf.fileName()).join(QString()).contains(QStringLiteral("4512/001")));

    QFile log(componentes.ArquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(
        texto.contains(QStringLiteral("Enviado Contas a Pagar.pdf para cliente.grande@exemplo.com.br")));
    // The log must not contain the account's password.
    EXPECT_FALSE(texto.contains(QStringLiteral("segredo")));
}

TEST_F(EmailRelatorio, FalhaDoServidorChegaAoUsuarioENoLog) {
    TServidorSmtpTeste::TOpcoes opcoes;
    // The password is refused over TLS: it never goes to a server without it.
    opcoes.Modo = TServidorSmtpTeste::TModo::StartTls;
    opcoes.Usuario = QStringLiteral("relatorios@velora.com.br");
    opcoes.Senha = QStringLiteral("outra");
    TServidorSmtpTeste servidor(opcoes);
    // The client has TLS off against a STARTTLS server and sends a password the server does not
    // expect.
    Conta(servidor, false);
    ConfigurarEmailRelatorio(QStringLiteral("a@b.com"));
    // One empty page is enough here, because the send fails and the server keeps no message.
    TDocumento documento;
    documento.Paginas.emplace_back();
    EXPECT_TRUE(MensagemDoErro([&] {
                    EnviarRelatorioPorEmail(documento, QStringLiteral("r.pdf"));
                }).contains(QStringLiteral("Usuário ou senha recusados")));
    EXPECT_TRUE(servidor.Mensagens().isEmpty());
    QFile log(componentes.ArquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(log.readAll()).contains(QStringLiteral("Falha ao enviar r.pdf para a@b.com")));
}
