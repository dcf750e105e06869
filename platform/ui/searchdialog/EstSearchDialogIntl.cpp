/*
 * Turns comparisons and operators into the text the dialog and the WHERE builder use, and decides
 * which comparisons each field type offers. Comparisons come out as SQL symbols or as words from
 * the shared text struct. Field types fall into text, ordered (numbers, dates and times), logical
 * or no group, and each group yields its comparison list and default.
 */
#include "EstSearchDialogIntl.h"

const TEstSearchDialogIntl& SearchDialogIntl() {
    // Built on the first call and shared by every later caller.
    static const TEstSearchDialogIntl textos;
    return textos;
}

QString SearchComparisonText(TSearchComparison comparison) {
    const TEstSearchDialogIntl& t = SearchDialogIntl();
    switch (comparison) {
    // The typed and the string form of each ordered comparison share one symbol.
    case scLess:
    case scLessString:
        return QStringLiteral("<");
    case scLessEqual:
    case scLessEqualString:
        return QStringLiteral("<=");
    case scEqual:
    case scEqualString:
        return QStringLiteral("=");
    case scGreater:
    case scGreaterString:
        return QStringLiteral(">");
    case scGreaterEqual:
    case scGreaterEqualString:
        return QStringLiteral(">=");
    case scNotEqual:
    case scNotEqualString:
        return QStringLiteral("<>");
    case scBeginsWith:
        return t.CompBeginsWith;
    case scNotBeginsWith:
        return t.CompNotBeginsWith;
    case scContains:
        return t.CompContains;
    case scNotContains:
        return t.CompNotContains;
    case scEndsWith:
        return t.CompEndsWith;
    case scNotEndsWith:
        return t.CompNotEndsWith;
    case scEmpty:
        return t.CompEmpty;
    case scNotEmpty:
        return t.CompNotEmpty;
    }
    // Reached only by an out-of-range integer cast to the enum.
    throw EEstSearchDialogException::Interno(QStringLiteral("Unknown SearchComparison"));
}

QString SearchOperatorText(TSearchOperator op) {
    switch (op) {
    case soAnd:
        return QStringLiteral("and");
    case soOr:
        return QStringLiteral("or");
    case soAndAll:
        return QStringLiteral("and all");
    case soOrAll:
        return QStringLiteral("or all");
    }
    throw EEstSearchDialogException::Interno(QStringLiteral("Unknown SearchOperator"));
}

namespace {

enum class Grupo { Texto, Numero, Logico, Nenhum };

Grupo GrupoDoTipo(FieldType tipo) {
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo:
        return Grupo::Texto;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Currency:
    case FieldType::Float:
    // Dates and times count as ordered values, so they get the same comparisons as numbers.
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return Grupo::Numero;
    case FieldType::Boolean:
        return Grupo::Logico;
    case FieldType::Unknown:
    case FieldType::Blob:
        break;
    }
    return Grupo::Nenhum;
}

} // namespace

QList<TSearchComparison> ComparisonsForFieldType(FieldType tipo) {
    QList<TSearchComparison> r;
    switch (GrupoDoTipo(tipo)) {
    case Grupo::Texto:
        // Ordinals 6 to 16, eleven comparisons from scBeginsWith to scGreaterEqualString; with the
        // two empty tests a text field offers thirteen.
        for (int c = scBeginsWith; c <= scGreaterEqualString; ++c)
            r << TSearchComparison(c);
        break;
    case Grupo::Numero:
        // Ordinals 0 to 5, so eight comparisons in all once the empty tests are added.
        for (int c = scLess; c <= scNotEqual; ++c)
            r << TSearchComparison(c);
        break;
    case Grupo::Logico:
        r << scEqual << scNotEqual;
        break;
    case Grupo::Nenhum:
        // Blob and Unknown fields offer nothing, not even the empty tests.
        return r;
    }
    return r << scEmpty << scNotEmpty;
}

TSearchComparison DefaultComparisonForFieldType(FieldType tipo) {
    return GrupoDoTipo(tipo) == Grupo::Texto ? scBeginsWith : scEqual;
}
