/*
 * Exercises the Caixa bank module end to end: nosso número and beneficiary digits, barcode and
 * typed line, CNAB 400 and CNAB 240 remittances, and reading CNAB 400 and CNAB 240 return files.
 * Every test starts from the CaixaTest fixture, which fixes the clock, selects Caixa collection,
 * sends remittances to a fresh temporary folder and fills in the beneficiary. Titles are added
 * through Titulo, remittances come back as lines from Remessa, and return lines go in through Ler.
 * Return files are built field by field by the helpers in the second anonymous namespace, so each
 * test sets only the fields it checks. The layout chosen on the boleto decides which remittance is
 * written and which occurrence tables apply, so tests switch it before the call they check.
 */
#include "boleto/bancos/VzBancoCaixa.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/ArquivoCNABTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace ArquivoCNABTeste;

namespace {

// Parses a dot-decimal literal such as "150.00" into Currency; every money value in these tests
// goes through it.
Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// The exact refusal text for any wallet other than "RG" or "SR", compared character for character,
// including the CR LF and the quotes.
const QString CarteiraInvalida = QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");

// A Caixa run of a beneficiary with agency 01234 and code 123456, clock fixed at 05/03/2025 09:30:15.
struct CaixaTest : ::testing::Test {
    // Each test gets its own empty folder, so a test can check that a refused remittance left no
    // file behind.
    QTemporaryDir pasta;
    // Built anew for every test by the gtest fixture, so titles, layout and beneficiary changes
    // never carry over between tests.
    TVzBoleto boleto;

    // The agency is given as "1234" but is read back as "01234", and the code 123456 has the check
    // digit 0, which shows up in many expected fields.
    CaixaTest() {
        // With the clock fixed, the remittance header date is 050325 in CNAB 400, and the date and
        // time are 05032025 093015 in CNAB 240.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        // Caixa() casts BancoClass to TVzCaixaEconomica, which depends on this collection type
        // having been chosen here.
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobCaixaEconomica);
        boleto.SetDirArqRemessa(pasta.path());
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        c.SetCodigoCedente(QStringLiteral("123456"));
        c.SetAgencia(QStringLiteral("1234"));
        c.SetConta(QStringLiteral("12345"));
        c.SetContaDigito(QStringLiteral("6"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // A dynamic_cast to a reference throws std::bad_cast when the bank class has another type, so
    // a wrong setup fails the test instead of reading the wrong object.
    TVzCaixaEconomica& Caixa() { return dynamic_cast<TVzCaixaEconomica&>(boleto.Banco().BancoClass()); }

    // Adds a title through NovoTitulo and gives its payer an email, which the CNAB 240 remittance
    // writes in segment R at 180-229. The title is returned by reference so a test can keep
    // changing it before Remessa.
    TVzTitulo& Titulo(const QString& carteira, const QString& nossoNumero, const char* valor) {
        TVzTitulo& t = NovoTitulo(boleto, carteira, nossoNumero, Reais(valor));
        t.Sacado().Email = QStringLiteral("joao@example.com");
        return t;
    }

    // Reads the lines as the bank sends them (Windows-1252, CR LF between lines).
    void Ler(const QStringList& linhas) { LerRetorno(boleto, linhas); }

    // The message of a refused reading, empty when it was read.
    QString ErroAoLer(const QStringList& linhas) {
        // The lambda captures linhas by reference; it is safe here only because Erro runs it
        // before this call returns.
        return Erro([&] { Ler(linhas); });
    }

    // The remittance's lines as written (Windows-1252, CR LF after each).
    QStringList Remessa(int numero = 7) { return ArquivoCNABTeste::Remessa(boleto, numero); }
};

} // namespace

// Checks bank number 104, the names, and the SAC orientation: one string that splits on CR LF into
// three lines. It also checks that nosso número is zero-padded to 15 digits and that 16 digits are
// refused.
TEST_F(CaixaTest, ConstantesDoBanco) {
    TVzBancoClass& b = boleto.Banco().BancoClass();
    EXPECT_EQ(b.Numero(), 104);
    EXPECT_EQ(b.Nome(), QStringLiteral("Caixa Economica Federal"));
    EXPECT_EQ(boleto.Cedente().Agencia(), QStringLiteral("01234"));
    EXPECT_EQ(boleto.Banco().LocalPagamento(),
              QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));
    ASSERT_EQ(b.OrientacoesBanco().size(), 1);
    const QStringList sac = b.OrientacoesBanco().at(0).split(QStringLiteral("\r\n"));
    ASSERT_EQ(sac.size(), 3);
    EXPECT_EQ(sac[0],
              QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) "));
    EXPECT_EQ(sac[1], QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 "));
    EXPECT_TRUE(sac[2].startsWith(QStringLiteral("Ouvidoria: 0800 725 7474 - ")));
    TVzTitulo& t = Titulo(QStringLiteral("RG"), QStringLiteral("123"), "1");
    // "123" is left-padded with zeros to the bank's 15 digits.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000000123"));
    // Sixteen digits is one more than TamanhoMaximoNossoNum, which is 15.
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("1234567890123456")), EVeloraErro);
}

TEST_F(CaixaTest, DigitosNossoNumeroECodigoDoBeneficiario) {
    TVzTitulo& t = Titulo(QStringLiteral("RG"), QStringLiteral("123"), "1");
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("1"));
    // The field is the prefix 14 (RG issued by the beneficiary), then the 15-digit number, then a
    // hyphen and the digit 1 from CalcularDigitoVerificador.
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("14000000000000123-1"));
    // The agency appears without its padding zero, followed by code 123456 and its digit 0.
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234/123456-0"));

    const struct {
        const char* codigo;
        const char* digito;
    } casos[] = {{"123456", "0"}, {"654321", "9"}};
    // Streaming c.codigo into the assertion names the failing code in the report.
    for (const auto& c : casos) {
        boleto.Cedente().SetCodigoCedente(QString::fromLatin1(c.codigo));
        EXPECT_EQ(Caixa().CalcularDVCedente(t), QString::fromLatin1(c.digito)) << c.codigo;
    }

    // The printed wallet code follows who issues the boleto.
    const struct {
        const char* carteira;
        TVzCarteiraEnvio envio;
        const char* impresso;
    } carteiras[] = {
        {"RG", TVzCarteiraEnvio::tceCedente, "14000000000000123-1"},
        {"RG", TVzCarteiraEnvio::tceBanco, "11000000000000123-"},
        {"SR", TVzCarteiraEnvio::tceCedente, "24000000000000123-"},
        {"SR", TVzCarteiraEnvio::tceBancoEmail, "21000000000000123-"},
    };
    // The same title t is reused, and each pass overwrites its wallet and sender. Only the text up
    // to the hyphen is compared, so the digit is checked only in the first row.
    for (const auto& c : carteiras) {
        t.SetCarteira(QString::fromLatin1(c.carteira));
        t.SetCarteiraEnvio(c.envio);
        EXPECT_TRUE(boleto.Banco().MontarCampoNossoNumero(t).startsWith(QString::fromLatin1(c.impresso)))
            << c.carteira;
    }
}

