#include "platform/core/Texto.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Texto, AcentosEMaiusculas) {
    struct {
        const char* texto;
        const char* semAcento;
        const char* maiusculas;
    } casos[] = {
        {"ação", "acao", "AÇÃO"},
        {"Ü", "U", "Ü"},
        {"ç", "c", "Ç"},
        {"Nº 1ª", "N  1 ", "Nº 1ª"}, // ordinals are no letters: blanks
        {"Æsir straße ×÷", "Asir straBe x/", "ÆSIR STRASSE ×÷"},
        {"Łódź – ok\t", "?od?   ok ", "ŁÓDŹ – OK\t"}, // outside Windows-1252: "?"; dash and tab: blanks
        {"Ø ø Þ þ ÿ", "0 0 b b y", "Ø Ø Þ Þ Ÿ"},
        {"São João D'Ávila ôê", "Sao Joao D'Avila oe", "SÃO JOÃO D'ÁVILA ÔÊ"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Texto::RemoverAcentos(QString::fromUtf8(c.texto)), QString::fromUtf8(c.semAcento))
            << c.texto;
        EXPECT_EQ(Texto::Maiusculas(QString::fromUtf8(c.texto)), QString::fromUtf8(c.maiusculas)) << c.texto;
    }
    EXPECT_EQ(Texto::RemoverAcentos(QStringLiteral("a\r\nb\b")), QStringLiteral("a\r\nb\b"));
    // Fixed-width bank records upper-case a-z only.
    EXPECT_EQ(Texto::MaiusculasASCII(QStringLiteral("ação z")), QStringLiteral("AçãO Z"));
}

