/*
 * Tests the Banco do Brasil side of TVzBoleto: how the nosso número is stored and printed for each
 * agreement length, the barcode and typeable line, the printed fields, the CNAB 400 and 240
 * remittances, the occurrence and reason tables, and the reading of return files. The fixture sets
 * up one beneficiary with a fixed clock, adds titles to the boleto's list and writes remittances
 * into an in-memory buffer that is split back into lines. Return files go the other way. Helpers
 * assemble each record field by field with TRegistroCNAB, and LerRetorno then reads them through a
 * QBuffer. Erro turns a thrown EVeloraErro into its message, so refusals can be compared as text.
 */
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using T = TVzTipoOcorrencia;

// Every amount in the tests, expected or set, is parsed by the same Currency::Parse call. For
// example, "123.45" is written to the 400 detail as the cents 0000000012345.
Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// Converts the layouts' 1-based inclusive positions to QString::mid's 0-based start and length.
// For example, Campo(l, 395, 400) is mid(394, 6), the six-character sequence number.
QString Campo(const QString& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

// A Banco do Brasil run of a company in Campinas: agency 1234-5, account 12345-6, clock at 05/03/2025.
struct BancoBrasilTest : ::testing::Test {
    // Each test gets a fresh fixture, so the title list starts empty and grows with every Titulo
    // or CriarTituloNaLista call.
    TVzBoleto boleto;

    BancoBrasilTest() {
        // The clock is fixed at 05/03/2025 09:30:15. This is why the 400 header shows 050325 and
        // the 240 header shows 05032025 and 093015.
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
        // Modality 19 is printed after the wallet as "17/19" and is written to the 400 detail as
        // 019.
        c.SetModalidade(QStringLiteral("19"));
    }

    // Adds a title with one fixed payer. The wallet is set before the nosso número because
    // SetNossoNumero refuses to run without a wallet. The due date 10/03/2025 appears in the 400
    // detail as 100325, and the document number becomes "NF-" plus the typed number, such as
    // NF-123.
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
        // The layout is set on the boleto before generating. The remittance is built as file
        // number 1, which shows up as 0000001 in the 400 header and as 000001 in the 240 header.
        boleto.SetLayoutRemessa(layout);
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        boleto.GerarRemessaStream(1, destino);
        // Every record ends with CRLF, so the split leaves one empty piece at the end. That piece
        // is checked and dropped, and each remaining record must be exactly 400 or 240 characters
        // wide.
        QStringList linhas = QString::fromLatin1(destino.data()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(linhas.takeLast(), QString());
        const int largura = layout == TVzLayoutRemessa::c400 ? 400 : 240;
        for (const QString& l : linhas)
            EXPECT_EQ(l.size(), largura) << l.toStdString();
        return linhas;
    }

    // Runs the action and returns the EVeloraErro message. If nothing is thrown it returns an
    // empty string, so a test that expects a message fails when no error occurs. Exceptions of
    // other types pass through and fail the test.
    QString Erro(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const EVeloraErro& e) {
            return e.Mensagem();
        }
        return {};
    }
};

// Each case sets the agreement and wallet, types a number, and checks the stored and printed
// forms. With agreement 123456 and wallet 18, "1" is stored as 00001 and printed as 12345600001-7.
// Agreement 1234 pads to seven digits and prints with a check digit. Agreement 1234567 pads to ten
// digits and prints all 17 digits with no check digit. Wallet 16 with agreement 123456 keeps 17
// digits, also with no check digit.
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
    // The agreement changes between cases on the same beneficiary, and each case makes a new
    // title, because the stored form depends on the agreement in force when SetNossoNumero runs.
    for (const auto& c : casos) {
        boleto.Cedente().SetConvenio(QString::fromLatin1(c.convenio));
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(QString::fromLatin1(c.carteira));
        t.SetNossoNumero(QString::fromLatin1(c.digitado));
        EXPECT_EQ(t.NossoNumero(), QString::fromLatin1(c.guardado)) << c.convenio << " " << c.digitado;
        EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QString::fromLatin1(c.impresso)) << c.convenio;
    }
    // The wallet is set before the agreement, and the length check reads the agreement at the
    // moment SetNossoNumero is called. With seven significant agreement digits the limit is 10, so
    // an 11-digit number is refused.
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(QStringLiteral("17"));
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("12345678901")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
}

