#pragma once

#include "platform/db/Connection.h"

#include <atomic>
#include <functional>
#include <thread>

// Another seat's step played while a seat waits for a row it holds: on a thread of its own, `acao` (the
// other seat committing or rolling back) runs once a statement of `quemEspera`'s attachment is under way
// (waiting for the lock), as a third attachment on `parametros` sees it; or when the object ends without
// one. A statement seen under way twice, 10 ms apart, counts as waiting. `quemEspera` needs a lock time-out
// longer than the test takes to see it waiting.
class TAoEsperarBloqueio {
public:
    TAoEsperarBloqueio(const ConnectionParams& parametros, Connection& quemEspera,
                       std::function<void()> acao);
    ~TAoEsperarBloqueio();
    // Whether `acao` ran because the seat was seen waiting.
    bool Esperou() const { return FEsperou; }

private:
    bool Aguardando();

    Connection FMonitor;
    int FAnexo = 0;
    std::atomic<bool> FTerminou = false;
    std::atomic<bool> FEsperou = false;
    std::thread FThread;
};
