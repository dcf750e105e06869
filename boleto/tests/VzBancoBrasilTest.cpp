#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using T = TVzTipoOcorrencia;

Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

QString Campo(const QString& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

// A Banco do Brasil run of a company in Campinas: agency 1234-5, account 12345-6, clock at 05/03/2025.
struct BancoBrasilTest : ::testing::Test {
    TVzBoleto boleto;

    BancoBrasilTest() {
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBancoDoBrasil);
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        c.SetAgencia(QStringLiteral("1234"));
        c.SetAgenciaDigito(QStringLiteral("5"));
        c.SetConta(QStringLiteral("12345"));
        c.SetContaDigito(QStringLiteral("6"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.SetConvenio(QStringLiteral("123456"));
        c.SetModalidade(QStringLiteral("19"));
    }

    TVzTitulo& Titulo(const QString& carteira, const QString& nossoNumero, const char* valor = "100") {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nossoNumero);
        t.SetNumeroDocumento(QStringLiteral("NF-") + nossoNumero);
        t.SetVencimento(QDate(2025, 3, 10));
        t.SetDataDocumento(QDate(2025, 3, 5));
        t.SetValorDocumento(Reais(valor));
        TVzSacado& s = t.Sacado();
        s.NomeSacado = QStringLiteral("João da Silva");
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua A");
        s.Numero = QStringLiteral("10");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Campinas");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("13015-904");
        return t;
    }

    // The remittance's lines, each checked for its width.
    QStringList Remessa(TVzLayoutRemessa layout) {
        boleto.SetLayoutRemessa(layout);
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        boleto.GerarRemessaStream(1, destino);
        QStringList linhas = QString::fromLatin1(destino.data()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(linhas.takeLast(), QString());
        const int largura = layout == TVzLayoutRemessa::c400 ? 400 : 240;
        for (const QString& l : linhas)
            EXPECT_EQ(l.size(), largura) << l.toStdString();
        return linhas;
    }

    QString Erro(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const EVeloraErro& e) {
            return e.Mensagem();
        }
        return {};
    }
};

TEST_F(BancoBrasilTest, NossoNumeroPeloTamanhoDoConvenio) {
    const struct {
        const char* convenio;
        const char* carteira;
        const char* digitado;
        const char* guardado;
        const char* impresso;
    } casos[] = {
        {"123456", "18", "1", "00001", "12345600001-7"},
        {"123456", "18", "5", "00005", "12345600005-X"},
        {"123456", "11", "1", "00000000001", "12345600001-7"},
        {"123456", "16", "12345678901", "00000012345678901", "00000012345678901"},
        {"1234", "17", "1", "0000001", "12340000001-1"},
        {"1234567", "17", "123", "0000000123", "12345670000000123"},
        // The screen zero-fills the agreement to nine digits: leading zeros do not count.
        {"001234567", "17", "123", "0000000123", "12345670000000123"},
        {"000123456", "18", "1", "00001", "12345600001-7"},
    };
    for (const auto& c : casos) {
        boleto.Cedente().SetConvenio(QString::fromLatin1(c.convenio));
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(QString::fromLatin1(c.carteira));
        t.SetNossoNumero(QString::fromLatin1(c.digitado));
        EXPECT_EQ(t.NossoNumero(), QString::fromLatin1(c.guardado)) << c.convenio << " " << c.digitado;
        EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QString::fromLatin1(c.impresso)) << c.convenio;
    }
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(QStringLiteral("17"));
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("12345678901")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
}

TEST_F(BancoBrasilTest, ConvenioECarteiraObrigatoriosEConvenioLongoRecusado) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    t.SetCarteira(QStringLiteral("17"));
    boleto.Cedente().SetConvenio(QStringLiteral("000000000"));
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    // Eight significant digits have no nosso-número form: no 31-digit barcode, no record.
    boleto.Cedente().SetConvenio(QStringLiteral("012345678"));
    const QString longo =
        QStringLiteral("Banco do Brasil: o Convênio do Cedente (012345678) tem mais de 7 dígitos "
                       "significativos e não é aceito.");
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("1")); }), longo);
    EXPECT_EQ(Erro([&] { boleto.Banco().MontarCodigoBarras(t); }), longo);
    EXPECT_EQ(Erro([&] { Remessa(TVzLayoutRemessa::c400); }), longo);
    EXPECT_EQ(Erro([&] { Remessa(TVzLayoutRemessa::c240); }), longo);
}

