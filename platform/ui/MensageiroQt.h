#pragma once

#include "Mensageiro.h"

#include <functional>

// Message boxes with Portuguese buttons; the NF-e status window is the one the program registers.
class TMensageiroQt : public TMensageiro {
public:
    void Mostrar(Icone icone, const QString& titulo, const QString& texto) override;
    bool Confirmar(const QString& titulo, const QString& texto) override;
    void StatusNFe(const QString& titulo, const QString& status, bool mostrar) override;
};

// The NF-e status window lives with the NF-e screens, above this kit: the program registers the function
// that shows, updates or closes it. Without one, the status is not shown.
using TJanelaStatusNFe = std::function<void(const QString& titulo, const QString& status, bool mostrar)>;
void RegistrarJanelaStatusNFe(TJanelaStatusNFe janela);
