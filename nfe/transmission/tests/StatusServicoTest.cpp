/*
 * Tests the engine's status-service call against a local test authority that validates what it
 * receives and records each HTTPS request. The StatusServico fixture builds on MotorNaAutoridade
 * and, through OnStatusChange, records every status the engine passes through, while MensagemDe
 * turns an EVzDFeException into its message so failures can be compared as text. Each test adjusts
 * the engine's configuration or handlers, programs the authority's answer, calls Executar, and
 * then checks the result fields, the SOAP envelope, the saved files and the server's request log.
 */
#include "nfe/transmission/tests/MotorNaAutoridade.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture whose passos list keeps, in order, the engine status seen at each change notification.
struct StatusServico : MotorNaAutoridade {
    QList<TStatusVzNFe> passos;

    void SetUp() override {
        MotorNaAutoridade::SetUp();
        // The handler reads nfe.Status() when notified, so each entry is the status just entered;
        // gtest builds a new fixture per test, so passos starts empty every time.
        nfe.OnStatusChange = [this](TVzDFe&) { passos.append(nfe.Status()); };
    }
};

// Runs the action and returns the EVzDFeException message; the fixed marker "(sem exceção)" means
// nothing was thrown, and other exception types pass through.
QString MensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EVzDFeException& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem exceção)");
}

} // namespace

TEST_F(StatusServico, EmOperacaoEnviaOEnvelopeSoap12ValidoPeloSchema) {
    // With this adjustment the answer's TMed of 3 seconds becomes AguardarConsultaRet = 3000
    // milliseconds, as checked below.
    nfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
    // Whatever the configured protocol, the transport speaks TLS 1.2 or later.
    nfe.Configuracoes().WebServices().SetSSLType(LT_SSLv3);
    // Programmed answer: cStat 107, a reason text, no observation and TMed 3.
    autoridade.ProgramarStatus({107, QStringLiteral("Serviço em Operação"), {}, 3, {}});
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    EXPECT_TRUE(s.Executar());
    EXPECT_EQ(s.cStat(), 107);
    EXPECT_EQ(s.TMed(), 3);
    // The configured SSLType is kept as it was set, even though the transport uses TLS 1.2 or
    // later.
    EXPECT_EQ(nfe.SSL().SSLType, LT_SSLv3);
    EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
    // The authority validates each incoming message; its errors are joined into the failure
    // output.
    EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
        << autoridade.UltimosErrosSchema().join("\n").toStdString();
    const QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    // Exact text: SOAP 1.2, NFeStatusServico4 namespace, tpAmb 2, cUF 43, xServ STATUS. Any change
    // in attribute order or spacing breaks this comparison.
    EXPECT_EQ(s.EnvelopeSoap,
              QStringLiteral("<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                             "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                             "<nfeDadosMsg xmlns=\"") +
                  ns + QStringLiteral("/wsdl/NFeStatusServico4\"><consStatServ xmlns=\"") + ns +
                  QStringLiteral("\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>43</cUF><xServ>STATUS</xServ>"
                                 "</consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>"));
    // What arrived is validated here too, against the schema the project carries.
    const TDocumentoXml doc = TDocumentoXml::Ler(autoridade.UltimaMensagem().toUtf8(), true);
    EXPECT_TRUE(SchemaXml::Validar(doc, TAutoridadeFiscalTeste::PastaSchemas() +
                                            QStringLiteral("/consStatServ_v4.00.xsd"))
                    .isEmpty());
    // The client certificate subject carries the company CNPJ, showing the configured certificate
    // was used for mutual TLS; application/soap+xml is the SOAP 1.2 content type.
    const auto req = autoridade.Servidor().Requisicoes().last();
    EXPECT_TRUE(req.AssuntoCliente.contains(QLatin1String(TPkiTeste::CNPJ)));
    EXPECT_TRUE(req.Cabecalhos.value("content-type").contains("application/soap+xml"));
}

