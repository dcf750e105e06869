/*
 * Date helpers over QDate: business-day arithmetic where Saturday and Sunday are the only days
 * skipped, month bounds, the 1899-12-30 zero date, and reading of dates typed by a user. LerData
 * and CompletarData both go through LerDataDigitada, which splits "d/m[/y]", takes a missing year
 * from hoje and places a two-digit year in a hundred-year window starting fifty years before hoje.
 */
#include "Datas.h"

#include "Texto.h"

#include <QStringList>

namespace {

// Day, month and year read from "d/m/y", "d/m" or "d/m/" (the input mask's blanks already dropped).
QDate LerDataDigitada(const QString& texto, const QDate& hoje) {
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() < 2 || partes.size() > 3) return {};
    auto numero = [](const QString& parte, int maxDigitos) {
        // A part that is too long or that Texto::TextoNumerico rejects gives -1, which makes the
        // date fail below.
        return parte.size() <= maxDigitos && Texto::TextoNumerico(parte) ? parte.toInt() : -1;
    };
    const int dia = numero(partes[0], 2);
    const int mes = numero(partes[1], 2);
    const QString textoAno = partes.size() == 3 ? partes[2] : QString();
    int ano = hoje.year();
    if (!textoAno.isEmpty()) {
        if (textoAno.size() == 3) return {}; // a year still being typed
        ano = numero(textoAno, 4);
        if (ano < 0) return {};
        if (textoAno.size() <= 2) {
            // With hoje in 2024 the base is 1974, so "73" becomes 2073 and "80" becomes 1980.
            const int base = hoje.year() - 50;
            ano += base / 100 * 100;
            if (ano < base) ano += 100;
        }
    }
    if (dia < 0 || mes < 0 || ano <= 0) return {};
    // QDate gives an invalid date for an impossible day or month, such as 31/02.
    return QDate(ano, mes, dia);
}

} // namespace

namespace Datas {

QDate DataZero() {
    return QDate(1899, 12, 30);
}

bool EhDataZero(const QDate& data) {
    // Asked for every date of every bank record: the date is made once.
    static const QDate zero = DataZero();
    return data == zero;
}

bool EhDiaUtil(const QDate& data) {
    return data.isValid() && data.dayOfWeek() <= 5;
}

QDate ProximoDiaUtil(const QDate& data) {
    if (!data.isValid()) return data;
    const int semana = data.dayOfWeek();
    // Saturday (6) moves two days and Sunday (7) one, both to Monday.
    return semana <= 5 ? data : data.addDays(8 - semana);
}

QDate SomarDiasUteis(const QDate& data, int dias) {
    if (!data.isValid()) return data;
    QDate d = data;
    for (int i = 0; i < dias; ++i)
        d = ProximoDiaUtil(d.addDays(1));
    return d;
}

int DiasUteisEntre(const QDate& inicio, const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid()) return 0;
    if (fim < inicio) return -DiasUteisEntre(fim, inicio);
    // Whole weeks hold five business days each; only the remainder is walked.
    const qint64 total = inicio.daysTo(fim);
    // Monday to the Wednesday of the next week is 9 days: one whole week gives 5, then the walk
    // counts Tuesday and Wednesday, 7; the start day is not counted and the end day is.
    qint64 uteis = total / 7 * 5;
    QDate d = inicio.addDays(total / 7 * 7);
    while (d < fim) {
        d = d.addDays(1);
        if (EhDiaUtil(d)) ++uteis;
    }
    return int(uteis);
}

int DiasEntre(const QDate& inicio, const QDate& fim) {
    return inicio.isValid() && fim.isValid() ? int(inicio.daysTo(fim)) : 0;
}

QDate PrimeiroDiaDoMes(const QDate& data) {
    return data.isValid() ? QDate(data.year(), data.month(), 1) : data;
}

QDate UltimoDiaDoMes(const QDate& data) {
    return data.isValid() ? QDate(data.year(), data.month(), data.daysInMonth()) : data;
}

QDate LerData(const QString& texto, const QDate& hoje) {
    const QString t = texto.trimmed();
    QDate data;
    if (t.contains(QLatin1Char('/'))) {
        // Only a full "d/m/y" is accepted here; "d/m" and "d/m/" are read only by CompletarData.
        if (t.count(QLatin1Char('/')) == 2 && !t.endsWith(QLatin1Char('/'))) data = LerDataDigitada(t, hoje);
    } else if ((t.size() == 8 || t.size() == 6) && Texto::TextoNumerico(t)) {
        data =
            LerDataDigitada(t.left(2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4), hoje);
    }
    return data.isValid() && data.year() >= 1900 && data.year() <= 2099 ? data : QDate();
}

QString CompletarData(const QString& texto, const QDate& hoje) {
    // The input mask's spaces are removed and an unreadable date falls back to hoje, so a partial
    // "5/3" becomes that day and month in hoje's year.
    QDate data = LerDataDigitada(QString(texto).remove(QLatin1Char(' ')), hoje);
    if (!data.isValid()) data = hoje;
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace Datas
