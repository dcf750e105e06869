#pragma once

#include <QString>

class EDatabaseError;

struct TErroTraduzido {
    QString Titulo;
    QString Texto;
};

// The title and text the user sees for a database error, from its class. An error of no known class
// keeps the server's text, but only as the detail under a Portuguese sentence.
TErroTraduzido ClassificarErroBanco(const EDatabaseError& erro);
// Shows the translated error in a task dialog. The guard around every slot and event handler calls it,
// so the operation that raised the error has already stopped.
void TraduzirErroBanco(const EDatabaseError& erro);
