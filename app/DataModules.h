#pragma once

#include "app/BaseDadosBase.h"
#include "platform/report/ComponentesRelatorio.h"

#include <memory>

class Connection;

// The program-wide data modules, owned by the main window; they fill the references BaseDados and
// dmBaseComponentes while they live.
struct TDataModules {
    std::unique_ptr<TBaseDadosBase> BaseDados;
    std::unique_ptr<TdmBaseComponentes> BaseComponentes;
    ~TDataModules();
};
// Creates both data modules (the NF-e one only when registered) and reopens the parameters.
std::unique_ptr<TDataModules> CriarDataModules(Connection& conexao, int empresa);
