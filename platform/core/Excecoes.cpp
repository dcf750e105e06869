/*
 * Picks an exception's user text: an EVeloraErro's message, else what() as UTF-8.
 */
#include "Excecoes.h"

QString MensagemDeExcecao(const std::exception& e) {
    if (auto* v = dynamic_cast<const EVeloraErro*>(&e)) return v->Mensagem();
    return QString::fromUtf8(e.what());
}
