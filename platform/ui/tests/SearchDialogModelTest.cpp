/*
 * Tests the search dialog's model layer without a database or a window. They cover the
 * date-formula parser against a fixed clock, the comparisons each field type offers and their
 * captions, and the field list's checks. They also cover building the WHERE text, where every
 * typed value becomes a named parameter and the statement holds only column expressions and
 * markers. The remaining tests cover the result record's lookups by name, and the settings group
 * that keeps the last criteria and the presets under a version number. DetalheInterno unwraps the
 * dialog's own exception for the tests that expect a set-up fault.
 */
#include "platform/core/Currency.h"
#include "platform/ui/searchdialog/DateTimeFormula.h"
#include "platform/ui/searchdialog/EstSearchDialogIntl.h"
#include "platform/ui/searchdialog/EstSearchDialogRegistry.h"
#include "platform/ui/searchdialog/EstSearchDialogResult.h"
#include "platform/ui/searchdialog/EstSearchWhere.h"

#include <QSettings>
#include <QTemporaryDir>

#include "testsupport/ErroTeste.h"

#include <gtest/gtest.h>

namespace {

// The technical text of a fault of the screen's set-up, which only the log keeps; the user reads it in
// Portuguese.
QString DetalheInterno(const std::function<void()>& acao) {
    // The action is expected to throw EEstSearchDialogException; its Mensagem must open with the
    // Portuguese lead-in the user reads, and the English Detalhe is what the callers compare.
    try {
        acao();
    } catch (const EEstSearchDialogException& e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("A pesquisa não pôde ser concluída"))) << e.what();
        return e.Detalhe();
    }
    // Reached only when the action throws nothing, so the caller's EXPECT_EQ fails showing this
    // marker; an exception of any other type is not caught here and reaches gtest itself.
    return QStringLiteral("<sem erro>");
}

// Day-sized and larger words give midnight, and plain words snap back to the start of their unit;
// the R prefix shifts from the clock itself, keeping the day of the month. Words are case-blind
// and take a signed or unsigned offset with spaces around the sign.
TEST(DateTimeFormula, PalavrasDatasEFormasInvalidas) {
    // A Wednesday in August.
    const QDateTime agora(QDate(2024, 8, 14), QTime(15, 42, 37));
    // One formula and the instant it must yield against agora.
    struct Caso {
        const char* texto;
        QDateTime esperado;
    };
    // Midnight of the given day, the result of every day-sized or larger unit.
    const auto dia = [](int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); };
    // Worked against agora, a Wednesday: WEEK steps back two days to that week's Monday and WEEK-1
    // a further seven; RWEEK1 is seven days on; QUARTER is the first of the quarter's first month;
    // RQUARTER+1 adds three months; HOUR drops minutes and seconds, MINUTE+1 drops seconds, and
    // RHOUR-1 keeps both.
    const Caso casos[] = {
        {"day - 1", dia(2024, 8, 13)},
        {"DAY", dia(2024, 8, 14)},
        {"RDAY+2", dia(2024, 8, 16)},
        {"WEEK", dia(2024, 8, 12)},
        {"WEEK-1", dia(2024, 8, 5)},
        {"RWEEK1", dia(2024, 8, 21)},
        {"MONTH", dia(2024, 8, 1)},
        {"MONTH+2", dia(2024, 10, 1)},
        {"RMONTH-6", dia(2024, 2, 14)},
        {"QUARTER", dia(2024, 7, 1)},
        {"QUARTER-1", dia(2024, 4, 1)},
        {"RQUARTER+1", dia(2024, 11, 14)},
        {"HALFYEAR", dia(2024, 1, 1)},
        {"HALFYEAR+1", dia(2024, 7, 1)},
        {"YEAR-1", dia(2023, 1, 1)},
        {"RYEAR+1", dia(2025, 8, 14)},
        {"HOUR", QDateTime(QDate(2024, 8, 14), QTime(15, 0))},
        {"MINUTE+1", QDateTime(QDate(2024, 8, 14), QTime(15, 43))},
        {"RHOUR-1", QDateTime(QDate(2024, 8, 14), QTime(14, 42, 37))},
        {"SECOND+3", QDateTime(QDate(2024, 8, 14), QTime(15, 42, 40))},
        {"NOW", agora},
        {"15/03/2024", dia(2024, 3, 15)},
    };
    // Streaming the text names the failing formula in the report.
    for (const Caso& c : casos)
        EXPECT_EQ(DateTimeFormula(QString::fromLatin1(c.texto), agora), c.esperado) << c.texto;

    // Adding months keeps the day, clamped to the month's last day.
    EXPECT_EQ(DateTimeFormula(QStringLiteral("RMONTH+1"), QDateTime(QDate(2024, 1, 31), QTime(9, 0))),
              dia(2024, 2, 29));

    // An unknown word, an offset on NOW, an impossible day, a free word, an empty text and
    // trailing characters after the offset all raise the same message.
    for (const char* invalida : {"DAYS", "NOW+1", "31/02/2024", "ontem", "", "DAY+1X"})
        EXPECT_EQ(MensagemDoErro([&] { DateTimeFormula(QString::fromLatin1(invalida), agora); }),
                  QStringLiteral("Forma de data/hora é inválida"))
            << invalida;
}

