/*
 * Runs the taxpayer-registration query against the simulated authority and checks four things:
 * which single search key the request carries, how several matching registrations become items of
 * the answer, how the MT state changes the SOAP body and action, and how zero-stripped or
 * unrecognised replies are read. The registry is one shared instance and the query object belongs
 * to the engine, so both outlive a test and SetUp resets them. Each test seeds registrations with
 * Incluir, sets one key on the query and calls Executar, then reads cStat, Msg and RetConsCad, or
 * the last message the authority received.
 */
#include "nfe/transmission/tests/AmbienteSSL.h"
#include "nfe/transmission/tests/MotorNaAutoridade.h"
#include "testsupport/CadastroContribuintesTeste.h"

#include <QRegularExpression>

namespace {

struct ConsultaCadastro : MotorNaAutoridade {
    // Instancia hands back the same object to every test, so anything included earlier stays until
    // Reiniciar runs.
    TCadastroContribuintesTeste& cadastro = TCadastroContribuintesTeste::Instancia();
    // The same query object is reused by every Executar in a test, so keys and UF set by one step
    // are still there for the next.
    TNFeConsultaCadastro& consulta = nfe.WebServices().ConsultaCadastro();

    void SetUp() override {
        MotorNaAutoridade::SetUp();
        // Without this, registrations from earlier tests would add occurrences and change the
        // status and item count a query gets.
        cadastro.Reiniciar();
        // An empty UF makes the query use the configured state, as the second half of the MT test
        // shows by reading back RS.
        consulta.UF.clear();
    }

    // Fills every address and activity field so the answer has data to parse; the IE is appended
    // to xNome so registrations that share a CNPJ can still be told apart.
    static TCadastroContribuintesTeste::TContribuinte Contribuinte(const QString& ie, const QString& cnpj,
                                                                   const QString& uf = QStringLiteral("RS")) {
        TCadastroContribuintesTeste::TContribuinte c;
        c.UF = uf;
        c.IE = ie;
        c.CNPJ = cnpj;
        c.xNome = QStringLiteral("COMERCIO DE TECIDOS ") + ie;
        c.xFant = QStringLiteral("TECIDOS & CIA");
        c.xRegApur = QStringLiteral("NORMAL");
        c.CNAE = QStringLiteral("4755501");
        c.dIniAtiv = QStringLiteral("2010-03-15");
        c.xLgr = QStringLiteral("RUA DOS ANDRADAS");
        c.nro = QStringLiteral("1234");
        c.xBairro = QStringLiteral("CENTRO");
        c.cMun = QStringLiteral("4314902");
        c.xMun = QStringLiteral("PORTO ALEGRE");
        c.CEP = QStringLiteral("90020008");
        return c;
    }

    // The search keys the request carried.
    QStringList ChavesEnviadas() const {
        QStringList chaves;
        // Looks for the opening tag of each key in the authority's last message, in IE, CNPJ, CPF
        // order; an empty list means no key was sent.
        const QString msg = autoridade.UltimaMensagem();
        for (const char* tag : {"IE", "CNPJ", "CPF"})
            if (msg.contains(QStringLiteral("<%1>").arg(QLatin1String(tag)))) chaves << QLatin1String(tag);
        return chaves;
    }
};

} // namespace

