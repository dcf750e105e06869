/*
 * Keeps a preset's criteria and the list of presets in insertion order. Neither Add checks for
 * duplicates, so the name lookups and Delete act on the first match in any letter case.
 */
#include "EstSearchPreset.h"

TEstSearchDialogCriterium& TEstSearchPresetCriteria::Add(const QString& fieldName,
                                                         TSearchComparison comparison, const QString& value,
                                                         TSearchOperator op) {
    FItens.append({fieldName, comparison, value, op});
    // The returned reference holds only until the list next changes.
    return FItens.last();
}

int TEstSearchPresetCriteria::IndexOf(const QString& fieldName) const {
    return IndicePorCampo(FItens, fieldName);
}

const TEstSearchDialogCriterium* TEstSearchPresetCriteria::ItemByFieldName(const QString& fieldName) const {
    const int i = IndexOf(fieldName);
    return i < 0 ? nullptr : &FItens[i];
}

void TEstSearchPresetCriteria::Delete(const QString& fieldName) {
    const int i = IndexOf(fieldName);
    if (i < 0)
        throw EEstSearchDialogException::Interno(
            QStringLiteral("Item with fieldname %1 not found").arg(fieldName));
    FItens.removeAt(i);
}

TEstSearchPresetItem& TEstSearchPresetList::Add(const QString& name, int shortCut,
                                                const TEstSearchPresetCriteria& criteria) {
    TEstSearchPresetItem p;
    p.Name = name;
    p.ShortCut = shortCut;
    p.Criteria = criteria;
    return Add(p);
}

TEstSearchPresetItem& TEstSearchPresetList::Add(const TEstSearchPresetItem& item) {
    // Names and shortcuts may repeat; the list keeps whatever it is given.
    FItens.append(item);
    return FItens.last();
}
