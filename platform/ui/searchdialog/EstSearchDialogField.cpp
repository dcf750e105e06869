/*
 * Keeps the ordered list of fields a search dialog offers and shows, with names unique in any
 * letter case through the shared IndicePorCampo lookup. Add builds or copies a field and appends
 * it, Delete and the lookups find one by name, and TemPesquisavel tells whether any field can be
 * searched.
 */
#include "EstSearchDialogField.h"

TEstSearchDialogField& TEstSearchDialogFieldList::Add(const QString& fieldName, const QString& whereSyntax,
                                                      const QString& displayLabel, int displayWidth,
                                                      const QString& displayFormat, int displayColumnWidth,
                                                      FieldType type, bool search,
                                                      TSearchComparison defaultComparison,
                                                      TSearchCase searchCase) {
    // EmptyOperation and CaracteresIgnorados keep their defaults (eoNull, none), so a caller sets
    // them through the returned reference.
    TEstSearchDialogField f;
    f.FieldName = fieldName;
    f.WhereSyntax = whereSyntax;
    f.DisplayLabel = displayLabel;
    f.DisplayWidth = displayWidth;
    f.DisplayFormat = displayFormat;
    f.DisplayColumnWidth = displayColumnWidth;
    f.Type = type;
    f.Search = search;
    f.DefaultComparison = defaultComparison;
    f.SearchCase = searchCase;
    return Add(f);
}

TEstSearchDialogField& TEstSearchDialogFieldList::Add(const TEstSearchDialogField& campo) {
    // The check runs before the append, so a duplicate leaves the list unchanged.
    if (IndexOf(campo.FieldName) >= 0)
        throw EEstSearchDialogException::Interno(QStringLiteral("Duplicate searchdialog field"));
    FItens.append(campo);
    return FItens.last();
}

void TEstSearchDialogFieldList::Delete(const QString& fieldName) {
    const int i = IndexOf(fieldName);
    if (i < 0)
        throw EEstSearchDialogException::Interno(
            QStringLiteral("Item with fieldname %1 not found").arg(fieldName));
    FItens.removeAt(i);
}

int TEstSearchDialogFieldList::IndexOf(const QString& fieldName) const {
    return IndicePorCampo(FItens, fieldName);
}

const TEstSearchDialogField* TEstSearchDialogFieldList::ItemByFieldName(const QString& fieldName) const {
    const int i = IndexOf(fieldName);
    // The pointer points into the list and holds only until the list next changes.
    return i < 0 ? nullptr : &FItens[i];
}

bool TEstSearchDialogFieldList::TemPesquisavel() const {
    // An empty list, or one whose fields are all display-only, gives false.
    for (const auto& f : FItens)
        if (f.Search) return true;
    return false;
}
