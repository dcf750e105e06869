#pragma once

#include <QLineEdit>

// Types into an edit as the user does, replacing what it shows (an empty text erases it).
inline void DigitarTexto(QLineEdit* edit, const QString& texto) {
    edit->selectAll();
    if (texto.isEmpty())
        edit->backspace();
    else
        edit->insert(texto);
}
