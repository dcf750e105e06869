#pragma once

#include "platform/core/Excecoes.h"

#include <functional>

// The user's text of the error the action raises, or "<sem erro>" when it raises none.
inline QString MensagemDoErro(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return QStringLiteral("<sem erro>");
}
