#pragma once

#include "VzBoletoFCClass.h"

// The boleto printer on the report engine: builds the chosen layout's pages for the boleto list and
// prints them, shows them in the preview, or writes them as PDF, HTML or bitmap pictures.
class TVzBoletoFCFortes : public TVzBoletoFCClass {
public:
    TVzBoletoFCFortes() = default;

    void Imprimir(const std::function<void()>& prontos = {}) override;
};
