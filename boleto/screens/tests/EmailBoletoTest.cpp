// The boletos sent by e-mail through the program's mailer (the one the NF-e e-mail uses), over TLS to the
// local test server, with the attachments read back.
#include "boleto/VzBoleto.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "nfe/issuing/MailNFe.h"

#include "testsupport/ErroTeste.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct EmailBoleto : ::testing::Test {
    TServidorSmtpTeste servidor{[] {
        TServidorSmtpTeste::TOpcoes o;
        o.Modo = TServidorSmtpTeste::TModo::StartTls;
        o.Usuario = QStringLiteral("cobranca@velora.com.br");
        o.Senha = QStringLiteral("segredo");
        o.LoginSoComTls = true;
        return o;
    }()};
    TMailNFe mail;
    QTemporaryDir pasta;
    TVzBoleto boleto;
    TVzBoletoFCFortes fc;

    EmailBoleto() {
        mail.Host = servidor.Servidor();
        mail.Port = QString::number(servidor.Porta());
        mail.Username = mail.From = QStringLiteral("cobranca@velora.com.br");
        mail.Password = QStringLiteral("segredo");
        mail.SetSSL(true);
        mail.ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
        mail.Attempts = 1;
        BoletoTeste::PrepararBradesco(boleto, 2);
        boleto.SetVzBoletoFC(&fc);
        fc.SetNomeArquivo(pasta.filePath(QStringLiteral("boletos")));
    }

    // A PDF attachment written to a file, to be read back.
    QString Gravado(const TEmailRecebido::TAnexo& anexo) {
        const QString arquivo = pasta.filePath(QStringLiteral("lido-") + anexo.Nome);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anexo.Conteudo);
        f.close();
        EXPECT_EQ(AvisosPdf(arquivo), QString());
        return arquivo;
    }
    // An extra file to send, "contrato.txt".
    QString Contrato(const QByteArray& texto) {
        const QString arquivo = pasta.filePath(QStringLiteral("contrato.txt"));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return arquivo;
    }
    QByteArray Barras(int i) {
        return boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[i]).toLatin1();
    }
};

// The whole run as one PDF to the addresses of the text (";" separates them), with copies, the message
// as an HTML body and an extra file; then the same run as HTML, the addresses separated by ",".
TEST_F(EmailBoleto, BoletosEmPdfOuHtmlComCopiasEAnexos) {
    boleto.SetMAIL(&mail);
    const QString extra = Contrato("Contrato de fornecimento");
    boleto.EnviarEmail(
        QStringLiteral("ana@exemplo.com; bruno@exemplo.com"), QStringLiteral("Seus boletos"),
        {QStringLiteral("<p>Prezado cliente,</p>"), QStringLiteral("<p>seguem os boletos.</p>")}, true,
        {QStringLiteral("financeiro@exemplo.com")}, {extra});

    QList<TEmailRecebido> recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const TEmailRecebido& m = recebidas[0];
    EXPECT_TRUE(m.Tls);
    EXPECT_EQ(m.Usuario, QStringLiteral("cobranca@velora.com.br"));
    EXPECT_EQ(m.Destinatarios,
              QStringList({QStringLiteral("ana@exemplo.com"), QStringLiteral("bruno@exemplo.com"),
                           QStringLiteral("financeiro@exemplo.com")}));
    EXPECT_EQ(m.Cabecalho(QStringLiteral("Cc")), QStringLiteral("financeiro@exemplo.com"));
    EXPECT_EQ(m.Assunto(), QStringLiteral("Seus boletos"));
    EXPECT_TRUE(m.Corpo().contains(QStringLiteral("<p>seguem os boletos.</p>"))) << m.Corpo().toStdString();
    QList<TEmailRecebido::TAnexo> anexos = m.Anexos();
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_EQ(anexos[0].Nome, QStringLiteral("boletos.pdf"));
    const QString pdf = Gravado(anexos[0]);
    ASSERT_EQ(PaginasPdf(pdf).size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, i + 1), Barras(i)) << i;
    EXPECT_EQ(anexos[1].Nome, QStringLiteral("contrato.txt"));
    EXPECT_EQ(anexos[1].Conteudo, QByteArray("Contrato de fornecimento"));

    boleto.EnviarEmail(QStringLiteral("ana@exemplo.com, bruno@exemplo.com"), QStringLiteral("Em HTML"),
                       {QStringLiteral("Seguem os boletos.")}, false);
    recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    const TEmailRecebido& html = recebidas[1];
    EXPECT_EQ(html.Destinatarios,
              QStringList({QStringLiteral("ana@exemplo.com"), QStringLiteral("bruno@exemplo.com")}));
    EXPECT_EQ(html.Corpo().trimmed(), QStringLiteral("Seguem os boletos."));
    anexos = html.Anexos();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].Nome, QStringLiteral("boletos.html"));
    EXPECT_TRUE(anexos[0].Conteudo.contains(QStringLiteral("Nosso Número").toUtf8()))
        << anexos[0].Conteudo.left(400).constData();
}

