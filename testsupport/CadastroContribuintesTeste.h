#pragma once

#include "testsupport/AutoridadeFiscalTeste.h"

#include <QList>
#include <QString>

#include <mutex>

// The taxpayer registry of the local tax authority: tests register taxpayers and the registry query
// (ConsCad) finds them by state and IE, CNPJ or CPF, as the real service answers.
class TCadastroContribuintesTeste {
public:
    struct TContribuinte {
        QString UF, IE, CNPJ, CPF, xNome, xFant, xRegApur;
        int cSit = 1, indCredNFe = 1, indCredCTe = 4;
        QString CNAE, dIniAtiv, xLgr, nro, xBairro, cMun, xMun, CEP;
    };

    // Registers the service with the authority on first use.
    static TCadastroContribuintesTeste& Instancia();

    void Incluir(const TContribuinte& contribuinte);
    // An empty registry.
    void Reiniciar();

private:
    TCadastroContribuintesTeste();
    QString Consultar(const TAutoridadeFiscalTeste::TMensagem& msg);

    std::mutex FMutex;
    QList<TContribuinte> FContribuintes;
};
