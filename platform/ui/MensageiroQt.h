#pragma once

#include "Mensageiro.h"

#include <QPointer>

#include <memory>

class QDialog;
class QWidget;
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
    void Aviso(const QString& texto) override;
    bool Questionar(const QString& titulo, const QString& texto, bool destaque) override;
    void StatusNFe(const QString& titulo, const QString& status, bool mostrar) override;

    // The two dialogs as shown, not yet run: "Mensagem" with its title bar, memo and OK; the question with
    // the caller's caption, "Atenção" over the message, "Ok" (accepts) and "Não" (rejects, as Esc does).
    static std::unique_ptr<QDialog> DialogoAviso(const QString& texto, QWidget* dono = nullptr);
    static std::unique_ptr<QDialog> DialogoQuestionar(const QString& titulo, const QString& texto,
                                                      bool destaque, QWidget* dono = nullptr);

private:
    QPointer<TFrmStatusNFe> FStatus;
};