// Beneficiary code 123456 (digit 0); wallet RG issued by the beneficiary: nosso número 14000000000000123.
//   free field  1234560 000 1 000 4 000000123 + digit of the 24 (weights 2..9 from the right: 0) = ...1230
//   barcode     104 9 1016 0000012345 + free field; digit of the 43 is 5
// Wallet SR issued by the bank, nosso número 987654321, due 30/06/2025 (factor 1128), 1,500.00:
//   free field  1234560 000 2 000 1 987654321 + 2; barcode digit 7
TEST_F(CaixaTest, CodigoDeBarrasELinhaDigitavel) {
    TVzTitulo& rg = Titulo(QStringLiteral("RG"), QStringLiteral("123"), "123.45");
    TVzTitulo& sr = Titulo(QStringLiteral("SR"), QStringLiteral("987654321"), "1500.00");
    // A bank-issued SR title puts 1 instead of 4 after the wallet digit in the free field, as in
    // "2 000 1".
    sr.SetCarteiraEnvio(TVzCarteiraEnvio::tceBanco);
    sr.SetVencimento(QDate(2025, 6, 30));

    // Each typed line is three fields, each ending in its own check digit, then the barcode digit,
    // then the due-date factor and the value.
    const struct {
        TVzTitulo* titulo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {&rg, "10495101600000123451234560000100040000001230",
         "10491.23456 60000.100044 00000.012302 5 10160000012345"},
        {&sr, "10497112800001500001234560000200019876543212",
         "10491.23456 60000.200018 98765.432129 7 11280000150000"},
    };
    for (const auto& c : casos) {
        const QString codigo = boleto.Banco().MontarCodigoBarras(*c.titulo);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        // The typed line is derived from the barcode just built, not rebuilt from the title.
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, *c.titulo), QString::fromLatin1(c.linha));
    }
    // Characters 20 to 44 of the barcode (zero-based offset 19, length 25) are the free field:
    // code, digit, wallet and number groups, and the final digit 0.
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(rg).mid(19, 25), QStringLiteral("1234560000100040000001230"));

    // A seven-digit code goes into the free field as it is, without its digit.
    boleto.Banco().SetLayoutVersaoArquivo(7);
    boleto.Cedente().SetCodigoCedente(QStringLiteral("1234567"));
    // mid(19) starts at the free field, which now opens with the seven-digit code as given and no
    // appended digit.
    EXPECT_TRUE(boleto.Banco().MontarCodigoBarras(rg).mid(19).startsWith(QStringLiteral("1234567000")));
}