// The user-facing captions come from the enum, and each field type has its own ordered list of
// comparisons.
TEST(SearchDialogModelo, ComparacoesPorTipoETextos) {
    EXPECT_EQ(SearchComparisonText(scLessString), QStringLiteral("<"));
    EXPECT_EQ(SearchComparisonText(scEmpty), QStringLiteral("está vazio"));
    EXPECT_EQ(SearchComparisonText(scBeginsWith), QStringLiteral("inície com"));
    EXPECT_EQ(SearchOperatorText(soOrAll), QStringLiteral("or all"));

    // Text fields get the string forms of the comparisons, begins-with first, never the numeric
    // scEqual, and not scNotEqualString, ending with the emptiness test.
    const QList<TSearchComparison> texto = ComparisonsForFieldType(FieldType::String);
    EXPECT_EQ(texto.first(), scBeginsWith);
    EXPECT_TRUE(texto.contains(scGreaterEqualString));
    EXPECT_FALSE(texto.contains(scNotEqualString));
    EXPECT_FALSE(texto.contains(scEqual));
    EXPECT_EQ(texto.last(), scNotEmpty);
    // A memo shares the text fields' default.
    EXPECT_EQ(DefaultComparisonForFieldType(FieldType::Memo), scBeginsWith);

    // Dates take the numeric forms in this exact order, followed by the two emptiness tests.
    EXPECT_EQ(ComparisonsForFieldType(FieldType::Date),
              (QList<TSearchComparison>{scLess, scLessEqual, scEqual, scGreater, scGreaterEqual, scNotEqual,
                                        scEmpty, scNotEmpty}));
    EXPECT_EQ(DefaultComparisonForFieldType(FieldType::Integer), scEqual);
    // A boolean can only be compared for equality or emptiness.
    EXPECT_EQ(ComparisonsForFieldType(FieldType::Boolean),
              (QList<TSearchComparison>{scEqual, scNotEqual, scEmpty, scNotEmpty}));
    // A blob offers nothing, so it cannot be searched on.
    EXPECT_TRUE(ComparisonsForFieldType(FieldType::Blob).isEmpty());

    // Only the name, the SQL expression, the caption and the type matter to these tests.
    TEstSearchDialogFieldList campos;
    campos.Add(QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("Nome"), 30, {}, 0,
               FieldType::String);
    // Names clash regardless of case, so "nome" is refused beside "NOME".
    EXPECT_EQ(
        DetalheInterno([&] { campos.Add(QStringLiteral("nome"), {}, {}, 0, {}, 0, FieldType::String); }),
        QStringLiteral("Duplicate searchdialog field"));
    // Deleting a name that is not in the list throws the set-up fault rather than doing nothing.
    EXPECT_EQ(DetalheInterno([&] { campos.Delete(QStringLiteral("X")); }),
              QStringLiteral("Item with fieldname X not found"));
    // IndexOf also ignores case: "Nome" finds the entry added as "NOME".
    EXPECT_EQ(campos.IndexOf(QStringLiteral("Nome")), 0);
}

