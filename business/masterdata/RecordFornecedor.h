#pragma once

#include "RecordTransporta.h"

// The kinds of party the purchase screen offers as a purchase's supplier: a condition on CAD_CLIENTES.
const QString& CondicaoTiposFornecedor();

// A supplier (any party of the register) as the purchase import uses it, with its carrier.
struct TFornecedorRecord : TDadosParte {
    int IDFornec = 0;
    RecordTransporta::TTransporta Transporta;

    void Limpar() { *this = TFornecedorRecord(); }
    // The party whose document has the same digits, whatever its punctuation or kind of party. Where several
    // have, one of the kinds the purchase screen offers as a supplier (CondicaoTiposFornecedor) is taken
    // before any other kind, the lowest code first: an issuer registered first as a customer and then as a
    // supplier is the supplier the office buys from.
    void GetByCNPJ(const QString& sCNPJ);
    void GetByID(int aIDFornecedor);

private:
    void Carregar(Dataset& q);
};
