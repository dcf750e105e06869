#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Dataset;

struct TEstSearchDialogResultField {
    QString FieldName;
    QString FieldValue; // the value as the program writes it (dates dd/mm/yyyy, decimal comma)
    bool IsNull = false;
};

// The row picked in the search dialog, one entry per column; names compared without regard to case.
class TEstSearchDialogResultRecord {
public:
    // The current row of the dataset (empty when it has none).
    static TEstSearchDialogResultRecord DoRegistroAtual(Dataset& ds);

    bool IsEmpty() const { return FCampos.isEmpty(); }
    void Clear() { FCampos.clear(); }
    const QList<TEstSearchDialogResultField>& Campos() const { return FCampos; }

    // Raises "Field %s is not a searchdialog result field" for a name the row lacks.
    QString AsString(const QString& nome) const;
    QString AsString(const QString& nome, const QString& padrao) const;
    qint64 AsInteger(const QString& nome) const;
    qint64 AsInteger(const QString& nome, qint64 padrao) const;
    double AsFloat(const QString& nome) const;
    double AsFloat(const QString& nome, double padrao) const;
    QDateTime AsDateTime(const QString& nome) const;
    QDateTime AsDateTime(const QString& nome, const QDateTime& padrao) const;
    bool Exists(const QString& nome) const { return Achar(nome) != nullptr; }
    // True also for a name the row lacks.
    bool IsNull(const QString& nome) const;

private:
    const TEstSearchDialogResultField* Achar(const QString& nome) const;
    const TEstSearchDialogResultField& Exigir(const QString& nome) const;
    QList<TEstSearchDialogResultField> FCampos;
};
