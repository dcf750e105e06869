#pragma once

#include "platform/db/Connection.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A private Firebird server for tests that need several seats: its own root folder (configuration,
// security database with SYSDBA/plumtrees, lock and temporary folders), listening on 127.0.0.1 only, on a
// free port (another one when that is taken before the server binds it), serving its own copy of a database
// file. Stopped by its pid when the object goes.
class TServidorFirebird {
public:
    // Copies the database file into the server's root and starts the server; throws when it cannot.
    explicit TServidorFirebird(const QString& arquivoBanco);
    ~TServidorFirebird();
    TServidorFirebird(const TServidorFirebird&) = delete;
    TServidorFirebird& operator=(const TServidorFirebird&) = delete;

    // Whether this machine has the Firebird server installed (tests skip otherwise).
    static bool Disponivel();

    // Parameters of a connection through the server to its copy of the database.
    ConnectionParams Parametros() const;
    // The variables that give a child process of a test (see ProcessoFilho) a seat of its own on this server,
    // and the parameters the child reads back from them.
    QProcessEnvironment AmbienteDoPosto() const;
    static ConnectionParams ParametrosDoPosto();
    int Porta() const { return FPorta; }
    qint64 Pid() const { return FPid; }
    // Stops the server by its pid and waits for it to end.
    void Parar();
    // Starts it again after Parar, on the same port and database (a server that went down and came back).
    void Iniciar();

private:
    QString Seguranca() const;
    // A free port, written into the server's configuration.
    void EscolherPorta();
    void CriarBancoSeguranca();
    // Starts the server; false, with it stopped, when it is not listening on its port (taken meanwhile).
    bool IniciarNaPorta();
    bool AguardarPorta();

    QTemporaryDir FRaiz;
    QString FArquivo;
    int FPorta = 0;
    qint64 FPid = 0;
    QProcess FProcesso;
};
