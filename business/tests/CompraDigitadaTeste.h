#pragma once

#include "business/purchases/EntradaCompra.h"
#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <QString>

#include <memory>

// A purchase typed by hand on the session's connection: supplier `fornecedor`'s invoice `nota` series
// `serie`, with `quantidade` of the company's product `produto`, saved and not posted.
inline std::unique_ptr<TEntradaCompra> CompraDigitada(int fornecedor, const QString& nota,
                                                      const QString& serie, const QString& produto,
                                                      Currency quantidade) {
    auto c = std::make_unique<TEntradaCompra>();
    c->NovaManual();
    Dataset& h = *c->QryEntrada;
    h.FieldByName(QStringLiteral("NOTAFISCAL")).SetAsString(nota);
    h.FieldByName(QStringLiteral("SERIE")).SetAsString(serie);
    h.FieldByName(QStringLiteral("FORNECEDOR")).SetAsInteger(fornecedor);
    c->Gravar();
    Dataset& item = *c->QryEntradaItem;
    item.Append();
    item.FieldByName(QStringLiteral("PRODUTO")).SetAsString(produto);
    item.FieldByName(QStringLiteral("QUANTIDADE")).SetValue(QVariant::fromValue(quantidade));
    c->Gravar();
    return c;
}

// Purchase `compra`, saved under a number of its own, given the invoice number `nota`, series `serie` and
// party `fornecedor` of another purchase's invoice, as an earlier release, which did not refuse that at the
// save, let a clerk type them. The posting still keeps the goods of two such purchases from entering twice.
inline void NotaDeOutraCompraComoAntes(Connection& con, int compra, const QString& nota, const QString& serie,
                                       int fornecedor) {
    con.ExecSQL(
        QStringLiteral("UPDATE COMPRAS SET NOTAFISCAL = :N, SERIE = :S, FORNECEDOR = :F WHERE CODIGO = :C"),
        {{QStringLiteral("C"), compra},
         {QStringLiteral("N"), nota},
         {QStringLiteral("S"), serie},
         {QStringLiteral("F"), fornecedor}});
}