// The refusals come in the order the checks run: first the missing wallet, then the missing
// agreement, then an agreement that is too long.
TEST_F(BancoBrasilTest, ConvenioECarteiraObrigatoriosEConvenioLongoRecusado) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    t.SetCarteira(QStringLiteral("17"));
    // An agreement made only of zeros has no significant digits, so it is reported as not informed
    // rather than as too long.
    boleto.Cedente().SetConvenio(QStringLiteral("000000000"));
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    // Eight significant digits have no nosso-número form: no 31-digit barcode, no record.
    boleto.Cedente().SetConvenio(QStringLiteral("012345678"));
    const QString longo =
        QStringLiteral("Banco do Brasil: o Convênio do Cedente (012345678) tem mais de 7 dígitos "
                       "significativos e não é aceito.");
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("1")); }), longo);
    // The title stays in the list even though its SetNossoNumero threw. The barcode and both
    // remittance layouts therefore reach the same agreement check and return the identical
    // message.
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
    // Each case changes the agreement, adds one more title and overrides the due date after
    // creation. For case A the barcode reads 001, 9, check digit 6, factor 9988, value 0000015000,
    // then the 25-digit free field. Field 1 of the typeable line is 0019 plus the first five
    // free-field digits (12345) plus check 4. Field 2 holds free-field digits 6 to 15 plus check
    // 6, and field 3 holds digits 16 to 25 plus check 7. These are followed by the barcode digit
    // and the factor with the value.
    for (const auto& c : casos) {
        boleto.Cedente().SetConvenio(QString::fromLatin1(c.convenio));
        TVzTitulo& t = Titulo(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nosso), c.valor);
        t.SetVencimento(c.vencimento);
        const QString barras = boleto.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(barras, QString::fromLatin1(c.barras)) << c.convenio;
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(barras, t), QString::fromLatin1(c.linha)) << c.convenio;
    }
}

