/*
 * Exercises the component's support for this bank: its constants, the printed nosso número and
 * check digit, the barcode and digitable line, CNAB 400 and 240 remittances, and the reading of
 * both return layouts. The fixture sets up a TVzBoleto with a fixed clock, a beneficiary and a
 * temporary remittance folder. Support helpers add titles, generate files and read returns as
 * lists of lines, and Campo cuts 1-based inclusive positions from a line. Local builders write the
 * bank's return records field by field with TRegistroCNAB, so each test can vary one title's
 * occurrence, reasons or values. SetLayoutRemessa switches the layout, and it also picks which
 * occurrence and reason tables the bank answers with.
 */
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/ArquivoCNABTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace ArquivoCNABTeste;

namespace {

// Amounts are written with a dot as the decimal separator, for example "123.45", and are parsed by
// Currency::Parse after a Latin-1 conversion.
Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// A Santander run: agency 1234-5, account 123456789-0, code 1234567, transmission code 123400001234567,
// clock fixed at 05/03/2025 09:30:15.
struct SantanderTest : ::testing::Test {
    // Remittance files are written into this folder, which QTemporaryDir removes when the fixture
    // is destroyed. The refusal tests check that it is still empty, which shows that a failed
    // generation leaves no partial file behind.
    QTemporaryDir pasta;
    TVzBoleto boleto;

    SantanderTest() {
        // Header generation dates come from this clock rather than the system time, so whole
        // header fields can be compared literally.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobSantander);
        boleto.SetDirArqRemessa(pasta.path());
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        c.SetCodigoCedente(QStringLiteral("1234567"));
        c.SetCodigoTransmissao(QStringLiteral("123400001234567"));
        c.SetAgencia(QStringLiteral("1234"));
        c.SetAgenciaDigito(QStringLiteral("5"));
        c.SetConta(QStringLiteral("123456789"));
        c.SetContaDigito(QStringLiteral("0"));
        // Wallet 101 is the modality every title gets through Titulo, and it is also the last part
        // of the barcode's free field.
        c.SetModalidade(QStringLiteral("101"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // Every title is created in wallet 101 with the given nosso número and amount. The returned
    // reference is used to adjust the title further before a remittance is generated.
    TVzTitulo& Titulo(const QString& nossoNumero, const char* valor) {
        return NovoTitulo(boleto, QStringLiteral("101"), nossoNumero, Reais(valor));
    }

    // The default file number 7 is the one the CNAB 240 headers are checked against, at positions
    // 158-163 of the file header and 184-191 of the batch header.
    QStringList Remessa(int numero = 7) { return ArquivoCNABTeste::Remessa(boleto, numero); }

    // Generates a remittance and returns the text of the EVeloraErro it raises, so refusals can be
    // compared by message.
    QString ErroNaRemessa() {
        return Erro([&] { boleto.GerarRemessa(1); });
    }

    // Feeds the lines through the component's general return path, which checks the header's bank.
    // Tests that must bypass that check call BancoClass() directly instead.
    void Ler(const QStringList& linhas) { LerRetorno(boleto, linhas); }
};

} // namespace

TEST_F(SantanderTest, ConstantesENossoNumeroImpresso) {
    EXPECT_EQ(boleto.Banco().Numero(), 33);
    EXPECT_EQ(boleto.Banco().Digito(), 7);
    EXPECT_EQ(boleto.Banco().LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Santander"));
    // The account was set as nine digits and reads back zero-padded to eleven.
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("00123456789"));
    TVzTitulo& t = Titulo(QStringLiteral("123"), "1");
    // The nosso número is padded to twelve digits: "123" becomes "000000000123".
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000123"));
    // Thirteen digits is one more than the twelve-digit maximum that TamanhoMaximoNossoNum
    // reports, so the setter throws.
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("1234567890123")), EVeloraErro);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("6"));
    // The printed field is the twelve-digit number, a space, and the check digit.
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("000000000123 6"));
    // The printed field is the agency, a dash, the agency digit, a slash, and the beneficiary
    // code.
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/1234567"));
    // Weighted sum 22 is a multiple of 11: digit 0; remainder 1 also gives 0.
    t.SetNossoNumero(QStringLiteral("000000000028"));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("0"));
    t.SetNossoNumero(QStringLiteral("000000000006"));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("0"));
}

// Printing never rewrites the title's wallet; the boleto shows the bank's code for a short one.
TEST_F(SantanderTest, ImprimirNaoReescreveACarteiraDoTitulo) {
    // Each case gives the wallet as set, the zero-padded value the title keeps, and the code
    // printed for it. Short wallets 5, 4 and 6 print as 101, 102 and 201, while 101 prints as it
    // is.
    TVzTitulo& t = Titulo(QStringLiteral("123"), "1");
    const struct {
        const char* carteira;
        const char* guardada;
        const char* impressa;
    } casos[] = {{"5", "005", "101"}, {"4", "004", "102"}, {"6", "006", "201"}, {"101", "101", "101"}};
    for (const auto& c : casos) {
        t.SetCarteira(QString::fromLatin1(c.carteira));
        // The nosso número field and the barcode are built before the wallet is checked, so the
        // assertion also shows that neither of them writes to the title's wallet.
        boleto.Banco().MontarCampoNossoNumero(t);
        boleto.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(t.Carteira(), QString::fromLatin1(c.guardada));
        EXPECT_EQ(boleto.Banco().MontarCampoCarteira(t), QString::fromLatin1(c.impressa));
    }
}

// Free field 9 + code 1234567 + nosso número and digit in 13 + 0 + modality 101; prefix 0339.
//   000000000123, digit 6, due 10/03/2025 (factor 1016), 123.45: barcode digit 1
//   000012345678, digit 9, due 15/07/2025 (factor 1143), 999.99: barcode digit 5
TEST_F(SantanderTest, CodigoDeBarrasELinhaDigitavel) {
    // In the first barcode, 033 and 9 come first, then check digit 1, factor 1016 and value
    // 0000012345. The free field follows: 9, 1234567, 0000000001236 (the nosso número 000000000123
    // with its digit 6), 0 and 101. The digitable line regroups the same digits into three fields,
    // each with its own digit, and then the barcode digit and factor plus value.
    TVzTitulo& um = Titulo(QStringLiteral("123"), "123.45");
    TVzTitulo& dois = Titulo(QStringLiteral("12345678"), "999.99");
    // Only the second title gets a later due date; the first keeps the one NovoTitulo gives it,
    // which produces factor 1016.
    dois.SetVencimento(QDate(2025, 7, 15));
    const struct {
        TVzTitulo* titulo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {&um, "03391101600000123459123456700000000012360101",
         "03399.12347 56700.000005 00123.601015 1 10160000012345"},
        {&dois, "03395114300000999999123456700001234567890101",
         "03399.12347 56700.001235 45678.901013 5 11430000099999"},
    };
    // The digitable line is built from the barcode string together with the title, so the barcode
    // has to be built first.
    for (const auto& c : casos) {
        const QString codigo = boleto.Banco().MontarCodigoBarras(*c.titulo);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, *c.titulo), QString::fromLatin1(c.linha));
    }
}