TEST_F(ConsultaCadastro, CadaChaveApagaAsOutrasEORequestLevaSoUma) {
    cadastro.Incluir(Contribuinte(QStringLiteral("0960123456"), QStringLiteral("11222333000181")));
    TCadastroContribuintesTeste::TContribuinte pessoa;
    pessoa.UF = QStringLiteral("RS");
    pessoa.CPF = QStringLiteral("11144477735");
    pessoa.IE = QStringLiteral("0250012345");
    pessoa.xNome = QStringLiteral("PRODUTOR RURAL");
    cadastro.Incluir(pessoa);
    // Each case first sets a different key and then the one under test, so the request carries a
    // single key only if the last setter cleared the earlier one; CNPJ and CPF are given with
    // punctuation to show the formatted form is accepted and still passes the schema.
    const struct {
        const char* chave;
        std::function<void()> definir;
    } casos[] = {
        {"IE",
         [&] {
             consulta.SetCPF(QStringLiteral("11144477735"));
             consulta.SetIE(QStringLiteral("0960123456"));
         }},
        {"CNPJ",
         [&] {
             consulta.SetIE(QStringLiteral("0960123456"));
             consulta.SetCNPJ(QStringLiteral("11.222.333/0001-81"));
         }},
        {"CPF",
         [&] {
             consulta.SetCNPJ(QStringLiteral("11222333000181"));
             consulta.SetCPF(QStringLiteral("111.444.777-35"));
         }},
    };
    // The cases run in order on one query object, so each starts from the key the previous case
    // left behind.
    for (const auto& c : casos) {
        c.definir();
        EXPECT_TRUE(consulta.Executar()) << c.chave << ": " << consulta.Msg.toStdString();
        EXPECT_EQ(ChavesEnviadas(), QStringList{QLatin1String(c.chave)})
            << autoridade.UltimaMensagem().toStdString();
        EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
            << autoridade.UltimosErrosSchema().join('\n').toStdString();
        EXPECT_EQ(consulta.cStat(), 111);
    }
    // An empty key leaves the others as they are.
    consulta.SetIE(QStringLiteral("0960123456"));
    // The empty CNPJ is ignored rather than clearing the IE set just before.
    consulta.SetCNPJ({});
    EXPECT_EQ(consulta.IE(), QStringLiteral("0960123456"));
    // The CPF travels zero-filled to 11 digits, as a CPF.
    consulta.SetCPF(QStringLiteral("1144477735"));
    // The result is not checked; only the text of the request matters here. For example, the 10
    // digits 1144477735 gain one leading zero.
    consulta.Executar();
    EXPECT_TRUE(autoridade.UltimaMensagem().contains(QStringLiteral("<CPF>01144477735</CPF>")))
        << autoridade.UltimaMensagem().toStdString();
}

TEST_F(ConsultaCadastro, OcorrenciasViramItensDaResposta) {
    // The three registrations share one CNPJ, so the CNPJ query below matches all of them and the
    // answer lists them in the order they were included.
    for (const char* ie : {"0960000011", "0960000022", "0960000033"})
        cadastro.Incluir(Contribuinte(QLatin1String(ie), QStringLiteral("11222333000181")));
    consulta.SetCNPJ(QStringLiteral("11222333000181"));
    ASSERT_TRUE(consulta.Executar()) << consulta.Msg.toStdString();
    EXPECT_EQ(consulta.cStat(), 112);
    EXPECT_EQ(consulta.Msg, QStringLiteral("Consulta cadastro com mais de uma ocorrência"));
    EXPECT_EQ(consulta.cUF(), 43);
    EXPECT_EQ(consulta.versao(), QStringLiteral("2.00"));
    const TRetConsCad& r = consulta.RetConsCad();
    EXPECT_EQ(r.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(r.IE, QString());
    ASSERT_EQ(r.InfCad.Count(), 3);
    EXPECT_EQ(r.InfCad.Items(2).IE, QStringLiteral("0960000033"));
    const TInfCadCollectionItem& i = r.InfCad.Items(0);
    EXPECT_EQ(i.IE, QStringLiteral("0960000011"));
    EXPECT_EQ(i.xFant, QStringLiteral("TECIDOS & CIA"));
    // CNAE, cMun and CEP come back as integers parsed from the strings Contribuinte set, and
    // dIniAtiv as a QDate.
    EXPECT_EQ(i.CNAE, 4755501);
    EXPECT_EQ(i.dIniAtiv, QDate(2010, 3, 15));
    // cSit and indCredCTe are not set by Contribuinte, so these values come from the simulated
    // authority.
    EXPECT_EQ(i.cSit, 1);
    EXPECT_EQ(i.indCredCTe, 4);
    EXPECT_EQ(i.xLgr, QStringLiteral("RUA DOS ANDRADAS"));
    EXPECT_EQ(i.cMun, 4314902);
    EXPECT_EQ(i.CEP, 90020008);
    // The log writes each field as a label, the value, a space and a CRLF.
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("Status Código: 112 \r\n")))
        << log.join('\n').toStdString();

    // A different CNPJ, so a query by this IE matches a single registration.
    cadastro.Incluir(Contribuinte(QStringLiteral("0960000044"), QStringLiteral("44555666000100")));
    consulta.SetIE(QStringLiteral("0960000044"));
    EXPECT_TRUE(consulta.Executar());
    EXPECT_EQ(consulta.cStat(), 111);
    // The answer's key is that of the query, not the CNPJ of the registration found.
    EXPECT_EQ(consulta.RetConsCad().IE, QStringLiteral("0960000044"));
    EXPECT_EQ(consulta.RetConsCad().CNPJ, QString());
    EXPECT_EQ(consulta.RetConsCad().InfCad.Items(0).CNPJ, QStringLiteral("44555666000100"));

    // An IE with no registration makes Executar return false, with the rejection text in Msg.
    consulta.SetIE(QStringLiteral("0969999999"));
    EXPECT_FALSE(consulta.Executar());
    EXPECT_EQ(consulta.cStat(), 259);
    EXPECT_EQ(consulta.Msg,
              QStringLiteral("Rejeição: IE da consulta não cadastrado como contribuinte na UF"));
    // After the rejection InfCad holds one item with an empty xNome, so the earlier match's data
    // is not kept.
    ASSERT_EQ(consulta.RetConsCad().InfCad.Count(), 1);
    EXPECT_EQ(consulta.RetConsCad().InfCad.Items(0).xNome, QString());
}

