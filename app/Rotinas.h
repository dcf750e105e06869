#pragma once

#include "platform/core/Currency.h"
#include "platform/ui/FormatoCampos.h"

#include <QDateTime>
#include <QList>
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

bool ExisteNoArray(const QList<Currency>& valores, Currency valor);
// valor × percentual / 100, rounded once to four decimals by the ABNT rule.
Currency ValorPercentual(Currency valor, Currency percentual);
// "yymmddhhmm" of the moment: the lot number of invoice and event sends.
QString GerarNumeroLote(const QDateTime& agora = QDateTime::currentDateTime());
// "major.minor.release.build" of the running program; empty for any other file, since only the program
// carries a version.
QString ObterVersaoArquivo(const QString& arquivo);