// A lower-case "rg" is refused by every path that builds a Caixa field: the digit, the barcode,
// the nosso número field and both detail generators.
TEST_F(CaixaTest, CarteiraForaDeRGouSRERecusadaEmTodaParte) {
    TVzTitulo& t = Titulo(QStringLiteral("rg"), QStringLiteral("123"), "10");
    // The CNAB 400 generator receives this list to append to, and it must still be empty after the
    // refusal.
    TRemessaCNAB remessa;
    EXPECT_EQ(Erro([&] { boleto.Banco().CalcularDigitoVerificador(t); }), CarteiraInvalida);
    EXPECT_EQ(Erro([&] { boleto.Banco().MontarCodigoBarras(t); }), CarteiraInvalida);
    EXPECT_EQ(Erro([&] { boleto.Banco().MontarCampoNossoNumero(t); }), CarteiraInvalida);
    EXPECT_EQ(Erro([&] { boleto.Banco().GerarRegistroTransacao400(t, remessa); }), CarteiraInvalida);
    EXPECT_EQ(Erro([&] { boleto.Banco().GerarRegistroTransacao240(t); }), CarteiraInvalida);
    EXPECT_TRUE(remessa.isEmpty());
    // A leading space is not trimmed away before the wallet is checked.
    t.SetCarteira(QStringLiteral(" RG"));
    EXPECT_EQ(Erro([&] { boleto.Banco().CalcularDigitoVerificador(t); }), CarteiraInvalida);

    // A remittance meeting such a title writes no file.
    EXPECT_EQ(Erro([&] { boleto.GerarRemessa(1); }), CarteiraInvalida);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

// The three titles produce a header, three details, one message record "2" for the bank-issued
// title's three messages, and a trailer: six lines in all.
TEST_F(CaixaTest, Remessa400) {
    TVzTitulo& simples = Titulo(QStringLiteral("RG"), QStringLiteral("123"), "150.00");
    simples.SetValorMoraJuros(Reais("0.05"));
    simples.SetDataMoraJuros(QDate(2025, 3, 11));
    simples.SetPercentualMulta(Reais("2.00"));

    TVzTitulo& banco = Titulo(QStringLiteral("RG"), QStringLiteral("456"), "80.00");
    banco.SetCarteiraEnvio(TVzCarteiraEnvio::tceBanco);
    banco.Sacado().Pessoa = TVzPessoa::pJuridica;
    banco.SetEspecieDoc(QStringLiteral("NP"));
    banco.SetAceite(TVzAceiteTitulo::atSim);
    banco.SetDataProtesto(QDate(2025, 3, 20));
    banco.SetValorDesconto(Reais("1.50"));
    banco.SetTipoDesconto(TVzTipoDesconto::tdPercentualAteDataInformada);
    banco.SetDataDesconto(QDate(2025, 3, 8));
    banco.OcorrenciaOriginal().SetTipo(TVzTipoOcorrencia::toRemessaAlterarVencimento);
    banco.Mensagem() << QStringLiteral("linha um") << QStringLiteral("linha dois")
                     << QStringLiteral("linha três");

    TVzTitulo& baixa = Titulo(QStringLiteral("RG"), QStringLiteral("789"), "10.00");
    baixa.SetEspecieDoc(QStringLiteral("XX"));
    baixa.SetDataBaixa(QDate(2025, 4, 9));
    baixa.SetValorDesconto(Reais("1.00"));

    // The remittance number 7 is written in the header at 390-394 as 00007.
    const QStringList l = Remessa(7);
    ASSERT_EQ(l.size(), 6);
    // Every line is 400 characters wide, and 395-400 carries its 1-based position in the file.
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Campo(l[i], 395, 400), QStringLiteral("00000%1").arg(i + 1));
    }
    EXPECT_EQ(Campo(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       12341234560         "));
    // The beneficiary name is upper-cased with its accent kept, and the header date 050325 comes
    // from the fixed clock.
    EXPECT_EQ(Campo(l[0], 47, 100), QStringLiteral("COMÉRCIO LTDA                 104C ECON FEDERAL 050325"));
    EXPECT_EQ(Campo(l[0], 390, 394), QStringLiteral("00007"));

    const QString& d = l[1];
    EXPECT_EQ(Campo(d, 1, 31), QStringLiteral("10211222333000181123412345620") + QStringLiteral("00"));
    EXPECT_EQ(Campo(d, 32, 56), QStringLiteral("                      123"));
    // The nosso número field is 17 digits: the wallet prefix 14 and the 15-digit number, with no
    // hyphen or digit.
    EXPECT_EQ(Campo(d, 57, 73), QStringLiteral("14000000000000123"));
    // The field begins with 110325, the interest date set on the title.
    EXPECT_EQ(Campo(d, 78, 84), QStringLiteral("1103250"));
    // The value 150.00 is written as 0000000015000 at 127-139, after the due date 100325. The
    // species is at 148-149, the acceptance flag N is at 150, and the issue date 050325 comes from
    // the clock.
    EXPECT_EQ(Campo(d, 107, 160),
              QStringLiteral("0101NF-123    1003250000000015000104000000") + QStringLiteral("1N0503250200"));
    // The interest of 0.05 takes 13 digits at 161-173; with no discount date, 174-179 stays at
    // zeros.
    EXPECT_EQ(Campo(d, 161, 179), QStringLiteral("0000000000005000000"));
    // The payer's inscription type is 01 for a natural person; the bank-issued title's
    // legal-entity payer gets 02 at 219-220.
    EXPECT_EQ(Campo(d, 219, 234), QStringLiteral("0100052998224725"));
    // In CNAB 400 the payer's name is upper-cased and keeps its accent.
    EXPECT_EQ(Campo(d, 235, 274).trimmed(), QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(Campo(d, 275, 314).trimmed(), QStringLiteral("RUA A, 10 SALA 2"));
    EXPECT_EQ(Campo(d, 327, 351), QStringLiteral("13015904CAMPINAS       SP"));
    // No fine date: the interest date; 2 percent of 150.00.
    EXPECT_EQ(Campo(d, 352, 367), QStringLiteral("1103250000000300"));
    EXPECT_EQ(Campo(d, 390, 394), QStringLiteral("00991"));

    const QString& b = l[2];
    // The bank numbers a registered title it issues itself.
    EXPECT_EQ(Campo(b, 57, 73), QStringLiteral("11000000000000000"));
    EXPECT_EQ(Campo(b, 84, 84), QStringLiteral("2"));
    // Occurrence 05 comes from toRemessaAlterarVencimento, set on the title.
    EXPECT_EQ(Campo(b, 109, 110), QStringLiteral("05"));
    // Species NP becomes 02, atSim becomes A, and the issue date is 050325.
    EXPECT_EQ(Campo(b, 148, 160), QStringLiteral("02A0503250100"));
    // The discount date 08/03/2025 goes in 174-179.
    EXPECT_EQ(Campo(b, 174, 179), QStringLiteral("080325"));
    EXPECT_EQ(Campo(b, 219, 220), QStringLiteral("02"));
    // This title has no fine, so 352-367 is all zeros.
    EXPECT_EQ(Campo(b, 352, 367), QStringLiteral("0000000000000000"));
    EXPECT_EQ(Campo(b, 392, 393), QStringLiteral("10"));

    // The message record repeats the inscription, the agency and the code, and the nosso número
    // and occurrence of its title. Each message is upper-cased into a 40-character slot, at
    // 143-182, 183-222 and 223-262.
    const QString& m = l[3];
    EXPECT_EQ(Campo(m, 1, 28), QStringLiteral("2021122233300018112341234560"));
    EXPECT_EQ(Campo(m, 57, 73), QStringLiteral("11000000000000000"));
    EXPECT_EQ(Campo(m, 107, 110), QStringLiteral("0105"));
    EXPECT_EQ(Campo(m, 140, 142), QStringLiteral("104"));
    EXPECT_EQ(Campo(m, 143, 182).trimmed(), QStringLiteral("LINHA UM"));
    EXPECT_EQ(Campo(m, 223, 262).trimmed(), QStringLiteral("LINHA TRÊS"));
    // With only three messages, everything from 263 stays blank.
    EXPECT_EQ(Campo(m, 263, 394).trimmed(), QString());

    const QString& x = l[4];
    // An unknown species "XX" is written as 00.
    EXPECT_EQ(Campo(x, 148, 149), QStringLiteral("00"));
    // With a discount but no discount date, 174-179 holds 777777.
    EXPECT_EQ(Campo(x, 174, 179), QStringLiteral("777777"));
    EXPECT_EQ(Campo(x, 392, 394), QStringLiteral("301"));

    // The trailer is "9", then blanks, then the sequence 000006, the sixth line.
    EXPECT_EQ(l[5], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000006"));
}

// A title's detail is record "1" whatever the code and the agreement: Caixa refuses a "7" there.
TEST_F(CaixaTest, Remessa400CodigoDeSeteDigitosEConvenioLongo) {
    boleto.Banco().SetLayoutVersaoArquivo(7);
    boleto.Cedente().SetCodigoCedente(QStringLiteral("1234567"));
    boleto.Cedente().SetConvenio(QStringLiteral("1234567"));
    Titulo(QStringLiteral("RG"), QStringLiteral("1"), "1.00");
    const QStringList l = Remessa();
    EXPECT_EQ(Campo(l[1], 1, 1), QStringLiteral("1"));
    // The seven-digit code fills the ten-character field at 18-27, zero-padded on the left.
    EXPECT_EQ(Campo(l[1], 18, 27), QStringLiteral("0001234567"));
}

// A fine given as an amount is written as that amount, not read as a percentage of the document.
TEST_F(CaixaTest, MultaEmValorFixoSaiComoValor) {
    TVzTitulo& t = Titulo(QStringLiteral("RG"), QStringLiteral("1"), "150.00");
    t.SetPercentualMulta(Reais("7.35"));
    t.SetMultaValorFixo(true);
    t.SetDataMulta(QDate(2025, 3, 12));
    const QStringList l400 = Remessa();
    // The fine date 120325 is in 352-357, and the fixed amount 7.35 is written as 735 in 358-367,
    // not as 7.35 percent of 150.00.
    EXPECT_EQ(Campo(l400[1], 352, 367), QStringLiteral("1203250000000735"));

    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    const QStringList l240 = Remessa();
    // Index 4 follows the file header, the lot header, P and Q, so it is segment R.
    const QString& r = l240[4];
    EXPECT_EQ(Campo(r, 14, 14), QStringLiteral("R"));
    // In segment R the fine starts with 1 for a fixed amount, then the date 12032025 and 735 in 15
    // digits. A percentage fine starts with 2.
    EXPECT_EQ(Campo(r, 66, 89), QStringLiteral("112032025000000000000735"));
}

// The files of a code of 6 digits declare layout versions 101 and 060, the ones Caixa takes for it.
TEST_F(CaixaTest, Remessa240) {
    // Each title gives segments P, Q and R; the second title's messages add an S. Two headers,
    // seven segments and two trailers make eleven lines.
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // The agency digit 7 is written after the agency, giving "012347" in every record that carries
    // the agency.
    boleto.Cedente().SetAgenciaDigito(QStringLiteral("7"));
    TVzTitulo& um = Titulo(QStringLiteral("RG"), QStringLiteral("123"), "150.00");
    um.SetPercentualMulta(Reais("2.00"));
    um.SetValorMoraJuros(Reais("0.05"));
    um.SetDataMoraJuros(QDate(2025, 3, 11));
    TVzTitulo& dois = Titulo(QStringLiteral("RG"), QStringLiteral("456"), "80.50");
    dois.SetCarteiraEnvio(TVzCarteiraEnvio::tceBanco);
    dois.SetEspecieDoc(QStringLiteral("ds"));
    dois.SetDataProtesto(QDate(2025, 3, 15));
    dois.SetSeuNumero(QString());
    dois.OcorrenciaOriginal().SetTipo(TVzTipoOcorrencia::toRemessaProtestar);
    dois.Mensagem() << QStringLiteral("primeira") << QStringLiteral("segunda");

    const QStringList l = Remessa(7);
    ASSERT_EQ(l.size(), 2 + 3 + 4 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    const QString& h = l[0];
    EXPECT_EQ(Campo(h, 1, 72), QStringLiteral("104") + QStringLiteral("00000") +
                                   QString(9, QLatin1Char(' ')) +
                                   QStringLiteral("21122233300018100000000000000000000012347") +
                                   QStringLiteral("1234560") + QStringLiteral("0000000"));
    // After the bank name, the "1" marks a remittance (the return header used by these tests has
    // "2"). It is followed by the clock's date and time, sequence 000007 and layout 101.
    EXPECT_EQ(Campo(h, 103, 171), QStringLiteral("CAIXA ECONOMICA FEDERAL") + QString(17, QLatin1Char(' ')) +
                                      QStringLiteral("105032025093015000007101") + QStringLiteral("00000"));
    // Without homologation the literal is REMESSA-PRODUCAO;
    // Remessa240HomologacaoEMensagemDeTresLinhas checks REMESSA-TESTE.
    EXPECT_EQ(Campo(h, 192, 211), QStringLiteral("REMESSA-PRODUCAO    "));
    const QString& lote = l[1];
    // The lot header has operation R and lot layout 060, followed by the CNPJ, the code with digit
    // 1234560, and the agency with digit 012347.
    EXPECT_EQ(Campo(lote, 1, 73), QStringLiteral("10400011R0100060 2011222333000181") +
                                      QStringLiteral("1234560") + QString(13, QLatin1Char('0')) +
                                      QStringLiteral("012347") + QStringLiteral("123456") +
                                      QStringLiteral("00000000"));
    // 184-207 holds remittance number 00000007 and the clock's date 05032025.
    EXPECT_EQ(Campo(lote, 184, 207), QStringLiteral("000000070503202500000000"));

    // Each segment begins with 104, lot 0001, type 3, a sequence within the lot counted from
    // 00001, and its letter. 16-17 is movement 01 for the first title and 09 for the second, which
    // is set to toRemessaProtestar.
    const char* letras = "PQRPQRS";
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(
            Campo(l[2 + i], 1, 15),
            QStringLiteral("10400013%1%2 ").arg(i + 1, 5, 10, QLatin1Char('0')).arg(QLatin1Char(letras[i])));
        EXPECT_EQ(Campo(l[2 + i], 16, 17), i < 3 ? QStringLiteral("01") : QStringLiteral("09"));
    }
    const QString& p1 = l[2];
    // The P segment carries agency and digit 012347, code and digit 1234560, ten zeros, and the
    // 17-digit nosso número with prefix 14.
    EXPECT_EQ(Campo(p1, 18, 62), QStringLiteral("012347") + QStringLiteral("1234560") +
                                     QString(10, QLatin1Char('0')) + QStringLiteral("14000000000000123") +
                                     QStringLiteral("11220"));
    // This field carries the interest date 11032025 and the amount 0.05.
    EXPECT_EQ(Campo(p1, 118, 142), QStringLiteral("1110320250000000000000050"));
    EXPECT_EQ(Campo(p1, 221, 229), QStringLiteral("300112009"));
    // In CNAB 240 the bank-issued title keeps its number 456 after prefix 11, while the CNAB 400
    // detail wrote zeros there.
    EXPECT_EQ(Campo(l[5], 41, 62), QStringLiteral("11000000000000456") + QStringLiteral("11220"));
    // The lower-case species "ds" is accepted and written as 04.
    EXPECT_EQ(Campo(l[5], 107, 108), QStringLiteral("04"));
    EXPECT_EQ(Campo(l[5], 196, 206), QStringLiteral("NF-456     "));
    EXPECT_EQ(Campo(l[5], 224, 227), QStringLiteral("2000"));
    // Segment Q keeps the address's case and drops its comma, unlike the CNAB 400 detail, which
    // upper-cases it.
    EXPECT_EQ(Campo(l[3], 74, 113).trimmed(), QStringLiteral("Rua A 10 Sala 2"));
    EXPECT_EQ(Campo(l[3], 210, 212), QStringLiteral("000"));
    // Fine of 2 percent without its own date: the day after the due date.
    EXPECT_EQ(Campo(l[4], 66, 89), QStringLiteral("211032025000000000000200"));
    // The email set by Titulo lands in segment R.
    EXPECT_EQ(Campo(l[4], 180, 229).trimmed(), QStringLiteral("joao@example.com"));
    const QString& s = l[8];
    EXPECT_EQ(Campo(s, 18, 20), QStringLiteral("200"));
    // In this case the S segment joins the messages with " / " into one field at 21-160.
    EXPECT_EQ(Campo(s, 21, 160).trimmed(), QStringLiteral("primeira / segunda"));
    EXPECT_EQ(Campo(s, 161, 162), QStringLiteral("00"));

    // The lot trailer counts 9 records (lot header, seven segments, trailer) and 2 titles. The
    // total 23050 is 150.00 plus 80.50 in hundredths.
    EXPECT_EQ(Campo(l[9], 1, 46), QStringLiteral("10400015") + QString(9, QLatin1Char(' ')) +
                                      QStringLiteral("000009000002") + QStringLiteral("00000000000023050"));
    // The file trailer has lot 9999, type 9, one lot, and 11 records, every line of the file.
    EXPECT_EQ(Campo(l[10], 1, 29),
              QStringLiteral("10499999") + QString(9, QLatin1Char(' ')) + QStringLiteral("000001000011"));

    // The counters start again for the next file.
    const QStringList outra = Remessa(8);
    EXPECT_EQ(Campo(outra[2], 9, 13), QStringLiteral("00001"));
    EXPECT_EQ(Campo(outra[9], 24, 46), QStringLiteral("000002") + QStringLiteral("00000000000023050"));
}

// Homologation switches the literal to REMESSA-TESTE. With four messages, the S segment places the
// third and fourth in 40-character slots at 19-98 instead of joining them.
TEST_F(CaixaTest, Remessa240HomologacaoEMensagemDeTresLinhas) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    boleto.SetHomologacao(true);
    TVzTitulo& t = Titulo(QStringLiteral("RG"), QStringLiteral("1"), "1.00");
    t.Mensagem() << QStringLiteral("um") << QStringLiteral("dois") << QStringLiteral("três")
                 << QStringLiteral("quatro");
    const QStringList l = Remessa();
    EXPECT_EQ(Campo(l[0], 192, 211), QStringLiteral("REMESSA-TESTE       "));
    const QString& s = l[5];
    EXPECT_EQ(Campo(s, 14, 18), QStringLiteral("S 013"));
    EXPECT_EQ(Campo(s, 19, 98), QStringLiteral("três") + QString(36, QLatin1Char(' ')) +
                                    QStringLiteral("quatro") + QString(34, QLatin1Char(' ')));
    // Six records in the lot (header, P, Q, R, S, trailer) and one title.
    EXPECT_EQ(Campo(l[6], 18, 29), QStringLiteral("000006000001"));
}

// Each movement type maps to its two-digit code and back. Code 3 also reads as toRemessaRegistrar,
// so reading a code does not always give back a distinct type.
TEST_F(CaixaTest, MovimentosDaRemessa) {
    const struct {
        TVzTipoOcorrencia tipo;
        const char* codigo;
    } casos[] = {
        {TVzTipoOcorrencia::toRemessaBaixar, "02"},
        {TVzTipoOcorrencia::toRemessaConcederAbatimento, "04"},
        {TVzTipoOcorrencia::toRemessaDispensarJuros, "13"},
        {TVzTipoOcorrencia::toRemessaAlterarNomeEnderecoSacado, "31"},
        {TVzTipoOcorrencia::toRemessaRegistrar, "01"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), QString::fromLatin1(c.codigo));
        EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(QString::fromLatin1(c.codigo).toInt()), c.tipo);
    }
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), TVzTipoOcorrencia::toRemessaRegistrar);
}

