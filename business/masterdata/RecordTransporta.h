#pragma once

#include "platform/core/Currency.h"

#include <QString>

class Dataset;

// The address and registration of a party as the invoice's parties carry them.
struct TDadosParte {
    QString CNPJCPF, idEstrangeiro, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    int cUF = 0;
    QString UF;
    int CEP = 0;
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
    QString fone;
    int indIEDest = 0;
    QString IE, ISUF, IM, email;

    // Copies a CAD_CLIENTES row: the document with its punctuation rebuilt (Validador::FormatarCNPJouCPF).
    void CopiarParte(const Dataset& q);
};

// The NF-e model has a carrier class of the same name, so the register's one lives in the namespace of
// its module; one name for two layouts in one program would mix their members.
namespace RecordTransporta {

// A carrier (a party of the register) as the purchase import uses it.
struct TTransporta : TDadosParte {
    int IDTransp = 0;
    int qVol = 0;
    Currency pesoL;

    void Limpar() { *this = TTransporta(); }
    // The party of that code; the record is cleared only when it exists.
    void GetByID(int aIDCliente);
};

} // namespace RecordTransporta
