#include "platform/core/PaginaCodigo.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {
bool Indefinido(int b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}
} // namespace

// Every character the code page holds comes back as the same byte.
TEST(PaginaCodigo, IdaEVoltaDeTodosOsCaracteres) {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        if (!Indefinido(b)) bytes.append(char(b));
    const QString texto = PaginaCodigo::DeWindows1252(bytes);
    ASSERT_EQ(texto.size(), bytes.size());
    EXPECT_EQ(texto.at(0x80), QChar(0x20AC)); // euro sign
    EXPECT_TRUE(PaginaCodigo::CabeEmWindows1252(texto));
    bool ok = false;
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(texto, &ok), bytes);
    EXPECT_TRUE(ok);
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(QStringLiteral("Ação €"), &ok), QByteArray("A\xE7\xE3o \x80"));
}

TEST(PaginaCodigo, CaractereAusenteEhInformado) {
    bool ok = true;
    qsizetype primeiro = -1;
    const QByteArray b = PaginaCodigo::ParaWindows1252(QStringLiteral("Łódź ok ✓"), &ok, &primeiro);
    EXPECT_FALSE(ok);
    EXPECT_EQ(primeiro, 0);
    EXPECT_EQ(b, QByteArray("?\xF3"
                            "d? ok ?"));
    EXPECT_FALSE(PaginaCodigo::CabeEmWindows1252(QStringLiteral("x✓")));
    // An emoji (two UTF-16 units) is one missing character, written as one '?'.
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(QStringLiteral("a😀b"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    // A surrogate without its partner (a pair cut in two) is one "?" too, and the character after it
    // stays: every unit of text that is no pair gives exactly one byte.
    const QChar alto(0xD83D), baixo(0xDE00);
    const struct {
        QString texto;
        QByteArray bytes;
    } soltos[] = {
        {QStringLiteral("a") + alto + QStringLiteral("bc"), "a?bc"},
        {QStringLiteral("a") + alto, "a?"},
        {QStringLiteral("a") + baixo + QStringLiteral("b"), "a?b"},
        {QString(alto) + alto + baixo + QStringLiteral("x"), "??x"},
    };
    for (const auto& c : soltos)
        EXPECT_EQ(PaginaCodigo::ParaWindows1252(c.texto), c.bytes) << c.bytes.constData();
    // The undefined bytes are not invented characters.
    EXPECT_EQ(PaginaCodigo::DeWindows1252(QByteArray("\x81")), QString(QChar(0xFFFD)));
}