namespace {

// Caixa's return files for the tests, written field by field.
const QString CampoFixture = QStringLiteral("retorno");

// One title as it appears in a return. The defaults (wallet 14, nosso número 123) match a title
// built by the fixture, and tests copy and change only what they check. The credit date, paid
// amount, interest and discount start default-constructed.
struct TTituloCaixa {
    int ocorrencia = 1;
    QString carteira = QStringLiteral("14");
    QString nossoNumero = QStringLiteral("000000000000123");
    QString seuNumero = QStringLiteral("CR-1");
    QString documento = QStringLiteral("NF-1");
    QString motivo = QStringLiteral("00");     // CNAB 400 80-81, CNAB 240 segment T 214-215
    QString formaPagto = QStringLiteral("00"); // CNAB 240 segment T 216-217
    QString bancoCobrador = QStringLiteral("104");
    QDate vencimento = QDate(2025, 4, 10), ocorrenciaData = QDate(2025, 3, 11), credito;
    Currency valor = Reais("150.00"), pago, juros, desconto, tarifa = Reais("2.45");
};

// The banco parameter lets a test build another bank's header, such as 237. The reader returns
// file number 321 and date 12/03/2025 as NumeroArquivo and DataArquivo.
QString Header400Caixa(int banco = 104) {
    TRegistroCNAB r(400);
    r.Texto(1, 26, QStringLiteral("02RETORNO01COBRANCA"))
        .Texto(27, 30, QStringLiteral("1234"))
        .Texto(31, 37, QStringLiteral("0123456"))
        .Brancos(38, 46)
        .Texto(47, 76, QStringLiteral("COMERCIO LTDA"))
        .Numero(77, 79, banco, CampoFixture)
        .Texto(80, 94, QStringLiteral("C ECON FEDERAL"))
        .Data(95, 100, QDate(2025, 3, 12))
        .Brancos(101, 389)
        .Numero(390, 394, 321, CampoFixture)
        .Texto(395, 400, QStringLiteral("000001"));
    return r.Linha();
}

// Writes one CNAB 400 detail. The reader takes the wallet from 57-58, the nosso número from 59-73,
// the reason from 80-81 and the occurrence from 109-110. Document, tariff, discount, paid and
// interest amounts and the credit date come from their fixed columns.
QString Detalhe400Caixa(const TTituloCaixa& t, int sequencia) {
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 17, QStringLiteral("0211222333000181"))
        .Texto(18, 27, QStringLiteral("1234123456"))
        .Brancos(28, 31)
        .Texto(32, 56, t.seuNumero)
        .Texto(57, 58, t.carteira)
        .Texto(59, 73, t.nossoNumero)
        .Brancos(74, 79)
        .Texto(80, 81, t.motivo)
        .Brancos(82, 106)
        .Texto(107, 108, QStringLiteral("01"))
        .Numero(109, 110, t.ocorrencia, CampoFixture)
        .Data(111, 116, t.ocorrenciaData)
        .Texto(117, 126, t.documento)
        .Brancos(127, 146)
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, CampoFixture)
        .Texto(166, 173, QStringLiteral("10401234"))
        .Texto(174, 175, QStringLiteral("01"))
        .Valor(176, 188, t.tarifa, CampoFixture)
        .Brancos(189, 214)
        .Zeros(215, 240)
        .Valor(241, 253, t.desconto, CampoFixture)
        .Valor(254, 266, t.pago, CampoFixture)
        .Valor(267, 279, t.juros, CampoFixture)
        .Zeros(280, 292)
        .Brancos(293, 293)
        .Data(294, 299, t.credito)
        .Brancos(300, 394)
        .Numero(395, 400, sequencia, CampoFixture);
    return r.Linha();
}

