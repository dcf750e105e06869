#pragma once

#include "RecordTransporta.h"

// A supplier (any party of the register) as the purchase import uses it, with its carrier.
struct TFornecedorRecord : TDadosParte {
    int IDFornec = 0;
    RecordTransporta::TTransporta Transporta;

    void Limpar() { *this = TFornecedorRecord(); }
    // The party whose document has the same digits, whatever its punctuation or kind of party.
    void GetByCNPJ(const QString& sCNPJ);
    void GetByID(int aIDFornecedor);

private:
    void Carregar(Dataset& q);
};
