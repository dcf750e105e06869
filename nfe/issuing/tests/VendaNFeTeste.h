#pragma once

#include "nfe/issuing/NotaFiscal.h"
#include "testsupport/MoedaTeste.h"

#include <gtest/gtest.h>

#include <tuple>

// A document of customer 2 (a contributor company of the issuer's state) with two items, saved for the
// session's company; forma 0 needs no instalments.
inline int NovaVendaNFeTeste(int forma = 0) {
    TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
    n.Cliente = 2;
    n.CFOP = 5102;
    n.FormaPagto = forma;
    EXPECT_TRUE(TNotaFiscal::Gravar(n));
    for (const auto& [ref, qtde, unit] :
         {std::tuple{"CF-6X100", "2", "8.10"}, std::tuple{"MART-27", "1", "31.5"}}) {
        TItemNotaFiscal i;
        i.Produto = QString::fromUtf8(ref);
        i.Quantidade = C(qtde);
        i.ValorUnitario = C(unit);
        EXPECT_TRUE(TNotaFiscal::GravarItem(n, i));
    }
    return n.Codigo;
}
