/*
 * Turns a date criterion into a QDateTime measured from agora. Blanks are dropped and ASCII
 * letters uppercased, then the text is matched by prefix against the word table, whose entry
 * computes the value from agora or from today's midnight plus the signed offset after the word.
 * "NOW" and a d/M/yyyy date are tried after the words; anything else throws through Invalida.
 */
#include "DateTimeFormula.h"

#include "EstSearchDialogIntl.h"

#include <functional>

namespace {

struct Palavra {
    const char* nome;
    std::function<QDateTime(const QDateTime& agora, const QDateTime& hoje, int n)> valor;
};

// Midnight at the start of the given day.
QDateTime Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// QDate::addMonths keeps the day and clamps it to the last day of the target month.
const Palavra Palavras[] = {
    {"RSECOND", [](auto& agora, auto&, int n) { return agora.addSecs(n); }},
    {"RMINUTE", [](auto& agora, auto&, int n) { return agora.addSecs(60LL * n); }},
    {"RHOUR", [](auto& agora, auto&, int n) { return agora.addSecs(3600LL * n); }},
    {"RDAY", [](auto&, auto& hoje, int n) { return hoje.addDays(n); }},
    {"RWEEK", [](auto&, auto& hoje, int n) { return hoje.addDays(7LL * n); }},
    {"RMONTH", [](auto&, auto& hoje, int n) { return Dia(hoje.date().addMonths(n)); }},
    {"RQUARTER", [](auto&, auto& hoje, int n) { return Dia(hoje.date().addMonths(3 * n)); }},
    {"RYEAR", [](auto&, auto& hoje, int n) { return Dia(hoje.date().addMonths(12 * n)); }},
    {"SECOND", [](auto& agora, auto&, int n) { return agora.addSecs(n); }},
    {"MINUTE",
     [](auto& agora, auto&, int n) {
         // MINUTE truncates to the whole minute before adding: at 14:37:52, "MINUTE-5" gives
         // 14:32:00.
         const QTime t = agora.time();
         return QDateTime(agora.date(), QTime(t.hour(), t.minute())).addSecs(60LL * n);
     }},
    {"HOUR",
     [](auto& agora, auto&, int n) {
         return QDateTime(agora.date(), QTime(agora.time().hour(), 0)).addSecs(3600LL * n);
     }},
    {"DAY", [](auto&, auto& hoje, int n) { return hoje.addDays(n); }},
    {"WEEK",
     [](auto&, auto& hoje, int n) { return hoje.addDays(1 - hoje.date().dayOfWeek()).addDays(7LL * n); }},
    {"MONTH",
     [](auto&, auto& hoje, int n) {
         const QDate d = hoje.date();
         return Dia(QDate(d.year(), d.month(), 1).addMonths(n));
     }},
    {"QUARTER",
     [](auto&, auto& hoje, int n) {
         const QDate d = hoje.date();
         // First month of the quarter: August gives (8-1)/3*3+1 = 7, so "QUARTER" is 1 July at
         // midnight.
         return Dia(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1).addMonths(3 * n));
     }},
    {"HALFYEAR",
     [](auto&, auto& hoje, int n) { return Dia(QDate(hoje.date().year(), 1, 1).addMonths(6 * n)); }},
    {"YEAR", [](auto&, auto& hoje, int n) { return Dia(QDate(hoje.date().year(), 1, 1).addYears(n)); }},
};

[[noreturn]] void Invalida() {
    throw EEstSearchDialogException(SearchDialogIntl().ErrorFormula);
}

} // namespace

QDateTime DateTimeFormula(const QString& texto, const QDateTime& agora) {
    QString t;
    for (QChar c : texto)
        if (c != QLatin1Char(' ')) t += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    const QDateTime hoje = Dia(agora.date());
    for (const Palavra& p : Palavras) {
        const QLatin1String nome(p.nome);
        // The first word in table order that prefixes the text wins.
        if (!t.startsWith(nome)) continue;
        const QString resto = t.mid(nome.size());
        int n = 0;
        // A bare word means offset 0; a tail that is not a whole number, such as "DAY1X", throws.
        if (!resto.isEmpty()) {
            bool ok = false;
            n = resto.toInt(&ok);
            if (!ok) Invalida();
        }
        return p.valor(agora, hoje, n);
    }
    if (t == QLatin1String("NOW")) return agora;
    // The date is read from the original text, so blanks are not ignored here.
    const QDate d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) Invalida();
    return Dia(d);
}
