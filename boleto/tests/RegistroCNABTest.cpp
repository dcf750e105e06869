#include "boleto/RegistroCNAB.h"

#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(RegistroCNAB, CamposNasPosicoes) {
    TRegistroCNAB r(30, true);
    r.Texto(1, 6, QStringLiteral("comércio ltda"))
        .TextoDireita(7, 9, QStringLiteral("MX"))
        .Numero(10, 13, 42, QStringLiteral("Número"))
        .NumeroTexto(14, 16, QStringLiteral("0007"), QStringLiteral("Código"))
        .Valor(17, 22, Currency::Parse(QStringLiteral("12.345")), QStringLiteral("Valor"))
        .Data(23, 28, QDate())
        .Brancos(29, 29)
        .Zeros(30, 30);
    EXPECT_EQ(r.Linha(), QStringLiteral("COMÉRC MX0042007001234000000 0"));
}

TEST(RegistroCNAB, QuebraDeLinhaViraBranco) {
    TRegistroCNAB r(8);
    r.Texto(1, 8, QStringLiteral("a\r\nb\tc"));
    EXPECT_EQ(r.Linha(), QStringLiteral("a  b c  "));
    TRegistroCNAB emoji(3);
    emoji.Texto(1, 3, QString::fromUtf8("a\xF0\x9F\x98\x80z"));
    EXPECT_EQ(emoji.Linha(), QStringLiteral("a?z"));
    // Half of a pair (an emoji cut by a "first character") is one position as well.
    const QChar alto(0xD83D), baixo(0xDE00);
    EXPECT_EQ(TextoDeCampo(QString(alto) + QStringLiteral("b") + baixo + alto + baixo + alto),
              QStringLiteral("?b???"));
}

TEST(RegistroCNAB, CampoNumericoSoAceitaDigitos) {
    for (const char* valor : {"12.3X-4", "X9", "1 2", "-5", "\xC2\xB9"})
        try {
            TRegistroCNAB(12).NumeroTexto(1, 12, QString::fromUtf8(valor), QStringLiteral("Conta"));
            ADD_FAILURE() << valor;
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(
                e.Mensagem(),
                QStringLiteral("O campo \"Conta\" só aceita dígitos: \"%1\".").arg(QString::fromUtf8(valor)));
        }
    TRegistroCNAB r(5);
    r.NumeroTexto(1, 3, QStringLiteral(" 9 "), QStringLiteral("Carteira"))
        .NumeroTexto(4, 5, {}, QStringLiteral("C"));
    EXPECT_EQ(r.Linha(), QStringLiteral("00900"));
}

TEST(RegistroCNAB, NumeroQueNaoCabeERecusado) {
    try {
        TRegistroCNAB(7).Numero(1, 7, 12345678, QStringLiteral("Número da remessa"));
        FAIL();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("O valor 12345678 não cabe no campo \"Número da remessa\" (7 posições)."));
    }
    EXPECT_THROW(TRegistroCNAB(5).Valor(1, 5, Currency(1000), QStringLiteral("Valor")), EVeloraErro);
    EXPECT_THROW(TRegistroCNAB(5).Valor(1, 5, Currency(-1), QStringLiteral("Valor")), EVeloraErro);
    EXPECT_THROW(TRegistroCNAB(2).NumeroTexto(1, 2, QStringLiteral("123"), QStringLiteral("C")), EVeloraErro);
}

TEST(RegistroCNAB, LacunaOuSobreposicaoEErroDoLayout) {
    TRegistroCNAB lacuna(4);
    lacuna.Zeros(1, 2).Zeros(4, 4);
    EXPECT_THROW(lacuna.Linha(), std::logic_error);
    TRegistroCNAB sobreposto(4);
    sobreposto.Zeros(1, 2);
    EXPECT_THROW(sobreposto.Brancos(2, 4), std::logic_error);
    EXPECT_THROW(sobreposto.Brancos(4, 5), std::logic_error);
}