// The beneficiary code is agency-digit/account-digit. The wallet field appends the modality after
// a slash, and once the modality is emptied only the wallet remains.
TEST_F(BancoBrasilTest, CamposImpressos) {
    TVzTitulo& t = Titulo(QStringLiteral("17"), QStringLiteral("1"));
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/12345-6"));
    EXPECT_EQ(boleto.Banco().MontarCampoCarteira(t), QStringLiteral("17/19"));
    boleto.Cedente().SetModalidade({});
    EXPECT_EQ(boleto.Banco().MontarCampoCarteira(t), QStringLiteral("17"));
    EXPECT_EQ(boleto.Banco().LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banco do Brasil"));
}

// There are two titles and six records: header, detail, type 5, detail, type 5, trailer. Positions
// 395 to 400 number every record in order across all record types.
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

    // With a seven-digit agreement, positions 41 to 46 of the header are zeros and the agreement
    // sits at 130 to 136 after 22 blanks. With six digits (the next test) the agreement goes to 41
    // to 46 and 108 to 394 stay blank. Header400BB uses the same switch.
    EXPECT_EQ(Campo(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       12345000123456000000"));
    // The 400 header upper-cases the name but keeps the accented É, whereas the 240 file header
    // drops accents.
    EXPECT_EQ(Campo(l[0], 47, 107), QStringLiteral("COMÉRCIO LTDA").leftJustified(30) +
                                        QStringLiteral("001BANCO DO BRASIL0503250000001"));
    EXPECT_EQ(Campo(l[0], 108, 137), QString(22, QLatin1Char(' ')) + QStringLiteral("1234567 "));

    const QString& d = l[1];
    // The detail starts with record type 7, then 02 and the CNPJ with its punctuation stripped.
    // Next come agency 1234, digit 5, the account padded to eight digits, digit 6, and the
    // seven-digit agreement.
    EXPECT_EQ(Campo(d, 1, 38),
              QStringLiteral("7") + "02" + "11222333000181" + "1234" + "5" + "00012345" + "6" + "1234567");
    // Each title carries its own nosso número, without a digit.
    EXPECT_EQ(Campo(d, 64, 80), QStringLiteral("12345670000000123"));
    // The second title's nosso número is 124, the typed value, which confirms that numbers are not
    // carried over from one title to the next.
    EXPECT_EQ(Campo(l[3], 64, 80), QStringLiteral("12345670000000124"));
    // Modality 19 is written here as 019 and wallet 17 two positions before the end of this span.
    EXPECT_EQ(Campo(d, 81, 110), QStringLiteral("0000") + QString(7, QLatin1Char(' ')) + "019" + "0000000" +
                                     QString(5, QLatin1Char(' ')) + "17" + "01");
    // The due date is written as 100325. Value 123.45 becomes the 13-digit cents 0000000012345,
    // and the document date becomes 050325.
    EXPECT_EQ(Campo(d, 111, 160),
              QStringLiteral("NF-123    1003250000000012345") + QStringLiteral("0010000 01N0503250700"));
    // The payer CPF 529.982.247-25 loses its punctuation and is zero-padded from 11 to 14 digits,
    // after a two-character prefix.
    EXPECT_EQ(Campo(d, 219, 234), QStringLiteral("0100052998224725"));
    // The address is upper-cased and joined as street, number and a trailing comma within 40
    // characters. The district is cut to 12 characters, and the CEP loses its hyphen.
    EXPECT_EQ(Campo(d, 275, 334), QStringLiteral("RUA A, 10, ").leftJustified(40) +
                                      QStringLiteral("CENTRO").leftJustified(12) + "13015904");
    // No protest date was set, so the three positions at 392 to 394 stay blank.
    EXPECT_EQ(Campo(d, 392, 394), QStringLiteral("   "));

    // The first title's fine gives a type 5 record: 599, code 2, date 110325, and the 2.5 percent
    // written as 250 in 12 digits. The second title has no fine but still gets a type 5 record,
    // with code 9 and zeros.
    EXPECT_EQ(Campo(l[2], 1, 23), QStringLiteral("599") + "2" + "110325" + "000000000250" + " ");
    EXPECT_EQ(Campo(l[4], 1, 23), QStringLiteral("599") + "9" + "000000" + "000000000000" + " ");
    EXPECT_EQ(l[5].left(2), QStringLiteral("9 "));
}

// Three titles, each followed by its type 5 record, plus header and trailer give eight records.
// The title characteristic is set to tcVinculada for all of them.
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
    // With a six-digit agreement, the detail uses record type 1 and places the agreement at 32 to
    // 37. The nosso número is the agreement, five digits and check digit 7 at 63 to 74.
    EXPECT_EQ(Campo(a, 1, 1), QStringLiteral("1"));
    EXPECT_EQ(Campo(a, 32, 37), QStringLiteral("123456"));
    EXPECT_EQ(Campo(a, 63, 74), QStringLiteral("12345600001") + QStringLiteral("7"));
    EXPECT_EQ(Campo(a, 86, 110),
              QStringLiteral("019") + QString(13, QLatin1Char('0')) + QStringLiteral("02VIN1701"));
    // The title whose protest date is four days after due, with instruction 2 set to 00, shows
    // 0400 here and leaves 392 to 393 blank.
    EXPECT_EQ(Campo(a, 157, 160), QStringLiteral("0400"));
    // The discount dated 31/12/1999 shows 777777, while the discount dated 08/03/2025 in the next
    // title shows 080325.
    EXPECT_EQ(Campo(a, 174, 179), QStringLiteral("777777"));
    EXPECT_EQ(Campo(a, 392, 393), QStringLiteral("  "));

    // For the second title, a protest date ten days after due gives 0600 here and the count 10 at
    // 392 to 393. Number 2 prints as 12345600002 with check digit 5.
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
    // The guarantor's name is upper-cased and cut to 22 characters, followed by CNPJ and its 14
    // digits, which fills the 40-character field exactly.
    EXPECT_EQ(Campo(c, 352, 391), QStringLiteral("AVALISTA COMERCIAL DE CNPJ11444777000161"));
}

// One title that the bank issues and sends by e-mail. The file has a file header, a lot header,
// segments P, Q, R and S, a lot trailer and a file trailer: eight lines.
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
    // The account block is the agency zero-padded to five digits, digit 5, the account padded to
    // twelve digits, digit 6 and one blank. It is reused for segment P at 18 to 37.
    const QString contaCedente = QStringLiteral("01234") + "5" + "000000012345" + "6" + " ";
    // The agreement is zero-padded to nine digits, followed by wallet 17 and modality 19 written
    // as 019.
    EXPECT_EQ(Campo(h, 1, 72), QStringLiteral("00100000") + QString(9, QLatin1Char(' ')) + "2" +
                                   "11222333000181" + "001234567" + "0014" + "17" + "019" + "  " +
                                   contaCedente);
    // Only the letters a to z are upper-cased before the accents go.
    EXPECT_EQ(Campo(h, 73, 132), QStringLiteral("COMERCIO LTDA").leftJustified(30) +
                                     QStringLiteral("BANCO DO BRASIL").leftJustified(30));
    // The fixed clock gives 05032025 and 093015, and file number 1 becomes 000001.
    EXPECT_EQ(Campo(h, 143, 171), QStringLiteral("1") + "05032025" + "093015" + "000001" + "030" + "00000");
    EXPECT_EQ(Campo(h, 223, 228), QStringLiteral("CSP000"));
    EXPECT_EQ(Campo(l[1], 1, 17), QStringLiteral("00100011R0100020 "));
    // Unlike the file header, the lot header keeps the beneficiary name with its original case and
    // accent.
    EXPECT_EQ(Campo(l[1], 74, 103), QStringLiteral("Comércio Ltda                 "));
    // The remittance number padded to eight digits is followed by the generation date from the
    // fixed clock.
    EXPECT_EQ(Campo(l[1], 184, 199), QStringLiteral("0000000105032025"));

    const char letras[] = "PQRS";
    // Segments are numbered 1 to 4 at 9 to 13 within the lot, and the segment letter sits at 14.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Campo(l[2 + i], 1, 17),
                  QStringLiteral("001000130000%1%2 01").arg(i + 1).arg(QLatin1Char(letras[i])));
    const QString& p = l[2];
    EXPECT_EQ(Campo(p, 18, 37), contaCedente);
    // The bank numbers a title of wallet 17 that it issues.
    EXPECT_EQ(Campo(p, 38, 62), QString(20, QLatin1Char('0')) + QStringLiteral("71013"));
    // Interest of 0.10 is written as the 15-digit cents 000000000000010 after its date 11032025.
    // Before that come the document date and, one position earlier, N.
    EXPECT_EQ(Campo(p, 107, 150), QStringLiteral("02") + "N" + "05032025" + "1" + "11032025" +
                                      "000000000000010" + "0" + "00000000");
    // The title's species was never set, yet it reads DM after generation.
    EXPECT_EQ(email.EspecieDoc(), QStringLiteral("DM"));
    EXPECT_EQ(Campo(p, 221, 240),
              QStringLiteral("105000009") + QString(10, QLatin1Char('0')) + QLatin1Char(' '));
    EXPECT_EQ(Campo(l[3], 129, 136), QStringLiteral("13015904"));
    // Segment R carries the 2 percent fine as 200 in 15 digits, with zeros where a fine date would
    // go because none was set. The message follows in 40 characters with its accents kept.
    EXPECT_EQ(Campo(l[4], 66, 139),
              QStringLiteral("2") + "00000000" + "000000000000200" + QString(10, QLatin1Char(' ')) +
                  QStringLiteral("Não receber após 30 dias") + QString(16, QLatin1Char(' ')));
    // Segment S exists only because the title is sent by e-mail. It carries the address after 800.
    EXPECT_EQ(Campo(l[5], 18, 40), QStringLiteral("800joao@exemplo.com.br "));

    // The lot trailer counts six records: the lot header, four segments and the lot trailer
    // itself. The file trailer counts one lot and eight records.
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

