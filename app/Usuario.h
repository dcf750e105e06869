#pragma once

#include <QString>

// The logged-in user and the user action log.
class TUsuario {
public:
    TUsuario() { Resetar(); }

    int ID = 0;
    QString Nome() const { return FNome; }
    void SetNome(const QString& n) { FNome = n.trimmed(); }
    QString Senha() const { return FSenha.trimmed(); }
    void SetSenha(const QString& s) { FSenha = s; }
    bool Bloquear = false;
    bool Online = false;

    void Resetar();
    // Asks the current user for their password again ("Assinatura eletrônica"); true when it matched.
    bool Autenticar() const;
    // Appends one USUARIOLOG row for the active screen. Writes nothing with no user, no connection or
    // no active screen. A failed write never stops the caller; it goes to the exception log.
    void LogUsuario(const QString& modulo, const QString& acaoUsuario) const;

private:
    QString FNome;
    QString FSenha;
};