// Four fields of different types, one per where path: integer, text, date and currency.
class MontagemDoWhere : public ::testing::Test {
protected:
    void SetUp() override {
        campos.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("Código"), 10, {}, 0,
                   FieldType::Integer);
        campos.Add(QStringLiteral("NOME"), QStringLiteral("NOME"), QStringLiteral("Nome"), 30, {}, 0,
                   FieldType::String);
        campos.Add(QStringLiteral("CADASTRO"), QStringLiteral("CADASTRO"), QStringLiteral("Cadastro"), 10, {},
                   0, FieldType::Date);
        campos.Add(QStringLiteral("PRECO"), QStringLiteral("PRECO"), QStringLiteral("Preço"), 10, {}, 0,
                   FieldType::Currency);
        // Taken once the list is complete: adding may move the items.
        codigo = &campos.Items(0);
        nome = &campos.Items(1);
        data = &campos.Items(2);
        preco = &campos.Items(3);
    }
    // One criteria line: its field, comparison, typed value and the optional operator that joins
    // it to the line below.
    static TEstSearchLine L(const TEstSearchDialogField* f, TSearchComparison c, const QString& v,
                            std::optional<TSearchOperator> op = std::nullopt) {
        return {f, c, v, op};
    }
    TEstSearchDialogFieldList campos;
    const TEstSearchDialogField *codigo, *nome, *data, *preco;
    // Default options; the last test sets upper-casing and an additional condition on them.
    TEstSearchWhereOptions opcoes;
};

// A text value is upper-cased and wrapped in wildcards, and the CAST length follows the bound
// value: "silva" gives "%SILVA%", five letters plus two, so VARCHAR(7).
TEST_F(MontagemDoWhere, TextoTemSoCamposEMarcadoresEOsValoresVaoComoParametros) {
    TEstSearchWhere w = MontarWhere({L(nome, scContains, QStringLiteral("silva"))}, opcoes);
    EXPECT_EQ(w.Texto, QStringLiteral("(NOME LIKE CAST(:SDV1 AS VARCHAR(7))) \r\n"));
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")).toString(), QStringLiteral("%SILVA%"));
    // AplicarEm replaces the %where% marker with the built text; the true expression is used only
    // when the text is empty.
    EXPECT_EQ(
        w.AplicarEm(QStringLiteral("SELECT * FROM CAD_BANCOS\r\nWHERE\r\n%where%"), QStringLiteral("1=1")),
        QStringLiteral("SELECT * FROM CAD_BANCOS\r\nWHERE\r\n(NOME LIKE CAST(:SDV1 AS VARCHAR(7))) \r\n"));

    // The first line's soOr is written before the second line, and markers are numbered from SDV1.
    w = MontarWhere(
        {L(codigo, scEqual, QStringLiteral("5"), soOr), L(nome, scBeginsWith, QStringLiteral("BAN"))},
        opcoes);
    // "BAN%" is four characters, so VARCHAR(4); the integer field binds the number itself, with no
    // CAST.
    EXPECT_EQ(w.Texto, QStringLiteral("(CODIGO = :SDV1) \r\nOR (NOME LIKE CAST(:SDV2 AS VARCHAR(4))) \r\n"));
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")).toLongLong(), 5);
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV2")).toString(), QStringLiteral("BAN%"));

    // A quote or SQL in the value stays in the bound value.
    w = MontarWhere({L(nome, scBeginsWith, QStringLiteral("D'AGUA"))}, opcoes);
    EXPECT_EQ(w.Texto, QStringLiteral("(NOME LIKE CAST(:SDV1 AS VARCHAR(7))) \r\n"));
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")).toString(), QStringLiteral("D'AGUA%"));
}

// soAnd joins plainly, while soOrAll opens a parenthesis that closes after the last condition.
TEST_F(MontagemDoWhere, AgrupamentoDeAndEOrAll) {
    const TEstSearchWhere w = MontarWhere({L(codigo, scEqual, QStringLiteral("1"), soAnd),
                                           L(codigo, scGreater, QStringLiteral("2"), soOrAll),
                                           L(nome, scEqualString, QStringLiteral("C"))},
                                          opcoes);
    EXPECT_EQ(
        QString(w.Texto).remove(QStringLiteral("\r\n")),
        QStringLiteral("(CODIGO = :SDV1) AND (CODIGO > :SDV2) OR ((NOME = CAST(:SDV3 AS VARCHAR(1))) )"));

    // The operator is the one on the line just above, used or not; "and all" groups to the end.
    const TEstSearchWhere g = MontarWhere(
        {L(codigo, scEqual, QStringLiteral("1"), soAndAll), L(codigo, scEqual, QString(), soOr),
         L(nome, scEqualString, QStringLiteral("C"), soOrAll), L(nome, scEqualString, QStringLiteral("D"))},
        opcoes);
    // The second line is empty and skipped, yet its soOr joins the first and third; the first
    // line's soAndAll has no effect; markers keep the lines' positions, so SDV2 is never bound.
    EXPECT_EQ(QString(g.Texto).remove(QStringLiteral("\r\n")),
              QStringLiteral("(CODIGO = :SDV1) OR (NOME = CAST(:SDV3 AS VARCHAR(1))) OR ((NOME = CAST(:SDV4 "
                             "AS VARCHAR(1))) )"));
}

