#pragma once

#include "platform/core/Rotinas.h"
#include "platform/ui/FormatoCampos.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

class Connection;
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

// Holds the rows of `tabela` that `condicao` picks until the transaction ends, so that they are judged as
// nobody else can change them. A lock another seat keeps past the wait, or a row it changed while this
// waited, is returned (null when every row is held): the caller judges the rows as they now stand first.
std::exception_ptr TravarLinhas(Connection& conexao, const QString& tabela, const QString& condicao,
                                const Params& parametros);
