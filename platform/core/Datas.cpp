#include "Datas.h"

namespace Datas {

QDate DataZero() {
    return QDate(1899, 12, 30);
}

bool EhDataZero(const QDate& data) {
    return data == DataZero();
}

bool EhDiaUtil(const QDate& data) {
    return data.isValid() && data.dayOfWeek() <= 5;
}

QDate ProximoDiaUtil(const QDate& data) {
    if (!data.isValid()) return data;
    const int semana = data.dayOfWeek();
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

} // namespace Datas
