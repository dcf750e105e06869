#pragma once

#include "Excecoes.h"

// An error for the user that carries a technical detail (a library's own words, in English): the message
// is shown, the detail only goes to the exception log.
class EVeloraErroDetalhado : public EVeloraErro {
public:
    EVeloraErroDetalhado(const QString& mensagem, QString detalhe)
        : EVeloraErro(mensagem), FDetalhe(std::move(detalhe)) {}
    const QString& Detalhe() const { return FDetalhe; }

private:
    QString FDetalhe;
};
