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
// The master login (it skips the users table, the rights and the audit log): only when the INI file's
// "UsuarioMestre" and "SenhaMestre" (the password's hash, as SenhaHash::Gerar of the upper-cased password)
// are both set.
bool EhLoginMestre(const QString& nome, const QString& senha);
