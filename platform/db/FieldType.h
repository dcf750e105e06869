#pragma once

#include <QString>
#include <QVariant>

enum class FieldType {
    Unknown,
    String,
    Integer,
    LargeInt,
    Currency,
    Float,
    Date,
    Time,
    DateTime,
    Boolean,
    Memo,
    Blob
};

// Converts a value to the representation a field of the given kind stores (QVariant() for NULL).
// Raises EVeloraErro with a Portuguese message when the value cannot be converted.
QVariant ConverterValor(const QVariant& valor, FieldType tipo, const QString& nomeCampo);
QString NomeTipo(FieldType tipo);
