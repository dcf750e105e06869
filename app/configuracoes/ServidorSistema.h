#pragma once

#include <QString>

// What the server dialog edits: where this seat finds its database.
struct TDadosServidor {
    QString Servidor; // empty: the file is opened by the embedded engine
    int Porta = 3050;
    QString Usuario;
    QString Senha;
    QString BancoDados;
};

// The server settings behind "Conectar ao Servidor", on the session's database settings and INI file.
namespace ServidorSistema {

// Reads the INI file into the session's settings and returns them.
TDadosServidor Carregar();
// "Restaurar padrões": the installation's defaults (nothing is written).
TDadosServidor Padroes();
// Tries a connection of its own with these settings; false with the reason in erro when it fails.
bool TestarConexao(const TDadosServidor& dados, QString* erro = nullptr);
// "Ok": writes company 1, the server, the port and the database to the INI file.
void Gravar(const TDadosServidor& dados);

} // namespace ServidorSistema