// This test covers skipped lines, emptiness tests, date formulas, currency numbers, the case
// options and the additional condition.
TEST_F(MontagemDoWhere, VazioDatasNumerosECaixa) {
    // No usable line: no condition, and the query takes the true expression.
    TEstSearchWhere w =
        MontarWhere({L(nome, scContains, QString()), L(nullptr, scEqual, QStringLiteral("x"))}, opcoes);
    EXPECT_TRUE(w.Texto.isEmpty());
    EXPECT_EQ(w.AplicarEm(QStringLiteral("SELECT * FROM T WHERE %WHERE%"), QStringLiteral("1=1")),
              QStringLiteral("SELECT * FROM T WHERE 1=1"));

    // An emptiness test binds nothing and ignores whatever value was typed.
    w = MontarWhere({L(nome, scEmpty, QStringLiteral("ignorado"))}, opcoes);
    EXPECT_EQ(w.Texto, QStringLiteral("(NOME IS NULL) \r\n"));
    EXPECT_EQ(w.Parametros.Count(), 0);
    // The pointers are const, so the field is changed through the list; with eoBoth, not-empty
    // also excludes the empty string.
    campos.Items(1).EmptyOperation = eoBoth;
    w = MontarWhere({L(nome, scNotEmpty, {})}, opcoes);
    EXPECT_EQ(w.Texto, QStringLiteral("((NOME IS NOT NULL) AND (NOME <> '')) \r\n"));

    const QDateTime agora(QDate(2024, 8, 14), QTime(10, 0));
    // A formula in a date value is evaluated against the instant passed in; here one day back,
    // bound as a QDate without its time.
    w = MontarWhere({L(data, scEqual, QStringLiteral("DAY-1"))}, opcoes, agora);
    EXPECT_EQ(w.Texto, QStringLiteral("(CADASTRO = :SDV1) \r\n"));
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")), QVariant(QDate(2024, 8, 13)));

    // Currency follows the user's number format, with a comma for decimals.
    w = MontarWhere({L(preco, scGreater, QStringLiteral("10,5"))}, opcoes);
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")).value<Currency>(),
              Currency::Parse(QStringLiteral("10,5")));
    // Thousands grouped as the user types them: "1.030" is a thousand and thirty.
    w = MontarWhere({L(preco, scGreater, QStringLiteral("1.030"))}, opcoes);
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")).value<Currency>(), Currency(1030));

    // The format wraps the column only; the value is upper-cased instead, so "ção" binds as
    // "%ÇÃO%", three letters plus two wildcards.
    opcoes.CaseFormatUpper = QStringLiteral("UPPER(%s)");
    opcoes.AdditionalWhere = QStringLiteral("STATUS = 'S'");
    w = MontarWhere({L(nome, scContains, QStringLiteral("ção"))}, opcoes);
    // The additional condition is ANDed after the built conditions, each side in parentheses.
    EXPECT_EQ(w.Texto,
              QStringLiteral("((UPPER(NOME) LIKE CAST(:SDV1 AS VARCHAR(5))) \r\n) AND (STATUS = 'S')"));
    EXPECT_EQ(w.Parametros.ValorDe(QStringLiteral("SDV1")).toString(), QStringLiteral("%ÇÃO%"));
    // With no line at all, only the additional condition is left.
    EXPECT_EQ(MontarWhere({}, opcoes).Texto, QStringLiteral("STATUS = 'S'"));

    struct Ruim {
        const TEstSearchDialogField* campo;
        const char* valor;
        const char* erro;
    };
    // A bad value aborts the whole build, and Linha names the failing line: 1, the second line,
    // since the first is valid.
    for (const Ruim& r : {Ruim{codigo, "12a", "Número inválido"}, Ruim{preco, "1.5.3", "Número inválido"},
                          Ruim{data, "32/01/2024", "Data inválida"}}) {
        try {
            MontarWhere(
                {L(nome, scContains, QStringLiteral("A")), L(r.campo, scEqual, QString::fromUtf8(r.valor))},
                opcoes);
            ADD_FAILURE() << r.valor;
        } catch (const EEstSearchDialogException& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(r.erro));
            EXPECT_EQ(e.Linha, 1);
        }
    }
}