// With Visualizar on, the service's log line of its answer is shown in a message box (the box the
// program gives the engine); off, or when the log handler took the line, nothing is shown.
TEST_F(StatusServico, VisualizarMostraALinhaDoLogNumaCaixa) {
    // Collects every text the engine hands to its message box.
    QStringList caixas;
    nfe.OnExibirMensagem = [&](const QString& m) { caixas << m; };
    bool tratar = false;
    // The log handler leaves the line for the engine unless tratar is set.
    nfe.OnGerarLog = [&](const QString&, bool& tratado) { tratado = tratar; };
    // Of the two runs only the second, with Visualizar on, may show a box, so exactly one is
    // expected.
    for (const bool visualizar : {false, true}) {
        nfe.Configuracoes().WebServices().Visualizar = visualizar;
        autoridade.ProgramarStatus({107, QStringLiteral("Serviço em Operação"), {}, 1, {}});
        ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    }
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains(QStringLiteral("Serviço em Operação"))) << caixas[0].toStdString();
    EXPECT_FALSE(caixas[0].startsWith(QStringLiteral("Inicio "))); // the start line is never shown
    // Visualizar is still on from the last loop pass; now the handler takes the line, so the box
    // count stays at 1.
    tratar = true;
    autoridade.ProgramarStatus({107, QStringLiteral("Serviço em Operação"), {}, 1, {}});
    ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(caixas.size(), 1);
    // Both handlers capture locals by reference, so they are removed before those locals go out of
    // scope.
    nfe.OnExibirMensagem = nullptr;
    nfe.OnGerarLog = nullptr;
}

TEST_F(StatusServico, ParalisadoDaFalsoComMotivoEObservacao) {
    // A preset value that a non-operating answer with TMed 0 must leave untouched.
    nfe.Configuracoes().WebServices().AguardarConsultaRet = 777;
    autoridade.ProgramarStatus({108,
                                QStringLiteral("Serviço Paralisado Momentaneamente"),
                                QStringLiteral("Manutenção programada"),
                                0,
                                {}});
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    // cStat 108 makes Executar return false rather than throw.
    EXPECT_FALSE(s.Executar());
    // Msg joins xMotivo and the observation with CRLF.
    EXPECT_EQ(s.Msg, QStringLiteral("Serviço Paralisado Momentaneamente\r\nManutenção programada"));
    EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet, 777u);
}

TEST_F(StatusServico, ArquivosSeguemAsOpcoesDeSalvar) {
    // geral governs the request and answer XML files, ws governs their SOAP versions, and with
    // both off no file is written.
    const struct {
        bool geral, ws;
        QStringList sufixos;
    } casos[] = {
        {true, false, {"-ped-sta.xml", "-sta.xml"}},
        {false, true, {"-ped-sta-soap.xml", "-sta-soap.xml"}},
        {false, false, {}},
    };
    for (const auto& c : casos) {
        // The folder is emptied before each case so the count reflects only this run.
        for (const QString& a : Arquivos())
            QFile::remove(pasta.filePath(a));
        nfe.Configuracoes().Geral().Salvar = c.geral;
        nfe.Configuracoes().WebServices().Salvar = c.ws;
        ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
        const QStringList arquivos = Arquivos();
        EXPECT_EQ(arquivos.size(), c.sufixos.size()) << arquivos.join(' ').toStdString();
        for (const QString& sufixo : c.sufixos)
            EXPECT_EQ(arquivos
                          .filter(QRegularExpression(QStringLiteral("^\\d{14}") +
                                                     QRegularExpression::escape(sufixo) + QLatin1Char('$')))
                          .size(),
                      1)
                << sufixo.toStdString();
    }
}

TEST_F(StatusServico, CertificadoVencidoParaAntesDeEnviar) {
    nfe.Configuracoes().Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaVencidaPFX());
    // Request count before the call, to show nothing reached the server.
    const qsizetype antes = autoridade.Servidor().Requisicoes().size();
    const QString msg = MensagemDe([&] { nfe.WebServices().StatusServico().Executar(); });
    EXPECT_TRUE(msg.startsWith(
        QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n"
                       "Data de Validade do Certificado já expirou: ")))
        << msg.toStdString();
    EXPECT_EQ(autoridade.Servidor().Requisicoes().size(), antes);
    // After the exception the engine is back to idle.
    EXPECT_EQ(nfe.Status(), stIdle);
    // The request was saved before the check; no answer file.
    EXPECT_EQ(Arquivos().filter(QStringLiteral("-ped-sta.xml")).size(), 1);
    // A digit right before "-sta.xml" singles out the answer file, since the request file has "d"
    // there.
    EXPECT_TRUE(Arquivos().filter(QRegularExpression(QStringLiteral("\\d-sta.xml$"))).isEmpty());
}

