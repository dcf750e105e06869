/*
 * Converts values into the form each FieldType stores, and names the types in Portuguese for error
 * messages. ConverterValor first picks a branch by target type. Inside that branch it picks a path
 * by the source's meta type, with separate paths for Currency, text and native values. NULL or
 * invalid input becomes an empty QVariant. Input that can't be converted raises EVeloraErro
 * through Invalido, whose message includes NomeTipo's name. The two anonymous helpers read dates
 * and date-times from text by trying fixed formats in order.
 */
#include "FieldType.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"

#include <QDate>
#include <QDateTime>

namespace {

// Marked noreturn so each caller can go on after the call without a return of its own; the message
// quotes the raw value, the field name and the type's Portuguese name.
[[noreturn]] void Invalido(const QVariant& v, const QString& campo, FieldType tipo) {
    throw EVeloraErro(QStringLiteral("'%1' não é um valor válido para o campo %2 (%3).")
                          .arg(v.toString(), campo, NomeTipo(tipo)));
}

QDate TextoParaData(const QString& s) {
    const QString t = s.trimmed();
    // Formats are tried in this order and the first valid parse wins, so day-first forms are
    // preferred over ISO.
    for (const char* f : {"dd/MM/yyyy", "yyyy-MM-dd", "dd/MM/yy", "dd.MM.yyyy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    // Last resort: a full ISO date-time text, of which only the date part is kept; anything else
    // gives an invalid QDate.
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate();
}

QDateTime TextoParaDataHora(const QString& s) {
    const QString t = s.trimmed();
    // A text with no time part matches none of these and falls through to the date-only parse,
    // which yields midnight of that day.
    for (const char* f :
         {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss"}) {
        QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    const QDate d = TextoParaData(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

QString NomeTipo(FieldType tipo) {
    // Integer and LargeInt share one name, as do Currency and Float; Unknown and any value outside
    // the enumerators fall through to "desconhecido".
    switch (tipo) {
    case FieldType::String:
        return QStringLiteral("texto");
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QStringLiteral("inteiro");
    case FieldType::Currency:
    case FieldType::Float:
        return QStringLiteral("número");
    case FieldType::Date:
        return QStringLiteral("data");
    case FieldType::Time:
        return QStringLiteral("hora");
    case FieldType::DateTime:
        return QStringLiteral("data e hora");
    case FieldType::Boolean:
        return QStringLiteral("lógico");
    case FieldType::Memo:
        return QStringLiteral("texto longo");
    case FieldType::Blob:
        return QStringLiteral("binário");
    case FieldType::Unknown:
        break;
    }
    return QStringLiteral("desconhecido");
}

QVariant ConverterValor(const QVariant& v, FieldType tipo, const QString& campo) {
    // Invalid and null variants both count as NULL, so no branch below ever sees them.
    if (!v.isValid() || v.isNull()) return {};
    const int id = v.metaType().id();
    const bool texto = id == QMetaType::QString;
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo:
        // Currency is formatted through its own ToString(4); any other value goes through
        // QVariant::toString.
        if (id == qMetaTypeId<Currency>()) return v.value<Currency>().ToString(4);
        return v.toString();
    case FieldType::Integer:
    case FieldType::LargeInt: {
        if (id == qMetaTypeId<Currency>()) return QVariant::fromValue<qint64>(v.value<Currency>().Trunc());
        // Blank text counts as NULL for integers; other text is trimmed before parsing, so " 12 "
        // gives 12, while "12a" or "1.5" fails the parse and throws.
        if (texto && v.toString().trimmed().isEmpty()) return {};
        bool ok = false;
        const qint64 n = texto ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok) Invalido(v, campo, tipo);
        // Integer is stored as int and LargeInt as qint64.
        return tipo == FieldType::Integer ? QVariant(int(n)) : QVariant(n);
    }
    case FieldType::Currency: {
        if (id == qMetaTypeId<Currency>()) return v;
        if (texto) {
            if (v.toString().trimmed().isEmpty()) return {};
            bool ok = false;
            Currency c = Currency::Parse(v.toString(), &ok);
            if (!ok) Invalido(v, campo, tipo);
            return QVariant::fromValue(c);
        }
        // Floating values go through FromDouble; anything else must convert to a whole number,
        // which FromInt64 takes.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant::fromValue(Currency::FromDouble(v.toDouble()));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (!ok) Invalido(v, campo, tipo);
        return QVariant::fromValue(Currency::FromInt64(n));
    }
    case FieldType::Float: {
        if (id == qMetaTypeId<Currency>()) return v.value<Currency>().ToDouble();
        if (texto) {
            QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            // A comma is accepted as the decimal separator: "1,5" becomes "1.5" and then 1.5.
            // "1.234,5" becomes "1.234.5", which fails and throws.
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (!ok) Invalido(v, campo, tipo);
            return d;
        }
        return v.toDouble();
    }
    case FieldType::Date: {
        // The date comes from a QDate, from the date part of a QDateTime, or from parsed text; any
        // other source type gives an invalid date, which throws below.
        QDate d = id == QMetaType::QDate       ? v.toDate()
                  : id == QMetaType::QDateTime ? v.toDateTime().date()
                  : texto                      ? TextoParaData(v.toString())
                                               : QDate();
        // Checked after parsing because TextoParaData returns an invalid date for blank text,
        // which must become NULL rather than an error.
        if (texto && v.toString().trimmed().isEmpty()) return {};
        if (!d.isValid()) Invalido(v, campo, tipo);
        return d;
    }
    case FieldType::Time: {
        QTime t = id == QMetaType::QTime       ? v.toTime()
                  : id == QMetaType::QDateTime ? v.toDateTime().time()
                  : texto ? QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm:ss"))
                          : QTime();
        // Seconds are optional: "08:30" fails "hh:mm:ss" and then matches "hh:mm".
        if (texto && !t.isValid()) t = QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm"));
        if (!t.isValid()) Invalido(v, campo, tipo);
        return t;
    }
    case FieldType::DateTime: {
        QDateTime d = id == QMetaType::QDateTime ? v.toDateTime()
                      : id == QMetaType::QDate   ? QDateTime(v.toDate(), QTime(0, 0))
                      : texto                    ? TextoParaDataHora(v.toString())
                                                 : QDateTime();
        if (!d.isValid()) Invalido(v, campo, tipo);
        return d;
    }
    case FieldType::Boolean:
        if (texto) {
            const QString t = v.toString().trimmed().toUpper();
            // Any case of "S", "SIM", "TRUE" or "1" is true; every other text, blank included, is
            // false, so this branch never throws.
            return t == QLatin1String("S") || t == QLatin1String("SIM") || t == QLatin1String("TRUE") ||
                   t == QLatin1String("1");
        }
        return v.toBool();
    case FieldType::Blob:
        // Text is stored as its UTF-8 bytes.
        return id == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    case FieldType::Unknown:
        break;
    }
    // Unknown keeps the value unchanged.
    return v;
}