// Three titles give a header, three details and a trailer. Each title tests a different part of
// the detail: fine and protest, a short wallet with its own instruction and a legal-entity payer,
// and wallet 201 with a payer of another kind.
TEST_F(SantanderTest, Remessa400) {
    TVzTitulo& um = Titulo(QStringLiteral("123"), "1000.00");
    um.SetPercentualMulta(Reais("2.00"));
    um.SetDataMulta(QDate(2025, 3, 11));
    um.SetDataProtesto(QDate(2025, 3, 15));
    TVzTitulo& dois = Titulo(QStringLiteral("456"), "200.00");
    dois.SetCarteira(QStringLiteral("5"));
    dois.SetEspecieDoc(QStringLiteral("XX"));
    dois.SetInstrucao1(QStringLiteral("02"));
    dois.SetDataProtesto(QDate(2025, 3, 20));
    dois.Sacado().Pessoa = TVzPessoa::pJuridica;
    dois.OcorrenciaOriginal().SetTipo(TVzTipoOcorrencia::toRemessaConcederDesconto);
    TVzTitulo& tres = Titulo(QStringLiteral("789"), "34.56");
    tres.SetCarteira(QStringLiteral("201"));
    tres.Sacado().Pessoa = TVzPessoa::pOutras;

    const QStringList l = Remessa(7);
    ASSERT_EQ(l.size(), 5);
    // Every record is 400 characters long, and positions 395-400 number the records from 000001 in
    // file order.
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Campo(l[i], 395, 400), QStringLiteral("00000%1").arg(i + 1));
    }
    // The transmission code is zero-padded to twenty positions at 27-46: "00000" followed by
    // 123400001234567.
    EXPECT_EQ(Campo(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       00000123400001234567"));
    // The beneficiary name is uppercased, keeping its accent, and padded to thirty positions. It
    // is followed by 033, the bank name, the generation date taken from the fixed clock, and
    // sixteen zeros.
    EXPECT_EQ(Campo(l[0], 47, 116), QStringLiteral("COMÉRCIO LTDA                 033SANTANDER      050325") +
                                        QString(16, QLatin1Char('0')));
    EXPECT_EQ(Campo(l[0], 392, 394), QStringLiteral("000"));

    const QString& a = l[1];
    // The detail starts with record type 1, then 02 for a CNPJ and the CNPJ with its punctuation
    // removed, then the transmission code again at 18-37.
    EXPECT_EQ(Campo(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("00000123400001234567"));
    EXPECT_EQ(Campo(a, 38, 62).trimmed(), QStringLiteral("CR-123"));
    // Positions 63-70 carry the seven-digit nosso número followed by its check digit: 0000123 and
    // 6.
    EXPECT_EQ(Campo(a, 63, 84), QStringLiteral("00001236000000 4020000"));
    // The fine date comes first, at 102-107, then the wallet code at 108 and the movement at
    // 109-110. Wallet 101 and the short wallet 005 both become 5, while wallet 201 becomes 6 in
    // the fourth record.
    EXPECT_EQ(Campo(a, 102, 110), QStringLiteral("110325501"));
    // The protest date fills an instruction slot with 06. The first title has no instructions of
    // its own, so it gets 06 followed by 00. The second title keeps its own 02 first and gets 06
    // after it.
    EXPECT_EQ(Campo(a, 121, 160),
              QStringLiteral("1003250000000100000033") + QStringLiteral("1234501N0503250600"));
    // Payer type 01 (natural person) is followed by the CPF zero-padded to fourteen digits. The
    // legal-entity payer gets 02 and the other kind gets 99.
    EXPECT_EQ(Campo(a, 219, 234), QStringLiteral("0100052998224725"));
    EXPECT_EQ(Campo(a, 275, 314).trimmed(), QStringLiteral("RUA A 10"));
    EXPECT_EQ(Campo(a, 327, 351), QStringLiteral("13015904CAMPINAS       SP"));
    // Positions 392-393 hold the days from the due date to the protest date. The first title
    // protests 5 days after its due date, the second 10 days after, and the third has no protest,
    // giving 00.
    EXPECT_EQ(Campo(a, 382, 394), QStringLiteral(" I90      05 "));

    const QString& b = l[2];
    EXPECT_EQ(Campo(b, 108, 110), QStringLiteral("501"));
    EXPECT_EQ(Campo(b, 143, 160), QStringLiteral("12345XXN0503250206"));
    EXPECT_EQ(Campo(b, 219, 220), QStringLiteral("02"));
    EXPECT_EQ(Campo(b, 392, 393), QStringLiteral("10"));
    // Wallet 201 gives 6. A title with no protest date has zeros at 157-160, where the instruction
    // codes go.
    EXPECT_EQ(Campo(l[3], 108, 108), QStringLiteral("6"));
    EXPECT_EQ(Campo(l[3], 143, 149), QStringLiteral("0000001"));
    EXPECT_EQ(Campo(l[3], 157, 160), QStringLiteral("0000"));
    EXPECT_EQ(Campo(l[3], 219, 220), QStringLiteral("99"));
    EXPECT_EQ(Campo(l[3], 392, 393), QStringLiteral("00"));
    // The titles keep their own instructions and wallet.
    EXPECT_EQ(um.Instrucao1(), QString());
    EXPECT_EQ(dois.Instrucao2(), QString());
    // The short wallet stays stored as "005" after the remittance has been generated.
    EXPECT_EQ(dois.Carteira(), QStringLiteral("005"));

    // Three titles totalling 1,234.56: five records, trailer included.
    EXPECT_EQ(l[4], QStringLiteral("9000005") + QStringLiteral("0000000123456") +
                        QString(374, QLatin1Char('0')) + QStringLiteral("000005"));
}

// CNAB 400 has seven positions for the nosso número: a longer number is refused, where its last seven
// digits went to the bank as another title's number; CNAB 240 takes it whole.
TEST_F(SantanderTest, Remessa400RecusaNossoNumeroQueNaoCabe) {
    // "912345678" becomes 000912345678, which has nonzero digits beyond the last seven, so the
    // CNAB 400 generator refuses it with the full twelve-digit value in the message.
    Titulo(QStringLiteral("912345678"), "10.00");
    EXPECT_EQ(ErroNaRemessa(),
              QStringLiteral("O valor 000912345678 não cabe no campo \"Nosso número\" (7 posições)."));
    // The folder is still empty, so the refused remittance wrote no file at all.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_EQ(Campo(Remessa()[2], 45, 56), QStringLiteral("000912345678"));
}

// The first title's three message lines each become a type-2 record right after its detail. That
// gives header, detail, three messages, the second title's detail and the trailer: seven records
// in all.
TEST_F(SantanderTest, Remessa400MensagemEmRegistrosTipo2) {
    TVzTitulo& t = Titulo(QStringLiteral("1"), "10.00");
    t.Mensagem() << QStringLiteral("primeira linha") << QStringLiteral("segunda")
                 << QStringLiteral("terceira");
    Titulo(QStringLiteral("2"), "5.00");
    const QStringList l = Remessa();
    // The type-2 records start with 2, sixteen blanks, the twenty-position transmission code, ten
    // blanks and 01.
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < 3; ++i) {
        const QString& m = l[2 + i];
        EXPECT_EQ(Campo(m, 1, 49), QStringLiteral("2") + QString(16, QLatin1Char(' ')) +
                                       QStringLiteral("00000123400001234567") +
                                       QString(10, QLatin1Char(' ')) + QStringLiteral("01"));
        // The type-2 records take their place in the file-wide sequence as records 3, 4 and 5,
        // with I90 at 383-385.
        EXPECT_EQ(Campo(m, 383, 400), QStringLiteral("I90         00000%1").arg(3 + i));
    }
    // Message text is written uppercased and blank-padded.
    EXPECT_EQ(Campo(l[2], 50, 99).trimmed(), QStringLiteral("PRIMEIRA LINHA"));
    EXPECT_EQ(Campo(l[4], 50, 99).trimmed(), QStringLiteral("TERCEIRA"));
    EXPECT_EQ(Campo(l[5], 1, 1), QStringLiteral("1"));
    // The trailer counts all seven records and totals only the two titles, 10.00 + 5.00 = 15.00.
    EXPECT_EQ(Campo(l[6], 1, 20), QStringLiteral("9000007") + QStringLiteral("0000000001500"));
}

// Each title that is being registered gets segments P, Q, R and S, so two titles give eight
// segments between the two headers and the two trailers.
TEST_F(SantanderTest, Remessa240) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    TVzTitulo& um = Titulo(QStringLiteral("123"), "100.00");
    um.SetValorMoraJuros(Reais("0.10"));
    um.SetDataMoraJuros(QDate(2025, 3, 11));
    um.SetDataProtesto(QDate(2025, 3, 20));
    um.SetDiasDeProtesto(10);
    um.SetPercentualMulta(Reais("2.00"));
    um.SetDataMulta(QDate(2025, 3, 11));
    um.Mensagem() << QStringLiteral("um") << QStringLiteral("dois") << QStringLiteral("três");
    TVzTitulo& dois = Titulo(QStringLiteral("456"), "50.00");
    dois.SetEspecieDoc(QStringLiteral("12"));
    dois.SetInstrucao2(QStringLiteral(" 3 "));
    dois.SetDataBaixa(QDate(2025, 4, 9));
    dois.Sacado().Pessoa = TVzPessoa::pJuridica;

    const QStringList l = Remessa(7);
    ASSERT_EQ(l.size(), 2 + 8 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    // The file header is bank 033, batch 0000 and record type 0, then eight blanks, 2 for a CNPJ,
    // the fourteen CNPJ digits and the fifteen-digit transmission code.
    EXPECT_EQ(Campo(l[0], 1, 47), QStringLiteral("03300000") + QString(8, QLatin1Char(' ')) +
                                      QStringLiteral("2011222333000181123400001234567"));
    EXPECT_EQ(Campo(l[0], 73, 102).trimmed(), QStringLiteral("COMÉRCIO LTDA"));
    // After the bank name come the remittance code 1 and the date with a four-digit year. File
    // number 000007, from Remessa(7), sits at 158-163, followed by 040.
    EXPECT_EQ(Campo(l[0], 103, 166), QStringLiteral("BANCO SANTANDER") + QString(25, QLatin1Char(' ')) +
                                         QStringLiteral("105032025") + QString(6, QLatin1Char(' ')) +
                                         QStringLiteral("000007040"));
    // The batch header is bank 033, batch 0001 and type 1, then operation R and 01.
    EXPECT_EQ(Campo(l[1], 1, 33), QStringLiteral("03300011R01  030 2011222333000181"));
    EXPECT_EQ(Campo(l[1], 54, 68), QStringLiteral("123400001234567"));
    EXPECT_EQ(Campo(l[1], 184, 199), QStringLiteral("0000000705032025"));

    const char* letras = "PQRSPQRS";
    // Each segment starts with batch 0001 and type 3, then its five-digit sequence within the
    // batch, its letter, a blank and movement 01.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Campo(l[2 + i], 1, 17), QStringLiteral("03300013%1%2 01")
                                              .arg(i + 1, 5, 10, QLatin1Char('0'))
                                              .arg(QLatin1Char(letras[i])));
    const QString& p = l[2];
    // The agency and its digit are followed twice by the ten-position account and digit, then the
    // nosso número with its check digit as thirteen digits, 0000000001236.
    EXPECT_EQ(Campo(p, 18, 62), QStringLiteral("12345") + QStringLiteral("1234567890") +
                                    QStringLiteral("1234567890") + QStringLiteral("  ") +
                                    QStringLiteral("0000000001236") + QStringLiteral("121  "));
    // The daily interest of 0.10 is written as fifteen digits, 000000000000010, after its start
    // date.
    EXPECT_EQ(Campo(p, 107, 150),
              QStringLiteral("02N05032025111032025000000000000010") + QStringLiteral("000000000"));
    // Position 221 is the protest code and 222-223 the protest days, 10 here. Position 224 is the
    // write-off code and 225-227 the write-off days.
    EXPECT_EQ(Campo(p, 221, 229), QStringLiteral("110200000"));
    EXPECT_EQ(Campo(l[6], 107, 108), QStringLiteral("12"));
    // The second title has no protest, so it gets 0 and 00. Its instruction " 3 " is trimmed to
    // write-off code 3, and the write-off date 30 days after the due date gives 030.
    EXPECT_EQ(Campo(l[6], 221, 229), QStringLiteral("000303000"));
    // Segment Q starts with 1 for a natural person and the CPF as fifteen digits.
    EXPECT_EQ(Campo(l[3], 18, 33), QStringLiteral("1000052998224725"));
    EXPECT_EQ(Campo(l[3], 129, 136), QStringLiteral("13015904"));
    EXPECT_EQ(Campo(l[7], 18, 18), QStringLiteral("2"));
    const QString& r = l[4];
    // Segment R starts the fine with code 2, then its date, then 2.00 percent as fifteen digits
    // ending in 200.
    EXPECT_EQ(Campo(r, 66, 89), QStringLiteral("211032025000000000000200"));
    // Segment R holds the first two message lines, forty positions each, as given and not
    // uppercased. The third line moves to segment S.
    EXPECT_EQ(Campo(r, 100, 179), QStringLiteral("um") + QString(38, QLatin1Char(' ')) +
                                      QStringLiteral("dois") + QString(36, QLatin1Char(' ')));
    EXPECT_EQ(Campo(l[5], 18, 58), QStringLiteral("2três") + QString(36, QLatin1Char(' ')));
    // The second title has no messages, but its segment S is written anyway, with blank text.
    EXPECT_EQ(Campo(l[9], 19, 218).trimmed(), QString());
    EXPECT_EQ(Campo(l[8], 66, 66), QStringLiteral("2"));

    // The batch trailer counts ten records: the header, eight segments and the trailer itself.
    EXPECT_EQ(Campo(l[10], 1, 23),
              QStringLiteral("03300015") + QString(9, QLatin1Char(' ')) + QStringLiteral("000010"));
    // The file trailer counts one batch and twelve records.
    EXPECT_EQ(Campo(l[11], 1, 29),
              QStringLiteral("03399999") + QString(9, QLatin1Char(' ')) + QStringLiteral("000001000012"));
    // The trimmed write-off code is used only in the file; the title keeps its own text with the
    // spaces.
    EXPECT_EQ(dois.Instrucao2(), QStringLiteral(" 3 "));
}

