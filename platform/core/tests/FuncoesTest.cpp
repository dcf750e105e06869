/*
 * Table tests for the general helpers in Funcoes and Rotinas: UF, CPF and CNPJ checks, the
 * CPF/CNPJ mask, emptiness of a QVariant by its type, text routines, discount and surcharge on
 * Currency, ABNT rounding, date completion and IIf. Most tests feed rows of literals through a
 * routine. Conferir does this for routines that take one text and return one. Only CompletarData
 * depends on the current date, so its test passes a fixed today.
 */
#include "platform/core/Funcoes.h"
#include "platform/core/Rotinas.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/MoedaTeste.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

QString T(const char* texto) {
    return QString::fromUtf8(texto);
}

struct Par {
    const char* entrada;
    const char* esperado;
};

// A table of texts through a routine of one text.
template <std::size_t N, typename Rotina> void Conferir(const Par (&casos)[N], Rotina rotina) {
    // N is deduced from the array, so a table needs no count. The input is streamed with a failing
    // row so that row can be found.
    for (const Par& c : casos)
        EXPECT_EQ(rotina(T(c.entrada)), T(c.esperado)) << c.entrada;
}

// An empty UF counts as valid and letter case is ignored, but a leading blank makes SP fail, so
// callers must trim first.
TEST(Funcoes, ValidarUFNaFronteiraDosCodigos) {
    struct {
        const char* uf;
        bool valida;
    } casos[] = {
        {"", true},  {"SP", true}, {"sp", true},  {"Rs", true},  {"FN", true},  {"RO", true},
        {"S", true}, {"P", false}, {"PM", false}, {"XX", false}, {"TB", false}, {" SP", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarUF(T(c.uf)), c.valida) << c.uf;
}

// Separators alone, an empty text, the all-zero CNPJ and a repeated-digit CPF all pass. Spaces, a
// wrong length, a non-ASCII digit or a letter in a CPF fail. A CNPJ takes letters of either case
// in its first twelve places. 12ABC34501DE53 fails only on its check digits.
TEST(Funcoes, ValidarCNPJECPF) {
    struct {
        bool (*validar)(const QString&);
        const char* numero;
        bool valido;
    } casos[] = {
        {ValidarCNPJ, "11.222.333/0001-81", true},
        {ValidarCNPJ, "11222333000181", true},
        {ValidarCNPJ, "", true},
        {ValidarCNPJ, "00000000000000", true},
        {ValidarCNPJ, "./-", true},
        {ValidarCNPJ, "11.222.333/0001-8X", false},
        {ValidarCNPJ, "11 222 333 0001 81", false},
        {ValidarCNPJ, "11222333000182", false},
        {ValidarCNPJ, "1122233300018", false},
        {ValidarCNPJ, "112223330001810", false},
        {ValidarCNPJ, "12.ABC.345/01DE-35", true},
        {ValidarCNPJ, "12abc34501de35", true},
        {ValidarCNPJ, "12ABC34501DE53", false},
        {ValidarCPF, "123.456.789-09", true},
        {ValidarCPF, "12345678909", true},
        {ValidarCPF, "111.111.111-11", true},
        {ValidarCPF, "", true},
        {ValidarCPF, "123.456.789-00", false},
        {ValidarCPF, "123.456.789-0a", false},
        {ValidarCPF, "123 456 789 09", false},
        {ValidarCPF, "1234567890", false},
        {ValidarCPF, "11222333000181", false},
        {ValidarCPF, "١٢٣٤٥٦٧٨٩٠٩", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.validar(T(c.numero)), c.valido) << c.numero;
}

// Eleven characters get the CPF mask and fourteen the CNPJ mask, with letters upper-cased.
// Separators are removed first, so a masked CPF comes back as it was. Ten, twelve or fifteen
// characters, or none, give an empty text.
TEST(Funcoes, FormatarCPFCNPJPelaQuantidadeDeDigitos) {
    const Par casos[] = {
        {"12345678909", "123.456.789-09"},
        {"123.456.789-09", "123.456.789-09"},
        {"11111111112", "111.111.111-12"},
        {"11222333000181", "11.222.333/0001-81"},
        {"12abc34501de35", "12.ABC.345/01DE-35"},
        {"1234567890", ""},
        {"123456789012", ""},
        {"123456789012345", ""},
        {"1234567890123456", "0"},
        {"", ""},
        {"abc", ""},
    };
    Conferir(casos, FormatarCPFCNPJ);
}

// Texts and byte arrays of spaces only are empty, but a tab is not. A zero int, short, double,
// float or Currency is empty, while a zero qint64 and false are not. A date is empty when invalid
// or equal to the zero date of the first date row, even with a time.
TEST(Funcoes, EstaVazioPorTipoDoValor) {
    struct {
        QVariant valor;
        bool vazio;
        const char* caso;
    } casos[] = {
        {QVariant(), true, "nulo"},
        {QVariant(QString()), true, "texto vazio"},
        {QVariant(T("   ")), true, "brancos"},
        {QVariant(T("\t")), false, "tabulação"},
        {QVariant(T("0")), false, "texto 0"},
        {QVariant(QByteArray("  ")), true, "bytes brancos"},
        {QVariant(0), true, "inteiro 0"},
        {QVariant(7), false, "inteiro 7"},
        {QVariant(short(0)), true, "inteiro curto 0"},
        {QVariant(0.0), true, "double 0"},
        {QVariant(0.0f), true, "float 0"},
        {QVariant::fromValue(Currency()), true, "moeda 0"},
        {QVariant::fromValue(C("0.0001")), false, "moeda 0,0001"},
        {QVariant(false), false, "booleano falso"},
        {QVariant(qint64(0)), false, "inteiro de 64 bits 0"},
        {QVariant(QDate(1899, 12, 30)), true, "data zero"},
        {QVariant(QDate()), true, "sem data"},
        {QVariant(QDate(1900, 1, 1)), false, "01/01/1900"},
        {QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 30))), true, "data zero com hora"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EstaVazio(c.valor), c.vazio) << c.caso;
}

