#include "AmbienteSSL.h"

#include "platform/net/ClienteHttps.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/ServidorHttpsTeste.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString Envelope =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
                   "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                   "<nfeDadosMsg>ação</nfeDadosMsg></soap12:Body></soap12:Envelope>");
const QString Acao =
    QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");

} // namespace

TEST(Https, PostComCertificadoChegaAoServidorERecebeAResposta) {
    TServidorHttpsTeste servidor;
    servidor.Responder({200, "<retorno>107</retorno>"});
    auto ssl = NovoSSLTeste();
    EXPECT_EQ(ssl->Enviar(Envelope, servidor.Url(), Acao), QStringLiteral("<retorno>107</retorno>"));
    EXPECT_EQ(ssl->HTTPResultCode(), 200);
    EXPECT_EQ(ssl->InternalErrorCode(), 0);

    const auto requisicoes = servidor.Requisicoes();
    ASSERT_EQ(requisicoes.size(), 1);
    const auto& r = requisicoes.first();
    EXPECT_EQ(r.Metodo, "POST");
    EXPECT_EQ(r.Caminho, "/ws");
    EXPECT_EQ(QString::fromUtf8(r.Corpo), Envelope);
    EXPECT_EQ(QString::fromUtf8(r.Cabecalhos.value("content-type")),
              QStringLiteral("application/soap+xml; charset=utf-8; action=\"") + Acao + QLatin1Char('"'));
    EXPECT_EQ(QString::fromUtf8(r.Cabecalhos.value("soapaction")),
              QLatin1Char('"') + Acao + QLatin1Char('"'));
    EXPECT_TRUE(r.AssuntoCliente.contains(QStringLiteral("CN=EMPRESA TESTE LTDA:11222333000181")))
        << r.AssuntoCliente.toStdString();
}

// 200 to 202 are success; anything else raises with the internal code, the HTTP code and the address.
TEST(Https, CodigosHttpForaDe200A202SaoErro) {
    TServidorHttpsTeste servidor;
    auto ssl = NovoSSLTeste();
    for (const int codigo : {201, 202, 203, 500}) {
        SCOPED_TRACE(codigo);
        servidor.Responder({codigo, "<r/>"});
        if (codigo <= 202) {
            EXPECT_EQ(ssl->Enviar(Envelope, servidor.Url(), Acao), QStringLiteral("<r/>"));
            continue;
        }
        EXPECT_EQ(Mensagem([&] { ssl->Enviar(Envelope, servidor.Url(), Acao); }),
                  QStringLiteral("Erro Interno: 0\r\nErro HTTP: %1\r\nURL: %2\r\n")
                      .arg(codigo)
                      .arg(servidor.Url()));
        EXPECT_EQ(ssl->HTTPResultCode(), codigo);
    }
}

struct TFalhaTransporte {
    const char* nome;
    bool servidorConfiavel;
    bool usarCertificado;
    int atrasoMs;
    const char* descricao;
};

class FalhaTransporte : public ::testing::TestWithParam<TFalhaTransporte> {};

void PrintTo(const TFalhaTransporte& f, std::ostream* os) {
    *os << f.nome;
}

