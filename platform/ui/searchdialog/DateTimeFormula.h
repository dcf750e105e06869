#pragma once

#include <QDateTime>
#include <QString>

// The value of a date criterion: a word with an optional signed offset ("DAY-1" yesterday, "MONTH" the
// first of this month, "RMONTH+2" two months from today...), "NOW", or a date "dd/mm/yyyy". Blanks and
// letter case are ignored in the words. Raises EEstSearchDialogException "Forma de data/hora é
// inválida" for anything else.
QDateTime DateTimeFormula(const QString& texto, const QDateTime& agora = QDateTime::currentDateTime());
