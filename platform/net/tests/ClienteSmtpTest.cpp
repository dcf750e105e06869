#include "platform/net/ClienteSmtp.h"

#include "testsupport/ErroTeste.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <gtest/gtest.h>

namespace {

using TModo = TServidorSmtpTeste::TModo;
using TSeguranca = TClienteSmtp::TSeguranca;

TClienteSmtp Cliente(const TServidorSmtpTeste& servidor, TSeguranca seguranca, const QString& usuario = {},
                     const QString& senha = {}) {
    TClienteSmtp c;
    c.Servidor = servidor.Servidor();
    c.Porta = servidor.Porta();
    c.Seguranca = seguranca;
    c.Usuario = usuario;
    c.Senha = senha;
    c.ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
    c.TempoLimiteMs = 10000;
    return c;
}

// A PDF-like attachment whose bytes include every value and a line that is a lone dot, which the SMTP
// transfer must not take for the end of the data.
QByteArray ConteudoBinario() {
    QByteArray b = "%PDF-1.4\r\n.\r\n..\r\n";
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b + "\r\n.\r\n%%EOF";
}

TMensagemEmail Mensagem() {
    TMensagemEmail m;
    m.Remetente = QStringLiteral("vendas@loja.com.br");
    m.NomeRemetente = QStringLiteral("Loja São João");
    m.Para = {QStringLiteral("cliente@exemplo.com.br")};
    m.Copia = {QStringLiteral("copia@exemplo.com.br")};
    m.CopiaOculta = {QStringLiteral("oculta@exemplo.com.br")};
    m.ResponderPara = QStringLiteral("atendimento@loja.com.br");
    m.Assunto =
        QStringLiteral("Relatório de cobrança — ação nº 5, um assunto longo que ocupa mais de uma palavra");
    m.Corpo =
        QStringLiteral("Prezado(a) Cliente,\r\nsegue em anexo o relatório.\r\n.\r\nAguardamos seu contato.");
    m.Anexos = {
        {QStringLiteral("/tmp/pasta/Relatório.pdf"), ConteudoBinario(), QStringLiteral("application/pdf")},
        {QStringLiteral("nota-nfe.xml"), QByteArray("<nfe>ç</nfe>"), QStringLiteral("application/xml")}};
    return m;
}

} // namespace

// Each way of securing the session delivers the same message intact: envelope, decoded headers, body and
// attachments byte for byte; the Bcc address only in the envelope. A plain session carries no login.
TEST(ClienteSmtp, EntregaAMensagemEmCadaModoDeSeguranca) {
    struct TCaso {
        TModo Modo;
        TSeguranca Seguranca;
        bool Tls;
    };
    for (const TCaso& caso : {TCaso{TModo::Simples, TSeguranca::Oportunista, false},
                              TCaso{TModo::StartTls, TSeguranca::StartTls, true},
                              TCaso{TModo::TlsImplicito, TSeguranca::TlsImplicito, true}}) {
        SCOPED_TRACE(int(caso.Modo));
        TServidorSmtpTeste::TOpcoes opcoes;
        opcoes.Modo = caso.Modo;
        if (caso.Tls) {
            opcoes.Usuario = QStringLiteral("vendas@loja.com.br");
            opcoes.Senha = QStringLiteral("s3nh@ çá");
        }
        TServidorSmtpTeste servidor(opcoes);
        Cliente(servidor, caso.Seguranca, opcoes.Usuario, opcoes.Senha).Enviar(Mensagem());

        const auto recebidas = servidor.Mensagens();
        ASSERT_EQ(recebidas.size(), 1);
        const TEmailRecebido& r = recebidas.first();
        EXPECT_EQ(r.Tls, caso.Tls);
        EXPECT_EQ(r.Usuario, opcoes.Usuario);
        EXPECT_EQ(r.Remetente, QStringLiteral("vendas@loja.com.br"));
        EXPECT_EQ(r.Destinatarios, (QStringList{QStringLiteral("cliente@exemplo.com.br"),
                                                QStringLiteral("copia@exemplo.com.br"),
                                                QStringLiteral("oculta@exemplo.com.br")}));
        EXPECT_EQ(r.Cabecalho(QStringLiteral("From")), QStringLiteral("Loja São João <vendas@loja.com.br>"));
        EXPECT_EQ(r.Cabecalho(QStringLiteral("To")), QStringLiteral("cliente@exemplo.com.br"));
        EXPECT_EQ(r.Cabecalho(QStringLiteral("Cc")), QStringLiteral("copia@exemplo.com.br"));
        EXPECT_EQ(r.Cabecalho(QStringLiteral("Reply-To")), QStringLiteral("atendimento@loja.com.br"));
        EXPECT_FALSE(r.Dados.contains("oculta@"));
        EXPECT_EQ(r.Assunto(), Mensagem().Assunto);
        EXPECT_EQ(r.Corpo(), Mensagem().Corpo);
        const auto anexos = r.Anexos();
        ASSERT_EQ(anexos.size(), 2);
        EXPECT_EQ(anexos[0].Nome, QStringLiteral("Relatório.pdf"));
        EXPECT_EQ(anexos[0].Tipo, QStringLiteral("application/pdf"));
        EXPECT_EQ(anexos[0].Conteudo, ConteudoBinario());
        EXPECT_EQ(anexos[1].Nome, QStringLiteral("nota-nfe.xml"));
        EXPECT_EQ(anexos[1].Conteudo, QByteArray("<nfe>ç</nfe>"));
    }
}