// Titles with another movement have segment P alone; the numbering follows the segments written.
TEST_F(SantanderTest, Remessa240OutrosMovimentos) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    for (const char* n : {"1", "2"})
        Titulo(QString::fromLatin1(n), "1.00")
            .OcorrenciaOriginal()
            .SetTipo(TVzTipoOcorrencia::toRemessaBaixar);
    const QStringList l = Remessa();
    // Two write-offs give one segment P each, so the file has two headers, two segments and two
    // trailers.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(Campo(l[2], 9, 17), QStringLiteral("00001P 02"));
    EXPECT_EQ(Campo(l[3], 9, 17), QStringLiteral("00002P 02"));
    // The batch count is 4, the header plus two segments plus the trailer, and the file trailer
    // counts 6 records.
    EXPECT_EQ(Campo(l[4], 18, 23), QStringLiteral("000004"));
    EXPECT_EQ(Campo(l[5], 24, 29), QStringLiteral("000006"));

    // A registration after a write-off runs on from the segments already written.
    Titulo(QStringLiteral("3"), "1.00");
    // Remessa is generated again from the whole title list, so the two write-offs come first and
    // the new registration follows with P, Q, R and S.
    const QStringList misto = Remessa();
    ASSERT_EQ(misto.size(), 10);
    // The registration's P is segment 3 and its S is segment 6, numbered on from the two segments
    // P before it.
    EXPECT_EQ(Campo(misto[4], 9, 14), QStringLiteral("00003P"));
    EXPECT_EQ(Campo(misto[7], 9, 14), QStringLiteral("00006S"));
    EXPECT_EQ(Campo(misto[8], 18, 23), QStringLiteral("000008"));
    EXPECT_EQ(Campo(misto[9], 24, 29), QStringLiteral("000010"));
}

