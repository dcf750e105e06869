#pragma once

#include <QString>

struct TErroTraduzido {
    QString Titulo;
    QString Texto;
};

// The title and text the user sees for a database error, from the server's message.
TErroTraduzido ClassificarErroBanco(const QString& mensagem);
// Shows the translated error in a task dialog and stops the operation with a silent abort.
[[noreturn]] void TraduzirErroBanco(const QString& mensagem);
