#pragma once

#include "EstSearchDialogTypes.h"

#include <QList>
#include <QString>

struct TEstSearchDialogCriterium {
    QString FieldName;
    TSearchComparison Comparison = scLess;
    QString Value;
    TSearchOperator Operator = soAnd; // how this criterion joins the next one
};

class TEstSearchPresetCriteria {
public:
    TEstSearchDialogCriterium& Add(const QString& fieldName, TSearchComparison comparison,
                                   const QString& value, TSearchOperator op = soAnd);
    int IndexOf(const QString& fieldName) const;
    const TEstSearchDialogCriterium* ItemByFieldName(const QString& fieldName) const;
    // Fails with "Item with fieldname %s not found".
    void Delete(const QString& fieldName);
    int Count() const { return int(FItens.size()); }
    const TEstSearchDialogCriterium& Items(int i) const { return FItens.at(i); }

    // The criterion whose value box takes the focus when the preset is chosen; -1: the first.
    int InitialFocusItemIndex = -1;

private:
    QList<TEstSearchDialogCriterium> FItens;
};

// A named predefined search. Custom ones are made by the user in the dialog and kept in the settings;
// those a screen gives are not.
struct TEstSearchPresetItem {
    QString Name;
    int ShortCut = 0; // combined key code, 0: none
    TEstSearchPresetCriteria Criteria;
    bool Custom = false;
};

class TEstSearchPresetList {
public:
    TEstSearchPresetItem& Add(const QString& name, int shortCut, const TEstSearchPresetCriteria& criteria);
    TEstSearchPresetItem& Add(const TEstSearchPresetItem& item);
    void RemoveAt(int i) { FItens.removeAt(i); }
    int Count() const { return int(FItens.size()); }
    const TEstSearchPresetItem& Items(int i) const { return FItens.at(i); }
    TEstSearchPresetItem& Items(int i) { return FItens[i]; }

private:
    QList<TEstSearchPresetItem> FItens;
};