QStringList Retorno400Caixa(const std::vector<TTituloCaixa>& titulos) {
    QStringList l{Header400Caixa()};
    for (const TTituloCaixa& t : titulos)
        l.append(Detalhe400Caixa(t, int(l.size()) + 1));
    // The trailer takes the next number after the last detail.
    l.append(Trailer400(int(l.size()) + 1));
    return l;
}

// InicioSegmento fills 1-17 with bank, sequence, letter and occurrence. The collecting bank at
// 97-99 and the agency at 100-105 come back as Liquidacao Banco and Agencia, the reason at 214-215
// becomes the rejection reason, and 216-217 becomes the payment form.
QString SegmentoTCaixa(const TTituloCaixa& t, int sequencia) {
    TRegistroCNAB r = InicioSegmento(104, sequencia, "T", t.ocorrencia);
    r.Texto(18, 39, QStringLiteral("0123471234560000000000"))
        .Texto(40, 41, t.carteira)
        .Texto(42, 56, t.nossoNumero)
        .Brancos(57, 58)
        .Texto(59, 69, t.documento)
        .Brancos(70, 73)
        .Data(74, 81, t.vencimento)
        .Valor(82, 96, t.valor, CampoFixture)
        .Texto(97, 99, t.bancoCobrador)
        .Texto(100, 105, QStringLiteral("012347"))
        .Texto(106, 130, t.seuNumero)
        .Texto(131, 133, QStringLiteral("091"))
        .Texto(134, 148, QStringLiteral("000052998224725"))
        .Texto(149, 188, QStringLiteral("JOAO DA SILVA"))
        .Brancos(189, 198)
        .Valor(199, 213, t.tarifa, CampoFixture)
        .Texto(214, 215, t.motivo)
        .Texto(216, 217, t.formaPagto)
        .Brancos(218, 240);
    return r.Linha();
}

