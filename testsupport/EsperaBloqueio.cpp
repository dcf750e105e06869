/*
 * Runs an action once another connection is seen blocked. The constructor opens a monitoring
 * connection, notes the attachment id of the connection that will wait, and starts a thread that
 * polls MON$STATEMENTS for that attachment. Once the thread sees a statement in state 1 twice in a
 * row, or the destructor sets FTerminou, it sets FEsperou and runs the action.
 */
#include "EsperaBloqueio.h"

#include <QThread>

TAoEsperarBloqueio::TAoEsperarBloqueio(const ConnectionParams& parametros, Connection& quemEspera,
                                       std::function<void()> acao) {
    FMonitor.Open(parametros);
    // The id must be read through the connection that will block, before it blocks.
    FAnexo = quemEspera.QueryValue(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
    FThread = std::thread([this, acao = std::move(acao)] {
        // Seen under way twice, 10 ms apart: a statement that runs rather than waits is over by then.
        for (int vistas = 0; !FTerminou && vistas < 2;) {
            vistas = Aguardando() ? vistas + 1 : 0;
            QThread::msleep(10);
        }
        // The action runs even when the destructor ends the loop early, and FEsperou is then
        // false; the join waits for the action to finish.
        FEsperou = !FTerminou;
        acao();
    });
}

TAoEsperarBloqueio::~TAoEsperarBloqueio() {
    FTerminou = true;
    if (FThread.joinable()) FThread.join();
}

bool TAoEsperarBloqueio::Aguardando() {
    return FMonitor
               .QueryValue(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID=:A "
                                          "AND MON$STATE=1"),
                           {{QStringLiteral("A"), FAnexo}})
               .toInt() > 0;
}
