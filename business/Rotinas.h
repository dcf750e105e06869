#pragma once

#include "platform/core/Rotinas.h"
#include "platform/ui/FormatoCampos.h"

#include <QString>
#include <QStringList>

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

// Documents named as the clerk reads them: one alone fills `um`'s %1; several fill `varios`'s %1, listed
// "A, B e C".
QString NomearDocumentos(QStringList documentos, const QString& um, const QString& varios);