// Return files of Banco do Brasil, written field by field from the bank's return layouts.
const QString CampoRet = QStringLiteral("campo do retorno");

// Holds one returned title's values for both return layouts. The defaults are wallet 17,
// occurrence 2 and reason 00. The money fields start as default Currency, and the dates start as
// invalid QDate.
struct TTituloBB {
    QString carteira = QStringLiteral("17");
    QString nossoNumero; // the complete number as the bank writes it
    QString seuNumero, numeroDocumento;
    int ocorrencia = 2;
    QString motivo = QStringLiteral("00");
    QDate dataOcorrencia, vencimento, dataCredito;
    Currency valor, tarifa, outrasDespesas, iof, abatimento, desconto, recebido, juros, outrosCreditos;
};

// Agreement length alone picks where the agreement goes: seven characters go to 150 to 156,
// anything else to 41 to 46. The other field is written with an empty string. The file number (45
// in the tests) and the date 12/03/2025 are what the reader reports back.
QString Header400BB(const QString& convenio, int numeroArquivo) {
    const bool sete = convenio.size() == 7;
    TRegistroCNAB r(400);
    r.Texto(1, 26, QStringLiteral("02RETORNO01COBRANCA"))
        .Texto(27, 31, QStringLiteral("12345"))
        .Texto(32, 40, QStringLiteral("000123456"))
        .NumeroTexto(41, 46, sete ? QString() : convenio, CampoRet)
        .Texto(47, 76, QStringLiteral("COMERCIO LTDA"))
        .Texto(77, 94, QStringLiteral("001BANCODOBRASIL"))
        .Data(95, 100, QDate(2025, 3, 12))
        .Numero(101, 107, numeroArquivo, CampoRet)
        .Brancos(108, 149)
        .NumeroTexto(150, 156, sete ? convenio : QString(), CampoRet)
        .Brancos(157, 394)
        .Texto(395, 400, QStringLiteral("000001"));
    return r.Linha();
}

// The layout follows the agreement length. Seven characters give record type 7, the agreement at
// 32 to 38, a 17-digit nosso número at 64 to 80 and the reason at 87 to 88. Otherwise the record
// is type 1 with the agreement at 32 to 37, an 11-digit number at 63 to 73 and the reason at 81 to
// 82. The common tail follows from 106 on.
QString Detalhe400BB(const QString& convenio, const TTituloBB& t, int sequencia) {
    const bool sete = convenio.size() == 7;
    TRegistroCNAB r(400);
    r.Texto(1, 1, sete ? QStringLiteral("7") : QStringLiteral("1"))
        .Texto(2, 17, QStringLiteral("0211222333000181"))
        .Texto(18, 31, QStringLiteral("12345000123456"));
    if (sete) {
        r.Texto(32, 38, convenio)
            .Texto(39, 63, t.seuNumero)
            .NumeroTexto(64, 80, t.nossoNumero, CampoRet)
            .Texto(81, 86, QStringLiteral("000000"))
            .Texto(87, 88, t.motivo)
            .Zeros(89, 105);
    } else {
        r.Texto(32, 37, convenio)
            .Texto(38, 62, t.seuNumero)
            .NumeroTexto(63, 73, t.nossoNumero, CampoRet)
            .Texto(74, 74, QStringLiteral("0"))
            .Zeros(75, 80)
            .Texto(81, 82, t.motivo)
            .Zeros(83, 105);
    }
    // Money fields are 13 digits wide except the fee at 182 to 188, which has seven. An invalid
    // credit date, as in the refused title, reads back as invalid.
    r.Brancos(106, 106)
        .Texto(107, 108, t.carteira)
        .Numero(109, 110, t.ocorrencia, CampoRet)
        .Data(111, 116, t.dataOcorrencia)
        .Texto(117, 126, t.numeroDocumento)
        .Brancos(127, 146)
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, CampoRet)
        .Texto(166, 173, QStringLiteral("00112340"))
        .Texto(174, 175, QStringLiteral("01"))
        .Data(176, 181, t.dataCredito)
        .Valor(182, 188, t.tarifa, CampoRet)
        .Valor(189, 201, t.outrasDespesas, CampoRet)
        .Zeros(202, 214)
        .Valor(215, 227, t.iof, CampoRet)
        .Valor(228, 240, t.abatimento, CampoRet)
        .Valor(241, 253, t.desconto, CampoRet)
        .Valor(254, 266, t.recebido, CampoRet)
        .Valor(267, 279, t.juros, CampoRet)
        .Valor(280, 292, t.outrosCreditos, CampoRet)
        .Zeros(293, 318)
        .Texto(319, 320, QStringLiteral(" 0"))
        .Zeros(321, 332)
        .Brancos(333, 394)
        .Numero(395, 400, sequencia, CampoRet);
    return r.Linha();
}

