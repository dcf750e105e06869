/*
 * Builds a WHERE text and its bound parameters from the dialog's criteria lines, then puts that
 * text into a query. Each usable line becomes either an IS NULL or blank test, or a comparison
 * with a parameter named after the line and converted to the field's type. Lines join by the
 * operator of the line before them, the "all" operators leave a parenthesis open until the end,
 * and AdditionalWhere is ANDed on. AplicarEm replaces the query's %WHERE% with the result.
 */
#include "EstSearchWhere.h"

#include "DateTimeFormula.h"
#include "EstSearchDialogIntl.h"
#include "platform/core/Currency.h"

#include <QLocale>

namespace {

const QString Quebra = QStringLiteral("\r\n");

QString Operador(TSearchComparison c) {
    switch (c) {
    case scBeginsWith:
    case scContains:
    case scEndsWith:
        return QStringLiteral("LIKE");
    case scNotBeginsWith:
    case scNotContains:
    case scNotEndsWith:
        return QStringLiteral("NOT LIKE");
    default:
        // The string forms share the symbols of the typed forms. The empty tests never get here,
        // because MontarWhere handles them first.
        return SearchComparisonText(c); // the symbol
    }
}

bool ComparacaoDeTexto(TSearchComparison c) {
    // Ordinals 6 to 17: the LIKE comparisons and the string forms of the ordered ones.
    return c >= scBeginsWith && c <= scNotEqualString;
}

QString Caixa(const QString& t, TSearchCase caixa) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Brazilian Portuguese rules decide the case; scMixed leaves the text as typed.
    return caixa == scUpper ? br.toUpper(t) : caixa == scLower ? br.toLower(t) : t;
}

// The field expression, wrapped for a case-insensitive comparison when the format is set.
QString Expressao(const TEstSearchDialogField& f, const TEstSearchWhereOptions& o) {
    const QString& formato = f.SearchCase == scUpper   ? o.CaseFormatUpper
                             : f.SearchCase == scLower ? o.CaseFormatLower
                                                       : QString();
    // A format such as "UPPER(%s)" with WhereSyntax "C.NOME" gives "UPPER(C.NOME)"; every %s is
    // replaced.
    return formato.isEmpty() ? f.WhereSyntax : QString(formato).replace(QStringLiteral("%s"), f.WhereSyntax);
}

QString SemIgnorados(const QString& t, const QString& ignorados) {
    QString r = t;
    // Each listed character is removed wherever it occurs: with ".-/", "12.345-6" becomes
    // "123456".
    for (QChar c : ignorados)
        r.remove(c);
    return r;
}

QString CriterioVazio(const QString& e, TSearchComparison c, TSearchEmptyOperation op) {
    const bool vazio = c == scEmpty;
    const QString nulo = e + (vazio ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    const QString branco = e + (vazio ? QStringLiteral(" = ''") : QStringLiteral(" <> ''"));
    switch (op) {
    case eoNull:
        return nulo;
    case eoEmptyString:
        return branco;
    case eoBoth:
        break;
    }
    // eoBoth with scEmpty on E gives "(E IS NULL) OR (E = '')", and with scNotEmpty it gives "(E
    // IS NOT NULL) AND (E <> '')".
    return QStringLiteral("(%1) %2 (%3)")
        .arg(nulo, vazio ? QStringLiteral("OR") : QStringLiteral("AND"), branco);
}

bool DeDataOuHora(FieldType tipo) {
    return tipo == FieldType::Date || tipo == FieldType::Time || tipo == FieldType::DateTime;
}

// The value bound for the line, of the field's own type.
QVariant Valor(const TEstSearchDialogField& f, TSearchComparison c, const QString& t, int linha,
               const QDateTime& agora) {
    const TEstSearchDialogIntl& textos = SearchDialogIntl();
    if (DeDataOuHora(f.Type)) {
        try {
            const QDateTime v = DateTimeFormula(t, agora);
            if (f.Type == FieldType::Date) return v.date();
            if (f.Type == FieldType::Time) return v.time();
            return v;
        } catch (const EEstSearchDialogException&) {
            // Any parse error of the formula is replaced by the field type's own message, tagged
            // with the line.
            throw EEstSearchDialogException(f.Type == FieldType::Date   ? textos.ErrorDate
                                            : f.Type == FieldType::Time ? textos.ErrorTime
                                                                        : textos.ErrorDateTime,
                                            linha);
        }
    }
    if (ComparacaoDeTexto(c)) {
        const QString v = Caixa(SemIgnorados(t, f.CaracteresIgnorados), f.SearchCase);
        switch (c) {
        case scBeginsWith:
        case scNotBeginsWith:
            return v + QLatin1Char('%');
        case scContains:
        case scNotContains:
            // With "abc" and scUpper, begins-with binds "ABC%", contains binds "%ABC%" and
            // ends-with binds "%ABC"; the string forms bind "ABC" bare.
            return QLatin1Char('%') + v + QLatin1Char('%');
        case scEndsWith:
        case scNotEndsWith:
            return QLatin1Char('%') + v;
        default:
            return v;
        }
    }
    bool ok = true;
    QVariant v;
    switch (f.Type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // An empty or non-numeric text such as "12a" fails and raises ErrorNumber below.
        v = t.trimmed().toLongLong(&ok);
        break;
    case FieldType::Float:
    case FieldType::Currency: {
        // As the program's users type numbers: decimal comma, thousands grouped by ".".
        const Currency c = Currency::LerDigitado(t, &ok);
        v = f.Type == FieldType::Currency ? QVariant::fromValue(c) : QVariant(c.ToDouble());
        break;
    }
    default:
        // Other types, Boolean among them, bind the typed text in the field's case.
        v = Caixa(t, f.SearchCase);
    }
    if (!ok) throw EEstSearchDialogException(textos.ErrorNumber, linha);
    return v;
}

// The server types a parameter after the column it meets, so a text longer than the column would fail
// instead of finding nothing; the cast gives it the length of the typed text.
QString Marcador(const QString& nome, const QVariant& valor) {
    if (valor.metaType().id() != QMetaType::QString) return QLatin1Char(':') + nome;
    constexpr qsizetype MaiorVarcharUtf8 = 8191;
    // A bound "%ABC%" gives VARCHAR(5); an empty text still gets length 1.
    const qsizetype tamanho = std::clamp<qsizetype>(valor.toString().size(), 1, MaiorVarcharUtf8);
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(nome).arg(tamanho);
}

} // namespace

