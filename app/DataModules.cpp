/*
 * Creates and destroys the two program-wide data modules, and points the globals BaseDados and
 * dmBaseComponentes at them for as long as they live.
 */
#include "DataModules.h"

TDataModules::~TDataModules() {
    // Freed in the reverse order of creation.
    dmBaseComponentes = nullptr;
    BaseComponentes.reset();
    ::BaseDados = nullptr;
    BaseDados.reset();
}

std::unique_ptr<TDataModules> CriarDataModules(Connection& conexao, int empresa) {
    auto m = std::make_unique<TDataModules>();
    m->BaseDados = CriarBaseDadosRegistrada(conexao);
    // When no NF-e module is registered, the global is left untouched and the parameters are not
    // reopened below.
    if (m->BaseDados) ::BaseDados = m->BaseDados.get();
    m->BaseComponentes = std::make_unique<TdmBaseComponentes>();
    dmBaseComponentes = m->BaseComponentes.get();
    if (::BaseDados) ::BaseDados->ReabrirParametros(empresa);
    return m;
}