// A server the CA bundle does not vouch for, a stalled server and a client without certificate: each send
// fails with the transport's code and description, and nothing is taken as an answer.
TEST_P(FalhaTransporte, EnvioFalhaComACausa) {
    const TFalhaTransporte caso = GetParam();
    TServidorHttpsTeste servidor(caso.servidorConfiavel);
    servidor.Responder({200, "<r/>", "application/soap+xml", caso.atrasoMs});
    auto ssl = NovoSSLTeste();
    ssl->UseCertificateHTTP = caso.usarCertificado;
    // Only the stalled server is a test of time; the others must fail for their own cause, however slow
    // the handshake on a loaded machine.
    ssl->TimeOut = caso.atrasoMs > 0 ? 3000 : 120000;
    const QString erro = Mensagem([&] { ssl->Enviar(Envelope, servidor.Url(), Acao); });
    EXPECT_NE(ssl->InternalErrorCode(), 0);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro Interno: %1\r\n").arg(ssl->InternalErrorCode())));
    EXPECT_TRUE(erro.contains(QString::fromUtf8(caso.descricao))) << erro.toStdString();
    if (!caso.usarCertificado) {
        EXPECT_TRUE(servidor.Requisicoes().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaTransporte,
    ::testing::Values(TFalhaTransporte{"ServidorNaoConfiavel", false, true, 0,
                                       "O certificado do servidor não é confiável"},
                      TFalhaTransporte{"ServidorParado", true, true, 600000, "Tempo limite esgotado"},
                      TFalhaTransporte{"ClienteSemCertificado", true, false, 0, "servidor"}),
    [](const auto& info) { return std::string(info.param.nome); });

// An authority answer past 50 MB is refused with a clear error before its body is read; nothing of it
// is taken as an answer.
TEST(Https, RespostaAcimaDoLimiteERecusada) {
    TServidorHttpsTeste servidor;
    auto ssl = NovoSSLTeste();
    // Not a test of time: a loaded machine may take long to hand over 50 MB.
    ssl->TimeOut = 300000;
    servidor.Responder({200, QByteArray(qsizetype(TClienteHttps::TamanhoMaximoPadrao + 1), 'x')});
    const QString erro = Mensagem([&] { ssl->Enviar(Envelope, servidor.Url(), Acao); });
    EXPECT_TRUE(erro.contains(QStringLiteral("passou do limite de 50 MB"))) << erro.toStdString();
}

TEST(Https, ClienteSemCertificadoERecusadoPeloServidor) {
    TServidorHttpsTeste servidor;
    auto ssl = NovoSSLTeste();
    ssl->UseCertificateHTTP = false;
    EXPECT_THROW(ssl->Enviar(Envelope, servidor.Url(), Acao), EVzDFeException);
    EXPECT_GE(servidor.HandshakesRecusados(), 1);
    EXPECT_TRUE(servidor.Requisicoes().isEmpty());
}

// The "by thread" setting keeps its own messages; the deadline is the transport's time-out, so a stalled
// server gives the time-out notice (not a transfer error) after its one request.
TEST(Https, TempoLimitePorThreadDaOAvisoDeTimeout) {
    auto ssl = NovoSSLTeste();
    ssl->TimeOutPorThread = true;
    ssl->TimeOut = 5000;
    {
        TServidorHttpsTeste servidor;
        servidor.Responder({200, "<ok/>"});
        servidor.Responder({500, "<falha/>"});
        EXPECT_EQ(ssl->Enviar(Envelope, servidor.Url(), Acao), QStringLiteral("<ok/>"));
        EXPECT_EQ(Mensagem([&] { ssl->Enviar(Envelope, servidor.Url(), Acao); }),
                  QStringLiteral("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: %1\r\n")
                      .arg(servidor.Url()));
    }

    TServidorHttpsTeste parado;
    parado.Responder({200, "<tarde/>", "application/soap+xml", 600000});
    ssl->TimeOut = 3000;
    EXPECT_EQ(Mensagem([&] { ssl->Enviar(Envelope, parado.Url(), Acao); }),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    ASSERT_EQ(parado.Requisicoes().size(), 1);
}

TEST(Https, SomenteEnderecosHttps) {
    auto ssl = NovoSSLTeste();
    EXPECT_TRUE(Mensagem([&] {
                    ssl->Enviar(Envelope, QStringLiteral("http://127.0.0.1:9/ws"), Acao);
                }).contains(QStringLiteral("Somente endereços https")));
}

// The certificate downloaded over verified HTTPS is loaded and kept in the cache file; a plain http
// address, or a server the bundle does not vouch for, gives no certificate.
TEST(Https, CertificadoPorEnderecoSoDeServidorVerificado) {
    const QByteArray pfx = TPkiTeste::Instancia().EmpresaPFX();
    QTemporaryDir pasta;
    const QString cache = pasta.filePath(QStringLiteral("cache.pfx"));
    {
        TServidorHttpsTeste servidor(true, false);
        servidor.Responder({200, pfx, "application/x-pkcs12"});
        auto ssl = NovoSSLTeste();
        ssl->SetArquivoPFX(cache);
        ssl->SetURLPFX(servidor.Url(QStringLiteral("/certificado.pfx")));
        EXPECT_EQ(ssl->CertCNPJ(), QString::fromLatin1(TPkiTeste::CNPJ));
        EXPECT_TRUE(servidor.Requisicoes().first().AssuntoCliente.isEmpty());
        EXPECT_EQ(QFileInfo(cache).size(), pfx.size());
    }
    {
        // A cached certificate far from its expiry is used without asking the server.
        TServidorHttpsTeste servidor(true, false);
        auto ssl = NovoSSLTeste();
        ssl->SetArquivoPFX(cache);
        ssl->SetURLPFX(servidor.Url(QStringLiteral("/certificado.pfx")));
        EXPECT_EQ(ssl->CertCNPJ(), QString::fromLatin1(TPkiTeste::CNPJ));
        EXPECT_TRUE(servidor.Requisicoes().isEmpty());
    }
    {
        TServidorHttpsTeste servidor(false, false);
        servidor.Responder({200, pfx, "application/x-pkcs12"});
        auto ssl = NovoSSLTeste();
        ssl->SetArquivoPFX({});
        ssl->SetURLPFX(servidor.Url(QStringLiteral("/certificado.pfx")));
        EXPECT_THROW(ssl->CarregarCertificado(), EVzDFeException);
        EXPECT_FALSE(ssl->CertificadoLido());
    }
    auto ssl = NovoSSLTeste();
    ssl->SetURLPFX(QStringLiteral("http://127.0.0.1:9/certificado.pfx"));
    EXPECT_THROW(ssl->CarregarCertificado(), EVzDFeException);
}