// The header is record 1. Each detail takes the current line count plus one, so the details are
// numbered 2 onwards and the trailer gets the next number after the last detail.
QStringList Retorno400BB(const QString& convenio, const std::vector<TTituloBB>& titulos) {
    QStringList linhas{Header400BB(convenio, 45)};
    for (const TTituloBB& t : titulos)
        linhas.append(Detalhe400BB(convenio, t, int(linhas.size()) + 1));
    TRegistroCNAB trailer(400);
    trailer.Texto(1, 7, QStringLiteral("9201001"))
        .Brancos(8, 394)
        .Numero(395, 400, linhas.size() + 1, CampoRet);
    linhas.append(trailer.Linha());
    return linhas;
}

// These values feed the shared 240 helpers. The agency has five digits and the account twelve,
// matching the account block the remittance writes.
RetornoCNABTeste::TCedenteRetorno Cedente240BB() {
    RetornoCNABTeste::TCedenteRetorno c;
    c.banco = 1;
    c.nomeBanco = QStringLiteral("BANCO DO BRASIL");
    c.nome = QStringLiteral("COMERCIO LTDA");
    // Agreement (9), "0014", wallet and variation, two blanks.
    c.convenio = QStringLiteral("001234567001417019  ");
    c.agencia = QStringLiteral("01234");
    c.conta = QStringLiteral("000000012345");
    return c;
}

// Only the last character of the wallet goes to 58, so wallet "7" is read back as 07. The reason
// field at 214 to 223 is read in pairs: "0199" followed by blanks yields 01 and 99.
QString SegmentoTBB(const TTituloBB& t, int sequencia) {
    TRegistroCNAB r(240);
    r.Texto(1, 8, QStringLiteral("00100013"))
        .Numero(9, 13, sequencia, CampoRet)
        .Texto(14, 15, QStringLiteral("T "))
        .Numero(16, 17, t.ocorrencia, CampoRet)
        .Texto(18, 37, QStringLiteral("01234500000001234566 "))
        .Texto(38, 57, t.nossoNumero)
        .Texto(58, 58, t.carteira.right(1))
        .Texto(59, 73, t.numeroDocumento)
        .Data(74, 81, t.vencimento)
        .Valor(82, 96, t.valor, CampoRet)
        .Texto(97, 105, QStringLiteral("001012340"))
        .Texto(106, 130, t.seuNumero)
        .Texto(131, 133, QStringLiteral("091"))
        .Texto(134, 148, QStringLiteral("000052998224725"))
        .Texto(149, 188, QStringLiteral("JOAO DA SILVA"))
        .Zeros(189, 198)
        .Valor(199, 213, t.tarifa, CampoRet)
        .Texto(214, 223, t.motivo)
        .Brancos(224, 240);
    return r.Linha();
}

// Each title yields a T and a U segment with consecutive numbers. The lot trailer counts the
// segments plus the lot header and itself. The file trailer counts every line including itself.
// The U segment's paid value is received plus fee: 305.10 + 1.99 = 307.09.
QStringList Retorno240BB(const std::vector<TTituloBB>& titulos) {
    using namespace RetornoCNABTeste;
    const TCedenteRetorno c = Cedente240BB();
    QStringList linhas{HeaderArquivo240(c), HeaderLote240(c)};
    int sequencia = 0;
    for (const TTituloBB& t : titulos) {
        linhas.append(SegmentoTBB(t, ++sequencia));
        TTituloRetorno u;
        u.valorPago = t.recebido + t.tarifa;
        u.despesa = t.tarifa;
        u.juros = t.juros;
        u.desconto = t.desconto;
        u.dataOcorrencia = t.dataOcorrencia;
        u.dataCredito = t.dataCredito;
        linhas.append(SegmentoU(c, u, ++sequencia));
    }
    linhas.append(TrailerLote240(c, sequencia + 2));
    linhas.append(TrailerArquivo240(c, int(linhas.size()) + 1));
    return linhas;
}

// A snapshot of the bank's maximum nosso-número size and the beneficiary's fields. The defaulted
// equality compares all of them, so any change made by a read is detected.
struct EstadoBB {
    int tamanho;
    QString nome, agencia, conta, convenio, codigo;
    bool operator==(const EstadoBB&) const = default;
};

EstadoBB Estado(TVzBoleto& b) {
    const TVzCedente& c = b.Cedente();
    return {
        b.Banco().TamanhoMaximoNossoNum(), c.Nome(), c.Agencia(), c.Conta(), c.Convenio(), c.CodigoCedente()};
}

