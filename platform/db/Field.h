#pragma once

#include "FieldType.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

class Currency;
class Dataset;

// A column of a dataset, reading and writing the dataset's current record.
class Field {
public:
    Field(Dataset* dataset, int indice, QString nome, FieldType tipo);

    const QString& FieldName() const { return FNome; }
    FieldType DataType() const { return FTipo; }
    int Index() const { return FIndice; }
    Dataset* GetDataset() const { return FDataset; }

    QVariant Value() const;
    void SetValue(const QVariant& valor);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;

    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(const Currency& v);
    void SetAsDate(const QDate& v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void SetAsBytes(const QByteArray& v) { SetValue(v); }

    // The value as a grid or a data-aware edit shows it, through DisplayFormat when set.
    QString DisplayText() const;
    QString DisplayTextOf(const QVariant& valor) const;

    QString DisplayLabel;  // column caption; the field name when empty
    QString DisplayFormat; // a format mask in the program's notation ("#,##0.00", "dd/mm/yyyy")
    QString EditFormat;    // the number format while the value is typed ("##0.00")
    QString EditMask;      // the input mask of a data-aware edit ("99/99/9999")
    bool Visible = true;
    bool Required = false;
    bool ReadOnly = false;
    int Tag = 0;
    int Size = 0;   // characters, for text
    int Scale = 0;  // decimals, for exact numbers
    QString Origin; // the table column behind the field, empty for expressions
    QString OriginTable;
    std::function<void(Field&)> OnChange;

private:
    Dataset* FDataset;
    int FIndice;
    QString FNome;
    FieldType FTipo;
};
