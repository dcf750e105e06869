#pragma once

#include <QString>

class Connection;

// The outcome of checking a user name and password against USUARIO.
struct TConferenciaAcesso {
    bool Reconhecido = false;
    bool Bloqueado = false;
    int ID = 0;
};

// Looks the user up by name (ignoring case) and checks the password against the stored hash. Both are
// upper-cased first, so the check stays case-insensitive.
TConferenciaAcesso ConferirUsuario(Connection& conexao, const QString& nome, const QString& senha);
// The built-in master login, kept in the INI settings (user name and password hash).
bool EhLoginMestre(const QString& nome, const QString& senha);
