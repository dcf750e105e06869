#pragma once

#include "testsupport/AutoridadeFiscalTeste.h"

#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

// The NFC-e security codes (CSC) the local tax authority keeps per CNPJ root: the administration service
// (admCscNFCe) lists the active codes, issues a new one (two at most are active) and revokes one when id
// and code match.
class TCscTeste {
public:
    struct TCsc {
        int Id = 0;
        QString Codigo;
    };

    // Registers the service with the authority on first use.
    static TCscTeste& Instancia();

    void Incluir(const QString& raizCNPJ, const TCsc& csc);
    QList<TCsc> Ativos(const QString& raizCNPJ);
    // No codes; ids start again at 1.
    void Reiniciar();

private:
    TCscTeste();
    QString Administrar(const TAutoridadeFiscalTeste::TMensagem& msg);

    std::mutex FMutex;
    QMap<QString, QList<TCsc>> FCodigos;
    int FProximoId = 1;
};
