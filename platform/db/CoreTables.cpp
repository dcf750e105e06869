/*
 * Applies one step to each dataset of a group, in order, skipping null entries and datasets
 * without a connection: reopen, close, or post or cancel the ones in edit or insert. ExecSQL gives
 * a single statement a transaction of its own.
 */
#include "CoreTables.h"

#include "Connection.h"
#include "Dataset.h"

namespace {

bool Editando(const Dataset& ds) {
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

} // namespace

void TCoreTables::Abrir(const Grupo& grupo) {
    for (Dataset* ds : grupo)
        if (ds && ds->GetConnection()) {
            // Closed first because Open does nothing on an active dataset.
            ds->Close();
            ds->Open();
        }
}

void TCoreTables::Fechar(const Grupo& grupo) {
    for (Dataset* ds : grupo)
        if (ds && ds->GetConnection()) ds->Close();
}

void TCoreTables::Gravar(const Grupo& grupo) {
    for (Dataset* ds : grupo)
        if (ds && ds->GetConnection() && Editando(*ds)) ds->Post();
}

void TCoreTables::Cancelar(const Grupo& grupo) {
    for (Dataset* ds : grupo)
        if (ds && ds->GetConnection() && Editando(*ds)) ds->Cancel();
}

void TCoreTables::ExecSQL(Connection& conexao, const QString& sql) {
    Transaction transacao(conexao); // rolled back by its destructor when the statement fails
    conexao.ExecSQL(sql);
    transacao.Commit();
}
