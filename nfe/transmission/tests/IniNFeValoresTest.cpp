/*
 * Checks the INI value helpers in the IniNFe namespace. Numbers and money are written in one fixed
 * form and read by a rule that accepts either separator. Dates and date-times are written and
 * read, section names get numbered, values are escaped, and INI content is loaded from text or
 * from a file. Each fixture test runs with German as the default locale and restores the C locale
 * afterwards, so any helper that consulted the locale would produce or accept different
 * characters. Most tests are tables of input and expected text or validity, checked row by row.
 */
#include "nfe/transmission/IniNFeValores.h"

#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace IniNFe;

namespace {

// The machine's locale must not change a single character of the form.
class ValoresIni : public ::testing::Test {
protected:
    // German uses "," for decimals and "." for thousands, so its output differs from the C
    // locale's; every expected text below must still come out the same.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Restoring the C locale keeps later tests in the same binary from inheriting German.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The table fixes the written form of doubles. The decimal separator is ",", with no trailing
// zeros and no fraction on whole numbers. An "E" exponent is used below 0.00001 (1e-7, 1.5e-6) and
// from 1e14 up, while 99999999999999 stays plain. At most 15 significant digits are kept, so 1/3
// becomes "0,333333333333333".
TEST_F(ValoresIni, NumerosEscritosNaFormaFixa) {
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{12.5, "12,5"},
                 {100, "100"},
                 {0, "0"},
                 {-0.75, "-0,75"},
                 {1e-7, "1E-7"},
                 {1.5e-6, "1,5E-6"},
                 {0.00001, "0,00001"},
                 {0.1234567891, "0,1234567891"},
                 {123456789012345.0, "1,23456789012345E14"},
                 {99999999999999.0, "99999999999999"},
                 {1e15, "1E15"},
                 {1e14, "1E14"},
                 {4.0, "4"},
                 {3.1, "3,1"},
                 {1.0 / 3, "0,333333333333333"}};
    // The streamed expected text names the failing row, since gtest would otherwise show only the
    // two values.
    for (const auto& c : casos)
        EXPECT_EQ(NumeroParaTexto(c.valor), QLatin1String(c.texto)) << c.texto;

