#pragma once

#include "platform/core/Currency.h"

#include <QString>

class QLineEdit;
class QWidget;

// The caption the user knows a control by: the text of the label whose buddy it is (or that stands
// before it in its form or grid), else its placeholder, else its name; without the trailing colon.
QString LegendaControle(const QWidget* controle);

// Money, a price, a percentage or a quantity typed into a plain edit, read as a Brazilian user writes it
// ("1.234,56"); an empty edit is zero. A text that does not read gives one message naming the edit by
// its caption, puts the focus back in it, and stops the action (silent abort): nothing is stored.
Currency ValorDigitado(QLineEdit* edit);