TEST(Funcoes, RotinasDeTexto) {
    EXPECT_EQ(RemoverEspacos(T(" a b\tc ")), T("ab\tc"));
    EXPECT_EQ(RemoverCaractere(T("1.234.567,89"), QLatin1Char('.')), T("1234567,89"));

    // Both backslash and slash end the folder part, and a dot in a folder name is ignored. Only
    // the last extension is dropped.
    const Par arquivos[] = {
        {"C:\\x\\nota.xml", "nota"},
        {"/home/nfe/35240311222333000181550010000000011000000019-nfe.xml",
         "35240311222333000181550010000000011000000019-nfe"},
        {"C:\\pasta.v2\\arquivo", "arquivo"},
        {"a.xml.b.xml", "a.xml.b"},
        {"nota", "nota"},
        {"", ""},
    };
    Conferir(arquivos, NomeArquivoSemExtensao);

    // Matches are replaced left to right without overlap, and the result is not searched again:
    // aaa with aa→b gives ba, and - → -- does not loop. Matching is case-sensitive, and an empty
    // pattern changes nothing.
    struct {
        const char* texto;
        const char* antigo;
        const char* novo;
        const char* esperado;
    } trocas[] = {
        {"aaa", "aa", "b", "ba"},
        {"abcabc", "b", "XY", "aXYcaXYc"},
        {"Abc", "a", "x", "Abc"},
        {"abc", "", "x", "abc"},
        {"", "a", "x", ""},
        {"abab", "ab", "", ""},
        {"a-b-c", "-", "--", "a--b--c"},
    };
    for (const auto& t : trocas)
        EXPECT_EQ(SubstituirTexto(T(t.texto), T(t.antigo), T(t.novo)), T(t.esperado)) << t.texto;
    // Text after an embedded NUL comes back unchanged, so only the a before it becomes b.
    const QString comNulo = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("a");
    EXPECT_EQ(SubstituirTexto(comNulo, T("a"), T("b")),
              QStringLiteral("b") + QChar(u'\0') + QStringLiteral("a"));

    // Case changes touch only a-z and A-Z: Ã and a leading é keep their case.
    const Par nomes[] = {
        {"MARIA DA SILVA", "Maria da silva"}, {"jOÃO", "JoÃo"}, {"éDSON", "édson"}, {"a", "A"}, {"", ""},
    };
    Conferir(nomes, PrimeiraMaiuscula);

    // Only the exact codes F and J are described. An empty code is INDEFINIDO, and anything else,
    // lowercase f included, gives an empty text.
    const Par pessoas[] = {
        {"F", "FÍSICA"}, {"J", "JURÍDICA"}, {"", "INDEFINIDO"}, {"f", ""}, {" F", ""}, {"X", ""},
    };
    Conferir(pessoas, DescricaoTipoPessoa);
}

