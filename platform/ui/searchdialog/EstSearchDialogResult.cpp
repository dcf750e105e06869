/*
 * Copies the current row of a dataset into one name, text and null flag per column, and reads
 * those texts back as strings, integers, decimals or date-times. Values are kept with a decimal
 * comma, so the typed readers parse that form. Each reader throws for a name the row lacks, while
 * its overload with a default returns the default for a missing or null column.
 */
#include "EstSearchDialogResult.h"

#include "EstSearchDialogTypes.h"
#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"

#include <QRegularExpression>

namespace {

QString TextoDoCampo(const Field& f) {
    switch (f.DataType()) {
    case FieldType::Currency:
        // Currency keeps the field's scale up to four decimals, and uses four when the scale is
        // not set: scale 2 gives two, scale 6 gives four.
        return f.AsCurrency().ToString(f.Scale > 0 ? std::min(f.Scale, 4) : 4, QLatin1Char(','));
    case FieldType::Float:
        // Fifteen significant digits, with the point turned into a comma: 1234.5 becomes "1234,5".
        // Very large values keep the exponent form, which AsFloat's pattern accepts.
        return QString::number(f.AsFloat(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return f.AsString();
    }
}

[[noreturn]] void Invalido(const QString& texto, const QString& oQue) {
    // Builds a message such as "'abc' não é um número válido" from the text and what it should
    // have been.
    throw EVeloraErro(QStringLiteral("'%1' não é %2").arg(texto, oQue));
}

} // namespace

TEstSearchDialogResultRecord TEstSearchDialogResultRecord::DoRegistroAtual(Dataset& ds) {
    TEstSearchDialogResultRecord r;
    if (!ds.Active() || ds.IsEmpty()) return r;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.Fields(i);
        r.FCampos.append({f.FieldName(), TextoDoCampo(f), f.IsNull()});
    }
    return r;
}

const TEstSearchDialogResultField* TEstSearchDialogResultRecord::Achar(const QString& nome) const {
    // A linear search; if two columns share a name in any letter case, the first one wins.
    for (const auto& c : FCampos)
        if (c.FieldName.compare(nome, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const TEstSearchDialogResultField& TEstSearchDialogResultRecord::Exigir(const QString& nome) const {
    if (const auto* c = Achar(nome)) return *c;
    throw EEstSearchDialogException::Interno(
        QStringLiteral("Field %1 is not a searchdialog result field").arg(nome));
}

bool TEstSearchDialogResultRecord::IsNull(const QString& nome) const {
    const auto* c = Achar(nome);
    return !c || c->IsNull;
}

QString TEstSearchDialogResultRecord::AsString(const QString& nome) const {
    return Exigir(nome).FieldValue;
}
QString TEstSearchDialogResultRecord::AsString(const QString& nome, const QString& padrao) const {
    // Unlike the one-argument form, a missing column gives the default instead of throwing.
    return IsNull(nome) ? padrao : AsString(nome);
}

qint64 TEstSearchDialogResultRecord::AsInteger(const QString& nome) const {
    const QString t = AsString(nome);
    bool ok = false;
    // Only digits with an optional sign pass, so "1.000" or "12,5" throw.
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (!ok) Invalido(t, QStringLiteral("um número inteiro válido"));
    return v;
}
qint64 TEstSearchDialogResultRecord::AsInteger(const QString& nome, qint64 padrao) const {
    return IsNull(nome) ? padrao : AsInteger(nome);
}

double TEstSearchDialogResultRecord::AsFloat(const QString& nome) const {
    const QString t = AsString(nome);
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+(,\\d+)?([eE][+-]?\\d+)?\\s*$"));
    if (!numero.match(t).hasMatch()) Invalido(t, QStringLiteral("um número válido"));
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
}
double TEstSearchDialogResultRecord::AsFloat(const QString& nome, double padrao) const {
    return IsNull(nome) ? padrao : AsFloat(nome);
}

QDateTime TEstSearchDialogResultRecord::AsDateTime(const QString& nome) const {
    const QString t = AsString(nome).trimmed();
    // The longer format is tried first; a text holding only a date gets midnight.
    for (const char* formato : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy"}) {
        const QDateTime v = QDateTime::fromString(t, QLatin1String(formato));
        if (v.isValid()) return v;
    }
    Invalido(t, QStringLiteral("uma data válida"));
}
QDateTime TEstSearchDialogResultRecord::AsDateTime(const QString& nome, const QDateTime& padrao) const {
    return IsNull(nome) ? padrao : AsDateTime(nome);
}