// Each case builds on the previous one: the DM species clears the first error, and clearing
// instruction 2 undoes the second. Changing the order would make a case fail for the wrong reason.
TEST_F(SantanderTest, Remessa240Recusas) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    TVzTitulo& t = Titulo(QStringLiteral("1"), "1.00");
    const struct {
        std::function<void()> preparar;
        const char* mensagem;
    } casos[] = {
        {[&] { t.SetEspecieDoc(QStringLiteral("XX")); }, "Espécie de documento informada incorretamente!"},
        {[&] {
             t.SetEspecieDoc(QStringLiteral("DM"));
             t.SetInstrucao2(QStringLiteral("7"));
         },
         "Código de Baixa/Devolução informado incorretamente!"},
        {[&] {
             t.SetInstrucao2(QString());
             boleto.Cedente().SetCaracTitulo(TVzCaracTitulo::tcVendor);
         },
         "Característica do título não aceita pelo Santander."},
    };
    for (const auto& c : casos) {
        c.preparar();
        EXPECT_EQ(ErroNaRemessa(), QString::fromUtf8(c.mensagem));
        // The folder stays empty after every refusal, so a refused CNAB 240 remittance writes
        // nothing.
        EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    }
    // The same species goes as "XX" in CNAB 400.
    boleto.Cedente().SetCaracTitulo(TVzCaracTitulo::tcSimples);
    t.SetEspecieDoc(QStringLiteral("XX"));
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
    // The species is written as given at positions 148-149 of the CNAB 400 detail.
    EXPECT_EQ(Campo(Remessa()[1], 148, 149), QStringLiteral("XX"));
}

TEST_F(SantanderTest, MovimentosDaRemessaPorLayout) {
    const struct {
        TVzTipoOcorrencia tipo;
        const char* c400;
        const char* c240;
    } casos[] = {
        {TVzTipoOcorrencia::toRemessaConcederDesconto, "01", "10"},
        {TVzTipoOcorrencia::toRemessaAlterarOutrosDados, "01", "31"},
        {TVzTipoOcorrencia::toRemessaNaoProtestar, "98", "98"},
        {TVzTipoOcorrencia::toRemessaDispensarJuros, "01", "01"},
    };
    for (const auto& c : casos) {
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
        // The same movement type can map to a different code in each layout. Granting a discount,
        // changing other data and dropping interest all become 01 in CNAB 400.
        EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), QString::fromLatin1(c.c400));
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
        EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), QString::fromLatin1(c.c240));
    }
    // The layout is CNAB 240 when the loop ends, so code 10 is read against that table.
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(10), TVzTipoOcorrencia::toRemessaConcederDesconto);
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(98), TVzTipoOcorrencia::toRemessaNaoProtestar);
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), TVzTipoOcorrencia::toRemessaRegistrar);
}

