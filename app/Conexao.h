#pragma once

#include "platform/db/Connection.h"

// Fills a connection's parameters from the INI file: kind 0 is the main database, kind 1 the
// postal-code database; any other kind gets an empty path.
ConnectionParams ConfigurarConexao(Connection* conexao, int tipo);
// Begins attaching the main database on a thread of its own, from the INI file as it is, while the
// start-up goes on; ConfigurarConexao's parameters then take that attachment when they are the same.
void AnteciparConexao();
// What this version needs of the database that the database lacks: db/objetos-da-versao.txt, carried in
// the program, as ObjetosAusentes names them. Reads only.
QStringList ObjetosQueFaltamNoBanco(Connection& conexao);