// Barcode: 001 9, due-date factor, value in cents, then the free field; the check digit (modulo 11, weights
// 2 to 9) at position 5. Factors count days from 03/07/2000 (1000) and start again at 1000 on 22/02/2025.
//   A  agreement 123456, wallet 18, NN 00001, due 10/02/2025 (factor 9988), 150.00:
//      free field 12345600001 1234 00012345 18
//   B  agreement 1234567, wallet 17, NN 123, due 15/03/2025 (factor 1021), 1234.56:
//      free field 000000 12345670000000123 17
//   C  agreement 123456, wallet 16, 17-digit NN 00000012345678901, due 22/02/2025 (factor 1000), 99.99:
//      free field 123456 00000012345678901 21
TEST_F(BancoBrasilTest, CodigoDeBarrasELinhaDigitavel) {
    const struct {
        const char* convenio;
        const char* carteira;
        const char* nosso;
        QDate vencimento;
        const char* valor;
        const char* barras;
        const char* linha;
    } casos[] = {
        {"123456", "18", "1", QDate(2025, 2, 10), "150", "00196998800000150001234560000112340001234518",
         "00191.23454 60000.112346 00012.345187 6 99880000015000"},
        {"1234567", "17", "123", QDate(2025, 3, 15), "1234.56",
         "00192102100001234560000001234567000000012317",
         "00190.00009 01234.567004 00000.123174 2 10210000123456"},
        {"123456", "16", "12345678901", QDate(2025, 2, 22), "99.99",
         "00194100000000099991234560000001234567890121",
         "00191.23454 60000.001234 45678.901211 4 10000000009999"},
    };
    for (const auto& c : casos) {
        boleto.Cedente().SetConvenio(QString::fromLatin1(c.convenio));
        TVzTitulo& t = Titulo(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nosso), c.valor);
        t.SetVencimento(c.vencimento);
        const QString barras = boleto.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(barras, QString::fromLatin1(c.barras)) << c.convenio;
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(barras, t), QString::fromLatin1(c.linha)) << c.convenio;
    }
}