namespace {

// Santander's return files for the tests, written field by field.
const QString CampoFixture = QStringLiteral("retorno");

// The defaults describe a confirmed entry (occurrence 2) for nosso número 0000123 in wallet 5 with
// a 2.45 fee. Fields left default-constructed, such as credito, pago and juros, describe a title
// without a payment.
struct TTituloSantander {
    int ocorrencia = 2;
    QString nossoNumero = QStringLiteral("0000123");
    QString carteira = QStringLiteral("5");
    QString seuNumero = QStringLiteral("CR-1");
    QString documento = QStringLiteral("NF-1");
    QString motivos400 = QStringLiteral("00         "); // 135-145
    QString motivos240 = QStringLiteral("0000000000");  // 209-218
    QString especie = QStringLiteral("01");
    QString aceite = QStringLiteral("N");
    // An invalid credito date is written to the record as it is, so a reader that gets no credit
    // date can be tested.
    QDate vencimento = QDate(2025, 4, 10), data = QDate(2025, 3, 11), credito;
    Currency valor = Reais("150.00"), pago, juros, jurosAtraso, tarifa = Reais("2.45");
};

// The bank number is a parameter so that the tests can try both of the bank's numbers and a
// foreign one.
QString Header400Santander(int banco = 33) {
    TRegistroCNAB r(400);
    r.Texto(1, 26, QStringLiteral("02RETORNO01COBRANCA"))
        .Texto(27, 46, QStringLiteral("00000123400001234567"))
        .Texto(47, 76, QStringLiteral("COMERCIO LTDA"))
        .Numero(77, 79, banco, CampoFixture)
        .Texto(80, 94, QStringLiteral("SANTANDER"))
        .Data(95, 100, QDate(2025, 3, 12))
        .Brancos(101, 391)
        .Texto(392, 394, QStringLiteral("321"))
        .Texto(395, 400, QStringLiteral("000001"));
    // The header's date at 95-100 and the file number 321 at 392-394 become the component's
    // DataArquivo and NumeroArquivo after the read.
    return r.Linha();
}

// The seven-digit nosso número goes in at 63-69 as it is. The reader widens it to twelve digits.
QString Detalhe400Santander(const TTituloSantander& t, int sequencia) {
    TRegistroCNAB r(400);
    r.Texto(1, 17, QStringLiteral("10211222333000181"))
        .Texto(18, 29, QStringLiteral("123412345678"))
        .Brancos(30, 37)
        .Texto(38, 62, t.seuNumero)
        .Texto(63, 69, t.nossoNumero)
        .Brancos(70, 107)
        .Texto(108, 108, t.carteira)
        .Numero(109, 110, t.ocorrencia, CampoFixture)
        .Data(111, 116, t.data)
        .Texto(117, 126, t.documento)
        .Brancos(127, 134)
        .Texto(135, 145, t.motivos400)
        .Brancos(146, 146)
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, CampoFixture)
        .Texto(166, 173, QStringLiteral("03312345"))
        .Texto(174, 175, t.especie)
        .Valor(176, 188, t.tarifa, CampoFixture)
        .Zeros(189, 201)
        .Valor(202, 214, t.jurosAtraso, CampoFixture)
        .Zeros(215, 253)
        .Valor(254, 266, t.pago, CampoFixture)
        .Valor(267, 279, t.juros, CampoFixture)
        .Zeros(280, 292)
        .Brancos(293, 293)
        .Texto(294, 294, t.aceite)
        .Brancos(295, 295)
        .Data(296, 301, t.credito)
        .Texto(302, 337, QStringLiteral("JOAO DA SILVA"))
        .Brancos(338, 383)
        .Texto(384, 385, QStringLiteral("90"))
        .Brancos(386, 394)
        .Numero(395, 400, sequencia, CampoFixture);
    return r.Linha();
}

// The header is record 1, and each detail is numbered one past the records already in the list, so
// details run from 2 and the trailer comes last.
QStringList Retorno400Santander(const std::vector<TTituloSantander>& titulos, int banco = 33) {
    QStringList l{Header400Santander(banco)};
    for (const TTituloSantander& t : titulos)
        l.append(Detalhe400Santander(t, int(l.size()) + 1));
    l.append(Trailer400(int(l.size()) + 1));
    return l;
}

// Positions 41-53 get six zeros ahead of the seven-digit nosso número, thirteen digits in all. The
// reader keeps all thirteen.
QString SegmentoTSantander(const TTituloSantander& t, int sequencia) {
    TRegistroCNAB r = InicioSegmento(33, sequencia, "T", t.ocorrencia);
    r.Texto(18, 40, QStringLiteral("12345123456789012345678"))
        .Texto(41, 53, QStringLiteral("000000") + t.nossoNumero)
        .Texto(54, 54, t.carteira)
        .Texto(55, 69, t.documento)
        .Data(70, 77, t.vencimento)
        .Valor(78, 92, t.valor, CampoFixture)
        .Texto(93, 100, QStringLiteral("03312345"))
        .Texto(101, 125, t.seuNumero)
        .Texto(126, 127, QStringLiteral("09"))
        .Texto(128, 143, QStringLiteral("1000052998224725"))
        .Texto(144, 183, QStringLiteral("JOAO DA SILVA"))
        .Brancos(184, 193)
        .Valor(194, 208, t.tarifa, CampoFixture)
        .Texto(209, 218, t.motivos240)
        .Brancos(219, 240);
    return r.Linha();
}

// The paid amount is written twice, at 78-92 and at 93-107, and the date at 138-145 is the
// occurrence date.
QString SegmentoUSantander(const TTituloSantander& t, int sequencia) {
    TRegistroCNAB r = InicioSegmento(33, sequencia, "U", t.ocorrencia);
    r.Valor(18, 32, t.juros, CampoFixture)
        .Zeros(33, 77)
        .Valor(78, 92, t.pago, CampoFixture)
        .Valor(93, 107, t.pago, CampoFixture)
        .Zeros(108, 137)
        .Data(138, 145, t.data)
        .Data(146, 153, t.credito)
        .Brancos(154, 240);
    return r.Linha();
}

