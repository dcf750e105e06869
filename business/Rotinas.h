#pragma once

#include "platform/core/Rotinas.h"
#include "platform/ui/FormatoCampos.h"

#include <QString>

#include <memory>

class Dataset;
class Params;

// A query of no screen's own, on the session connection unless semConexao, with its signals to grids
// and data-aware edits switched off.
std::unique_ptr<Dataset> CriarQuery(bool semConexao = false);
// A factory query opened on the statement with every value bound.
std::unique_ptr<Dataset> AbrirQuery(const QString& sql, const Params& parametros);
// Closes and frees the query, if any.
void LiberarQuery(std::unique_ptr<Dataset>& query);
