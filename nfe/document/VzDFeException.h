#pragma once

#include "platform/core/Excecoes.h"

// The error of the electronic-document layer: a caller that wants every error of it catches this type.
class EVzDFeException : public EVeloraErro {
public:
    using EVeloraErro::EVeloraErro;
};

// A certificate whose private key cannot be used for signing.
class EVzDFeExceptionNoPrivateKey : public EVzDFeException {
public:
    using EVzDFeException::EVzDFeException;
};
