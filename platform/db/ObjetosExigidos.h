#pragma once

#include <QString>
#include <QStringList>

class Connection;

// The mark of the definitions a database was made from or last brought up to (its comment, which
// scripts/make-db.sh and scripts/preparar-instalacao.sh write); empty when it carries none. Reads only.
QString MarcaDoBanco(Connection& conexao);
// The tables and their columns, views, procedures, functions, triggers, sequences, exceptions and indexes
// that definitions as db/schema/ writes them make, in their order: "TABELA.COLUNA" for a column, the name
// for the others.
QStringList ObjetosDasDefinicoes(const QString& sql);
// Those of `objetos` (as ObjetosDasDefinicoes gives them) the database lacks, in their order. Reads only.
QStringList ObjetosAusentes(Connection& conexao, const QStringList& objetos);