TEST_F(StatusServico, RespostaVaziaOuMalformadaViraErroDoServico) {
    // An empty body and an envelope whose result element is empty; both must fail the same way.
    const QByteArray respostas[] = {
        "",
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg/>"
        "</soap:Body></soap:Envelope>",
    };
    for (const QByteArray& corpo : respostas) {
        TServidorHttpsTeste::TResposta r;
        r.Corpo = corpo;
        autoridade.Servidor().Responder(r);
        const QString msg = MensagemDe([&] { nfe.WebServices().StatusServico().Executar(); });
        EXPECT_TRUE(msg.startsWith(QStringLiteral(
            "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n")))
            << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("Erro ao obter resposta do webservice.")))
            << msg.toStdString();
    }
    // An answer escaped inside the result element reads like an unescaped one.
    TServidorHttpsTeste::TResposta r;
    // The inner answer is entity-escaped, including &ccedil; and &atilde;, which must decode to
    // the accented reason checked below.
    r.Corpo =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
        "<ns:nfeResultMsg xmlns:ns=\"x\">&lt;retConsStatServ versao=\"4.00\"&gt;&lt;tpAmb&gt;2&lt;/tpAmb&gt;"
        "&lt;cStat&gt;107&lt;/cStat&gt;&lt;xMotivo&gt;Servi&ccedil;o em "
        "Opera&ccedil;&atilde;o&lt;/xMotivo&gt;"
        "&lt;/retConsStatServ&gt;</ns:nfeResultMsg></soap:Body></soap:Envelope>";
    autoridade.Servidor().Responder(r);
    EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(nfe.WebServices().StatusServico().xMotivo(), QStringLiteral("Serviço em Operação"));
}

TEST_F(StatusServico, StatusQueNaoEhNumeroEhFalhaQueNomeiaOCampo) {
    // Each value fails integer parsing as a whole: trailing letters, a decimal point, an exponent,
    // an inner space.
    for (const char* cStat : {"107abc", "10.7", "1e2", " 1 07"}) {
        SCOPED_TRACE(cStat);
        TServidorHttpsTeste::TResposta r;
        r.Corpo =
            QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                           "<nfeResultMsg><retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cStat>%1</cStat>"
                           "<xMotivo>Servico em Operacao</xMotivo></retConsStatServ></nfeResultMsg>"
                           "</soap:Body></soap:Envelope>")
                .arg(QString::fromLatin1(cStat))
                .toUtf8();
        autoridade.Servidor().Responder(r);
        const QString msg = MensagemDe([&] { nfe.WebServices().StatusServico().Executar(); });
        EXPECT_TRUE(msg.contains(QStringLiteral("<cStat> não é numérico"))) << msg.toStdString();
        // A partial read such as 107 from "107abc" must not be stored.
        EXPECT_NE(nfe.WebServices().StatusServico().cStat(), 107);
    }
}

TEST_F(StatusServico, StatusMudaUmaVezPorPassoEVoltaAoOcioso) {
    EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
    // A successful call produces exactly two notifications: the service status, then idle.
    EXPECT_EQ(passos, (QList<TStatusVzNFe>{stNFeStatusServico, stIdle}));
    passos.clear();
    TServidorHttpsTeste::TResposta r;
    // A non-XML body makes the call throw, yet the status still returns to idle.
    r.Corpo = "nada";
    autoridade.Servidor().Responder(r);
    EXPECT_FALSE(MensagemDe([&] { nfe.WebServices().StatusServico().Executar(); }).isEmpty());
    EXPECT_EQ(passos, (QList<TStatusVzNFe>{stNFeStatusServico, stIdle}));
    // Setting the status it already has sends no notification, so the list stays at 2.
    nfe.SetStatus(stIdle);
    EXPECT_EQ(passos.size(), 2);
    // A failure the log handler takes is no exception: the call ends false.
    passos.clear();
    // A log handler that marks the failure as handled turns the exception into a false result.
    nfe.OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
    autoridade.Servidor().Responder(r);
    EXPECT_FALSE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(passos, (QList<TStatusVzNFe>{stNFeStatusServico, stIdle}));
    nfe.OnGerarLog = {};
    // E-mail without its component throws this message.
    EXPECT_EQ(MensagemDe([&] { nfe.EnviarEmail(QStringLiteral("a@b"), QStringLiteral("x")); }),
              QStringLiteral("Componente DAVuRode não associado"));
    // mid(2) skips the two status-service entries; the e-mail attempt also ends idle despite the
    // exception.
    EXPECT_EQ(passos.mid(2), (QList<TStatusVzNFe>{stNFeEmail, stIdle}));
}