TEST_F(ConsultaCadastro, ContribuinteDeMTVaiNoCorpoConsultaCadastro) {
    cadastro.Incluir(
        Contribuinte(QStringLiteral("131234567"), QStringLiteral("11222333000181"), QStringLiteral("MT")));
    // UF is set explicitly; for MT the body is wrapped in a consultaCadastro element and the SOAP
    // action header names that operation.
    consulta.UF = QStringLiteral("MT");
    consulta.SetIE(QStringLiteral("131234567"));
    ASSERT_TRUE(consulta.Executar()) << consulta.Msg.toStdString();
    EXPECT_EQ(consulta.cUF(), 51);
    EXPECT_TRUE(consulta.EnvelopeSoap.contains(QStringLiteral(
        "<soap12:Body><consultaCadastro "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
        "<nfeDadosMsg><ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">")))
        << consulta.EnvelopeSoap.toStdString();
    EXPECT_EQ(consulta.BodyElement, QStringLiteral("nfeDadosMsg"));
    // The header value keeps its surrounding double quotes.
    EXPECT_EQ(
        autoridade.Servidor().Requisicoes().last().Cabecalhos.value("soapaction"),
        QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro\""));

    // Any other state keeps the skeleton's body, and an empty state is the configured one.
    cadastro.Incluir(Contribuinte(QStringLiteral("0960123456"), QStringLiteral("11222333000181")));
    // UF is cleared again so the query takes the configured state, which Executar then writes back
    // into UF.
    consulta.UF.clear();
    consulta.SetIE(QStringLiteral("0960123456"));
    ASSERT_TRUE(consulta.Executar());
    EXPECT_EQ(consulta.UF, QStringLiteral("RS"));
    EXPECT_TRUE(consulta.EnvelopeSoap.contains(QStringLiteral("<soap12:Body><nfeDadosMsg xmlns=")));
    EXPECT_TRUE(autoridade.UltimaMensagem().contains(QStringLiteral("<UF>RS</UF>")));
}

TEST_F(ConsultaCadastro, RespostaComZerosPerdidosOuIlegivel) {
    // Queues a raw reply for the authority's server, inside a SOAP envelope, so the answer
    // bypasses the registry and the test controls every byte.
    const auto responder = [&](const QString& retorno) {
        TServidorHttpsTeste::TResposta r;
        r.Corpo = (QStringLiteral(
                       "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                       "<nfeResultMsg>") +
                   retorno + QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>"))
                      .toUtf8();
        autoridade.Servidor().Responder(r);
    };
    // The reply's CNPJ has 13 digits and its CPF 9, so the test checks zero filling: 1222333000181
    // becomes 01222333000181 and 144477735 becomes 00144477735.
    responder(QStringLiteral(
        "<retConsCad versao=\"2.00\"><infCons><verAplic>X</verAplic><cStat>111</cStat><xMotivo>ok</xMotivo>"
        "<UF>SP</UF><CNPJ>1222333000181</CNPJ><dhCons>2024-05-02T10:11:12-03:00</dhCons><cUF>35</cUF>"
        "<infCad><IE>123</IE><CPF>144477735</CPF><UF>SP</UF><cSit>1</cSit></infCad></infCons></retConsCad>"));
    consulta.SetCNPJ(QStringLiteral("01222333000181"));
    ASSERT_TRUE(consulta.Executar());
    EXPECT_EQ(consulta.RetConsCad().CNPJ, QStringLiteral("01222333000181"));
    EXPECT_EQ(consulta.RetConsCad().InfCad.Items(0).CPF, QStringLiteral("00144477735"));
    // dhCons carries a -03:00 offset and is shown with the wall time as written, with no
    // conversion.
    EXPECT_EQ(consulta.DhCons().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              QStringLiteral("02/05/2024 10:11:12"));
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("UF: SP \r\nConsulta: 02/05/2024 10:11:12 \r\n")));

    // A reply without retConsCad makes Executar return false and leaves cStat at 0.
    responder(QStringLiteral("<outraCoisa/>"));
    EXPECT_FALSE(consulta.Executar());
    EXPECT_EQ(consulta.cStat(), 0);
}
