#pragma once

#include "nfe/document/VzDFeException.h"

// The error of the NF-e engine and its invoices.
class EVzNFeException : public EVzDFeException {
public:
    using EVzDFeException::EVzDFeException;
};