TEST_F(StatusServico, Layout310LevaCabecalhoComUFEVersao) {
    nfe.Configuracoes().Geral().VersaoDF = ve310;
    // Under section NFe_RS_H, the key NfeStatusServico_3.10 points the 3.10 layout at the
    // authority's NfeStatusServico2 path.
    nfe.Configuracoes().WebServices().Params =
        QStringList{QStringLiteral("[NFe_RS_H]"), QStringLiteral("NfeStatusServico_3.10=") +
                                                      autoridade.Url(QStringLiteral("NfeStatusServico2"))};
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    // The result is ignored; only the envelope built for the send is checked.
    MensagemDe([&] { s.Executar(); });
    const QString p = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
    EXPECT_TRUE(s.EnvelopeSoap.contains(QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"") + p +
                                        QStringLiteral("\"><cUF>43</cUF><versaoDados>3.10</versaoDados>")))
        << s.EnvelopeSoap.toStdString();
}

TEST_F(StatusServico, FalhaDeTransporteRepeteOuTrataConformeOManipulador) {
    // 3000 ms timeout, far shorter than the 600000 ms delay below, so the slow answer always times
    // out.
    nfe.Configuracoes().WebServices().SetTimeOut(3000);
    int chamadas = 0;
    // The server serves one connection at a time: the same envelope goes once more when the stalled
    // answer is out of the way.
    int atendidasAntes = 0;
    // Blocks until the server has finished one more connection than before, so a retry is not
    // queued behind the stalled one.
    const auto esperarServidorLivre = [&] {
        ASSERT_TRUE(autoridade.Servidor().EsperarAtendidas(atendidasAntes + 1));
    };
    nfe.OnTransmitError = [&](int, int, const QString&, const QString&, const QString&, bool& repetir,
                              bool&) {
        ++chamadas;
        esperarServidorLivre();
        // Asks for a repeat only on the first call; the retry then gets the normal answer and the
        // call succeeds.
        repetir = chamadas == 1;
    };
    TServidorHttpsTeste::TResposta lenta;
    lenta.AtrasoMs = 600000;
    lenta.Corpo = "tarde demais";
    autoridade.Servidor().Responder(lenta);
    const qsizetype antes = autoridade.Servidor().Requisicoes().size();
    atendidasAntes = autoridade.Servidor().Atendidas();
    EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(chamadas, 1);
    const auto reqs = autoridade.Servidor().Requisicoes().mid(antes);
    ASSERT_EQ(reqs.size(), 2);
    // The retry resends the identical envelope.
    EXPECT_EQ(reqs[0].Corpo, reqs[1].Corpo);

    // This handler only marks the error handled; the test expects the call to throw with this
    // message ending.
    nfe.OnTransmitError = [&](int, int, const QString&, const QString&, const QString&, bool&,
                              bool& tratado) {
        esperarServidorLivre();
        tratado = true;
    };
    autoridade.Servidor().Responder(lenta);
    atendidasAntes = autoridade.Servidor().Atendidas();
    EXPECT_TRUE(MensagemDe([&] {
                    nfe.WebServices().StatusServico().Executar();
                }).endsWith(QStringLiteral("Erro ao obter resposta do webservice.")));
}

TEST_F(StatusServico, AcaoAsteriscoEnviaSemSoapAction) {
    const qsizetype antes = autoridade.Servidor().Requisicoes().size();
    ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    // By default the SOAPAction header is the quoted WSDL namespace plus the operation name.
    EXPECT_EQ(autoridade.Servidor().Requisicoes().mid(antes).value(0).Cabecalhos.value("soapaction"),
              QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\""));
    // SoapAction=ACOES points to a section whose "*" value for this service means no SOAPAction
    // header is sent.
    nfe.Configuracoes().WebServices().Params = QStringList{
        QStringLiteral("[NFe_RS_H]"),
        QStringLiteral("NfeStatusServico_4.00=") + autoridade.Url(QStringLiteral("NFeStatusServico4")),
        QStringLiteral("SoapAction=ACOES"), QStringLiteral("[ACOES]"),
        QStringLiteral("NfeStatusServico_4.00=*")};
    // A second engine takes the same configuration through Assign; its SSL facade gets the CA file
    // separately so it trusts the test server.
    TVzNFe outra;
    outra.Configuracoes().Assign(nfe.Configuracoes());
    outra.SSL().ArquivoCA = nfe.SSL().ArquivoCA;
    ASSERT_TRUE(outra.WebServices().StatusServico().Executar());
    EXPECT_FALSE(autoridade.Servidor().Requisicoes().last().Cabecalhos.contains("soapaction"));
}

