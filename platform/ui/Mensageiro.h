#pragma once

#include <QString>

#include <memory>

// The one seam between screen logic and the user's eyes: every message box and small dialog goes
// through the current messenger. The program installs the Qt one; tests install a double that records
// what was shown and answers the questions.
class TMensageiro {
public:
    enum class Icone { Informacao, Pergunta, Aviso, Erro };

    virtual ~TMensageiro() = default;
    // A box with one OK button.
    virtual void Mostrar(Icone icone, const QString& titulo, const QString& texto) = 0;
    // Yes/No; true only on Yes.
    virtual bool Confirmar(const QString& titulo, const QString& texto) = 0;
    // Two choices named on their buttons, `padrao` the default (Enter, and Esc); true only when `outra` is
    // chosen. A messenger with no such box asks it as Yes/No, Yes being `outra`.
    virtual bool Escolher(const QString& titulo, const QString& texto, const QString& /*padrao*/,
                          const QString& /*outra*/) {
        return Confirmar(titulo, texto);
    }
    // The program's own notice ("AvisoSistema") and question ("Questionar"; destaque: the red title and
    // fixed-width text of tabular messages). A messenger that only has boxes shows them as boxes.
    virtual void Aviso(const QString& texto) { Mostrar(Icone::Aviso, QStringLiteral("Mensagem"), texto); }
    virtual bool Questionar(const QString& titulo, const QString& texto, bool /*destaque*/) {
        return Confirmar(titulo, texto);
    }
    // The program's error notice ("AvisoSistemaErro"), `titulo` on its red title bar.
    virtual void AvisoErro(const QString& titulo, const QString& texto) {
        Mostrar(Icone::Erro, titulo, texto);
    }
    // The non-modal NF-e status window: shown/updated, or closed when mostrar is false.
    virtual void StatusNFe(const QString& titulo, const QString& status, bool mostrar) = 0;
};

TMensageiro& Mensageiro();
// Installs a messenger and returns the previous one.
std::unique_ptr<TMensageiro> DefinirMensageiro(std::unique_ptr<TMensageiro> novo);
