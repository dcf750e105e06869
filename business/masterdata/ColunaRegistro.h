#pragma once

#include "platform/db/Params.h"

#include <QString>

class Connection;

// One column of the first row a query returns, as text: empty when there is no row or the value is NULL;
// exact numbers with their four decimals. For the routines that read a column named by their caller.
QString TextoColunaRegistro(Connection& conexao, const QString& sql, const Params& parametros,
                            const QString& campo);