TEST_F(BancoBrasilTest, CamposImpressos) {
    TVzTitulo& t = Titulo(QStringLiteral("17"), QStringLiteral("1"));
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/12345-6"));
    EXPECT_EQ(boleto.Banco().MontarCampoCarteira(t), QStringLiteral("17/19"));
    boleto.Cedente().SetModalidade({});
    EXPECT_EQ(boleto.Banco().MontarCampoCarteira(t), QStringLiteral("17"));
    EXPECT_EQ(boleto.Banco().LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banco do Brasil"));
}

TEST_F(BancoBrasilTest, Remessa400ConvenioDeSeteDigitos) {
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    TVzTitulo& primeiro = Titulo(QStringLiteral("17"), QStringLiteral("123"), "123.45");
    primeiro.SetPercentualMulta(2.5);
    primeiro.SetDataMulta(QDate(2025, 3, 11));
    Titulo(QStringLiteral("17"), QStringLiteral("124"), "10");
    const QStringList l = Remessa(TVzLayoutRemessa::c400);
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(Campo(l[i], 395, 400), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))) << i;

    EXPECT_EQ(Campo(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       12345000123456000000"));
    EXPECT_EQ(Campo(l[0], 47, 107), QStringLiteral("COMÉRCIO LTDA").leftJustified(30) +
                                        QStringLiteral("001BANCO DO BRASIL0503250000001"));
    EXPECT_EQ(Campo(l[0], 108, 137), QString(22, QLatin1Char(' ')) + QStringLiteral("1234567 "));

    const QString& d = l[1];
    EXPECT_EQ(Campo(d, 1, 38),
              QStringLiteral("7") + "02" + "11222333000181" + "1234" + "5" + "00012345" + "6" + "1234567");
    // Each title carries its own nosso número, without a digit.
    EXPECT_EQ(Campo(d, 64, 80), QStringLiteral("12345670000000123"));
    EXPECT_EQ(Campo(l[3], 64, 80), QStringLiteral("12345670000000124"));
    EXPECT_EQ(Campo(d, 81, 110), QStringLiteral("0000") + QString(7, QLatin1Char(' ')) + "019" + "0000000" +
                                     QString(5, QLatin1Char(' ')) + "17" + "01");
    EXPECT_EQ(Campo(d, 111, 160),
              QStringLiteral("NF-123    1003250000000012345") + QStringLiteral("0010000 01N0503250700"));
    EXPECT_EQ(Campo(d, 219, 234), QStringLiteral("0100052998224725"));
    EXPECT_EQ(Campo(d, 275, 334), QStringLiteral("RUA A, 10, ").leftJustified(40) +
                                      QStringLiteral("CENTRO").leftJustified(12) + "13015904");
    EXPECT_EQ(Campo(d, 392, 394), QStringLiteral("   "));

    EXPECT_EQ(Campo(l[2], 1, 23), QStringLiteral("599") + "2" + "110325" + "000000000250" + " ");
    EXPECT_EQ(Campo(l[4], 1, 23), QStringLiteral("599") + "9" + "000000" + "000000000000" + " ");
    EXPECT_EQ(l[5].left(2), QStringLiteral("9 "));
}

TEST_F(BancoBrasilTest, Remessa400ConvenioDeSeisDigitosInstrucoesEDesconto) {
    boleto.Cedente().SetCaracTitulo(TVzCaracTitulo::tcVinculada);
    TVzTitulo& quatro = Titulo(QStringLiteral("17"), QStringLiteral("1"));
    quatro.SetInstrucao2(QStringLiteral("00"));
    quatro.SetDataProtesto(QDate(2025, 3, 14));
    quatro.SetValorDesconto(Reais("1"));
    quatro.SetDataDesconto(QDate(1999, 12, 31));
    TVzTitulo& dez = Titulo(QStringLiteral("17"), QStringLiteral("2"));
    dez.SetDataProtesto(QDate(2025, 3, 20));
    dez.SetValorDesconto(Reais("1"));
    dez.SetDataDesconto(QDate(2025, 3, 8));
    TVzTitulo& carteira11 = Titulo(QStringLiteral("11"), QStringLiteral("3"));
    carteira11.Sacado().SacadoAvalista.Pessoa = TVzPessoa::pJuridica;
    carteira11.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Comercial de Campinas");
    carteira11.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    const QStringList l = Remessa(TVzLayoutRemessa::c400);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(Campo(l[0], 41, 46), QStringLiteral("123456"));
    EXPECT_EQ(Campo(l[0], 108, 394), QString(287, QLatin1Char(' ')));

    const QString& a = l[1];
    EXPECT_EQ(Campo(a, 1, 1), QStringLiteral("1"));
    EXPECT_EQ(Campo(a, 32, 37), QStringLiteral("123456"));
    EXPECT_EQ(Campo(a, 63, 74), QStringLiteral("12345600001") + QStringLiteral("7"));
    EXPECT_EQ(Campo(a, 86, 110),
              QStringLiteral("019") + QString(13, QLatin1Char('0')) + QStringLiteral("02VIN1701"));
    EXPECT_EQ(Campo(a, 157, 160), QStringLiteral("0400"));
    EXPECT_EQ(Campo(a, 174, 179), QStringLiteral("777777"));
    EXPECT_EQ(Campo(a, 392, 393), QStringLiteral("  "));

    const QString& b = l[3];
    EXPECT_EQ(Campo(b, 63, 74), QStringLiteral("123456000025"));
    EXPECT_EQ(Campo(b, 157, 160), QStringLiteral("0600"));
    EXPECT_EQ(Campo(b, 174, 179), QStringLiteral("080325"));
    EXPECT_EQ(Campo(b, 392, 393), QStringLiteral("10"));

    // Wallet 11: the bank numbers the title; the guarantor goes into the observations.
    const QString& c = l[5];
    EXPECT_EQ(Campo(c, 63, 74), QString(11, QLatin1Char('0')) + QLatin1Char(' '));
    EXPECT_EQ(Campo(c, 82, 82), QStringLiteral("A"));
    EXPECT_EQ(Campo(c, 157, 160), QStringLiteral("0700"));
    EXPECT_EQ(Campo(c, 352, 391), QStringLiteral("AVALISTA COMERCIAL DE CNPJ11444777000161"));
}

TEST_F(BancoBrasilTest, Remessa240CabecalhosSegmentosEContagens) {
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite);
    TVzTitulo& email = Titulo(QStringLiteral("17"), QStringLiteral("0"), "123.45");
    email.SetCarteiraEnvio(TVzCarteiraEnvio::tceBancoEmail);
    email.Sacado().Email = QStringLiteral("joao@exemplo.com.br");
    email.SetPercentualMulta(2);
    email.SetValorMoraJuros(Reais("0.10"));
    email.SetDataMoraJuros(QDate(2025, 3, 11));
    email.SetDataProtesto(QDate(2025, 3, 15));
    email.Mensagem() << QStringLiteral("Não receber após 30 dias");
    const QStringList l = Remessa(TVzLayoutRemessa::c240);
    ASSERT_EQ(l.size(), 8);

    const QString& h = l[0];
    const QString contaCedente = QStringLiteral("01234") + "5" + "000000012345" + "6" + " ";
    EXPECT_EQ(Campo(h, 1, 72), QStringLiteral("00100000") + QString(9, QLatin1Char(' ')) + "2" +
                                   "11222333000181" + "001234567" + "0014" + "17" + "019" + "  " +
                                   contaCedente);
    // Only the letters a to z are upper-cased before the accents go.
    EXPECT_EQ(Campo(h, 73, 132), QStringLiteral("COMeRCIO LTDA").leftJustified(30) +
                                     QStringLiteral("BANCO DO BRASIL").leftJustified(30));
    EXPECT_EQ(Campo(h, 143, 171), QStringLiteral("1") + "05032025" + "093015" + "000001" + "030" + "00000");
    EXPECT_EQ(Campo(h, 223, 228), QStringLiteral("CSP000"));
    EXPECT_EQ(Campo(l[1], 1, 17), QStringLiteral("00100011R0100020 "));
    EXPECT_EQ(Campo(l[1], 74, 103), QStringLiteral("Comércio Ltda                 "));
    EXPECT_EQ(Campo(l[1], 184, 199), QStringLiteral("0000000105032025"));

    const char letras[] = "PQRS";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Campo(l[2 + i], 1, 17),
                  QStringLiteral("001000130000%1%2 01").arg(i + 1).arg(QLatin1Char(letras[i])));
    const QString& p = l[2];
    EXPECT_EQ(Campo(p, 18, 37), contaCedente);
    // The bank numbers a title of wallet 17 that it issues.
    EXPECT_EQ(Campo(p, 38, 62), QString(20, QLatin1Char('0')) + QStringLiteral("71013"));
    EXPECT_EQ(Campo(p, 107, 150), QStringLiteral("02") + "N" + "05032025" + "1" + "11032025" +
                                      "000000000000010" + "0" + "00000000");
    EXPECT_EQ(email.EspecieDoc(), QStringLiteral("DM"));
    EXPECT_EQ(Campo(p, 221, 240),
              QStringLiteral("105000009") + QString(10, QLatin1Char('0')) + QLatin1Char(' '));
    EXPECT_EQ(Campo(l[3], 129, 136), QStringLiteral("13015904"));
    EXPECT_EQ(Campo(l[4], 66, 139),
              QStringLiteral("2") + "00000000" + "000000000000200" + QString(10, QLatin1Char(' ')) +
                  QStringLiteral("Não receber após 30 dias") + QString(16, QLatin1Char(' ')));
    EXPECT_EQ(Campo(l[5], 18, 40), QStringLiteral("800joao@exemplo.com.br "));

    EXPECT_EQ(Campo(l[6], 1, 23), QStringLiteral("00100015         000006"));
    EXPECT_EQ(Campo(l[7], 1, 29), QStringLiteral("00199999         000001000008"));

    // The counts start again with the next file: two titles without e-mail, segments 1 to 6.
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbCliEmite);
    Titulo(QStringLiteral("17"), QStringLiteral("1"));
    Titulo(QStringLiteral("17"), QStringLiteral("2"));
    const QStringList dois = Remessa(TVzLayoutRemessa::c240);
    ASSERT_EQ(dois.size(), 10);
    EXPECT_EQ(Campo(dois[7], 9, 14), QStringLiteral("00006R"));
    EXPECT_EQ(Campo(dois[2], 38, 57), QStringLiteral("12345670000000001   "));
    EXPECT_EQ(Campo(dois[5], 38, 57), QStringLiteral("12345670000000002   "));
    EXPECT_EQ(Campo(dois[8], 18, 23), QStringLiteral("000008"));
    EXPECT_EQ(Campo(dois[9], 24, 29), QStringLiteral("000010"));
}

} // namespace
