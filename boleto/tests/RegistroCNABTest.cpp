#include "boleto/RegistroCNAB.h"
#include "boleto/RemessaCNAB.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"
#include "testsupport/ImpressaoQt.h"

#include <QBuffer>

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

namespace {

// A text field as the record holds it, character by character from the public helpers: one position
// per character, capitals when asked, then the code page ("?" for what it lacks), cut or blank-padded.
QString CampoEsperado(const QString& texto, int largura, bool maiusculas) {
    QString t = TextoDeCampo(texto);
    if (maiusculas) t = MaiusculasRegistro(t);
    t = PaginaCodigo::DeWindows1252(PaginaCodigo::ParaWindows1252(t));
    return t.left(largura).leftJustified(largura, QLatin1Char(' '));
}

} // namespace

TEST(RegistroCNAB, TextoEmBlocosIgualAoDeCaractereACaractere) {
    const QString sobra = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the Basic Multilingual Plane
    const QString textos[] = {
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("ABCDEFGH"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz 0123456789"),
        QStringLiteral("José da Conceição 12345"),
        QStringLiteral("ÀÉÎÕÜÇàéîõüç ÿ ß ÷ ×"),
        QStringLiteral("Rua das Acácias, 100\tfundos\r\nbloco B"),
        QStringLiteral("valor: 10 € — Œuvre „x“ ğ ş"),
        QStringLiteral("abcdefg") + QChar(0x85) + QStringLiteral("hijklmnop") + QChar(0x7F) +
            QStringLiteral("q"),
        QStringLiteral("12345678") + sobra + QStringLiteral("abcdefgh") + QChar(0xD83D) + QStringLiteral("z"),
    };
    for (const bool maiusculas : {false, true})
        for (const QString& texto : textos)
            for (const int largura : {1, 7, 8, 9, 16, 40}) {
                TRegistroCNAB r(largura, maiusculas);
                r.Texto(1, largura, texto);
                EXPECT_EQ(r.Linha(), CampoEsperado(texto, largura, maiusculas))
                    << texto.toStdString() << " " << largura << " " << maiusculas;
            }
}

TEST(RegistroCNAB, CamposForaDeOrdemSaoConferidosComoOsDemais) {
    TRegistroCNAB r(130);
    r.Zeros(1, 10).Texto(71, 130, QStringLiteral("fim")).Brancos(11, 70);
    EXPECT_EQ(r.Linha(), QStringLiteral("0000000000") + QString(60, QLatin1Char(' ')) +
                             QStringLiteral("fim") + QString(57, QLatin1Char(' ')));
    // Overlaps and gaps are found in either order, whether the field crosses a 64-position word or not.
    TRegistroCNAB sobreposto(130);
    sobreposto.Zeros(1, 10).Zeros(60, 70);
    EXPECT_THROW(sobreposto.Zeros(5, 5), std::logic_error);
    EXPECT_THROW(sobreposto.Zeros(11, 60), std::logic_error);
    EXPECT_THROW(sobreposto.Zeros(70, 71), std::logic_error);
    sobreposto.Zeros(11, 59).Zeros(71, 129);
    EXPECT_THROW(sobreposto.Linha(), std::logic_error);
    sobreposto.Zeros(130, 130);
    EXPECT_EQ(sobreposto.Linha(), QString(130, QLatin1Char('0')));
    // In order, a field past the end or starting before the next free position.
    TRegistroCNAB emOrdem(10);
    EXPECT_THROW(emOrdem.Zeros(1, 11), std::logic_error);
    EXPECT_THROW(emOrdem.Zeros(0, 1), std::logic_error);
    emOrdem.Zeros(1, 5);
    EXPECT_THROW(emOrdem.Zeros(5, 10), std::logic_error);
    EXPECT_THROW(TRegistroCNAB(TRegistroCNAB::TamanhoMaximo + 1), std::logic_error);
}

TEST(RegistroCNAB, DigitosDeTextoPontuado) {
    TRegistroCNAB r(30);
    r.Digitos(1, 14, QStringLiteral("12.345.678/0001-90"), QStringLiteral("CNPJ"))
        .Digitos(15, 22, QStringLiteral("01310-100"), QStringLiteral("CEP"))
        .Digitos(23, 25, QStringLiteral("00.012"), QStringLiteral("Código"))
        .Digitos(26, 30, QString(), QStringLiteral("Vazio"));
    EXPECT_EQ(r.Linha(), QStringLiteral("123456780001900131010001200000"));
    // A number too long is refused as NumeroTexto refuses its digits.
    for (const char* valor : {"12.345", "1-2-3-4", "9876"})
        try {
            TRegistroCNAB(3).Digitos(1, 3, QString::fromLatin1(valor), QStringLiteral("Código"));
            ADD_FAILURE() << valor;
        } catch (const EVeloraErro& e) {
            try {
                TRegistroCNAB(3).NumeroTexto(1, 3, Texto::SomenteNumeros(QString::fromLatin1(valor)),
                                             QStringLiteral("Código"));
                ADD_FAILURE() << valor;
            } catch (const EVeloraErro& esperado) {
                EXPECT_EQ(e.Mensagem(), esperado.Mensagem());
            }
        }
}

// A CPF or CNPJ where a layout holds one: a CNPJ with letters goes whole, right-aligned and zero-filled as
// the digits of a numeric one go (those exactly as Digitos places them); a text whose letters make no CNPJ
// gives its digits alone. A field too narrow for the fourteen characters refuses them.
TEST(RegistroCNAB, DocumentoGuardaAsLetrasDoCNPJ) {
    const struct {
        const char* valor;
        int largura;
        const char* campo;    // as the record holds it
        const char* esquerda; // DocumentoDoCampo's text, for a layout that aligns it on the left
    } casos[] = {
        {"12.ABC.345/01DE-35", 14, "12ABC34501DE35", "12ABC34501DE35"},
        {"12.abc.345/01de-35", 15, "012ABC34501DE35", "12ABC34501DE35"},
        {"12ABC34501DE35", 14, "12ABC34501DE35", "12ABC34501DE35"},
        {"11.222.333/0001-81", 15, "011222333000181", "11222333000181"},
        {"529.982.247-25", 14, "00052998224725", "52998224725"},
        {"ISENTO", 14, "00000000000000", ""},
        {"", 14, "00000000000000", ""},
    };
    for (const auto& c : casos) {
        const QString valor = QString::fromLatin1(c.valor);
        TRegistroCNAB r(c.largura);
        r.Documento(1, c.largura, valor, QStringLiteral("CNPJ/CPF do sacado"));
        EXPECT_EQ(r.Linha(), QString::fromLatin1(c.campo)) << c.valor;
        // Where no letter is kept, the field is what the digits alone always gave.
        if (Texto::TextoNumerico(r.Linha())) {
            TRegistroCNAB digitos(c.largura);
            digitos.Digitos(1, c.largura, valor, QStringLiteral("CNPJ/CPF do sacado"));
            EXPECT_EQ(r.Linha(), digitos.Linha()) << c.valor;
        }
        EXPECT_EQ(DocumentoDoCampo(valor, c.largura, QStringLiteral("CNPJ/CPF do sacado")),
                  QString::fromLatin1(c.esquerda))
            << c.valor;
    }
    const QString naoCabe =
        QStringLiteral("O valor 12ABC34501DE35 não cabe no campo \"CNPJ/CPF do avalista\" (13 posições).");
    const QString cnpj = QStringLiteral("12.ABC.345/01DE-35");
    try {
        TRegistroCNAB(13).Documento(1, 13, cnpj, QStringLiteral("CNPJ/CPF do avalista"));
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), naoCabe);
    }
    try {
        DocumentoDoCampo(cnpj, 13, QStringLiteral("CNPJ/CPF do avalista"));
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), naoCabe);
    }
}

