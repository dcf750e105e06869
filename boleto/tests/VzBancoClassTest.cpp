/*
 * Checks the shared bank base class through TBancoTeste, a subclass whose free field is a public
 * string that each test can swap, and checks the bank registry and a CNAB 240 header through
 * TVzBoleto. Each BancoClassTest fixture builds a boleto, wraps that boleto's bank in TBancoTeste
 * and appends one título, so the tests can call the protected helpers opened by the using
 * declarations on that título. The expected strings are complete outputs. Each step of a case can
 * be traced: due-date factor, value in cents, free field and check digits.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// The base layout with a fixed free field, its hooks opened for the tests.
class TBancoTeste : public TVzBancoClass {
public:
    explicit TBancoTeste(TVzBanco& banco) : TVzBancoClass(banco, 1, 9, QStringLiteral("Teste")) {}
    // The 25 characters the barcode tests expect from barcode position 20 to the end;
    // CodigoDeBarras sets it to "123" to reach the length check.
    QString FCampoLivre = QStringLiteral("0500940144816060680935031");
    using TVzBancoClass::CalcularDigitoCodigoBarras;
    using TVzBancoClass::CalcularFatorVencimento;
    using TVzBancoClass::EspecieDocToCodigo;
    using TVzBancoClass::FormatarDataMoraJuros;
    using TVzBancoClass::MontarInstrucaoProtesto;
    using TVzBancoClass::MontarNossoNumeroRemessa;

protected:
    // Ignores the título, so the barcode tests vary only due date and value.
    QString MontarCampoLivre(const TVzTitulo&) override { return FCampoLivre; }
};

struct BancoClassTest : ::testing::Test {
    TVzBoleto boleto;
    // Built after boleto, because members are initialised in declaration order, so boleto.Banco()
    // exists when this runs.
    TBancoTeste banco{boleto.Banco()};
    // A reference into the boleto's list, valid for the fixture's lifetime.
    TVzTitulo& titulo = boleto.CriarTituloNaLista();
};

} // namespace

// Day 0 is 07/10/1997 and 03/07/2000 is 1000; the count wraps from 9999 on 21/02/2025 to 1000 on
// 22/02/2025. That puts 10/03/2025, sixteen days later, at 1016. Earlier dates and the null QDate
// give 0000.
TEST_F(BancoClassTest, FatorDeVencimento) {
    const struct {
        QDate data;
        const char* fator;
    } casos[] = {
        {QDate(2000, 7, 3), "1000"},  {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"}, {QDate(1997, 10, 8), "0001"},
        {QDate(1997, 10, 7), "0000"}, {QDate(1990, 1, 1), "0000"},
        {QDate(2025, 3, 10), "1016"}, {QDate(), "0000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(banco.CalcularFatorVencimento(c.data), QString::fromLatin1(c.fator)) << c.fator;
}

TEST_F(BancoClassTest, LinhaDigitavel) {
    // Field 1 is 001, 9 and the free field's first five digits 05009 with their check digit 5.
    // Field 4 is the barcode's check digit 3. Field 5 is the factor 3737 followed by the ten value
    // digits.
    EXPECT_EQ(
        banco.MontarLinhaDigitavel(QStringLiteral("00193373700000001000500940144816060680935031"), titulo),
        QStringLiteral("00190.50095 40144.816069 06809.350314 3 37370000000100"));
    // Field 1 takes the currency code 9 itself, not barcode position 4.
    EXPECT_TRUE(
        banco.MontarLinhaDigitavel(QStringLiteral("00103373700000001000500940144816060680935031"), titulo)
            .startsWith(QStringLiteral("00190.5009")));
    // A barcode shorter than 44 characters is refused with EVeloraErro.
    EXPECT_THROW(banco.MontarLinhaDigitavel(QStringLiteral("0019337"), titulo), EVeloraErro);
}

TEST_F(BancoClassTest, CodigoDeBarras) {
    // 31/12/2007 is 3737 days after 07/10/1997, which gives the factor 3737 at positions 6-9.
    // Currency(1) gives the cents 0000000100 at positions 10-19.
    titulo.SetVencimento(QDate(2007, 12, 31));
    titulo.SetValorDocumento(Currency(1));
    EXPECT_EQ(banco.MontarCodigoBarras(titulo),
              QStringLiteral("00193373700000001000500940144816060680935031"));

    titulo.SetVencimento(QDate());
    titulo.SetValorDocumento(Currency::Parse(QStringLiteral("1234.56")));
    const QString semVencimento = banco.MontarCodigoBarras(titulo);
    // mid(5, 4) is positions 6-9: no due date writes factor 0000.
    EXPECT_EQ(semVencimento.mid(5, 4), QStringLiteral("0000"));
    // 1234.56 becomes 123456 cents, left-padded to ten digits.
    EXPECT_EQ(semVencimento.mid(9, 10), QStringLiteral("0000123456"));

    // A value of eleven digits in cents does not fit positions 10-19 and is refused, not cut.
    titulo.SetValorDocumento(Currency::Parse(QStringLiteral("123456789.00")));
    EXPECT_THROW(banco.MontarCodigoBarras(titulo), EVeloraErro);
    titulo.SetValorDocumento(Currency(1));
    banco.FCampoLivre = QStringLiteral("123");
    // A free field that is not 25 characters long is refused, not padded.
    EXPECT_THROW(banco.MontarCodigoBarras(titulo), EVeloraErro);
}

// Remainders 0 and 1 (digit 0) become 1: the barcode check digit is never 0.
TEST_F(BancoClassTest, DigitoDoCodigoDeBarrasNuncaZero) {
    int zeros = 0;
    for (int i = 0; i < 2000; ++i) {
        // Each code is 2379 plus i*7919 zero-padded to 39 digits, 43 characters in all, so 2000
        // different inputs reach the digit routine.
        const QString codigo = QStringLiteral("2379%1").arg(qint64(i) * 7919, 39, 10, QLatin1Char('0'));
        const QString digito = banco.CalcularDigitoCodigoBarras(codigo);
        EXPECT_NE(digito, QStringLiteral("0"));
        // TVzCalcDigito's plain result is the reference: where it gives 0 the bank digit must be
        // 1, and anywhere else the two must agree.
        TVzCalcDigito calc;
        calc.SetDocumento(codigo);
        calc.Calcular();
        if (calc.DigitoFinal() == 0) {
            ++zeros;
            EXPECT_EQ(digito, QStringLiteral("1"));
        } else {
            EXPECT_EQ(digito, QString::number(calc.DigitoFinal()));
        }
    }
    // Proves that at least one input reached the remainder case that maps to 1, so the branch at
    // 90 did not pass vacuously.
    EXPECT_GT(zeros, 0);
}

// Species matching ignores case ("dm" maps like "DM"). An unknown species is passed through
// unchanged in CNAB 400 but becomes 99 in CNAB 240.
TEST_F(BancoClassTest, EspecieDoDocumentoPorLayout) {
    const struct {
        const char* especie;
        const char* c400;
        const char* c240;
    } casos[] = {{"dm", "01", "02"},
                 {"XYZ", "XYZ", "99"},
                 {"NP", "02", "12"},
                 {"ds", "12", "04"},
                 {"FAT", "FAT", "18"}};
    for (const auto& c : casos) {
        titulo.SetEspecieDoc(QString::fromLatin1(c.especie));
        // The layout is read from the boleto on each call, so switching it between the two calls
        // changes the table used.
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
        EXPECT_EQ(banco.EspecieDocToCodigo(titulo), QString::fromLatin1(c.c400));
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
        EXPECT_EQ(banco.EspecieDocToCodigo(titulo), QString::fromLatin1(c.c240));
    }
}

TEST_F(BancoClassTest, InstrucaoDeProtestoEDatasSemValor) {
    titulo.SetVencimento(QDate(2025, 3, 10));
    titulo.SetDataProtesto(QDate(2025, 3, 15));
    // Protest five days after the due date (15/03 against 10/03) writes the default code 06
    // followed by 05. A given Instrucao1 of "9" replaces the code as 09 and keeps the days.
    EXPECT_EQ(banco.MontarInstrucaoProtesto(titulo), QStringLiteral("0605"));
    titulo.SetInstrucao1(QStringLiteral("9"));
    EXPECT_EQ(banco.MontarInstrucaoProtesto(titulo), QStringLiteral("0905"));

    TVzTitulo& baixa = boleto.CriarTituloNaLista();
    baixa.SetVencimento(QDate(2025, 3, 10));
    baixa.SetInstrucao2(QStringLiteral("2"));
    baixa.SetDataBaixa(QDate(2025, 3, 30));
    // With no protest date, a write-off on 30/03 writes 02 followed by the 20 days after the 10/03
    // due date.
    EXPECT_EQ(banco.MontarInstrucaoProtesto(baixa), QStringLiteral("0220"));
    baixa.SetDataBaixa(QDate());
    baixa.SetInstrucao1(QStringLiteral("1"));
    // Once the write-off date is cleared, the two instruction codes are written as given, 01
    // followed by 02.
    EXPECT_EQ(banco.MontarInstrucaoProtesto(baixa), QStringLiteral("0102"));
    // Neither protest nor write-off: the two codes zero-filled, trimmed, or refused.
    const struct {
        const char* instrucao1;
        const char* instrucao2;
        const char* codigos; // nullptr: refused
    } casos[] = {{"", "", "0000"},     {"6", "", "0600"},      {"07", "3", "0703"}, {" 7 ", "03", "0703"},
                 {"00", "99", "0099"}, {"123", "01", nullptr}, {"1", "x", nullptr}, {"", "-1", nullptr}};
    for (const auto& c : casos) {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetInstrucao1(QString::fromLatin1(c.instrucao1));
        t.SetInstrucao2(QString::fromLatin1(c.instrucao2));
        if (c.codigos)
            EXPECT_EQ(banco.MontarInstrucaoProtesto(t), QString::fromLatin1(c.codigos)) << c.instrucao1;
        else
            EXPECT_THROW(banco.MontarInstrucaoProtesto(t), EVeloraErro) << c.instrucao1;
    }

    // With no late-interest value the date field is all zeros, as long as the format.
    EXPECT_EQ(banco.FormatarDataMoraJuros(baixa, QStringLiteral("ddmmyyyy")), QStringLiteral("00000000"));
    baixa.SetValorMoraJuros(Currency(1));
    baixa.SetDataMoraJuros(QDate(2025, 3, 11));
    // Once a value and a date exist, the date is written in the given day-month-year format.
    EXPECT_EQ(banco.FormatarDataMoraJuros(baixa, QStringLiteral("ddmmyyyy")), QStringLiteral("11032025"));
}

TEST_F(BancoClassTest, NossoNumeroDaRemessaQuandoOBancoEmite) {
    // When the bank issues the slip, the remittance nosso número is all zeros with digit 0
    // whatever the título holds.
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite);
    titulo.SetNossoNumero(QStringLiteral("123"));
    const TVzNossoNumeroRemessa n = banco.MontarNossoNumeroRemessa(titulo);
    EXPECT_EQ(n.Numero, QStringLiteral("0000000000"));
    EXPECT_EQ(n.Digito, QStringLiteral("0"));
}

// One registry for the whole program: a number gives its kind, a served kind has its bank's own layout
// under the bank's number (Santander's 8 and 353 write 33), any other kind is the base of no bank.
TEST(VzBancoSeletor, UmRegistroDeBancos) {
    using C = TVzTipoCobranca;
    const struct {
        int numero;
        C tipo;
        int layout; // the number the layout writes; 0: none of its own
    } casos[] = {{1, C::cobBancoDoBrasil, 1}, {8, C::cobSantander, 33},  {33, C::cobSantander, 33},
                 {353, C::cobSantander, 33},  {41, C::cobBanrisul, 41},  {104, C::cobCaixaEconomica, 104},
                 {237, C::cobBradesco, 237},  {341, C::cobItau, 341},    {389, C::cobBancoMercantil, 389},
                 {748, C::cobSicred, 748},    {756, C::cobBancoob, 756}, {21, C::cobBanestes, 0},
                 {399, C::cobHSBC, 0},        {643, C::cobNenhum, 0},    {999, C::cobNenhum, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(TVzBanco::TipoDoNumero(c.numero), c.tipo);
        EXPECT_EQ(TVzBanco::TemLayout(c.tipo), c.layout != 0);
        TVzBoleto boleto;
        boleto.Banco().SetTipoCobranca(c.tipo);
        // The number is the layout's own, so Santander's 8 and 353 read back as 33. Banestes and
        // HSBC have a kind but no layout, so they read 0.
        EXPECT_EQ(boleto.Banco().Numero(), c.layout);
    }
}

TEST(VzBancoSeletor, TrocaDeBancoELocalDePagamento) {
    TVzBoleto boleto;
    TVzBanco& banco = boleto.Banco();
    // A new boleto has no bank: number 0 and the name shown.
    EXPECT_EQ(banco.Numero(), 0);
    EXPECT_EQ(banco.Nome(), QStringLiteral("Não definido"));
    banco.SetTamanhoMaximoNossoNum(3);
    banco.SetTipoCobranca(TVzTipoCobranca::cobItau);
    EXPECT_EQ(banco.Numero(), 341);
    // Choosing a bank resets the nosso-número size to that bank's own (8 for Itaú), discarding the
    // earlier 3.
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(banco.LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do BANCO ITAU SA"));
    banco.SetLayoutVersaoArquivo(40);
    banco.SetTipoCobranca(TVzTipoCobranca::cobItau);
    // Selecting the same kind again keeps the layout version set before it.
    EXPECT_EQ(banco.LayoutVersaoArquivo(), 40);
    banco.SetTipoCobranca(TVzTipoCobranca::cobSantander);
    EXPECT_EQ(banco.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Santander"));
    banco.SetLocalPagamento(QStringLiteral("Em qualquer banco   "));
    banco.SetTipoCobranca(TVzTipoCobranca::cobBanrisul);
    // A payment place set by hand survives a change of bank and comes back with trailing blanks
    // trimmed.
    EXPECT_EQ(banco.LocalPagamento(), QStringLiteral("Em qualquer banco"));
    banco.SetTipoCobranca(TVzTipoCobranca::cobHSBC);
    EXPECT_EQ(banco.Numero(), 0);
}

// A two-character account digit lends its last character to the agency/account digit of CNAB 240.
TEST(VzBancoHeader240, DigitoDaContaDeDoisCaracteres) {
    TVzBoleto boleto;
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    TVzCedente& c = boleto.Cedente();
    c.SetConta(QStringLiteral("12345"));
    c.SetContaDigito(QStringLiteral("12"));
    // The 240 header comes out as two 240-character records joined by a two-character separator,
    // which explains the size 482.
    const QString header = boleto.Banco().GerarRegistroHeader240(1);
    EXPECT_EQ(c.DigitoVerificadorAgenciaConta(), QStringLiteral("2"));
    // The 12-digit zero-padded account is followed by both digit characters. The same span sits at
    // offset 59 in the second record, one position later than in the first.
    EXPECT_EQ(header.mid(58, 14), QStringLiteral("000000012345") + QStringLiteral("12"));
    EXPECT_EQ(header.mid(242 + 59, 14), QStringLiteral("000000012345") + QStringLiteral("12"));
    EXPECT_EQ(header.size(), 240 + 2 + 240);
}
