#pragma once

#include "platform/db/Connection.h"

// Fills a connection's parameters from the INI file: kind 0 is the main database, kind 1 the
// postal-code database; any other kind gets an empty path.
ConnectionParams ConfigurarConexao(Connection* conexao, int tipo);