TEST(ClienteSmtp, SemAnexoEnviaSoOTextoSemSenhaQuandoNaoHaUsuario) {
    TServidorSmtpTeste servidor;
    TMensagemEmail m = Mensagem();
    m.Anexos.clear();
    m.CorpoHtml = true;
    m.Corpo = QStringLiteral("<p>Olá</p>");
    Cliente(servidor, TSeguranca::Oportunista).Enviar(m);
    const auto recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_TRUE(recebidas.first().Usuario.isEmpty());
    EXPECT_TRUE(
        recebidas.first().Cabecalho(QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/html")));
    EXPECT_EQ(recebidas.first().Corpo(), QStringLiteral("<p>Olá</p>"));
    EXPECT_TRUE(recebidas.first().Anexos().isEmpty());
}

// Every failure raises a Portuguese message and nothing is delivered; the password never travels in the
// clear when TLS was asked for and the server cannot give it.
TEST(ClienteSmtp, FalhasDoServidorViramErroSemEntrega) {
    struct TCaso {
        const char* Nome;
        TServidorSmtpTeste::TOpcoes Opcoes;
        TSeguranca Seguranca;
        QString Senha;
        QString Esperado;
    };
    TServidorSmtpTeste::TOpcoes comLogin;
    comLogin.Modo = TModo::StartTls;
    comLogin.Usuario = QStringLiteral("u@loja.com.br");
    comLogin.Senha = QStringLiteral("certa");
    TServidorSmtpTeste::TOpcoes naoConfiavel = comLogin;
    naoConfiavel.CertificadoConfiavel = false;
    TServidorSmtpTeste::TOpcoes semTls = comLogin;
    semTls.Modo = TModo::Simples;
    TServidorSmtpTeste::TOpcoes recusa;
    recusa.DestinatariosRecusados = {QStringLiteral("cliente@exemplo.com.br")};
    const TCaso casos[] = {
        {"senha errada", comLogin, TSeguranca::StartTls, QStringLiteral("errada"),
         QStringLiteral("Usuário ou senha recusados pelo servidor")},
        {"certificado desconhecido", naoConfiavel, TSeguranca::StartTls, QStringLiteral("certa"),
         QStringLiteral("O certificado do servidor não é confiável")},
        {"servidor sem STARTTLS", semTls, TSeguranca::StartTls, QStringLiteral("certa"),
         QStringLiteral(
             "o servidor de e-mail 127.0.0.1 não oferece conexão segura (STARTTLS), e a senha só é "
             "enviada com criptografia.")},
        {"destinatário recusado", recusa, TSeguranca::Oportunista, QString(), QStringLiteral("[SMTP 550]")},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TServidorSmtpTeste servidor(caso.Opcoes);
        const QString erro = MensagemDoErro(
            [&] { Cliente(servidor, caso.Seguranca, caso.Opcoes.Usuario, caso.Senha).Enviar(Mensagem()); });
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível enviar o e-mail: ")))
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(caso.Esperado)) << erro.toStdString();
        EXPECT_TRUE(servidor.Mensagens().isEmpty());
        EXPECT_EQ(servidor.AutenticacoesRecusadas(), caso.Senha == QStringLiteral("errada") ? 1 : 0);
        EXPECT_EQ(servidor.LoginsSemTls(), 0);
    }
}

// Whatever the SSL/TLS option, the password goes only over TLS: without the option the client upgrades with
// STARTTLS whenever the server offers it, so a server that refuses a password sent in clear takes the
// message. A server that offers no STARTTLS (or from which it was stripped) never sees AUTH: one that needs
// no login still gets the message, one that does is refused with the server named and nothing delivered.
TEST(ClienteSmtp, SenhaSoViajaComTls) {
    TServidorSmtpTeste::TOpcoes comStartTls;
    comStartTls.Modo = TModo::StartTls;
    comStartTls.Usuario = QStringLiteral("u@loja.com.br");
    comStartTls.Senha = QStringLiteral("certa");
    comStartTls.LoginSoComTls = true;
    TServidorSmtpTeste::TOpcoes semTls = comStartTls;
    semTls.Modo = TModo::Simples;
    semTls.LoginSoComTls = false;
    const TServidorSmtpTeste::TOpcoes semLogin;
    const struct {
        const char* Nome;
        TServidorSmtpTeste::TOpcoes Opcoes;
        QString Usuario;
        bool Entregue, Tls;
    } casos[] = {
        {"STARTTLS oferecido", comStartTls, comStartTls.Usuario, true, true},
        {"sem STARTTLS, servidor pede login", semTls, semTls.Usuario, false, false},
        {"sem STARTTLS, servidor sem login", semLogin, comStartTls.Usuario, true, false},
        {"sem STARTTLS, sem usuário", semLogin, QString(), true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TServidorSmtpTeste servidor(caso.Opcoes);
        const QString erro = MensagemDoErro([&] {
            Cliente(servidor, TSeguranca::Oportunista, caso.Usuario, QStringLiteral("certa"))
                .Enviar(Mensagem());
        });
        EXPECT_EQ(servidor.LoginsSemTls(), 0);
        EXPECT_EQ(servidor.AutenticacoesRecusadas(), 0);
        if (!caso.Entregue) {
            EXPECT_EQ(erro,
                      QStringLiteral("Não foi possível enviar o e-mail: o servidor de e-mail 127.0.0.1 não "
                                     "oferece conexão segura (STARTTLS), e a senha só é enviada com "
                                     "criptografia."));
            EXPECT_TRUE(servidor.Mensagens().isEmpty());
            continue;
        }
        ASSERT_EQ(servidor.Mensagens().size(), 1) << erro.toStdString();
        EXPECT_EQ(servidor.Mensagens().first().Tls, caso.Tls);
    }
}

TEST(ClienteSmtp, ServidorForaDoArOuNaoConfigurado) {
    int porta = 0;
    {
        TServidorSmtpTeste fechado;
        porta = fechado.Porta();
    }
    TClienteSmtp c;
    c.Servidor = QStringLiteral("127.0.0.1");
    c.Porta = porta;
    EXPECT_TRUE(MensagemDoErro([&] {
                    c.Enviar(Mensagem());
                }).contains(QStringLiteral("Não foi possível conectar ao servidor")));
    c.Servidor = QStringLiteral("  ");
    EXPECT_EQ(MensagemDoErro([&] { c.Enviar(Mensagem()); }),
              QStringLiteral("Servidor de e-mail (SMTP) não configurado."));
    c.Servidor = QStringLiteral("127.0.0.1/caminho");
    EXPECT_EQ(MensagemDoErro([&] { c.Enviar(Mensagem()); }),
              QStringLiteral("Servidor de e-mail (SMTP) inválido: \"127.0.0.1/caminho\""));
}

// A line break or another control character hidden in a typed text never reaches a header; a malformed
// address, or one holding a control character (a NUL, an escape, a DEL reached the To: header), is refused
// before sending.
TEST(MensagemEmail, TextosDigitadosNaoCriamCabecalhos) {
    TMensagemEmail m = Mensagem();
    m.Anexos.clear();
    m.Assunto = QStringLiteral("Oi\r\nBcc: intruso@fora.com\x1b[2J");
    m.NomeRemetente = QStringLiteral("Loja\r\nX-Falso: 1");
    const QByteArray mime = m.MontarMime();
    EXPECT_FALSE(mime.contains("\r\nBcc:"));
    EXPECT_FALSE(mime.contains("\r\nX-Falso:"));
    EXPECT_FALSE(mime.contains('\x1b'));
    EXPECT_TRUE(mime.contains("Subject: Oi  Bcc: intruso@fora.com [2J\r\n"));

    const QString controles[] = {QStringLiteral("ana") + QChar(0) + QStringLiteral("@b.com"),
                                 QStringLiteral("ana@b.com") + QChar(0x1b),
                                 QStringLiteral("ana@b") + QChar(0x7f) + QStringLiteral(".com"),
                                 QStringLiteral("\"Ana") + QChar(0x1b) + QStringLiteral("[2J\" <ana@b.com>")};
    for (const QString& ruim : {QStringLiteral("a@b.com\r\nBcc: c@d.com"), QStringLiteral("sem-arroba"),
                                QStringLiteral("Nome <a@b.com"), QStringLiteral("Nome \"x\" <a@b.com>"),
                                QStringLiteral("<a@b.com> Nome"), QStringLiteral("a@b.com, c@d.com"),
                                controles[0], controles[1], controles[2], controles[3]}) {
        SCOPED_TRACE(ruim.toStdString());
        TMensagemEmail r = m;
        r.Para = {ruim};
        EXPECT_TRUE(MensagemDoErro([&] {
                        r.MontarMime();
                    }).startsWith(QStringLiteral("Endereço de e-mail inválido")));
    }
    TMensagemEmail semDestino = m;
    semDestino.Para = {QStringLiteral(" ")};
    semDestino.Copia.clear();
    semDestino.CopiaOculta.clear();
    EXPECT_EQ(MensagemDoErro([&] { semDestino.MontarMime(); }),
              QStringLiteral("Informe o e-mail do destinatário."));
}

// An address typed with its owner's name ("Silva, Ana" <ana@...>, a name with accents, one in quotes with an
// escaped quote) goes to the address alone, and the header shows the name: quoted, or as encoded words.
// Before, anything but a bare address was refused, so every boleto e-mail to such an address failed.
TEST(ClienteSmtp, NomeEEnderecoEntreSinais) {
    TServidorSmtpTeste servidor;
    TMensagemEmail m = Mensagem();
    m.Anexos.clear();
    m.Para = {QStringLiteral("\"Silva, Ana\" <ana@exemplo.com>"),
              QStringLiteral("José Ávila <jose@exemplo.com>")};
    m.Copia = {QStringLiteral("\"Bruno \\\"Be\\\" Souza\" <bruno@exemplo.com>")};
    m.CopiaOculta.clear();
    m.ResponderPara = QStringLiteral("Atendimento <atendimento@loja.com.br>");
    Cliente(servidor, TSeguranca::Oportunista).Enviar(m);
    const auto recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const TEmailRecebido& r = recebidas.first();
    EXPECT_EQ(r.Destinatarios,
              (QStringList{QStringLiteral("ana@exemplo.com"), QStringLiteral("jose@exemplo.com"),
                           QStringLiteral("bruno@exemplo.com")}));
    EXPECT_EQ(r.Cabecalho(QStringLiteral("To")),
              QStringLiteral("\"Silva, Ana\" <ana@exemplo.com>, José Ávila <jose@exemplo.com>"));
    EXPECT_EQ(r.Cabecalho(QStringLiteral("Cc")),
              QStringLiteral("\"Bruno \\\"Be\\\" Souza\" <bruno@exemplo.com>"));
    EXPECT_EQ(r.Cabecalho(QStringLiteral("Reply-To")),
              QStringLiteral("\"Atendimento\" <atendimento@loja.com.br>"));
}

TEST(ClienteSmtp, SegurancaDaOpcaoSslTls) {
    EXPECT_EQ(TClienteSmtp::SegurancaDaOpcao(false, 465), TSeguranca::Oportunista);
    EXPECT_EQ(TClienteSmtp::SegurancaDaOpcao(true, 465), TSeguranca::TlsImplicito);
    EXPECT_EQ(TClienteSmtp::SegurancaDaOpcao(true, 587), TSeguranca::StartTls);
}