TEstSearchWhere MontarWhere(const QList<TEstSearchLine>& linhas, const TEstSearchWhereOptions& opcoes,
                            const QDateTime& agora) {
    TEstSearchWhere r;
    // The clock is read at the first date value (reading it looks the time zone up on disk).
    QDateTime momento = agora;
    int gruposAbertos = 0;
    bool primeiro = true;
    for (int k = 0; k < linhas.size(); ++k) {
        const TEstSearchLine& l = linhas[k];
        if (!l.Field || l.Field->WhereSyntax.isEmpty() || !l.Comparison) continue;
        const TSearchComparison c = *l.Comparison;
        QString criterio;
        if (c == scEmpty || c == scNotEmpty) {
            criterio = CriterioVazio(l.Field->WhereSyntax, c, l.Field->EmptyOperation);
        } else {
            // Without IgnoreEmptyValues, an empty value goes on to Valor, where a number field
            // rejects it.
            if (l.Value.isEmpty() && opcoes.IgnoreEmptyValues) continue;
            const QString nome = QStringLiteral("SDV%1").arg(k + 1);
            if (!momento.isValid() && DeDataOuHora(l.Field->Type)) momento = QDateTime::currentDateTime();
            const QVariant valor = Valor(*l.Field, c, l.Value, k, momento);
            r.Parametros.ParamByName(nome).SetValue(valor);
            const bool texto =
                ComparacaoDeTexto(c) || !(ComparisonsForFieldType(l.Field->Type).contains(scLess));
            criterio = (texto ? Expressao(*l.Field, opcoes) : l.Field->WhereSyntax) + QLatin1Char(' ') +
                       Operador(c) + QLatin1Char(' ') + Marcador(nome, valor);
        }
        if (primeiro) {
            r.Texto = QLatin1Char('(') + criterio + QStringLiteral(") ") + Quebra;
            primeiro = false;
            continue;
        }
        // The join word comes from the list's previous line, whether or not that line produced a
        // criterion; with no operator there it is AND.
        const TSearchOperator op = k > 0 ? linhas[k - 1].Operator.value_or(soAnd) : soAnd;
        const QString palavra =
            (op == soAnd || op == soAndAll) ? QStringLiteral("AND") : QStringLiteral("OR");
        if (op == soAndAll || op == soOrAll) {
            // With soAndAll on line A and soOr on line B, lines A, B and C give (A) AND ((B) OR
            // (C)); the last parenthesis is added after the loop.
            r.Texto += palavra + QStringLiteral(" (") + Quebra + QLatin1Char('(') + criterio +
                       QStringLiteral(") ") + Quebra;
            ++gruposAbertos;
        } else {
            r.Texto += palavra + QStringLiteral(" (") + criterio + QStringLiteral(") ") + Quebra;
        }
    }
    r.Texto += QString(gruposAbertos, QLatin1Char(')'));
    if (!opcoes.AdditionalWhere.isEmpty())
        r.Texto = r.Texto.isEmpty() ? opcoes.AdditionalWhere
                                    : QStringLiteral("(%1) AND (%2)").arg(r.Texto, opcoes.AdditionalWhere);
    return r;
}

QString TEstSearchWhere::AplicarEm(const QString& consulta, const QString& trueExpression) const {
    const qsizetype i = consulta.indexOf(QLatin1String("%WHERE%"), 0, Qt::CaseInsensitive);
    if (i < 0) return consulta;
    // Only the first %WHERE%, found in any letter case, is replaced; 7 is its length. When there
    // are no criteria, trueExpression goes in its place.
    return QString(consulta).replace(i, 7, Texto.isEmpty() ? trueExpression : Texto);
}