TEST_F(StatusServico, RelogioDaSVRSAdiantadoUmaHoraEhCorrigido) {
    // The answer comes through the engine's own transmit hook, so the address may name the SVRS.
    nfe.Configuracoes().WebServices().Params =
        QStringList{QStringLiteral("[NFe_RS_H]"),
                    QStringLiteral("NfeStatusServico_4.00=https://nfe-homologacao.svrs.rs.gov.br/ws/status")};
    QDateTime recebido;
    // The hook supplies the answer directly, so no HTTPS request is made.
    nfe.OnTransmit = [&](const QString&, const QString&, const QString&, const QString&, QString& resposta,
                         int&, int&) {
        resposta =
            QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                           "<nfeResultMsg><retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cStat>107</cStat>"
                           "<cUF>43</cUF><dhRecbto>") +
            recebido.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
            QStringLiteral("-03:00</dhRecbto></retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>");
    };
    // agora is in UTC, while dhRecbto is written with a -03:00 offset.
    const QDateTime agora(QDate::currentDate(), QTime::currentTime(), Qt::UTC);
    // 61 minutes ahead is corrected by one hour: with agora at 12:00:00, recebido is 13:01:00 and
    // dhRecbto must read 12:01:00.
    recebido = agora.addSecs(61 * 60);
    ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    // Wall-clock format without a zone, so only the written time is compared.
    const QString parede = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    EXPECT_EQ(nfe.WebServices().StatusServico().dhRecbto().toString(parede),
              recebido.addSecs(-3600).toString(parede));
    // 50 minutes 30 seconds ahead is kept as received.
    recebido = agora.addSecs(50 * 60 + 30);
    ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(nfe.WebServices().StatusServico().dhRecbto().toString(parede), recebido.toString(parede));
}

TEST_F(StatusServico, AutoridadeRecusaMensagemForaDoSchema) {
    // A message the real service would refuse: the service description must be "STATUS".
    const QString envelope = QStringLiteral(
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
        "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>43</cUF>"
        "<xServ>SITUAC</xServ></consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>");
    // The raw envelope is sent through the SSL facade with OpenSSL, bypassing the service class.
    nfe.SSL().SetSSLCryptLib(cryOpenSSL);
    const QString resposta = nfe.SSL().Enviar(envelope, autoridade.Url(QStringLiteral("NFeStatusServico4")),
                                              {}, QStringLiteral("application/soap+xml; charset=utf-8"));
    // The authority answers cStat 215 and records schema errors.
    EXPECT_TRUE(resposta.contains(QStringLiteral("<cStat>215</cStat>"))) << resposta.toStdString();
    EXPECT_FALSE(autoridade.UltimosErrosSchema().isEmpty());
}

TEST_F(StatusServico, TransmissaoPropriaComErroInternoFalha) {
    nfe.OnTransmit = [](const QString&, const QString&, const QString&, const QString&, QString&, int&,
                        int& erroInterno) { erroInterno = 5; };
    EXPECT_EQ(
        MensagemDe([&] { nfe.WebServices().StatusServico().Executar(); }),
        QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n"
                       "Erro ao Transmitir"));
}