TEST(RegistroCNAB, DatasComoOCalendarioDoQt) {
    QList<QDate> datas = {QDate(1, 1, 1),      QDate(1582, 10, 4),  QDate(1582, 10, 15),
                          QDate(1899, 12, 31), QDate(1900, 2, 28),  QDate(1900, 3, 1),
                          QDate(2000, 2, 29),  QDate(2024, 12, 31), QDate(9999, 12, 31)};
    for (qint64 dia = QDate(1, 1, 1).toJulianDay(); dia <= QDate(9999, 12, 31).toJulianDay(); dia += 97)
        datas.append(QDate::fromJulianDay(dia));
    for (const QDate& data : datas) {
        TRegistroCNAB r(14);
        r.Data(1, 6, data).Data(7, 14, data);
        EXPECT_EQ(r.Linha(),
                  data.toString(QStringLiteral("ddMMyy")) + data.toString(QStringLiteral("ddMMyyyy")))
            << data.toString(Qt::ISODate).toStdString();
    }
    // No date, the day zero of stored dates and the years a field cannot hold are zeros.
    for (const QDate& nenhuma : {QDate(), Datas::DataZero(), QDate(-1, 12, 31), QDate(10000, 1, 1)}) {
        TRegistroCNAB r(14);
        r.Data(1, 6, nenhuma).Data(7, 14, nenhuma);
        EXPECT_EQ(r.Linha(), QString(14, QLatin1Char('0')));
    }
}

// A remittance written to a device keeps its last item (a title's segments) whole, also when the block
// written to make room for a segment took the segments before it; with accents removed from the file, as
// the records were built.
TEST(RemessaCNAB, UltimoItemInteiroQuandoUmBlocoOCorta) {
    for (const bool semAcentos : {false, true}) {
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        TRemessaCNAB remessa(destino, semAcentos);
        bool cortado = false;
        for (int i = 1; i <= 1000; ++i) {
            QStringList segmentos;
            for (int s = 1; s <= 3; ++s) {
                TRegistroCNAB r(400);
                r.Texto(1, 394, QStringLiteral("Título %1, segmento %2, ação").arg(i).arg(s))
                    .Numero(395, 400, 3 * i + s, QStringLiteral("Sequência"));
                segmentos.append(r.Linha());
                const qint64 escritos = destino.size();
                if (s == 1) {
                    remessa.append(r);
                } else {
                    remessa.Continuar(r);
                    cortado = cortado || destino.size() != escritos;
                }
            }
            ASSERT_EQ(remessa.last(), segmentos.join(QStringLiteral("\r\n"))) << i << " " << semAcentos;
        }
        const QString ultimo = remessa.last();
        remessa.Concluir();
        EXPECT_EQ(remessa.last(), ultimo);
        EXPECT_TRUE(cortado) << "nenhum bloco cortou um item";
        EXPECT_EQ(destino.data().count("\r\n"), 3000);
        // The file has the accents removed or kept, whatever the last item keeps.
        EXPECT_TRUE(destino.data().contains(
            PaginaCodigo::ParaWindows1252(semAcentos ? QStringLiteral("acao") : QStringLiteral("ação"))));
    }
}