// The paid amount is written at both 78-92 and 93-107. Retorno240 reads a U segment into the T
// segment before it for ValorPago, ValorRecebido, interest, and the occurrence and credit dates.
QString SegmentoUCaixa(const TTituloCaixa& t, int sequencia) {
    TRegistroCNAB r = InicioSegmento(104, sequencia, "U", t.ocorrencia);
    r.Valor(18, 32, t.juros, CampoFixture)
        .Valor(33, 47, t.desconto, CampoFixture)
        .Zeros(48, 77)
        .Valor(78, 92, t.pago, CampoFixture)
        .Valor(93, 107, t.pago, CampoFixture)
        .Zeros(108, 137)
        .Data(138, 145, t.ocorrenciaData)
        .Data(146, 153, t.credito)
        .Brancos(154, 240);
    return r.Linha();
}

// Only the occurrence and a two-character reason at 29-30 are set. Retorno240 shows the reader
// appending that reason to the preceding title's list.
QString SegmentoWCaixa(int ocorrencia, const QString& motivo, int sequencia) {
    TRegistroCNAB r = InicioSegmento(104, sequencia, "W", ocorrencia);
    r.Zeros(18, 28).Texto(29, 30, motivo).Brancos(31, 240);
    return r.Linha();
}

// The bank is a C string so a test can build another bank's header, such as "033". Agency 01234
// with digit 7 and code 123456 must match the beneficiary, or reading is refused.
QString HeaderArquivo240Caixa(const char* banco = "104") {
    TRegistroCNAB r(240);
    r.Texto(1, 3, QLatin1String(banco))
        .Texto(4, 8, QStringLiteral("00000"))
        .Brancos(9, 17)
        .Texto(18, 32, QStringLiteral("211222333000181"))
        .Zeros(33, 52)
        .Texto(53, 58, QStringLiteral("012347"))
        .Texto(59, 64, QStringLiteral("123456"))
        .Zeros(65, 72)
        .Texto(73, 102, QStringLiteral("COMERCIO LTDA"))
        .Texto(103, 132, QStringLiteral("CAIXA ECONOMICA FEDERAL"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("2"))
        .Data(144, 151, QDate(2025, 3, 12))
        .Texto(152, 157, QStringLiteral("083000"))
        .Numero(158, 163, 321, CampoFixture)
        .Texto(164, 166, QStringLiteral("050"))
        .Brancos(167, 240);
    return r.Linha();
}

// Lot header for a return, with operation T and two dates at 192-207.
QString HeaderLote240Caixa() {
    TRegistroCNAB r(240);
    r.Texto(1, 17, QStringLiteral("10400011T0100030 "))
        .Texto(18, 33, QStringLiteral("2011222333000181"))
        .Brancos(34, 191)
        .Data(192, 199, QDate(2025, 3, 12))
        .Data(200, 207, QDate(2025, 3, 13))
        .Brancos(208, 240);
    return r.Linha();
}

QStringList Retorno240Caixa(const QStringList& segmentos) {
    QStringList l{HeaderArquivo240Caixa(), HeaderLote240Caixa()};
    l += segmentos;
    // FecharRetorno240 completes the list into a whole return file after the segments.
    FecharRetorno240(l);
    return l;
}

} // namespace

