#pragma once

#include "Mensageiro.h"

#include <QPointer>

class TFrmStatusNFe;

// Message boxes with Portuguese buttons, and the NF-e status window.
class TMensageiroQt : public TMensageiro {
public:
    ~TMensageiroQt() override;
    void Mostrar(Icone icone, const QString& titulo, const QString& texto) override;
    bool Confirmar(const QString& titulo, const QString& texto) override;
    void StatusNFe(const QString& titulo, const QString& status, bool mostrar) override;

private:
    QPointer<TFrmStatusNFe> FStatus;
};