// Before any layout is set, code 15 maps to settlement at the notary. After switching the boleto
// to 240, the same bank reference maps 15 to write-off by payment, so the tables follow the
// boleto's current layout. The 400 descriptions use a hyphen and the 240 ones use a dash with
// spaces.
TEST_F(BancoBrasilTest, TabelasDeOcorrenciasPorLayout) {
    TVzBanco& b = boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), T::toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(24), T::toRetornoProtestoSustado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(97), T::toRetornoDespesasSustacaoProtesto);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoDespesasSustacaoProtesto),
              QStringLiteral("97-Despesas de Sustação de Protesto"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoAlegacaoDoSacado), QStringLiteral("02"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoAlegacaoDoSacado),
              QStringLiteral("02-Confirmação de Entrada de Título"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(85), T::toRetornoInclusaoNegativacao);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), T::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(40), T::toRemessaAlterarModalidade);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), T::toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaBaixar), QStringLiteral("01"));

    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), T::toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), T::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipo(85), T::toRetornoInclusaoNegativacao);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoInclusaoNegativacao),
              QStringLiteral("85 – Inclusão de Negativação"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias),
              QStringLiteral("02 – Entrada confirmada"));
}

// The reason text depends on the layout and the occurrence type. For some types an unlisted reason
// falls back to the number plus "Outros Motivos". For others, such as write-off by the bank with
// 21 or refusal with 68, it is an empty string.
TEST_F(BancoBrasilTest, MotivosDasOcorrencias) {
    const struct {
        TVzLayoutRemessa layout;
        T tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {TVzLayoutRemessa::c240, T::toRetornoBaixaSolicitada, 15, "15-Título Excluído"},
        {TVzLayoutRemessa::c240, T::toRetornoBaixaSolicitada, 21, "21 - Outros Motivos"},
        {TVzLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 21, ""},
        {TVzLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 14, "14-Título protestado"},
        {TVzLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 1, "01-Por saldo"},
        {TVzLayoutRemessa::c240, T::toRetornoLiquidado, 99, "99-Liquidado por agendamento"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroRecusado, 88, "88-Arquivo em duplicidade"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroRecusado, 68, ""},
        {TVzLayoutRemessa::c240, T::toRetornoDebitoTarifas, 20,
         "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
        {TVzLayoutRemessa::c240, T::toRetornoExclusaoNegativacao, 1, "01-Exclusão cancelada"},
        {TVzLayoutRemessa::c240, T::toRetornoTituloEmSer, 3, "03 - Outros Motivos"},
        {TVzLayoutRemessa::c400, T::toRetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB"},
        {TVzLayoutRemessa::c400, T::toRetornoComandoRecusado, 1, "01-Identificação inválida"},
        {TVzLayoutRemessa::c400, T::toRetornoComandoRecusado, 99, "99-Outros motivos"},
        {TVzLayoutRemessa::c400, T::toRetornoComandoRecusado, 78, ""},
        {TVzLayoutRemessa::c400, T::toRetornoBaixaSolicitada, 15, "15 - Outros Motivos"},
        {TVzLayoutRemessa::c400, T::toRetornoLiquidado, 5,
         "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
        {TVzLayoutRemessa::c400, T::toRetornoTipoCobrancaAlterado, 0,
         "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
        {TVzLayoutRemessa::c400, T::toRetornoTituloPagoEmCheque, 52,
         "52-Reembolso de título vendor ou descontado"},
    };
    for (const auto& c : casos) {
        boleto.SetLayoutRemessa(c.layout);
        // The expected texts hold accented characters, so they are decoded as UTF-8.
        EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto))
            << c.motivo;
    }
}

// Three titles in a six-digit return file: paid by account with every money field distinct,
// refused with wallet 11 and no credit date, and occurrence 97.
TEST_F(BancoBrasilTest, Retorno400ConvenioDeSeisDigitos) {
    TTituloBB porConta;
    porConta.nossoNumero = QStringLiteral("12345600001");
    porConta.seuNumero = QStringLiteral("CR-1");
    porConta.numeroDocumento = QStringLiteral("NF-1");
    porConta.ocorrencia = 7;
    porConta.dataOcorrencia = QDate(2025, 3, 11);
    porConta.vencimento = QDate(2025, 3, 10);
    porConta.dataCredito = QDate(2025, 3, 12);
    porConta.valor = Reais("150.00");
    porConta.tarifa = Reais("2.45");
    porConta.recebido = Reais("151.00");
    porConta.juros = Reais("1.00");
    porConta.iof = Reais("0.01");
    porConta.abatimento = Reais("0.02");
    porConta.desconto = Reais("0.03");
    porConta.outrasDespesas = Reais("0.04");
    porConta.outrosCreditos = Reais("0.05");
    TTituloBB recusado = porConta;
    recusado.carteira = QStringLiteral("11");
    recusado.nossoNumero = QStringLiteral("12345600002");
    recusado.ocorrencia = 3;
    recusado.motivo = QStringLiteral("01");
    recusado.dataCredito = QDate();
    TTituloBB despesa = porConta;
    despesa.ocorrencia = 97;

    boleto.SetNomeArqRetorno(QStringLiteral("bb.ret"));
    const EstadoBB antes = Estado(boleto);
    QByteArray bytes =
        RetornoCNABTeste::Arquivo(Retorno400BB(QStringLiteral("123456"), {porConta, recusado, despesa}));
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    // The same buffer is read twice. Both passes must give the same three titles and leave the
    // beneficiary snapshot unchanged, so the second read neither appends to the list nor fails on
    // the device the first read consumed.
    for (int leitura = 0; leitura < 2; ++leitura) {
        boleto.LerRetorno(&arquivo);
        EXPECT_EQ(Estado(boleto), antes);
        EXPECT_EQ(boleto.NumeroArquivo(), 45);
        EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
        const TListadeBoletos& lista = boleto.ListadeBoletos();
        ASSERT_EQ(lista.Count(), 3);

        const TVzTitulo& a = lista[0];
        EXPECT_EQ(a.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidadoPorConta);
        EXPECT_EQ(a.OcorrenciaOriginal().Descricao(), QStringLiteral("07-Liquidação por Conta"));
        // In this layout the liquidation code is 7, without a leading zero. The seven-digit file
        // further down gives 06.
        EXPECT_EQ(a.CodigoLiquidacao(), QStringLiteral("7"));
        EXPECT_EQ(a.CodigoLiquidacaoDescricao(), QStringLiteral("07-Liquidação por Conta"));
        // For wallet 17 the agreement 123456 is removed from 12345600001, which leaves 00001.
        EXPECT_EQ(a.NossoNumero(), QStringLiteral("00001"));
        EXPECT_EQ(a.Carteira(), QStringLiteral("17"));
        EXPECT_EQ(a.SeuNumero().trimmed(), QStringLiteral("CR-1"));
        EXPECT_EQ(a.NumeroDocumento().trimmed(), QStringLiteral("NF-1"));
        EXPECT_EQ(a.DataOcorrencia(), QDate(2025, 3, 11));
        EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
        EXPECT_EQ(a.DataCredito(), QDate(2025, 3, 12));
        EXPECT_EQ(a.ValorDocumento(), Reais("150.00"));
        EXPECT_EQ(a.ValorDespesaCobranca(), Reais("2.45"));
        EXPECT_EQ(a.ValorRecebido(), Reais("151.00"));
        EXPECT_EQ(a.ValorMoraJuros(), Reais("1.00"));
        EXPECT_EQ(a.ValorIOF(), Reais("0.01"));
        EXPECT_EQ(a.ValorAbatimento(), Reais("0.02"));
        EXPECT_EQ(a.ValorDesconto(), Reais("0.03"));
        EXPECT_EQ(a.ValorOutrasDespesas(), Reais("0.04"));
        EXPECT_EQ(a.ValorOutrosCreditos(), Reais("0.05"));
        EXPECT_EQ(a.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
        EXPECT_EQ(a.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("00 - Outros Motivos")});

        const TVzTitulo& r = lista[1];
        EXPECT_EQ(r.OcorrenciaOriginal().Descricao(), QStringLiteral("03-Comando recusado"));
        // Wallet 11 takes the eleven digits of 63-73.
        EXPECT_EQ(r.NossoNumero(), QStringLiteral("12345600002"));
        EXPECT_FALSE(r.DataCredito().isValid());
        EXPECT_TRUE(r.CodigoLiquidacao().isEmpty());
        EXPECT_EQ(r.MotivoRejeicaoComando(), QStringList{QStringLiteral("01")});
        EXPECT_EQ(r.DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("01-Identificação inválida")});

        EXPECT_EQ(lista[2].OcorrenciaOriginal().Descricao(),
                  QStringLiteral("97-Despesas de Sustação de Protesto"));
        EXPECT_EQ(lista[2].DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("00 - Outros Motivos")});
    }

    // A reason that is not a number stops the reading with its line.
    recusado.motivo = QStringLiteral("0X");
    bytes = RetornoCNABTeste::Arquivo(Retorno400BB(QStringLiteral("123456"), {recusado}));
    EXPECT_EQ(Erro([&] { boleto.LerRetorno(&arquivo); }),
              QStringLiteral("Linha 2 do arquivo de retorno: '0X' não é um número válido."));
}

