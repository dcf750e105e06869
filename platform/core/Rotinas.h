#pragma once

#include "platform/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

bool ExisteNoArray(const QList<Currency>& valores, Currency valor);
// valor × percentual / 100, rounded once to four decimals by the ABNT rule.
Currency ValorPercentual(Currency valor, Currency percentual);
// "yymmddhhmm" of the moment: the lot number of invoice and event sends.
QString GerarNumeroLote(const QDateTime& agora = QDateTime::currentDateTime());