// A record with no fields: lookups by name report absence, and typed reads fall back to a default
// when one is given.
TEST(SearchDialogResultado, CamposPorNomeSemCaixa) {
    TEstSearchDialogResultRecord vazio;
    EXPECT_TRUE(vazio.IsNull(QStringLiteral("X")));
    EXPECT_FALSE(vazio.Exists(QStringLiteral("X")));
    // Without a default, reading an unknown field is a set-up fault.
    EXPECT_EQ(DetalheInterno([&] { vazio.AsString(QStringLiteral("X")); }),
              QStringLiteral("Field X is not a searchdialog result field"));
    EXPECT_EQ(vazio.AsString(QStringLiteral("X"), QStringLiteral("padrão")), QStringLiteral("padrão"));
    EXPECT_EQ(vazio.AsInteger(QStringLiteral("X"), 7), 7);
}

// Criteria and presets are written and read back in a settings tree kept only for this test.
TEST(SearchDialogRegistro, CriteriosEPresetsVoltamComoForamGravados) {
    QTemporaryDir pasta;
    // The user-scope settings are redirected into the temporary folder, so nothing outside the
    // test is written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta.path());
    const QString chave =
        QStringLiteral("Software\\Zodovari\\Tessaly\\LastSearch\\TFrmBancos\\dbEditPesquisar");
    TEstSearchDialogRegistry registro(chave, 3);
    // The group keeps the key from its LastSearch segment on, with backslashes turned into
    // slashes.
    EXPECT_EQ(registro.Grupo(), QStringLiteral("LastSearch/TFrmBancos/dbEditPesquisar"));
    // Nothing is stored yet, so no criteria are returned.
    EXPECT_FALSE(registro.LerCriterios());

    // Only the value and the operator of these tuples are checked on reading; a quote in a value
    // must come back unchanged.
    registro.GravarCriterios({{1, 2, QStringLiteral("D'AGUA"), 3}, {0, 1, QStringLiteral("x"), 0}}, true);
    TEstSearchPresetItem p;
    p.Name = QStringLiteral("Ativos");
    // The shortcut is stored as the combined key-and-modifier integer.
    p.ShortCut = QKeyCombination(Qt::CTRL, Qt::Key_1).toCombined();
    p.Criteria.Add(QStringLiteral("STATUS"), scEqualString, QStringLiteral("S"), soOr);
    p.Criteria.Add(QStringLiteral("NOME"), scContains, QStringLiteral("BANCO"));
    registro.GravarPresets({p});
    // Writing the criteria again keeps the presets beside them.
    registro.GravarCriterios({{1, 2, QStringLiteral("D'AGUA"), 3}, {0, 1, QStringLiteral("x"), 0}}, true);

    const auto linhas = registro.LerCriterios();
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    EXPECT_EQ((*linhas)[0].Value, QStringLiteral("D'AGUA"));
    EXPECT_EQ((*linhas)[0].Operator, 3);
    // The last line's operator joins nothing, so reading it gives -1 whatever was written.
    EXPECT_EQ((*linhas)[1].Operator, -1); // not stored for the last line
    const QList<TEstSearchPresetItem> presets = registro.LerPresets();
    ASSERT_EQ(presets.size(), 1);
    // Presets read back from the settings are marked as the user's own.
    EXPECT_TRUE(presets[0].Custom);
    EXPECT_EQ(presets[0].ShortCut, p.ShortCut);
    ASSERT_EQ(presets[0].Criteria.Count(), 2);
    EXPECT_EQ(presets[0].Criteria.Items(0).Comparison, scEqualString);
    EXPECT_EQ(presets[0].Criteria.Items(0).Operator, soOr);

    // Another version ignores what was stored.
    TEstSearchDialogRegistry outra(chave, 4);
    EXPECT_FALSE(outra.LerCriterios());
    EXPECT_TRUE(outra.LerPresets().isEmpty());
}

} // namespace
