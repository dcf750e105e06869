#pragma once

#include <QDate>
#include <QString>

// Date helpers:
//   DataZero / EhDataZero   30/12/1899, day 0 of the day-count dates, which stands for "no date"
//   EhDiaUtil               Monday to Friday (there is no holiday table)
//   ProximoDiaUtil          the date itself on a business day, else the following Monday
//   SomarDiasUteis          n business days after a date: each step moves one day, then on to a business day
//   DiasUteisEntre          business days after `inicio` up to and including `fim`
//   DiasEntre               whole calendar days from one date to another
//   PrimeiroDiaDoMes, UltimoDiaDoMes
// Year, month and day of a QDate are its year(), month() and day(); text forms are Formatos'.
namespace Datas {

QDate DataZero();
bool EhDataZero(const QDate& data);

bool EhDiaUtil(const QDate& data);
QDate ProximoDiaUtil(const QDate& data);
QDate SomarDiasUteis(const QDate& data, int dias);
int DiasUteisEntre(const QDate& inicio, const QDate& fim);
int DiasEntre(const QDate& inicio, const QDate& fim);

QDate PrimeiroDiaDoMes(const QDate& data);
QDate UltimoDiaDoMes(const QDate& data);

// A date typed in "dd/mm/yyyy" as "dd/mm/yyyy": day and month alone take the current year, a two-digit
// year falls within 50 years of it; anything that does not read as a date gives today.
QString CompletarData(const QString& texto, const QDate& hoje = QDate::currentDate());

// A whole date as the user types it in a field or a grid cell: "dd/mm/aaaa" (or "d/m/aa"), or its digits
// alone ("ddmmaaaa", "ddmmaa"); a two-digit year as in CompletarData. Invalid when it does not read as a
// day of 1900 to 2099 (a year typed out of order, "3202", is a typing slip, not a date).
QDate LerData(const QString& texto, const QDate& hoje = QDate::currentDate());

} // namespace Datas
