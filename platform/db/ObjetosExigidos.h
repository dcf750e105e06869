#pragma once

#include <QStringList>

class Connection;

// The objects a version of the program needs of its database, as a list names them, one a line ('#' starts
// a comment): "TABELA.COLUNA", a column of a table or of a view; "PROCEDIMENTO TABELA.COLUNA", a stored
// procedure that reads that column (the version of it that does); "NOME", a stored procedure or a trigger.
// Gives those the database lacks, in the list's order, as "TABELA.COLUNA", "PROCEDIMENTO (que lê
// TABELA.COLUNA)" and "NOME". Reads only.
QStringList ObjetosAusentes(Connection& conexao, const QString& lista);
