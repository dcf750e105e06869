#pragma once

#include <QString>

#include <stdexcept>

// An error whose message is already the user's text (Portuguese), carried as UTF-8.
class EVeloraErro : public std::runtime_error {
public:
    explicit EVeloraErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem) {}
    const QString& Mensagem() const { return FMensagem; }

private:
    QString FMensagem;
};

// The silent abort: stops the current operation without a message. The guard around every slot and
// event handler swallows it; everything else is shown and logged.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() {
    throw EAbort();
}

// The message of any exception as the user should read it.
QString MensagemDeExcecao(const std::exception& e);