// The file header carries the bank code as text, so a foreign code such as "104" can be passed.
// The batch header is a fixed line padded to 240 characters.
QStringList Retorno240Santander(const QStringList& segmentos, const char* banco = "033") {
    TRegistroCNAB h(240);
    h.Texto(1, 3, QLatin1String(banco))
        .Texto(4, 8, QStringLiteral("00000"))
        .Brancos(9, 16)
        .Texto(17, 32, QStringLiteral("2011222333000181"))
        .Texto(33, 47, QStringLiteral("123451234567890"))
        .Brancos(48, 52)
        .Texto(53, 61, QStringLiteral("001234567"))
        .Brancos(62, 72)
        .Texto(73, 102, QStringLiteral("COMERCIO LTDA"))
        .Texto(103, 132, QStringLiteral("BANCO SANTANDER"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("2"))
        .Data(144, 151, QDate(2025, 3, 12))
        .Brancos(152, 157)
        .Numero(158, 163, 321, CampoFixture)
        .Texto(164, 166, QStringLiteral("040"))
        .Brancos(167, 240);
    // The segments follow the two header records directly, at list index 2 onwards.
    QStringList l{h.Linha(), QStringLiteral("03300011T01  030 2011222333000181").leftJustified(240)};
    l += segmentos;
    // FecharRetorno240 adds two more records after the segments. The tests below reach them at the
    // last two indexes, the batch trailer and then the file trailer.
    FecharRetorno240(l);
    return l;
}

} // namespace