// What is changed between two sends is what the second one uses: the service table, the certificate, and
// the same file again after a serial number was tried.
TEST_F(StatusServico, AjusteFeitoDepoisDeUmEnvioValeParaOSeguinte) {
    TConfiguracoesNFe& c = nfe.Configuracoes();
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    const auto ultima = [&] { return autoridade.Servidor().Requisicoes().last(); };
    const QString empresa = TPkiTeste::Instancia().ArquivoEmpresaPFX();
    const QString outroCNPJ = QStringLiteral("75335849000115");
    const QString outra = TPkiTeste::Instancia().ArquivoEmitentePFX(outroCNPJ);
    ASSERT_TRUE(s.Executar());
    // Default path taken from the service table.
    EXPECT_EQ(ultima().Caminho, QByteArray("/ws/NFeStatusServico4"));

    // The new table takes effect on the next call through the same service object.
    c.WebServices().Params =
        QStringList{QStringLiteral("[NFe_RS_H]"), QStringLiteral("NfeStatusServico_4.00=") +
                                                      autoridade.Url(QStringLiteral("StatusOutroEndereco"))};
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(ultima().Caminho, QByteArray("/ws/StatusOutroEndereco"));

    // A certificate for another CNPJ, used from the next send on.
    c.Certificados().SetArquivoPFX(outra);
    ASSERT_TRUE(s.Executar());
    EXPECT_TRUE(ultima().AssuntoCliente.contains(outroCNPJ)) << ultima().AssuntoCliente.toStdString();

    // A serial number empties the facade's file; going back to that same file sets it again.
    c.Certificados().SetNumeroSerie(QStringLiteral("1a 2b"));
    // The serial number is normalized: spaces removed and uppercased, so "1a 2b" becomes "1A2B".
    EXPECT_EQ(nfe.SSL().NumeroSerie(), QStringLiteral("1A2B"));
    EXPECT_TRUE(nfe.SSL().ArquivoPFX().isEmpty());
    // The serial is cleared and the same file is set again, and the next send must use it.
    c.Certificados().SetNumeroSerie({});
    c.Certificados().SetArquivoPFX(outra);
    ASSERT_TRUE(s.Executar()) << s.Msg.toStdString();
    EXPECT_TRUE(ultima().AssuntoCliente.contains(outroCNPJ)) << ultima().AssuntoCliente.toStdString();

    // Back to the company certificate.
    c.Certificados().SetArquivoPFX(empresa);
    ASSERT_TRUE(s.Executar());
    EXPECT_TRUE(ultima().AssuntoCliente.contains(QLatin1String(TPkiTeste::CNPJ)))
        << ultima().AssuntoCliente.toStdString();
}

// An office whose system store lacks the authority's chain installs the roots once, in the seat's folder of
// trusted authorities: with no CA bundle, the authority's endpoint is trusted through that folder.
// Verification stays on: a folder without the authority's root, or no folder, is refused and nothing is sent;
// so is one that holds the server's own certificate (a man in the middle's), or the root only quoted in
// another file (an invoice's XML left there).
TEST_F(StatusServico, AutoridadeConfiavelPelaPastaDeRaizesDaEstacao) {
    // Without a CA bundle, trust depends only on PastaRaizes.
    nfe.SSL().ArquivoCA.clear();
    QTemporaryDir semRaiz, comServidor, comXml;
    const auto ler = [](const QString& caminho) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const auto gravar = [](const QTemporaryDir& pasta, const QString& nome, const QByteArray& dados) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    };
    // The server's own certificate, in PEM, stands in a folder of its own.
    gravar(comServidor, QStringLiteral("servidor.pem"),
           ler(TPkiTeste::Instancia().ArquivoServidorCertificado()));
    // The root's PEM appears only as text inside an XML file.
    gravar(comXml, QStringLiteral("nota.xml"),
           "<NFe><infCpl>Autoridade da nota:\n" + ler(TPkiTeste::Instancia().ArquivoCA()) +
               "</infCpl></NFe>");
    const struct {
        const char* caso;
        QString pasta;
        bool conecta;
    } casos[] = {
        {"raiz na pasta", TPkiTeste::Instancia().PastaRaizes(), true},
        {"pasta sem a raiz", semRaiz.path(), false},
        {"sem pasta", QString(), false},
        {"certificado do servidor na pasta", comServidor.path(), false},
        {"raiz citada num XML", comXml.path(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        nfe.SSL().PastaRaizes = c.pasta;
        // Default programmed answer; a successful call reads cStat 107 from it.
        autoridade.ProgramarStatus({});
        const qsizetype antes = autoridade.Servidor().Requisicoes().size();
        const QString erro = MensagemDe([&] { nfe.WebServices().StatusServico().Executar(); });
        if (c.conecta) {
            EXPECT_EQ(erro, QStringLiteral("(sem exceção)"));
            EXPECT_EQ(nfe.WebServices().StatusServico().cStat(), 107);
        } else {
            EXPECT_TRUE(erro.contains(QStringLiteral("O certificado do servidor não é confiável")))
                << erro.toStdString();
            // In each refused case no request reaches the server.
            EXPECT_EQ(autoridade.Servidor().Requisicoes().size(), antes);
        }
    }
}
