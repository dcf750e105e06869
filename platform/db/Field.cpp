/*
 * Field is a view of one column of its Dataset. Every read goes through Dataset::ValorAtual, which
 * picks the row being filtered, the edit buffer or the current row, and every write converts the
 * value to the field's type with ConverterValor before Dataset::DefinirValor stores it. The As
 * readers return the value in the kind asked for, taking a direct path when the variant already
 * holds that kind and converting otherwise; a null value mostly reads as empty, zero or false.
 * DisplayTextOf formats values for grids with DisplayFormat or a default per type.
 */
#include "Field.h"

#include "Dataset.h"

#include "platform/core/Currency.h"
#include "platform/core/Formatos.h"

namespace {
// The value itself when the variant holds exactly that kind (as the database gives it), else null:
// the common reads skip Qt's generic conversion.
template <typename T> const T* ValorDoTipo(const QVariant& v) {
    // The match is exact: a variant holding int gives null when T is qint64.
    return v.metaType() == QMetaType::fromType<T>() ? static_cast<const T*>(v.constData()) : nullptr;
}
} // namespace

Field::Field(Dataset* dataset, int indice, QString nome, FieldType tipo)
    : FDataset(dataset), FIndice(indice), FNome(std::move(nome)), FTipo(tipo) {}

QVariant Field::Value() const {
    return FDataset->ValorAtual(FIndice);
}
void Field::SetValue(const QVariant& valor) {
    FDataset->DefinirValor(FIndice, ConverterValor(valor, FTipo, FNome));
}
bool Field::IsNull() const {
    const QVariant& v = FDataset->ValorAtual(FIndice);
    return !v.isValid() || v.isNull();
}

QString Field::AsString() const {
    const QVariant& v = FDataset->ValorAtual(FIndice);
    if (FTipo == FieldType::String || FTipo == FieldType::Memo)
        if (const QString* s = ValorDoTipo<QString>(v)) return *s;
    if (!v.isValid() || v.isNull()) return {};
    switch (FTipo) {
    case FieldType::Currency:
        // Decimals follow the column's scale, capped at 4, and 4 when Scale is 0 or less: Scale 2
        // gives two decimals, Scale 6 gives four.
        return v.value<Currency>().ToString(Scale > 0 ? std::min(Scale, 4) : 4);
    case FieldType::Date:
        // AsString uses fixed Qt patterns, whatever DisplayFormat says.
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Boolean:
        // Unlike the grid text, which shows Sim or Não.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int Field::AsInteger() const {
    // Reads through AsLargeInt and narrows the result with a cast.
    return int(AsLargeInt());
}

qint64 Field::AsLargeInt() const {
    const QVariant& v = FDataset->ValorAtual(FIndice);
    // The kinds the database gives integer columns, read without Qt's generic conversion.
    if (v.typeId() == QMetaType::Int) return *static_cast<const int*>(v.constData());
    if (v.typeId() == QMetaType::LongLong) return *static_cast<const qint64*>(v.constData());
    if (!v.isValid() || v.isNull()) return 0;
    // Currency goes through its Trunc.
    if (FTipo == FieldType::Currency) return v.value<Currency>().Trunc();
    // Text is trimmed first: " 42 " reads 42, and text that is not a number reads 0.
    if (FTipo == FieldType::String || FTipo == FieldType::Memo) return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Field::AsFloat() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    if (FTipo == FieldType::Currency) return v.value<Currency>().ToDouble();
    if (FTipo == FieldType::String || FTipo == FieldType::Memo)
        return v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return v.toDouble();
}

Currency Field::AsCurrency() const {
    const QVariant& v = FDataset->ValorAtual(FIndice);
    if (FTipo == FieldType::Currency)
        if (const Currency* c = ValorDoTipo<Currency>(v)) return *c;
    if (!v.isValid() || v.isNull()) return {};
    switch (FTipo) {
    case FieldType::Currency:
        return v.value<Currency>();
    case FieldType::Float:
        return Currency::FromDouble(v.toDouble());
    case FieldType::String:
    case FieldType::Memo:
        return Currency::Parse(v.toString());
    default:
        // Integer fields and the remaining types go through a 64-bit integer.
        return Currency::FromInt64(v.toLongLong());
    }
}

QDate Field::AsDate() const {
    const QVariant& v = FDataset->ValorAtual(FIndice);
    if (FTipo == FieldType::Date) {
        if (const QDate* d = ValorDoTipo<QDate>(v)) return *d;
        return v.toDate();
    }
    // A DateTime field gives its date part; other types are converted as a value set to a Date
    // field would be.
    if (FTipo == FieldType::DateTime) return v.toDateTime().date();
    return ConverterValor(v, FieldType::Date, FNome).toDate();
}

QDateTime Field::AsDateTime() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return {};
    // Converted as a value set to a DateTime field would be.
    return ConverterValor(v, FieldType::DateTime, FNome).toDateTime();
}

QTime Field::AsTime() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return {};
    return ConverterValor(v, FieldType::Time, FNome).toTime();
}

bool Field::AsBoolean() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return false;
    return ConverterValor(v, FieldType::Boolean, FNome).toBool();
}

QByteArray Field::AsBytes() const {
    const QVariant v = Value();
    // Text is encoded as UTF-8, the same encoding AsString decodes a Blob with.
    if (v.metaType().id() == QMetaType::QString) return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::SetAsCurrency(const Currency& v) {
    SetValue(QVariant::fromValue(v));
}

QString Field::DisplayText() const {
    return DisplayTextOf(Value());
}

QString Field::DisplayTextOf(const QVariant& v) const {
    if (!v.isValid() || v.isNull()) return {};
    switch (FTipo) {
    // Without a format of its own, a number shows the decimals its column holds, at least two (a price
    // of 8,10 never reads "8,1"), with the thousands separated.
    case FieldType::Currency:
        return Formatos::FormatarNumero(
            DisplayFormat.isEmpty() ? Formatos::MascaraDecimais(2, Scale > 0 ? Scale : 4)
                                    : DisplayFormat,
            v.value<Currency>());
    case FieldType::Float:
        return Formatos::FormatarNumero(DisplayFormat.isEmpty() ? Formatos::MascaraDecimais(2, 4) : DisplayFormat,
                                        v.toDouble());
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Without a format, integers print as plain digits with no thousands separator; with one,
        // they go through Currency so the number mask applies as it does for money.
        return DisplayFormat.isEmpty()
                   ? QString::number(v.toLongLong())
                   : Formatos::FormatarNumero(DisplayFormat, Currency::FromInt64(v.toLongLong()));
    case FieldType::Date:
        // These patterns are in Formatos' notation, unlike AsString's Qt patterns (there MM is the
        // month).
        return Formatos::FormatarData(DisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : DisplayFormat,
                                      v.toDate());
    case FieldType::DateTime:
        return Formatos::FormatarDataHora(
            DisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : DisplayFormat, v.toDateTime());
    case FieldType::Time:
        return Formatos::FormatarDataHora(DisplayFormat.isEmpty() ? QStringLiteral("hh:nn:ss")
                                                                  : DisplayFormat,
                                          QDateTime(QDate(2000, 1, 1), v.toTime()));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case FieldType::Blob:
        // A grid shows this label, never the contents.
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}
