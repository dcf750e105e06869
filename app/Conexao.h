#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

// Fills a connection's parameters from the INI file: kind 0 is the main database, kind 1 the
// postal-code database; any other kind gets an empty path.
ConnectionParams ConfigurarConexao(Connection* conexao, int tipo);
// Begins attaching the main database on a thread of its own, from the INI file as it is, while the
// start-up goes on; ConfigurarConexao's parameters then take that attachment when they are the same.
void AnteciparConexao();
// Whether the database has the definitions of this version: it carries their mark, which scripts/make-db.sh
// and scripts/preparar-instalacao.sh write. One that does not (made or last brought up by another version)
// gets what of db/schema/, carried in the program, it lacks, as ObjetosAusentes names them: nothing when it
// holds every name but some in another form. Reads only.
struct TDefinicoesDoBanco {
    bool Atuais = false;
    QStringList Faltam;
};
TDefinicoesDoBanco ConferirDefinicoesDoBanco(Connection& conexao);