// The boletos go inline, as the boleto e-mail sends them, and an extra file as a plain attachment; an
// address typed with the payer's name ("Silva, Ana" <ana@...>, kept whole by the split at ",") reaches the
// address with the name in the header. Before, the mailer refused that address and the e-mail failed.
TEST_F(EmailBoleto, PdfEmLinhaParaNomeEEnderecoDoPagador) {
    boleto.SetMAIL(&mail);
    const QString extra = Contrato("Contrato");
    boleto.EnviarEmail(QStringLiteral("\"Silva, Ana\" <ana@exemplo.com>, bruno@exemplo.com"),
                       QStringLiteral("Boletos"), {QStringLiteral("Seguem.")}, true, {}, {extra});
    const QList<TEmailRecebido> recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const TEmailRecebido& m = recebidas[0];
    EXPECT_EQ(m.Destinatarios,
              (QStringList{QStringLiteral("ana@exemplo.com"), QStringLiteral("bruno@exemplo.com")}));
    EXPECT_EQ(m.Cabecalho(QStringLiteral("To")),
              QStringLiteral("\"Silva, Ana\" <ana@exemplo.com>, bruno@exemplo.com"));
    const QList<TEmailRecebido::TAnexo> anexos = m.Anexos();
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_EQ(anexos[0].Nome, QStringLiteral("boletos.pdf"));
    EXPECT_TRUE(anexos[0].EmLinha);
    EXPECT_EQ(PaginasPdf(Gravado(anexos[0])).size(), 2);
    EXPECT_EQ(anexos[1].Nome, QStringLiteral("contrato.txt"));
    EXPECT_FALSE(anexos[1].EmLinha);
}

// A title sends its own boleto alone, in the PDF named after its document; the print component is back to
// the whole list afterwards, also when no mail component is linked.
TEST_F(EmailBoleto, TituloEnviaSoOSeuBoleto) {
    TVzTitulo& segundo = boleto.ListadeBoletos()[1];
    EXPECT_EQ(MensagemDoErro([&] {
                  segundo.EnviarEmail(QStringLiteral("ana@exemplo.com"), QStringLiteral("Boleto"), {}, true);
              }),
              QStringLiteral("Nenhum componente \"DAVuRode\" associado"));
    EXPECT_EQ(fc.IndiceImprimirIndividual(), -1);
    EXPECT_EQ(MensagemDoErro([&] {
                  boleto.EnviarEmail(QStringLiteral("ana@exemplo.com"), QStringLiteral("Boleto"), {}, true);
              }),
              QStringLiteral("Componente DAVuRode não associado"));
    EXPECT_TRUE(servidor.Mensagens().isEmpty());

    boleto.SetMAIL(&mail);
    segundo.EnviarEmail(QStringLiteral("ana@exemplo.com"), QStringLiteral("Boleto"),
                        {QStringLiteral("Segue.")}, true);
    EXPECT_EQ(fc.IndiceImprimirIndividual(), -1);
    const QList<TEmailRecebido> recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const QList<TEmailRecebido::TAnexo> anexos = recebidas[0].Anexos();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].Nome,
              fc.MontarNomeArquivoIndividual(fc.NomeArquivo(), 1).section(QLatin1Char('/'), -1));
    EXPECT_TRUE(anexos[0].Nome.contains(segundo.NumeroDocumento())) << anexos[0].Nome.toStdString();
    const QString pdf = Gravado(anexos[0]);
    ASSERT_EQ(PaginasPdf(pdf).size(), 1);
    EXPECT_EQ(BarrasDaPaginaPdf(pdf, 1), Barras(1));

    boleto.SetVzBoletoFC(nullptr);
    EXPECT_EQ(MensagemDoErro([&] {
                  segundo.EnviarEmail(QStringLiteral("ana@exemplo.com"), QStringLiteral("Boleto"), {}, true);
              }),
              QStringLiteral("Nenhum componente \"VzBoletoFC\" associado"));
    EXPECT_EQ(servidor.Mensagens().size(), 1);
}

} // namespace
