#pragma once

#include <QList>
#include <QString>

class Connection;
class Dataset;

// Operations over the detail datasets of one screen, taken together in the order given. Datasets
// without a connection are skipped. Nothing is caught: an error stops the loop at that dataset.
class TCoreTables {
public:
    using Grupo = QList<Dataset*>;

    // Closes and reopens each one (an open one is refreshed with its current parameters).
    static void Abrir(const Grupo& grupo);
    static void Fechar(const Grupo& grupo);
    // Posts / cancels those in edit or insert.
    static void Gravar(const Grupo& grupo);
    static void Cancelar(const Grupo& grupo);
    // Runs one statement in a transaction of its own, committed at once; a database error rolls it back
    // and travels on to the caller.
    static void ExecSQL(Connection& conexao, const QString& sql);
};
