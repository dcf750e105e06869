#pragma once

#include "boleto/VzTitulo.h"

#include <ostream>

// The money of one title of a return file: what a test's fixture writes and what the reader must give
// back, compared as a whole.
struct TValoresRetorno {
    Currency valor, despesa, outrasDespesas, abatimento, desconto, recebido, pago, juros, iof, outrosCreditos;
    bool operator==(const TValoresRetorno&) const = default;
};

inline TValoresRetorno ValoresLidos(const TVzTitulo& t) {
    return {t.ValorDocumento(), t.ValorDespesaCobranca(), t.ValorOutrasDespesas(), t.ValorAbatimento(),
            t.ValorDesconto(),  t.ValorRecebido(),        t.ValorPago(),           t.ValorMoraJuros(),
            t.ValorIOF(),       t.ValorOutrosCreditos()};
}

inline void PrintTo(const TValoresRetorno& v, std::ostream* os) {
    for (Currency c : {v.valor, v.despesa, v.outrasDespesas, v.abatimento, v.desconto, v.recebido, v.pago,
                       v.juros, v.iof, v.outrosCreditos})
        *os << c.ToString(2, QLatin1Char(',')).toStdString() << ' ';
}