// The three titles are a refusal (99, reason 24), a liquidation (21, reason 02) and an unknown
// occurrence 50. The unknown one gets no type and keeps no reason.
TEST_F(CaixaTest, Retorno400) {
    TTituloCaixa recusado;
    recusado.ocorrencia = 99;
    recusado.motivo = QStringLiteral("24");
    TTituloCaixa pago;
    pago.ocorrencia = 21;
    pago.motivo = QStringLiteral("02");
    pago.nossoNumero = QStringLiteral("000000000000456");
    pago.seuNumero = QStringLiteral("CR-2");
    pago.pago = Reais("151.10");
    pago.juros = Reais("1.10");
    pago.credito = QDate(2025, 3, 13);
    TTituloCaixa desconhecido;
    desconhecido.ocorrencia = 50;
    desconhecido.motivo = QStringLiteral("07");
    const QStringList linhas = Retorno400Caixa({recusado, pago, desconhecido});

    // Reading with LeCedenteRetorno off keeps the fixture's name even though the file says
    // COMERCIO LTDA.
    Ler(linhas);

    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("Comércio Ltda"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TVzTitulo& r = boleto.ListadeBoletos()[0];
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRegistroRecusado);
    EXPECT_EQ(r.OcorrenciaOriginal().Descricao(), QStringLiteral("99-Rejeição do Título"));
    // In CNAB 400 the reason is kept as written, "24", while the CNAB 240 reader stores "09" as
    // "9".
    EXPECT_EQ(r.MotivoRejeicaoComando(), QStringList{QStringLiteral("24")});
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral(
                  "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)")});
    EXPECT_EQ(r.Carteira(), QStringLiteral("14"));
    EXPECT_EQ(r.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(r.SeuNumero().trimmed(), QStringLiteral("CR-1"));
    EXPECT_EQ(r.NumeroDocumento().trimmed(), QStringLiteral("NF-1"));
    EXPECT_EQ(r.Vencimento(), QDate(2025, 4, 10));
    EXPECT_EQ(r.ValorDocumento(), Reais("150.00"));
    EXPECT_EQ(r.ValorDespesaCobranca(), Reais("2.45"));

    const TVzTitulo& p = boleto.ListadeBoletos()[1];
    EXPECT_EQ(p.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(p.OcorrenciaOriginal().Descricao(), QStringLiteral("21-Liquidação"));
    // The liquidation's reason 02 is not kept as a rejection reason.
    EXPECT_TRUE(p.MotivoRejeicaoComando().isEmpty());
    EXPECT_EQ(p.ValorRecebido(), Reais("151.10"));
    EXPECT_EQ(p.ValorMoraJuros(), Reais("1.10"));
    EXPECT_EQ(p.DataCredito(), QDate(2025, 3, 13));
    EXPECT_EQ(p.DataOcorrencia(), QDate(2025, 3, 11));

    EXPECT_EQ(boleto.ListadeBoletos()[2].OcorrenciaOriginal().Tipo(),
              TVzTipoOcorrencia::toTipoOcorrenciaNenhum);
    EXPECT_TRUE(boleto.ListadeBoletos()[2].MotivoRejeicaoComando().isEmpty());
}

// The leading U segment has no T before it and adds no title. The W segment adds reason 48 to the
// title before it, a T with reason 00 keeps no reason, and occurrence 17 maps to liquidation after
// write-off.
TEST_F(CaixaTest, Retorno240) {
    TTituloCaixa liquidado;
    liquidado.ocorrencia = 6;
    liquidado.motivo = QStringLiteral("03");
    liquidado.formaPagto = QStringLiteral("02");
    liquidado.bancoCobrador = QStringLiteral("000");
    liquidado.pago = Reais("151.10");
    liquidado.juros = Reais("1.10");
    liquidado.credito = QDate(2025, 3, 13);
    TTituloCaixa duplicado;
    duplicado.ocorrencia = 3;
    duplicado.motivo = QStringLiteral("09");
    TTituloCaixa semMotivo = duplicado;
    semMotivo.motivo = QStringLiteral("00");
    TTituloCaixa aposBaixa = liquidado;
    aposBaixa.ocorrencia = 17;
    aposBaixa.motivo = QStringLiteral("99");
    aposBaixa.formaPagto = QStringLiteral("01");
    aposBaixa.bancoCobrador = QStringLiteral("237");

    const QStringList linhas = Retorno240Caixa({
        SegmentoUCaixa(liquidado, 1), // before any T: ignored
        SegmentoTCaixa(liquidado, 2),
        SegmentoUCaixa(liquidado, 3),
        SegmentoTCaixa(duplicado, 4),
        SegmentoWCaixa(3, QStringLiteral("48"), 5),
        SegmentoTCaixa(semMotivo, 6),
        SegmentoTCaixa(aposBaixa, 7),
    });
    // The boleto is set to c400 here, yet these lines are read as CNAB 240, and the descriptions
    // use CNAB 240 codes such as "06-Liquidação".
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
    Ler(linhas);

    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    // The credit date comes from the U segment of the liquidated title.
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 13));
    // Four T segments make four titles; the stray U segment makes none.
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TVzTitulo& l = boleto.ListadeBoletos()[0];
    EXPECT_EQ(l.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(l.OcorrenciaOriginal().Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(l.CodigoLiquidacao(), QStringLiteral("03"));
    EXPECT_EQ(l.CodigoLiquidacaoDescricao(), QStringLiteral("Agências CAIXA"));
    // Payment form 02 reads as "Cheque", and 01 reads as "Dinheiro" on the last title.
    EXPECT_EQ(l.Liquidacao().FormaPagto, QStringLiteral("Cheque"));
    // A collecting bank of "000" comes out as 104, while "237" is kept as 237.
    EXPECT_EQ(l.Liquidacao().Banco, 104);
    EXPECT_EQ(l.Liquidacao().Agencia, QStringLiteral("01234"));
    EXPECT_TRUE(l.MotivoRejeicaoComando().isEmpty());
    EXPECT_EQ(l.SeuNumero(), QStringLiteral("CR-1"));
    EXPECT_EQ(l.Carteira(), QStringLiteral("14"));
    EXPECT_EQ(l.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(l.Sacado().Pessoa, TVzPessoa::pFisica);
    EXPECT_EQ(l.Sacado().NomeSacado.trimmed(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(l.ValorPago(), Reais("151.10"));
    EXPECT_EQ(l.ValorRecebido(), Reais("151.10"));
    EXPECT_EQ(l.ValorMoraJuros(), Reais("1.10"));
    EXPECT_EQ(l.DataCredito(), QDate(2025, 3, 13));
    EXPECT_EQ(l.DataOcorrencia(), QDate(2025, 3, 11));

    const TVzTitulo& d = boleto.ListadeBoletos()[1];
    EXPECT_EQ(d.OcorrenciaOriginal().Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    // The T segment's reason "09" is stored as "9", and the W segment's "48" is appended after it.
    // Both descriptions keep two digits.
    EXPECT_EQ(d.MotivoRejeicaoComando(), (QStringList{QStringLiteral("9"), QStringLiteral("48")}));
    EXPECT_EQ(d.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("09-Nosso Número Duplicado"), QStringLiteral("48-CEP Inválido")}));
    // No U segment follows this T, so the paid amount stays at the default Currency.
    EXPECT_EQ(d.ValorPago(), Currency());

    EXPECT_TRUE(boleto.ListadeBoletos()[2].MotivoRejeicaoComando().isEmpty());

    const TVzTitulo& a = boleto.ListadeBoletos()[3];
    EXPECT_EQ(a.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidadoAposBaixaOuNaoRegistro);
    // Occurrence 17 gets a type but an empty description and bank code, and reason 99 gets no
    // liquidation description.
    EXPECT_EQ(a.OcorrenciaOriginal().Descricao(), QString());
    EXPECT_EQ(a.OcorrenciaOriginal().CodigoBanco(), QString());
    EXPECT_EQ(a.CodigoLiquidacaoDescricao(), QString());
    EXPECT_EQ(a.Liquidacao().FormaPagto, QStringLiteral("Dinheiro"));
    EXPECT_EQ(a.Liquidacao().Banco, 237);
}

// While LeCedenteRetorno is off, reading either file leaves the name, agency, digit, code,
// inscription type and 15-digit limit unchanged. Once it is on, each read overwrites the name from
// the file again, even after a change between reads.
TEST_F(CaixaTest, RetornoNaoMudaOBeneficiarioSemLeCedenteRetorno) {
    boleto.Cedente().SetAgenciaDigito(QStringLiteral("7"));
    const QStringList r400 = Retorno400Caixa({TTituloCaixa()});
    const QStringList r240 = Retorno240Caixa({SegmentoTCaixa(TTituloCaixa(), 1)});
    for (const QStringList* linhas : {&r400, &r240}) {
        Ler(*linhas);
        const TVzCedente& c = boleto.Cedente();
        EXPECT_EQ(c.Nome(), QStringLiteral("Comércio Ltda"));
        EXPECT_EQ(c.Agencia(), QStringLiteral("01234"));
        EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("7"));
        EXPECT_EQ(c.CodigoCedente(), QStringLiteral("123456"));
        EXPECT_EQ(c.TipoInscricao(), TVzPessoa::pJuridica);
        EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 15);
    }

    boleto.SetLeCedenteRetorno(true);
    Ler(r240);
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("COMERCIO LTDA"));
    // The file's agency field "012347" is read with the digit 0 here, not the 7 set earlier in
    // this test.
    EXPECT_EQ(boleto.Cedente().AgenciaDigito(), QStringLiteral("0"));
    EXPECT_EQ(boleto.Cedente().CodigoCedente(), QStringLiteral("123456"));
    boleto.Cedente().SetNome(QStringLiteral("Outro"));
    Ler(r400);
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("COMERCIO LTDA"));
}