TEST(Texto, Digitos) {
    EXPECT_EQ(Texto::SomenteNumeros(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    EXPECT_EQ(Texto::SomenteNumeros(QStringLiteral("a١٢b")), QString()); // other scripts' digits are not 0-9
    EXPECT_TRUE(Texto::TextoNumerico(QStringLiteral("0123")));
    EXPECT_FALSE(Texto::TextoNumerico(QString()));
    EXPECT_FALSE(Texto::TextoNumerico(QStringLiteral("12 3")));
}

TEST(Texto, PreenchimentoECorte) {
    EXPECT_EQ(Texto::PreencherEsquerda(QStringLiteral("42"), 5, QLatin1Char('0')), QStringLiteral("00042"));
    EXPECT_EQ(Texto::PreencherDireita(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
    // A longer value keeps its first characters, on either side.
    EXPECT_EQ(Texto::PreencherEsquerda(QStringLiteral("123456"), 4, QLatin1Char('0')),
              QStringLiteral("1234"));
    EXPECT_EQ(Texto::PreencherDireita(QStringLiteral("COBRANCA SIMPLES"), 8), QStringLiteral("COBRANCA"));
    EXPECT_EQ(Texto::PreencherDireita(QStringLiteral("x"), 0), QString());
    EXPECT_EQ(Texto::ZerosEsquerda(QStringLiteral("123"), 6), QStringLiteral("000123"));
    EXPECT_EQ(Texto::ZerosEsquerda(QStringLiteral("1234567"), 6), QStringLiteral("1234567"));
    EXPECT_EQ(Texto::IntToStrZero(7, 3), QStringLiteral("007"));
    EXPECT_EQ(Texto::IntToStrZero(12345, 4), QStringLiteral("2345"));
    EXPECT_EQ(Texto::IntToStrZero(2019, 4), QStringLiteral("2019"));
    EXPECT_EQ(Texto::IntToStrZero(0, 2), QStringLiteral("00"));
    EXPECT_EQ(Texto::IntToStrZero(-5, 4), QStringLiteral("00-5"));
    EXPECT_EQ(Texto::IntToStrZero(std::numeric_limits<std::int64_t>::max(), 20),
              QStringLiteral("09223372036854775807"));
    EXPECT_EQ(Texto::IntToStrZero(5, 0), QString());
    EXPECT_EQ(Texto::Juntar(QStringLiteral("09"), QStringLiteral("123")), QStringLiteral("09123"));
    EXPECT_EQ(Texto::Juntar(QString(), QString()), QString());
}

TEST(Texto, CodigosCurtosSaoOsMesmosTextos) {
    for (int n = -1; n <= 100; ++n) {
        EXPECT_EQ(Texto::NumeroCurto(n), QString::number(n));
        const QByteArray codigo = QByteArray::number(n);
        EXPECT_EQ(Texto::CodigoCurto(codigo.constData()), QString::fromLatin1(codigo));
    }
    for (const char* codigo : {"00", "07", "", "DM", "0A", "123", "9"})
        EXPECT_EQ(Texto::CodigoCurto(codigo), QString::fromLatin1(codigo));
    EXPECT_EQ(Texto::CodigoCurto(nullptr), QString());
    // A change to a code handed out leaves the next one as it was.
    QString codigo = Texto::CodigoCurto("01");
    codigo[1] = QLatin1Char('X');
    codigo.append(QLatin1Char('Y'));
    EXPECT_EQ(codigo, QStringLiteral("0XY"));
    EXPECT_EQ(Texto::CodigoCurto("01"), QStringLiteral("01"));
    EXPECT_EQ(Texto::NumeroCurto(1), QStringLiteral("1"));
}

TEST(Texto, ConversaoComPadrao) {
    EXPECT_EQ(Texto::TextoParaInteiro(QStringLiteral(" 0012 ")), 12);
    EXPECT_EQ(Texto::TextoParaInteiro(QStringLiteral("-7")), -7);
    EXPECT_EQ(Texto::TextoParaInteiro(QStringLiteral("12345-X"), -1), -1);
    EXPECT_EQ(Texto::TextoParaInteiro(QStringLiteral(""), 5), 5);
    EXPECT_EQ(Texto::TextoParaInteiro(QStringLiteral("2147483648"), -1), -1);
    EXPECT_EQ(Texto::TextoParaInteiro(QStringLiteral("-2147483648")), std::numeric_limits<int>::min());
    EXPECT_EQ(Texto::TextoParaInteiro64(QStringLiteral("-9223372036854775808")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Texto::TextoParaInteiro64(QStringLiteral("9223372036854775808"), 3), 3);
    EXPECT_DOUBLE_EQ(Texto::TextoParaReal(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(Texto::TextoParaReal(QStringLiteral(" -2.25 ")), -2.25);
    EXPECT_DOUBLE_EQ(Texto::TextoParaReal(QStringLiteral("1.234,5"), -1), -1);
    EXPECT_DOUBLE_EQ(Texto::TextoParaReal(QStringLiteral("1e3"), -1), -1);
    EXPECT_DOUBLE_EQ(Texto::TextoParaReal(QStringLiteral("abc"), 9), 9);
}

TEST(Texto, DecimalComSeparador) {
    EXPECT_EQ(Texto::DecimalParaTexto(12.5, 2), QStringLiteral("12,50"));
    EXPECT_EQ(Texto::DecimalParaTexto(12.5, 2, QLatin1Char('.')), QStringLiteral("12.50"));
    EXPECT_EQ(Texto::DecimalParaTexto(10, 10, QLatin1Char('.')), QStringLiteral("10.0000000000"));
    EXPECT_EQ(Texto::DecimalParaTexto(-3.5, 0, QLatin1Char('.')), QStringLiteral("-4"));
    EXPECT_EQ(Texto::DecimalParaTexto(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(Texto::DecimalParaTexto(1234567.891, 1), QStringLiteral("1234567,9"));
}

// The UTF-8 of a text is toUtf8's to the byte, whatever stands at the edges of the pieces it is converted in
// (a surrogate pair, a lone surrogate), in a buffer with the room asked for and not three times the text.
TEST(Texto, Utf8ComoToUtf8NoTamanhoDoTexto) {
    const QString a4095(4095, QLatin1Char('a'));
    const QChar alta(char16_t(0xD83D)), baixa(char16_t(0xDE00)); // U+1F600 as a pair
    const QString casos[] = {
        QString(),
        QStringLiteral("<NFe>ação, 日本</NFe>"),
        a4095 + alta + baixa + QStringLiteral("fim"),       // a pair across the first piece's edge
        a4095 + alta + QStringLiteral("x") + a4095,          // a lone high surrogate at that edge
        QStringLiteral("meio") + baixa + QStringLiteral("x"), // a lone low surrogate
        QStringLiteral("fim") + alta,                        // a lone high surrogate at the very end
        QString(20000, QChar(char16_t(0x00E7))) + a4095,     // two-byte characters over several pieces
    };
    for (const QString& texto : casos) {
        const QByteArray r = Texto::Utf8(texto, 100);
        EXPECT_EQ(r, texto.toUtf8()) << texto.size();
        EXPECT_GE(r.capacity(), r.size() + 100);
    }
    const QString grande(100000, QLatin1Char('x'));
    EXPECT_LT(Texto::Utf8(grande, 4096).capacity(), 110000);
}