// Price tables apply the same percent to every product: a zero percent must keep the price.
TEST(Funcoes, DescontoEAcrescimo) {
    // Results match valor × (100 − p)/100 and valor × (100 + p)/100, rounded once to four places
    // with ties to even. For example, 0,0001 at 50 % gives 0,00005 → 0 and 0,00015 → 0,0002. A
    // negative percent returns the value unchanged.
    struct {
        const char* valor;
        const char* percentual;
        const char* desconto;
        const char* acrescimo;
    } casos[] = {
        {"100", "10", "90", "110"},
        {"100", "0", "100", "100"},
        {"100", "-5", "100", "100"},
        {"9.99", "10", "8.991", "10.989"},
        {"0", "10", "0", "0"},
        {"-100", "10", "-90", "-110"},
        {"0.0001", "50", "0", "0.0002"},
        {"0.0003", "50", "0.0002", "0.0004"},
        {"1234.5678", "33.3333", "823.0456", "1646.0900"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(AplicarDesconto(C(c.valor), C(c.percentual)), C(c.desconto))
            << c.valor << " - " << c.percentual;
        EXPECT_EQ(AplicarAcrescimo(C(c.valor), C(c.percentual)), C(c.acrescimo))
            << c.valor << " + " << c.percentual;
    }
}

// A tie goes to the even cent (2,345 → 2,34, 2,355 → 2,36, 1,005 → 1), and any digit past the tie
// rounds up (2,3451 → 2,35).
TEST(Funcoes, ArredondarValorPelaABNT) {
    const Par casos[] = {
        {"0.999", "1"},      {"2.345", "2.34"}, {"2.355", "2.36"},  {"2.3451", "2.35"},
        {"-2.345", "-2.34"}, {"1.005", "1"},    {"1.0051", "1.01"}, {"7", "7"},
    };
    for (const Par& c : casos)
        EXPECT_EQ(ArredondarValor(C(c.entrada)), C(c.esperado)) << c.entrada;

    // Three items of 3,33 at 10 %: the discount is 0,999 before rounding.
    const Currency bruto = C("3.33") * 3;
    // 9,99 × 10 % = 0,999 rounds to 1,00. The discounted 8,991 rounds to 8,99, so 9,99 minus it
    // gives the same 1,00.
    EXPECT_EQ(ArredondarValor(ValorPercentual(bruto, C("10"))), C("1.00"));
    EXPECT_EQ(bruto - ArredondarValor(AplicarDesconto(bruto, C("10"))), C("1.00"));
}

TEST(Funcoes, CompletarDataParcialOuInvalida) {
    const QDate hoje(2026, 6, 10);
    // Blank, impossible or malformed dates become today, and a missing year takes today's year.
    // Two-digit years up to 75 go to the 2000s and 76 upwards to the 1900s (75 → 2075, 76 → 1976).
    // Three-digit or zero years, another separator and extra parts also fall back to today.
    const Par casos[] = {
        {"15/03/2024", "15/03/2024"}, {"  /  /    ", "10/06/2026"}, {"", "10/06/2026"},
        {"31/02/2024", "10/06/2026"}, {"29/02/2023", "10/06/2026"}, {"29/02/2024", "29/02/2024"},
        {"32/01/2024", "10/06/2026"}, {"15/13/2024", "10/06/2026"}, {"00/01/2024", "10/06/2026"},
        {"15/03", "15/03/2026"},      {"15/03/", "15/03/2026"},     {"15/03/    ", "15/03/2026"},
        {"5/3/24", "05/03/2024"},     {"1/1/80", "01/01/1980"},     {"1/1/75", "01/01/2075"},
        {"01/01/76", "01/01/1976"},   {"15/03/202", "10/06/2026"},  {"15", "10/06/2026"},
        {"aa/bb/cccc", "10/06/2026"}, {"15-03-2024", "10/06/2026"}, {"15/03/2024/1", "10/06/2026"},
        {"/03/2024", "10/06/2026"},   {"15/03/-024", "10/06/2026"}, {"15/03/0000", "10/06/2026"},
    };
    Conferir(casos, [&](const QString& texto) { return CompletarData(texto, hoje); });
}

// IIf returns whichever QVariant the condition picks, keeping its type and its null state.
TEST(Funcoes, IIfDaOValorDaCondicao) {
    const QVariant numero(10), texto(QStringLiteral("dez"));
    EXPECT_EQ(IIf(true, numero, texto), numero);
    EXPECT_EQ(IIf(false, numero, texto), texto);
    EXPECT_EQ(IIf(2 > 3, QVariant(), QVariant(QDate(2024, 2, 29))), QVariant(QDate(2024, 2, 29)));
    EXPECT_TRUE(IIf(true, QVariant(), texto).isNull());
}

} // namespace