// A return whose agency and code differ from the beneficiary's is refused. The message shows them
// as the file has them: "1234" and "0123456" from CNAB 400, "01234" and "123456" from CNAB 240.
TEST_F(CaixaTest, RetornoDeOutroBeneficiarioOuBancoERecusado) {
    boleto.CriarTituloNaLista();
    boleto.Cedente().SetCodigoCedente(QStringLiteral("654321"));
    EXPECT_EQ(
        ErroAoLer(Retorno400Caixa({TTituloCaixa()})),
        QStringLiteral("Agencia: 1234 \\ Conta: 0123456 do arquivo não correspondem aos dados do Cedente!"));
    EXPECT_EQ(
        ErroAoLer(Retorno240Caixa({})),
        QStringLiteral("Agencia: 01234 \\ Conta: 123456 do arquivo não correspondem aos dados do Cedente!"));
    // The title created before the refused reads is gone too, so the list ends empty.
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // The bank's own reader refuses another bank's file before reading anything.
    boleto.SetNomeArqRetorno(QStringLiteral("ret.ret "));
    QStringList outro = Retorno400Caixa({});
    outro[0] = Header400Caixa(237);
    try {
        // Calling the bank class directly checks the bank number in the header before any title is
        // read.
        boleto.Banco().BancoClass().LerRetorno400(outro);
        // Reached only if no exception was thrown.
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("ret.ret não é um arquivo de retorno do Caixa Economica Federal"));
    }
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_THROW(boleto.Banco().BancoClass().LerRetorno240(
                     {HeaderArquivo240Caixa("033"), HeaderLote240Caixa(), HeaderLote240Caixa()}),
                 EVeloraErro);

    // A segment W whose reason is not a number stops the reading.
    boleto.Cedente().SetCodigoCedente(QStringLiteral("123456"));
    EXPECT_EQ(ErroAoLer(Retorno240Caixa(
                  {SegmentoTCaixa(TTituloCaixa(), 1), SegmentoWCaixa(3, QStringLiteral("X1"), 2)})),
              QStringLiteral("Linha 4 do arquivo de retorno: 'X1' não é um número válido."));
}

// The same code means different things per layout. 21 is liquidation in CNAB 400 and nothing in
// CNAB 240, where liquidation is 06. Reason texts depend on both the occurrence and the layout,
// and a reason with no entry, such as 72 for a refusal, gives an empty string.
TEST_F(CaixaTest, TabelasDeOcorrenciasPorLayout) {
    const TVzBanco& b = boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(21), TVzTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(b.TipoOCorrenciaToCod(TVzTipoOcorrencia::toRetornoLiquidado), QStringLiteral("21"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(TVzTipoOcorrencia::toRetornoBaixado), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoLiquidado, 2),
              QStringLiteral("02-Unidade Lotérica"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoLiquidado, 5),
              QStringLiteral("05 - Outros Motivos"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoRegistroRecusado, 2),
              QStringLiteral("Identificação inválida da Empresa na CAIXA"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoRegistroRecusado, 57),
              QStringLiteral("Identificacao inválida da empresa na CAIXA"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoRegistroRecusado, 72), QString());
    EXPECT_EQ(
        b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoTarifaDeManutencaoDeTitulosVencidos, 10),
        QStringLiteral("10-Alt de dados c/ emissão / emissão de bloqueto"));

    // The lookups read the boleto's layout at call time, so b answers with the CNAB 240 tables
    // after this switch.
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_EQ(b.CodOcorrenciaToTipo(21), TVzTipoOcorrencia::toTipoOcorrenciaNenhum);
    EXPECT_EQ(b.TipoOCorrenciaToCod(TVzTipoOcorrencia::toRetornoLiquidado), QStringLiteral("06"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(TVzTipoOcorrencia::toRetornoTituloEmSer), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoLiquidado, 2),
              QStringLiteral("02-Casa Lotérica"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoDebitoTarifas, 45),
              QStringLiteral("45-Emissão de 2ª via de Bloqueto Cobrança Registrada"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoDebitoTarifas, 30),
              QStringLiteral("30 - Outros Motivos"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoRegistroRecusado, 60),
              QStringLiteral("60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
                             "\"Cedente não cadastrado\" ou\r\n"
                             "\"Agência Cedente não cadastrada ou desativada\""));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoRegistroRecusado, 81),
              QStringLiteral("81-Literal REMESSA-TESTE - Válido só p/ fase testes"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia::toRetornoTituloEmSer, 1), QString());
    // Liquidation code 14 has a description, and code 1 gives an empty string.
    EXPECT_EQ(Caixa().CodigoLiquidacao_Descricao(14), QStringLiteral("Protestado"));
    EXPECT_EQ(Caixa().CodigoLiquidacao_Descricao(1), QString());
}
