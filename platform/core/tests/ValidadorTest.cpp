/*
 * Tests for Validador: CPF and CNPJ check digits, numeric or alphanumeric, with their masks and
 * cleaned forms. They also cover the messages of Validar and the throwing Exigir, and state
 * registrations per UF, one set read from a TSV sample file. GTIN lengths and prefixes and CEP
 * ranges per UF are tested too. Validar returns an empty text for a valid document and a message
 * naming the fault otherwise. The Valido functions answer the same question as a bool. Caso pairs
 * a document with its verdict for tables that need no UF.
 */
#include "platform/core/Validador.h"
#include "platform/core/Excecoes.h"

#include "testsupport/ImpressaoQt.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

using Validador::TTipoDocumento;

namespace {

struct Caso {
    const char* documento;
    bool valido;
};

} // namespace

// An empty CPF and one of repeated digits fail here. A space-separated CPF or a letter also fails.
TEST(Validador, CPF) {
    const Caso casos[] = {
        {"123.456.789-09", true},
        {"12345678909", true},
        {"529.982.247-25", true},
        {"123.456.789-00", false},
        {"123.456.789-90", false},
        {"111.111.111-11", false},
        {"1234567890", false},
        {"123456789091", false},
        {"123 456 789 09", false},
        {"123.456.789-0X", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::CPFValido(QString::fromLatin1(c.documento)), c.valido) << c.documento;
}

// Swapping the two check digits (…-18) or changing one fails, and the all-zero CNPJ and an empty
// text are refused.
TEST(Validador, CNPJ) {
    const Caso casos[] = {
        {"11.222.333/0001-81", true},  {"11222333000181", true},
        {"04.252.011/0001-10", true},  {"11.222.333/0001-80", false},
        {"11.222.333/0001-18", false}, {"11.222.333/0001-8X", false},
        {"00000000000000", false},     {"1122233300018", false},
        {"11 222 333 0001 81", false}, {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::CNPJValido(QString::fromLatin1(c.documento)), c.valido) << c.documento;
    // More than eleven digits is judged as a CNPJ, otherwise as a CPF.
    EXPECT_TRUE(Validador::CNPJouCPFValido(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(Validador::CNPJouCPFValido(QStringLiteral("123.456.789-09")));
    // Twelve digits are more than eleven, so this is judged as a CNPJ and fails on its length.
    EXPECT_FALSE(Validador::CNPJouCPFValido(QStringLiteral("112223330001")));
}

// Since July 2026 a CNPJ's first twelve places take capital letters, each weighing its code minus 48; the
// Receita's example is 12.ABC.345/01DE-35. Numeric CNPJs keep their digits and check digits.
TEST(Validador, CNPJAlfanumerico) {
    // Letters count in the check-digit sums, so changing one letter (DE → DF) breaks the digits
    // just as a changed digit would. The check digits themselves must be digits (A5 fails). A
    // character that is not an ASCII letter or digit, such as # or Ç, gets the content message.
    struct {
        const char* documento;
        const char* mensagem; // empty: valid
    } casos[] = {
        {"12.ABC.345/01DE-35", ""},
        {"12ABC34501DE35", ""},
        {"12.abc.345/01de-35", ""},
        {"12ABC34501DE36", "Dígito verificador do CNPJ inválido."},
        {"12ABC34501DEA5", "Dígito verificador do CNPJ inválido."},
        {"12ABC34501DF35", "Dígito verificador do CNPJ inválido."},
        {"12ABC3450#DE35", "CNPJ deve conter apenas dígitos e letras."},
        {"12ABÇ34501DE35", "CNPJ deve conter apenas dígitos e letras."},
        {"12ABC34501DE3", "CNPJ deve ter 14 caracteres."},
        {"11.222.333/0001-81", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::Validar(TTipoDocumento::CNPJ, QString::fromUtf8(c.documento)),
                  QString::fromUtf8(c.mensagem))
            << c.documento;
    EXPECT_TRUE(Validador::CNPJouCPFValido(QStringLiteral("12.abc.345/01de-35")));
    // DigitosCNPJ needs capital letters and answers empty for lower case, while Validar,
    // CNPJouCPFValido and FormatarCNPJ accept either case.
    EXPECT_EQ(Validador::DigitosCNPJ(QStringLiteral("12ABC34501DE")), QStringLiteral("35"));
    EXPECT_EQ(Validador::DigitosCNPJ(QStringLiteral("12abc34501de")), QString());
    EXPECT_EQ(Validador::FormatarCNPJ(QStringLiteral("12abc34501de35")),
              QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(Validador::FormatarCNPJouCPF(QStringLiteral("12ABC34501DE35")),
              QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(Validador::FormatarCNPJouCPF(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
}

// What a document is reduced to wherever it is stored in a file or compared.
TEST(Validador, DocumentoLimpoGuardaAsLetrasDoCNPJ) {
    // Blanks and punctuation are dropped and letters upper-cased. Letters survive only when the
    // result has the alphanumeric CNPJ shape, otherwise only digits remain. So ISENTO becomes
    // empty and words around a CNPJ are stripped.
    const std::pair<const char*, const char*> casos[] = {
        {"12.abc.345/01DE-35", "12ABC34501DE35"},
        {" 12ABC34501DE35 ", "12ABC34501DE35"},
        {"11.222.333/0001-81", "11222333000181"},
        {"123.456.789-09", "12345678909"},
        {"ISENTO", ""},
        {"CNPJ 11.222.333/0001-81", "11222333000181"},
        {"12ABC34501DEAB", "1234501"}, // letters in the check digits: no CNPJ, its digits only
        {"", ""},
    };
    for (const auto& [texto, limpo] : casos)
        EXPECT_EQ(Validador::DocumentoLimpo(QString::fromLatin1(texto)), QString::fromLatin1(limpo)) << texto;
}

TEST(Validador, MensagemVaziaSoQuandoValido) {
    EXPECT_EQ(Validador::Validar(TTipoDocumento::CNPJ, QStringLiteral("11.222.333/0001-81")), QString());
    // An empty document gives a not-informed message, unless the fourth argument is true, which
    // makes empty valid.
    EXPECT_EQ(Validador::Validar(TTipoDocumento::CNPJ, QString()), QStringLiteral("CNPJ não informado."));
    EXPECT_EQ(Validador::Validar(TTipoDocumento::CNPJ, QStringLiteral("11.222.333/0001-80")),
              QStringLiteral("Dígito verificador do CNPJ inválido."));
    EXPECT_EQ(Validador::Validar(TTipoDocumento::CPF, QString(), {}, true), QString());
    // Exigir turns a refusal into an EVeloraErro and returns quietly for a valid document.
    EXPECT_THROW(Validador::Exigir(TTipoDocumento::CPF, QStringLiteral("123.456.789-00")), EVeloraErro);
    EXPECT_NO_THROW(Validador::Exigir(TTipoDocumento::CPF, QStringLiteral("123.456.789-09")));
    // Only the given characters are ignored.
    EXPECT_FALSE(
        Validador::Validar(TTipoDocumento::CPF, QStringLiteral("123.456.789-09"), {}, false, {}).isEmpty());
    // The fifth argument replaces the default set of skipped characters. An empty set makes the
    // dots count as invalid characters, while a blank lets the spaced CPF pass.
    EXPECT_TRUE(Validador::Validar(TTipoDocumento::CPF, QStringLiteral("123 456 789 09"), {}, false,
                                   QStringLiteral(" "))
                    .isEmpty());
}

TEST(Validador, DigitosECPFCNPJFormatados) {
    // DigitosCPF takes the first nine digits and DigitosCNPJ the first twelve. Eleven digits give
    // an empty text.
    EXPECT_EQ(Validador::DigitosCPF(QStringLiteral("123456789")), QStringLiteral("09"));
    EXPECT_EQ(Validador::DigitosCNPJ(QStringLiteral("112223330001")), QStringLiteral("81"));
    EXPECT_EQ(Validador::DigitosCNPJ(QStringLiteral("11222333000")), QString());
    EXPECT_EQ(Validador::FormatarCPF(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(Validador::FormatarCNPJ(QStringLiteral("11222333000181")),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Validador::FormatarCNPJouCPF(QStringLiteral("11.222.333/0001-81")),
              QStringLiteral("11.222.333/0001-81"));
    // FormatarCPF returns a text of the wrong length unchanged.
    EXPECT_EQ(Validador::FormatarCPF(QStringLiteral("1234")), QStringLiteral("1234"));
    EXPECT_EQ(Validador::FormatarCEP(QStringLiteral("01310100")), QStringLiteral("01310-100"));
}

// One valid and one invalid registration per state.
TEST(Validador, InscricaoEstadualDeCadaEstado) {
    // VELORA_SOURCE_DIR must expand to a string literal naming the source root. The test stops if
    // the sample file cannot be opened.
    const QString arquivo = QStringLiteral(VELORA_SOURCE_DIR "/platform/core/tests/dados/ie-samples.tsv");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << arquivo.toStdString();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine(); // header
    QSet<QString> estados;
    int linhas = 0;
    while (!in.atEnd()) {
        // Each row is UF, registration and 1 for valid. Rows with fewer than three columns, such
        // as a blank last line, are skipped.
        const QStringList c = in.readLine().split(QLatin1Char('\t'));
        if (c.size() < 3) continue;
        ++linhas;
        const bool esperado = c.at(2).trimmed() == QLatin1String("1");
        // googletest evaluates the streamed message only when the expectation fails, so the second
        // Validar call just shows the refusal text.
        EXPECT_EQ(Validador::Validar(TTipoDocumento::InscricaoEstadual, c.at(1), c.at(0)).isEmpty(), esperado)
            << c.at(0).toStdString() << " " << c.at(1).toStdString() << ": "
            << Validador::Validar(TTipoDocumento::InscricaoEstadual, c.at(1), c.at(0)).toStdString();
        if (esperado) estados.insert(c.at(0));
    }
    EXPECT_GT(linhas, 0);
    // Every one of the 27 UFs must have a valid sample. A file missing one, or a UF whose rule
    // rejects everything, fails here.
    EXPECT_EQ(estados.size(), 27);
}

// ISENTO in any case passes for any UF, and the UF itself is case-insensitive. An unknown or empty
// UF fails. A registration valid in one state fails in another, and the SP rural P- form is
// checked digit by digit.
TEST(Validador, InscricaoEstadualCasosGerais) {
    struct {
        const char* ie;
        const char* uf;
        bool valida;
    } casos[] = {
        {"ISENTO", "SP", true},
        {"isento", "RJ", true},
        {"110.042.490.114", "sp", true},
        {"P-01100424.3/002", "SP", true},
        {"P-01100424.4/002", "SP", false},
        {"P-01100424.3/002", "RJ", false},
        {"110042490114", "XX", false},
        {"110042490114", "", false},
        {"11004249011A", "SP", false},
        {"1100424901", "SP", false},
        {"250000040", "AL", false}, // prefix of another state
        {"132466444", "MT", false},
        {"", "SP", false},
        {"0013198872-7", "MT", true},
        {"13198872-7", "MT", true}, // MT is zero-filled to eleven digits
        {"29.01.022783-6", "TO", true},
        {"29.04.022783-6", "TO", false}, // kind 04 does not exist
        {"101.62521-3", "RO", true},
        {"0321418-40", "PE", true}, // old RO, nine-digit PE
        {"20.040.040-1", "RN", true},
        {"15.123.456-6", "PA", true},
        {"751234567", "PA", true}, // the 75 series, since October 2024
        {"151234567", "PA", false},
        {"751234568", "PA", false},
        {"12345663", "BA", true},
        {"1000003-06", "BA", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::IEValida(QString::fromLatin1(c.ie), QString::fromLatin1(c.uf)), c.valida)
            << c.uf << " " << c.ie << ": "
            << Validador::Validar(TTipoDocumento::InscricaoEstadual, QString::fromLatin1(c.ie),
                                  QString::fromLatin1(c.uf))
                   .toStdString();
}

// Alagoas: "24" and the modulo-11 digit; Piauí: nine digits and the modulo-11 digit; Pará: "15" or "75". No
// further prefix rule, and each refusal says what is wrong.
TEST(Validador, InscricaoEstadualDeAlagoasEPiaui) {
    // Each rule has its own message naming the UF. For PA, the accepted prefixes are listed joined
    // by a comma and a space.
    struct {
        const char* ie;
        const char* uf;
        const char* mensagem; // empty: valid
    } casos[] = {
        {"24.103.644-5", "AL", ""},
        {"24.102.358-0", "AL", ""},
        {"241065550", "AL", ""},
        {"240000048", "AL", ""},
        {"241036446", "AL", "Dígito verificador da Inscrição Estadual de AL inválido."},
        {"251036445", "AL", "Inscrição Estadual de AL deve começar por 24."},
        {"24103644", "AL", "Inscrição Estadual de AL deve ter 9 dígitos."},
        {"16.907.872-8", "PI", ""},
        {"81.806.022-0", "PI", ""},
        {"169609154", "PI", ""},
        {"19.301.656-7", "PI", ""},
        {"169078729", "PI", "Dígito verificador da Inscrição Estadual de PI inválido."},
        {"1690787280", "PI", "Inscrição Estadual de PI deve ter 9 dígitos."},
        {"251234567", "PA", "Inscrição Estadual de PA deve começar por 15, 75."},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Validador::Validar(TTipoDocumento::InscricaoEstadual, QString::fromLatin1(c.ie),
                                     QString::fromLatin1(c.uf)),
                  QString::fromUtf8(c.mensagem))
            << c.uf << " " << c.ie;
    }
}

// The mask depends on the UF and the length. ISENTO and a length no mask fits come back unchanged.
TEST(Validador, InscricaoEstadualFormatada) {
    struct {
        const char* ie;
        const char* uf;
        const char* formatada;
    } casos[] = {
        {"0100482300112", "AC", "01.004.823/001-12"},
        {"0623079040081", "MG", "062.307.904/0081"},
        {"0990000409", "PR", "099.00004-09"},
        {"18100100000049", "PE", "18.1.001.0000004-9"},
        {"2243658792", "RS", "224/3658792"},
        {"110042490114", "SP", "110.042.490.114"},
        {"P011004243002", "SP", "P-01100424.3/002"},
        {"ISENTO", "SP", "ISENTO"},
        {"12345", "SP", "12345"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::FormatarIE(QString::fromLatin1(c.ie), QString::fromLatin1(c.uf)),
                  QString::fromLatin1(c.formatada));
}

// Lengths 8, 12, 13 and 14 are accepted. For 7891000315507, weights 1 and 3 from the left give 73,
// so the check digit is 10 − 3 = 7. Cut to twelve digits, its body 78910003155 needs 7, not 0.
TEST(Validador, GTINDeCadaTamanho) {
    const Caso casos[] = {
        {"96385074", true},       {"96385075", false},
        {"036000291452", true},   {"036000291453", false},
        {"7891000315507", true},  {"7891000315508", false},
        {"17891000315504", true}, {"17891000315505", false},
        {"789100031550", false}, // a GTIN-13 cut short is no GTIN-12
        {"789100031", false},     {"78910003155071", false},
        {"789100031550X", false}, {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::GTINValido(QString::fromLatin1(c.documento)), c.valido) << c.documento;
}

// Each refused code here before the last has a correct check digit, so only its prefix rejects it.
// The last row is the converse: an accepted prefix with a wrong digit.
TEST(Validador, PrefixoGTIN) {
    const Caso casos[] = {
        {"7891000315507", true},   {"17891000315504", true}, {"036000291452", true},
        {"9788576082675", true},   {"96385074", true},       {"2000000000008", false},
        {"0500000000005", false},  {"9800000000007", false}, {"02000008", false},
        {"11500000000001", false}, {"7891000315508", false}, // wrong check digit
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::PrefixoGTINValido(QString::fromLatin1(c.documento)), c.valido) << c.documento;
}

// An empty UF checks only the shape: eight digits with an optional hyphen. A UF restricts the CEP
// to that state's ranges, and an unknown UF fails.
TEST(Validador, CEP) {
    struct {
        const char* cep;
        const char* uf;
        bool valido;
    } casos[] = {
        {"01310-100", "", true},    {"01310-100", "SP", true}, {"01310-100", "RJ", false},
        {"69301-000", "RR", true},  {"69401-000", "AM", true}, {"73000-000", "DF", true},
        {"73700-000", "GO", true},  {"0131010", "", false},    {"01310-10A", "", false},
        {"01310-100", "XX", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Validador::CEPValido(QString::fromLatin1(c.cep), QString::fromLatin1(c.uf)), c.valido)
            << c.cep << " " << c.uf;
}
