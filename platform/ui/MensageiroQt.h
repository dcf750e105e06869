#pragma once

#include "Mensageiro.h"

#include <QPointer>

class QMessageBox;
class TFrmStatusNFe;

// Puts the text into the box; a text of more lines than the screen's height holds (a long list) is laid
// out in columns, so that the box and its button stay on the screen.
void TextoDaCaixa(QMessageBox& caixa, const QString& texto);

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