    // Currency raw units are ten-thousandths, so raw 125000 is 12.5 and raw -7500 is -0.75. Raw 1
    // prints its single unit as "0,0001", and a default Currency prints "0".
    EXPECT_EQ(MoedaParaTexto(Currency::FromRaw(125000)), QStringLiteral("12,5"));
    EXPECT_EQ(MoedaParaTexto(Currency::FromRaw(-7500)), QStringLiteral("-0,75"));
    EXPECT_EQ(MoedaParaTexto(Currency()), QStringLiteral("0"));
    EXPECT_EQ(MoedaParaTexto(Currency::FromRaw(1)), QStringLiteral("0,0001"));
    // FromInt64 takes whole units, so 123456789012 prints with no fraction.
    EXPECT_EQ(MoedaParaTexto(Currency::FromInt64(123456789012)), QStringLiteral("123456789012"));
}

// The number rule: "." and "," are both the decimal separator; money goes to the nearest ten-thousandth
// with a tie to the even neighbour; empty is no value; a text that is no number is refused.
TEST_F(ValoresIni, NumerosLidosPelaRegra) {
    // Rows give the text, whether it reads, and the expected raw money. "0,00007" is 0.7 units and
    // rounds to 1. "0,00005" is an exact half and goes to the even 0, while "0,00015" is 1.5 and
    // goes to the even 2. "1,5E2" is 150, so 1500000 raw. A text with both separators, such as
    // "1.234,56", is refused, because "." counts as a decimal point, not a thousands mark.
    const struct {
        const char* texto;
        bool valido;
        std::int64_t moeda; // raw, 1/10000
    } casos[] = {{"12.5", true, 125000},   {"12,5", true, 125000}, {" 12,5 ", true, 125000},
                 {"0,00007", true, 1},     {"0,00005", true, 0},   {"0,00015", true, 2},
                 {"-3", true, -30000},     {",5", true, 5000},     {"1E-7", true, 0},
                 {"1,5E2", true, 1500000}, {"1.234,56", false, 0}, {"12a", false, 0},
                 {"R$ 10", false, 0},      {"1,234.56", false, 0}, {"--1", false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Starting from the opposite of the expectation proves the function writes the flag rather
        // than leaving it untouched.
        bool valido = !c.valido;
        const std::optional<Currency> moeda = TextoParaMoeda(QLatin1String(c.texto), valido);
        EXPECT_EQ(valido, c.valido);
        if (c.valido) {
            ASSERT_TRUE(moeda.has_value());
            EXPECT_EQ(moeda->Raw(), c.moeda);
            // Every text the money reader accepts must also be accepted by the decimal reader.
            bool decimalValido = false;
            EXPECT_TRUE(TextoParaDecimal(QLatin1String(c.texto), decimalValido).has_value());
            EXPECT_TRUE(decimalValido);
        } else {
            EXPECT_FALSE(moeda.has_value());
        }
    }
    // Blank text gives no value yet counts as valid: empty means absent, not an error.
    bool valido = false;
    EXPECT_FALSE(TextoParaMoeda(QStringLiteral("  "), valido).has_value());
    EXPECT_TRUE(valido);
    // The decimal reader keeps full double precision, beyond the four places money keeps.
    EXPECT_DOUBLE_EQ(*TextoParaDecimal(QStringLiteral("0,1234567891"), valido), 0.1234567891);
}

TEST_F(ValoresIni, DatasNaFormaFixaEPelaRegra) {
    const QDateTime manha(QDate(2019, 5, 6), QTime(8, 9, 10), Qt::UTC);
    // The date form is dd/MM/yyyy with the time dropped.
    EXPECT_EQ(DataParaTexto(manha), QStringLiteral("06/05/2019"));
    EXPECT_EQ(DataHoraParaTexto(manha), QStringLiteral("06/05/2019 08:09:10"));
    // A date-time at midnight is written as the date alone, without " 00:00:00".
    EXPECT_EQ(DataHoraParaTexto(QDateTime(QDate(2019, 5, 6), QTime(0, 0), Qt::UTC)),
              QStringLiteral("06/05/2019"));
    // An invalid QDateTime is written as this fixed date.
    EXPECT_EQ(DataHoraParaTexto(QDateTime()), QStringLiteral("30/12/1899"));

    // The reader accepts "-" as well as "/", single-digit day and month, hh:mm without seconds,
    // and two-digit years (19 read as 2019). "0", "" and the fixed date all read as valid with no
    // date. ISO text, 31 February and hour 25 are refused.
    const struct {
        const char* texto;
        bool valido;
        QDateTime esperado;
    } casos[] = {
        {"10-05-2019", true, QDateTime(QDate(2019, 5, 10), QTime(0, 0), Qt::UTC)},
        {"06/05/2019 08:09:10", true, manha},
        {"6/5/2019 8:09", true, QDateTime(QDate(2019, 5, 6), QTime(8, 9), Qt::UTC)},
        {"06/05/19", true, QDateTime(QDate(2019, 5, 6), QTime(0, 0), Qt::UTC)},
        {"0", true, QDateTime()},
        {"", true, QDateTime()},
        {"30/12/1899", true, QDateTime()},
        {"2019-05-10T10:00:00-03:00", false, {}},
        {"2019-05-10", false, {}},
        {"31/02/2019", false, {}},
        {"06/05/2019 25:00", false, {}},
        {"amanhã", false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Presetting a valid value shows whether the reader replaced it when it reports success
        // with no date.
        QDateTime lido = QDateTime(QDate(2000, 1, 1), QTime(1, 1), Qt::UTC);
        EXPECT_EQ(TextoParaDataHora(QString::fromUtf8(c.texto), lido), c.valido);
        if (c.valido) {
            // For the no-date rows only validity is compared; the values are compared only when a
            // date is expected.
            EXPECT_EQ(lido.isValid(), c.esperado.isValid());
            if (c.esperado.isValid()) {
                EXPECT_EQ(lido, c.esperado);
            }
        }
    }
}

// Each index is appended as three zero-padded digits in order. 1234 is expected to become "123",
// keeping only the first three characters.
TEST_F(ValoresIni, SecoesNumeradasEEscapes) {
    EXPECT_EQ(NomeNumerado(QStringLiteral("NFRef"), {1}), QStringLiteral("NFRef001"));
    EXPECT_EQ(NomeNumerado(QStringLiteral("LADI"), {2, 1, 3}), QStringLiteral("LADI002001003"));
    EXPECT_EQ(NomeNumerado(QStringLiteral("Produto"), {1234}), QStringLiteral("Produto123"));

    // Line breaks and a literal escape survive; other backslashes stay as they are.
    for (const QString& valor :
         {QStringLiteral("linha 1\r\nlinha 2\n"), QStringLiteral("C:\\x41\\pasta\\xyz"),
          QStringLiteral("sem nada"), QStringLiteral("\\x0A")}) {
        // The coded value must hold no CR or LF, so it fits on one INI line, and decoding must
        // restore it exactly. This holds even for a text that already contains a literal "\x0A".
        const QString codificado = Codificar(valor);
        EXPECT_FALSE(codificado.contains(QLatin1Char('\n')) || codificado.contains(QLatin1Char('\r')));
        EXPECT_EQ(Decodificar(codificado), valor);
    }
    // A backslash not followed by x is left as it is when coding.
    EXPECT_EQ(Codificar(QStringLiteral("a\\b")), QStringLiteral("a\\b"));
    // A \xHH sequence decodes to the character with that code, so \xE3 gives "ã" and \x5B, \x5D
    // give the brackets. "\xZZ" is not hex and is kept literally.
    EXPECT_EQ(Decodificar(QStringLiteral("Jo\\xE3o \\x5B1\\x5D \\xZZ")), QStringLiteral("João [1] \\xZZ"));
}

// Returns the message of the EVeloraErro thrown while loading, or a marker that matches no
// expected message when nothing is thrown.
QString Falha(const QString& entrada) {
    TIniSecionado ini;
    try {
        CarregarIniOuArquivo(ini, entrada);
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem exceção)");
}

// INI content is taken as it is; anything else must name an existing file.
TEST_F(ValoresIni, CarregaTextoOuArquivo) {
    TIniSecionado ini;
    // CR LF endings are accepted, and only the first "=" splits key from value, so the value is
    // "A=B".
    CarregarIniOuArquivo(ini, QStringLiteral("[Emitente]\r\nxNome=A=B\r\n"));
    // The section and key lookups ignore case: "EMITENTE", "emitente" and "XNOME" all find what
    // "[Emitente]" and "xNome" wrote.
    ASSERT_TRUE(ini.Secao(QStringLiteral("EMITENTE")));
    EXPECT_EQ(
        ini.Secao(QStringLiteral("EMITENTE"))->LerTexto(QStringLiteral("emitente"), QStringLiteral("XNOME")),
        QStringLiteral("A=B"));

    // A path to an existing file is loaded from disk instead of being parsed as INI text.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nota.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written as UTF-8 so the accented value checks that the load decodes it the same
    // way.
    f.write(QStringLiteral("[Emitente]\nxNome=Açúcar União\n").toUtf8());
    f.close();
    // The same object is reloaded, and the Emitente section now holds the file's value.
    CarregarIniOuArquivo(ini, arquivo);
    EXPECT_EQ(
        ini.Secao(QStringLiteral("Emitente"))->LerTexto(QStringLiteral("Emitente"), QStringLiteral("xNome")),
        QStringLiteral("Açúcar União"));

    // Empty text, XML and a long run of letters without a section all get the invalid-INI message.
    // Only the path inside the temporary folder gets the not-found message, which quotes that
    // path.
    const QString invalida = QStringLiteral("String INI informada não é válida.");
    EXPECT_EQ(Falha({}), invalida);
    EXPECT_EQ(Falha(QStringLiteral("<NFe><infNFe/></NFe>")), invalida);
    EXPECT_EQ(Falha(QString(255, QLatin1Char('a'))), invalida);
    const QString ausente = pasta.filePath(QStringLiteral("nao-existe.ini"));
    EXPECT_EQ(Falha(ausente), QStringLiteral("Arquivo: %1 não encontrado.").arg(ausente));
}

} // namespace
