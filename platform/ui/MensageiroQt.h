#pragma once

#include "Mensageiro.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class QMessageBox;

// Puts the text into the box; a text of more lines than the screen's height holds (a long list) is laid
// out in columns, so that the box and its button stay on the screen.
void TextoDaCaixa(QMessageBox& caixa, const QString& texto);

// Message boxes with Portuguese buttons; the NF-e status window is the one the program registers.
class TMensageiroQt : public TMensageiro {
public:
    void Mostrar(Icone icone, const QString& titulo, const QString& texto) override;
    bool Confirmar(const QString& titulo, const QString& texto) override;
    bool Escolher(const QString& titulo, const QString& texto, const QString& padrao,
                  const QString& outra) override;
    void Aviso(const QString& texto) override;
    bool Questionar(const QString& titulo, const QString& texto, bool destaque) override;
    void AvisoErro(const QString& titulo, const QString& texto) override;
    void StatusNFe(const QString& titulo, const QString& status, bool mostrar) override;

    // The two dialogs as shown, not yet run: "Mensagem" with its title bar, memo and OK; the question with
    // the caller's caption, "Atenção" over the message, "Ok" (accepts) and "Não" (rejects, as Esc does).
    static std::unique_ptr<QDialog> DialogoAviso(const QString& texto, QWidget* dono = nullptr);
    static std::unique_ptr<QDialog> DialogoQuestionar(const QString& titulo, const QString& texto,
                                                      bool destaque, QWidget* dono = nullptr);
    // The error notice "Atenção": `titulo` on its red title bar, the memo, and "Tecle ESC para sair" in red
    // below; no button, Esc closes it.
    static std::unique_ptr<QDialog> DialogoAvisoErro(const QString& titulo, const QString& texto,
                                                     QWidget* dono = nullptr);
};

// The NF-e status window lives with the NF-e screens, above this kit: the program registers the function
// that shows, updates or closes it. Without one, the status is not shown.
using TJanelaStatusNFe = std::function<void(const QString& titulo, const QString& status, bool mostrar)>;
void RegistrarJanelaStatusNFe(TJanelaStatusNFe janela);