TEST_F(SantanderTest, Retorno400) {
    TTituloSantander confirmado;
    // The leading two digits are a count of the three-digit reasons that follow. A count of 00
    // means none are read, even though codes follow it.
    confirmado.motivos400 = QStringLiteral("00001002003"); // no count: no reasons
    TTituloSantander recusado;
    recusado.ocorrencia = 3;
    recusado.nossoNumero = QStringLiteral("0000456");
    // A count of 03 reads the three codes 001, 099 and 300.
    recusado.motivos400 = QStringLiteral("03001099300");
    recusado.especie = QStringLiteral("08");
    recusado.aceite = QStringLiteral("A");
    TTituloSantander pago;
    pago.ocorrencia = 6;
    pago.pago = Reais("152.00");
    pago.juros = Reais("1.00");
    pago.jurosAtraso = Reais("0.55");
    pago.credito = QDate(2025, 3, 13);
    pago.especie = QStringLiteral("04");
    Ler(Retorno400Santander({confirmado, recusado, pago}));

    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    // With no credit date in the details, the credit posting date follows the header's date.
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 12));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TVzTitulo& c = boleto.ListadeBoletos()[0];
    EXPECT_EQ(c.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRegistroConfirmado);
    EXPECT_EQ(c.OcorrenciaOriginal().Descricao(), QStringLiteral("02-Entrada Tít.Confirmada"));
    EXPECT_TRUE(c.MotivoRejeicaoComando().isEmpty());
    // The seven-digit number from the file is widened to twelve digits, and the wallet 5 to "005".
    EXPECT_EQ(c.NossoNumero(), QStringLiteral("000000000123"));
    EXPECT_EQ(c.Carteira(), QStringLiteral("005"));
    EXPECT_EQ(c.EspecieDoc(), QStringLiteral("DM"));
    EXPECT_EQ(c.Aceite(), TVzAceiteTitulo::atNao);
    EXPECT_EQ(c.Sacado().NomeSacado.trimmed(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(c.ValorDespesaCobranca(), Reais("2.45"));
    EXPECT_FALSE(c.DataCredito().isValid());

    const TVzTitulo& r = boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal().Descricao(), QStringLiteral("03-Entrada Tít.Rejeitada"));
    EXPECT_EQ(r.MotivoRejeicaoComando(),
              (QStringList{QStringLiteral("001"), QStringLiteral("099"), QStringLiteral("300")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("001-NOSSO NUMERO NAO NUMERICO"),
                           QStringLiteral("099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"),
                           QStringLiteral("300 - Outros Motivos")}));
    // Species code 08 from the file is translated to BDP, and acceptance A is read as atSim.
    EXPECT_EQ(r.EspecieDoc(), QStringLiteral("BDP"));
    EXPECT_EQ(r.Aceite(), TVzAceiteTitulo::atSim);

    const TVzTitulo& p = boleto.ListadeBoletos()[2];
    EXPECT_EQ(p.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(p.ValorRecebido(), Reais("152.00"));
    // Interest at 267-279 and late interest at 202-214 are added together: 1.00 + 0.55 = 1.55.
    EXPECT_EQ(p.ValorMoraJuros(), Reais("1.55"));
    EXPECT_EQ(p.DataCredito(), QDate(2025, 3, 13));
    EXPECT_EQ(p.EspecieDoc(), QStringLiteral("DM")); // code 04 is none of the bank's: the title's own
}

// The beneficiary stays untouched unless SetLeCedenteRetorno(true) has been set, even when the
// file is read successfully.
TEST_F(SantanderTest, Retorno400DoBanco353ESemMudarOBeneficiario) {
    // The component refuses a header of another number unless it may take the bank from the file; the
    // bank's own reader takes both of its numbers.
    boleto.Banco().BancoClass().LerRetorno400(Retorno400Santander({TTituloSantander()}, 353));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Nome(), QStringLiteral("Comércio Ltda"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("5"));
    EXPECT_EQ(c.ContaDigito(), QStringLiteral("0"));

    // With beneficiary reading switched on, the component path accepts header bank 353 and keeps
    // this bank as the collection type. The name and agency digit now come from the file.
    boleto.SetLeCedenteRetorno(true);
    Ler(Retorno400Santander({TTituloSantander()}, 353));
    EXPECT_EQ(boleto.Banco().TipoCobranca(), TVzTipoCobranca::cobSantander);
    EXPECT_EQ(c.Nome(), QStringLiteral("COMERCIO LTDA"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("0"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00123456789"));
    EXPECT_EQ(c.ContaDigito(), QStringLiteral("0"));

    // The trailing space of the file name is dropped in the error message.
    boleto.SetNomeArqRetorno(QStringLiteral("x.ret "));
    try {
        // The list has only a header and a trailer; the header's bank 237 is refused before any
        // detail is read.
        boleto.Banco().BancoClass().LerRetorno400(Retorno400Santander({}, 237));
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("x.ret não é um arquivo de retorno do Santander"));
    }
}

// Each return is built to test one way of reading reasons in CNAB 240. The reasons are taken two
// digits at a time, and a zero pair adds nothing. Whether they are read at all depends on the
// occurrence.
TEST_F(SantanderTest, Retorno240) {
    TTituloSantander recusado;
    recusado.ocorrencia = 3;
    recusado.motivos240 = QStringLiteral("0108296592");
    TTituloSantander confirmado;
    confirmado.motivos240 = QStringLiteral("0102030405");
    TTituloSantander liquidado;
    liquidado.ocorrencia = 6;
    liquidado.motivos240 = QStringLiteral("0300000000");
    liquidado.pago = Reais("155.50");
    liquidado.juros = Reais("5.50");
    liquidado.credito = QDate(2025, 3, 13);
    TTituloSantander protesto;
    protesto.ocorrencia = 19;
    protesto.motivos240 = QStringLiteral("0100000000");
    // A segment U with no segment T before it belongs to no title and is skipped, so four segments
    // T give four titles.
    const QStringList linhas = Retorno240Santander({
        SegmentoUSantander(liquidado, 1), // before any T: passed over
        SegmentoTSantander(recusado, 2),
        SegmentoTSantander(confirmado, 3),
        SegmentoTSantander(liquidado, 4),
        SegmentoUSantander(liquidado, 5),
        SegmentoTSantander(protesto, 6),
    });
    Ler(linhas);

    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    // Reading thirteen-digit numbers leaves the bank's own twelve-digit limit unchanged once the
    // read is over.
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    const TVzTitulo& r = boleto.ListadeBoletos()[0];
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando(),
              (QStringList{QStringLiteral("01"), QStringLiteral("08"), QStringLiteral("29"),
                           QStringLiteral("65"), QStringLiteral("92")}));
    EXPECT_EQ(
        r.DescricaoMotivoRejeicaoComando(),
        (QStringList{QStringLiteral("Codigo do banco invalido"), QStringLiteral("Nosso numero invalido"),
                     QStringLiteral("Valor do desconto maior ou igual ao valor do titulo "),
                     QStringLiteral("A espécie de título não permite a instrução"),
                     QStringLiteral("Data de Desconto Inválida")}));
    // The thirteen digits at 41-53 are kept whole, unlike CNAB 400, which pads to twelve.
    EXPECT_EQ(r.NossoNumero(), QStringLiteral("0000000000123"));
    EXPECT_EQ(r.Carteira(), QStringLiteral("005"));
    // Segment T's 128-143 hold a type digit, 1 for a natural person, and the document number,
    // which is read without its leading zeros as the eleven-digit CPF.
    EXPECT_EQ(r.Sacado().Pessoa, TVzPessoa::pFisica);
    EXPECT_EQ(r.Sacado().CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(r.Sacado().NomeSacado, QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(r.ValorPago(), Currency());

    const TVzTitulo& c = boleto.ListadeBoletos()[1];
    EXPECT_EQ(c.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRegistroConfirmado);
    // Reasons 01-05 come with occurrence 02 but are not read as rejection reasons for a confirmed
    // entry.
    EXPECT_TRUE(c.MotivoRejeicaoComando().isEmpty());

    const TVzTitulo& l = boleto.ListadeBoletos()[2];
    EXPECT_EQ(l.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(l.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("03-No próprio banco")});
    // The document value follows the paid amount from segment U, not the 150.00 in segment T.
    EXPECT_EQ(l.ValorDocumento(), Reais("155.50"));
    EXPECT_EQ(l.ValorPago(), Reais("155.50"));
    EXPECT_EQ(l.ValorMoraJuros(), Reais("5.50"));
    EXPECT_EQ(l.DataCredito(), QDate(2025, 3, 13));

    const TVzTitulo& p = boleto.ListadeBoletos()[3];
    // Occurrence 19 in CNAB 240 is a protest instruction received; the bank's own code is kept as
    // "19".
    EXPECT_EQ(p.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRecebimentoInstrucaoProtestar);
    EXPECT_EQ(p.OcorrenciaOriginal().CodigoBanco(), QStringLiteral("19"));
    EXPECT_TRUE(p.MotivoRejeicaoComando().isEmpty());

    // The beneficiary stays as it was.
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("Comércio Ltda"));
    EXPECT_EQ(boleto.Cedente().CodigoCedente(), QStringLiteral("1234567"));
}

// The bank writes its return with its own batch number in 4-7 of every record after the file header, the
// file trailer's included, and has the batch trailer count the batch's details alone: the file is read for
// its office as the same titles numbered the FEBRABAN way are. A record of another batch, a detail repeated
// and a count that is neither the batch's records nor its details are still refused.
TEST_F(SantanderTest, Retorno240ComOLoteDoBanco) {
    // Each title is written both the standard way and the bank's way, and both must read back to
    // the same three titles.
    TTituloSantander liquidado;
    liquidado.ocorrencia = 6;
    liquidado.nossoNumero = QStringLiteral("0000101");
    liquidado.valor = liquidado.pago = Reais("10.00");
    liquidado.data = liquidado.credito = QDate(2016, 4, 4);
    // Each copy keeps the paid dates of the title before it, so all three show the same credit
    // date.
    TTituloSantander aposBaixa = liquidado;
    aposBaixa.ocorrencia = 17;
    aposBaixa.nossoNumero = QStringLiteral("0000102");
    aposBaixa.valor = aposBaixa.pago = Reais("3.00");
    TTituloSantander comAbatimento = aposBaixa;
    comAbatimento.nossoNumero = QStringLiteral("0000103");
    comAbatimento.valor = Reais("3.50");
    comAbatimento.pago = Reais("3.25");
    QStringList febraban = Retorno240Santander({
        SegmentoTSantander(liquidado, 1),
        SegmentoUSantander(liquidado, 2),
        SegmentoTSantander(aposBaixa, 3),
        SegmentoUSantander(aposBaixa, 4),
        SegmentoTSantander(comAbatimento, 5),
        SegmentoUSantander(comAbatimento, 6),
    });
    // Record 7 is the third title's segment U; positions 48-62 get a rebate of 0.25. The
    // expectations show the document value as 3.25 paid plus 0.25 rebate, which is 3.50.
    febraban[7].replace(47, 15, QStringLiteral("000000000000025")); // abatimento
    QStringList doBanco = febraban;
    // Every record after the file header gets batch 9692 at positions 4-7, including both
    // trailers.
    for (qsizetype i = 1; i < doBanco.size(); ++i)
        doBanco[i].replace(3, 4, QStringLiteral("9692"));
    // The batch trailer at index 8 is set to count the six details instead of the eight records.
    doBanco[8].replace(17, 6, QStringLiteral("000006"));
    ASSERT_TRUE(doBanco[1].startsWith(QStringLiteral("03396921T01")));
    ASSERT_TRUE(doBanco[2].startsWith(QStringLiteral("0339692300001T")));
    ASSERT_TRUE(doBanco[9].startsWith(QStringLiteral("03396929         000001000010")));

    // Reads a list and sums up each title as one line, so that both readings can be compared as a
    // whole.
    const auto titulos = [&](const QStringList& linhas) {
        Ler(linhas);
        QStringList lidos;
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            const TVzTitulo& t = boleto.ListadeBoletos()[i];
            lidos << QStringLiteral("%1 %2 %3 pago %4 abatimento %5 crédito %6")
                         .arg(t.NossoNumero(), t.OcorrenciaOriginal().CodigoBanco(),
                              t.ValorDocumento().ToString(), t.ValorPago().ToString(),
                              t.ValorAbatimento().ToString(), t.DataCredito().toString(Qt::ISODate));
        }
        return lidos;
    };
    const QStringList esperados = {
        QStringLiteral("0000000000101 06 10.00 pago 10.00 abatimento 0.00 crédito 2016-04-04"),
        QStringLiteral("0000000000102 17 3.00 pago 3.00 abatimento 0.00 crédito 2016-04-04"),
        QStringLiteral("0000000000103 17 3.50 pago 3.25 abatimento 0.25 crédito 2016-04-04"),
    };
    EXPECT_EQ(titulos(doBanco), esperados);
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("Comércio Ltda")); // read for its own office
    // The same lists read in the standard numbering give the same three titles.
    EXPECT_EQ(titulos(febraban), esperados);

    QStringList outroLote = doBanco;
    outroLote[4].replace(3, 4, QStringLiteral("9693"));
    QStringList repetido = doBanco;
    // The copy of the first segment T is inserted as the second segment, so its sequence 00001
    // appears where 00002 is due.
    repetido.insert(3, doBanco[2]);
    QStringList contagem = doBanco;
    // Seven matches neither the eight records of the batch nor its six details.
    contagem[8].replace(17, 6, QStringLiteral("000007"));
    const struct {
        const char* caso;
        QStringList linhas;
        const char* erro;
    } recusas[] = {
        {"detalhe de outro lote", outroLote,
         "Linha 5, posições 4-7 (lote): '9693' não é o lote 9692 deste registro."},
        {"detalhe repetido", repetido,
         "Linha 4, posições 9-13 (sequência do registro no lote): '00001' não é a sequência 00002 deste "
         "registro no lote."},
        {"contagem do lote", contagem,
         "Linha 9, posições 18-23 (quantidade de registros do lote): '000007' não é 8, a quantidade de "
         "registros do lote, nem 6, a de seus detalhes."},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        EXPECT_EQ(Erro([&] { Ler(r.linhas); }), QString::fromUtf8(r.erro));
        // A refused read leaves the title list empty, not partly filled.
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    }
}

// Three separate behaviours are tested: the refusal message for a foreign bank, the nosso número
// length coming back after a long number, and reading the beneficiary from a CNAB 240 header.
TEST_F(SantanderTest, Retorno240RecusadoLeCedenteERestauraOTamanho) {
    boleto.SetNomeArqRetorno(QStringLiteral("r.ret "));
    try {
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
        // Calling the bank's reader directly still checks bank 104 in the header. Its message here
        // has a line break before the bank name, unlike the CNAB 400 message.
        boleto.Banco().BancoClass().LerRetorno240(Retorno240Santander({}, "104"));
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("r.ret não é um arquivo de retorno do banco\r\nSantander"));
    }

    // The segment carries 13 digits, one more than the bank's own nosso número; the length comes back.
    QStringList linhas = Retorno240Santander({SegmentoTSantander(TTituloSantander(), 1)});
    // Index 40 for 13 characters is positions 41-53 of the only segment T.
    linhas[2].replace(40, 13, QStringLiteral("9999999999999"));
    Ler(linhas);
    EXPECT_EQ(boleto.ListadeBoletos()[0].NossoNumero(), QStringLiteral("9999999999999"));
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12);

    boleto.SetLeCedenteRetorno(true);
    Ler(Retorno240Santander({}));
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("COMERCIO LTDA"));
    // The beneficiary code comes from the header's positions 53-61 with its leading zeros, and the
    // agency digit from the 33-47 block.
    EXPECT_EQ(boleto.Cedente().CodigoCedente(), QStringLiteral("001234567"));
    EXPECT_EQ(boleto.Cedente().AgenciaDigito(), QStringLiteral("5"));
}

