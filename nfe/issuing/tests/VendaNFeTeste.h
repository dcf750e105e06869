#pragma once

#include "nfe/issuing/NotaFiscal.h"
#include "platform/db/Connection.h"
#include "testsupport/MoedaTeste.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

// A document of customer 2 (a contributor company of the issuer's state), or of the one given with the CFOP
// given, with two items, saved for the session's company; forma 0 needs no instalments.
inline int NovaVendaNFeTeste(int forma = 0, int cliente = 2, int cfop = 5102) {
    TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
    n.Cliente = cliente;
    n.CFOP = cfop;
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

// A sales order of customer 2 of company 1 with these items (reference, quantity, unit price, discount %),
// its totals computed as the order screen does.
inline int
NovoPedidoTeste(Connection& con, int forma,
                std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> itens) {
    const int pedido =
        con.QueryValue(QStringLiteral("INSERT INTO PEDIDOS (EMPRESA, CLIENTE, VENDEDOR, FORMAPAGTO) "
                                      "VALUES (1, 2, 1, :F) RETURNING CODIGO"),
                       {{QStringLiteral("F"), forma}})
            .toInt();
    for (const auto& [ref, qtde, unit, desconto] : itens)
        con.ExecSQL(
            QStringLiteral("INSERT INTO PEDIDOS_ITENS (CODIGO, REFERENCIA, DESCRICAO, QTDE, VLR_UNIT, "
                           "DESCONTO) VALUES (:P, :R, :R, :Q, :U, :D)"),
            {{QStringLiteral("P"), pedido},
             {QStringLiteral("R"), QString::fromUtf8(ref)},
             {QStringLiteral("Q"), QVariant::fromValue(C(qtde))},
             {QStringLiteral("U"), QVariant::fromValue(C(unit))},
             {QStringLiteral("D"), QVariant::fromValue(C(desconto))}});
    con.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPPEDIDOS_CALCULA(1, :P)"),
                {{QStringLiteral("P"), pedido}});
    return pedido;
}