// Both details use the seven-digit layout, and the second detail's record type is switched to 1 to
// check that it is still read.
TEST_F(BancoBrasilTest, Retorno400ConvenioDeSeteDigitosELeituraDoCedente) {
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    TTituloBB pago;
    pago.nossoNumero = QStringLiteral("12345670000000123");
    pago.ocorrencia = 6;
    pago.motivo = QStringLiteral("AB");
    pago.valor = Reais("10.00");
    TTituloBB outro = pago;
    outro.nossoNumero = QStringLiteral("12345670000000124");
    outro.ocorrencia = 2;
    QStringList linhas = Retorno400BB(QStringLiteral("1234567"), {pago, outro});
    // Type 1 lines are read too.
    linhas[2][0] = QLatin1Char('1');
    QByteArray bytes = RetornoCNABTeste::Arquivo(linhas);
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&arquivo);
    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 2);
    // The agreement 1234567 is removed from the 17-digit number, which leaves ten digits.
    EXPECT_EQ(lista[0].NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(lista[0].CodigoLiquidacao(), QStringLiteral("06"));
    EXPECT_EQ(lista[0].CodigoLiquidacaoDescricao(), QStringLiteral("06-Liquidação Normal"));
    // Letters in the reason read as 0 in this layout.
    EXPECT_EQ(lista[0].MotivoRejeicaoComando(), QStringList{QStringLiteral("AB")});
    EXPECT_EQ(lista[0].DescricaoMotivoRejeicaoComando(), QStringList{QString()});
    EXPECT_EQ(lista[1].NossoNumero(), QStringLiteral("0000000124"));
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 0);

    // Taking the beneficiary from the header: agreement, agency and account come from the file.
    TVzCedente& c = boleto.Cedente();
    c.SetConvenio(QStringLiteral("1"));
    c.SetAgencia(QStringLiteral("9999"));
    c.SetConta(QStringLiteral("99"));
    boleto.SetLeCedenteRetorno(true);
    boleto.LerRetorno(&arquivo);
    EXPECT_EQ(c.Convenio(), QStringLiteral("1234567"));
    EXPECT_EQ(c.CodigoCedente(), QStringLiteral("1234567"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("5"));
    EXPECT_EQ(c.Conta(), QStringLiteral("000000012345"));
    EXPECT_EQ(c.Nome(), QStringLiteral("COMERCIO LTDA"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 2);
}

// Reading a 240 file switches the boleto's layout to 240. The file number 321 and the date come
// from the file header, while the beneficiary snapshot stays unchanged.
TEST_F(BancoBrasilTest, Retorno240) {
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    TTituloBB pago;
    pago.nossoNumero = QStringLiteral("12345670000000123");
    pago.carteira = QStringLiteral("7");
    pago.ocorrencia = 6;
    pago.motivo = QStringLiteral("0199      ");
    pago.seuNumero = QStringLiteral("CR-9");
    pago.numeroDocumento = QStringLiteral("NF-9");
    pago.vencimento = QDate(2025, 3, 10);
    pago.valor = Reais("300.00");
    pago.tarifa = Reais("1.99");
    pago.recebido = Reais("305.10");
    pago.juros = Reais("5.10");
    pago.desconto = Reais("0.50");
    pago.dataOcorrencia = QDate(2025, 3, 11);
    pago.dataCredito = QDate(2025, 3, 12);
    TTituloBB baixa = pago;
    baixa.nossoNumero = QStringLiteral("12345670000000124");
    baixa.ocorrencia = 9;
    baixa.motivo = QStringLiteral("1421      ");

    const EstadoBB antes = Estado(boleto);
    QByteArray bytes = RetornoCNABTeste::Arquivo(Retorno240BB({pago, baixa}));
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&arquivo);
    EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c240);
    EXPECT_EQ(Estado(boleto), antes);
    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 2);
    const TVzTitulo& t = lista[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000000123"));
    // The single wallet character 7 from position 58 is read as 07.
    EXPECT_EQ(t.Carteira(), QStringLiteral("07"));
    EXPECT_EQ(t.OcorrenciaOriginal().Descricao(), QStringLiteral("06 – Liquidação"));
    EXPECT_EQ(t.SeuNumero().trimmed(), QStringLiteral("CR-9"));
    EXPECT_EQ(t.NumeroDocumento().trimmed(), QStringLiteral("NF-9"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), Reais("300.00"));
    EXPECT_EQ(t.ValorDespesaCobranca(), Reais("1.99"));
    EXPECT_EQ(t.ValorPago(), Reais("307.09"));
    EXPECT_EQ(t.ValorRecebido(), Reais("305.10"));
    EXPECT_EQ(t.ValorMoraJuros(), Reais("5.10"));
    EXPECT_EQ(t.ValorDesconto(), Reais("0.50"));
    EXPECT_EQ(t.DataOcorrencia(), QDate(2025, 3, 11));
    EXPECT_EQ(t.DataCredito(), QDate(2025, 3, 12));
    // The ten-character reason field "0199" followed by blanks yields the pairs 01 and 99; blank
    // pairs add nothing.
    EXPECT_EQ(t.MotivoRejeicaoComando(), (QStringList{QStringLiteral("01"), QStringLiteral("99")}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("01-Por saldo"), QStringLiteral("99-Liquidado por agendamento")}));
    const TVzTitulo& b = lista[1];
    EXPECT_EQ(b.OcorrenciaOriginal().Tipo(), T::toRetornoBaixaAutomatica);
    // In the write-off title, reason 14 has a text but 21 maps to an empty string, as in the
    // reason-table test.
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("14-Título protestado"), QString()}));

    // The reader itself refuses another bank's file.
    QStringList bradesco = Retorno240BB({pago});
    bradesco[0].replace(0, 3, QStringLiteral("237"));
    boleto.SetNomeArqRetorno(QStringLiteral("ret.ret"));
    EXPECT_EQ(Erro([&] { boleto.Banco().BancoClass().LerRetorno240(bradesco); }),
              QStringLiteral("ret.retnão é um arquivo de retorno do Banco do Brasil"));
}

} // namespace
