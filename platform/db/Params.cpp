/*
 * Implements parameter lookup and the rewriting of named placeholders. Params keeps its parameters
 * in insertion order and finds them by a linear, case-insensitive scan. PrepararSql turns each
 * ":name" into "?" and lists the names in the order their "?" appear.
 */
#include "Params.h"

#include "platform/core/Currency.h"

#include <QRegularExpression>

// The header only declares Currency, so wrapping it in a QVariant needs the full definition
// included here.
void Param::SetAsCurrency(const Currency& v) {
    FValor = QVariant::fromValue(v);
}

Params::Params(std::initializer_list<std::pair<QString, QVariant>> valores) {
    // Goes through ParamByName, so names that differ only in case merge: {{"ID",1},{"id",2}}
    // leaves one parameter named "ID" that holds 2.
    for (const auto& [nome, valor] : valores)
        ParamByName(nome).SetValue(valor);
}

Param& Params::ParamByName(const QString& nome) {
    for (Param& p : FItens)
        if (p.Name().compare(nome, Qt::CaseInsensitive) == 0) return p;
    // Appending may reallocate the vector, which invalidates references and pointers from earlier
    // ParamByName, FindParam or Items calls.
    FItens.emplace_back(nome);
    return FItens.back();
}

const Param* Params::FindParam(const QString& nome) const {
    for (const Param& p : FItens)
        if (p.Name().compare(nome, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

QVariant Params::ValorDe(const QString& nome) const {
    const Param* p = FindParam(nome);
    // A missing parameter gives an invalid QVariant, the same as an unset one.
    return p ? p->Value() : QVariant();
}

SqlPreparado PrepararSql(const QString& sql) {
    static const QRegularExpression semReescrita(
        QStringLiteral(R"(^\s*(EXECUTE\s+BLOCK|CREATE|ALTER|RECREATE|SET\s+TERM)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    SqlPreparado r;
    // These statements pass through unchanged with empty Nomes, and any ":x" in them stays as
    // written.
    if (semReescrita.match(sql).hasMatch()) {
        r.Texto = sql;
        return r;
    }
    r.Texto.reserve(sql.size());
    const qsizetype n = sql.size();
    auto identChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    // A doubled quote is an escape, so 'it''s' stays one literal. An unterminated
                    // quote copies everything to the end.
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            r.Texto += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // The comment is copied up to the newline, and the newline itself is copied by the
            // next iteration.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            r.Texto += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            r.Texto += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && identChar(sql.at(i + 1)) &&
                   (i == 0 || !identChar(sql.at(i - 1)))) {
            // A ":" right after an identifier character isn't a placeholder. "ID = :ID OR PAI =
            // :ID" becomes "ID = ? OR PAI = ?" with Nomes ["ID", "ID"], so a repeated name gets
            // one entry per "?".
            qsizetype j = i + 1;
            while (j < n && identChar(sql.at(j)))
                ++j;
            r.Nomes << sql.mid(i + 1, j - i - 1);
            r.Texto += QLatin1Char('?');
            i = j;
        } else {
            r.Texto += c;
            ++i;
        }
    }
    return r;
}