// b is a reference to the bank, and it follows the later layout change, because each lookup uses
// the layout in effect when it is called.
TEST_F(SantanderTest, TabelasDeOcorrenciasPorLayout) {
    const TVzBanco& b = boleto.Banco();
    using T = TVzTipoOcorrencia;
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoTituloDDAReconhecidoPagador),
              QStringLiteral("51-Título DDA Reconhecido Pelo Sacado"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoRecebimentoInstrucaoProtestar), QStringLiteral("25"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoRetiradoDeCartorio), QStringLiteral("22"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), T::toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), T::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoBaixado), QStringLiteral("02"));
    // In CNAB 400, a write-off has code 02 but no description.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoBaixado), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 43),
              QStringLiteral("043-NAO BAIXAR,  COMPL. INFORMADO INVALIDO"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 261),
              QStringLiteral("261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"));

    // From here on, the same types answer from the CNAB 240 tables: different codes and
    // descriptions, and occurrence 17 maps to another type.
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoTituloDDAReconhecidoPagador),
              QStringLiteral("35-Título DDA Reconhecido Pelo Sacado"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoRecebimentoInstrucaoProtestar), QStringLiteral("19"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoRetiradoDeCartorio), QStringLiteral("24"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), T::toRetornoLiquidadoAposBaixaOuNaoRegistro);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoVencimentoAlterado),
              QStringLiteral("14-Prorrogação de Vencimento"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 92),
              QStringLiteral("Data de Desconto Inválida"));
    // The CNAB 240 reason texts depend on the occurrence type. Some have no code prefix, some have
    // one, and some reasons have no text at all.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 70), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(T::toRetornoLiquidadoPorConta, 9),
              QStringLiteral("09-Pagamento Parcial"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, 7),
              QStringLiteral("07 - Outros Motivos"));
}
