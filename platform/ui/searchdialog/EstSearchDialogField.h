#pragma once

#include "EstSearchDialogTypes.h"
#include "platform/db/FieldType.h"

#include <QList>
#include <QString>

// A field the dialog offers for searching and shows in its grid.
struct TEstSearchDialogField {
    QString FieldName;   // column of the search result
    QString WhereSyntax; // the expression compared in the WHERE text (usually the column)
    QString DisplayLabel;
    QString DisplayFormat;
    int DisplayWidth = 0;       // characters
    int DisplayColumnWidth = 0; // pixels; 0: from DisplayWidth
    FieldType Type = FieldType::Unknown;
    bool Search = true; // offered in the field lists (otherwise only shown)
    TSearchEmptyOperation EmptyOperation = eoNull;
    TSearchComparison DefaultComparison = scEqual;
    TSearchCase SearchCase = scUpper;
    // Characters dropped from a value typed for a text comparison. A field whose WhereSyntax drops them from
    // the column too (a document without its punctuation) finds what is typed with or without them.
    QString CaracteresIgnorados;
};

class TEstSearchDialogFieldList {
public:
    // The reference holds until the next Add or Delete. Fails with "Duplicate searchdialog field" when the
    // name exists (in any letter case).
    TEstSearchDialogField& Add(const QString& fieldName, const QString& whereSyntax,
                               const QString& displayLabel, int displayWidth, const QString& displayFormat,
                               int displayColumnWidth, FieldType type, bool search = true,
                               TSearchComparison defaultComparison = scEqual,
                               TSearchCase searchCase = scUpper);
    TEstSearchDialogField& Add(const TEstSearchDialogField& campo);
    void Delete(const QString& fieldName);
    int IndexOf(const QString& fieldName) const;
    const TEstSearchDialogField* ItemByFieldName(const QString& fieldName) const;
    int Count() const { return int(FItens.size()); }
    const TEstSearchDialogField& Items(int i) const { return FItens.at(i); }
    TEstSearchDialogField& Items(int i) { return FItens[i]; }
    bool TemPesquisavel() const;

private:
    QList<TEstSearchDialogField> FItens;
};
